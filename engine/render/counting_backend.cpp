/*
 * Hands out texture handles without keeping pixels, and adds each submitted batch to two tallies,
 * one for the current frame and one for the whole run.
 */
#include "engine/render/counting_backend.h"

namespace stage {

TextureHandle CountingBackend::createTexture(int width, int height, const uint8_t*) {
    if (width <= 0 || height <= 0) return 0;
    live_.insert(next_);
    // Handles are not reused after destroyTexture, and 0 is left to mean failure.
    return next_++;
}

void CountingBackend::destroyTexture(TextureHandle texture) { live_.erase(texture); }

void CountingBackend::beginFrame(Color4B, const AffineTransform&) {
    frame_ = {};
    frame_.frames = 1;
    ++total_.frames;
    callTextures_.clear();
}

void CountingBackend::submit(const DrawBatch& batch) {
    auto add = [&](Counts& c) {
        ++c.drawCalls;
        c.triangles += int(batch.indexCount / 3);
        c.vertices += int(batch.vertexCount);
        if (batch.clipped) ++c.clippedCalls;
    };
    add(frame_);
    add(total_);
    callTextures_.push_back(batch.texture);
}

// Shares the handle sequence, so targets count as live textures too.
TextureHandle CountingBackend::createRenderTarget(int width, int height) { return createTexture(width, height, nullptr); }

void CountingBackend::beginRenderTarget(TextureHandle, Color4B, const AffineTransform&) {}

}  // namespace stage
