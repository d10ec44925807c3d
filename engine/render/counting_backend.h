// A render backend that keeps no pixels and only counts: draw calls, triangles, live textures and
// targets. Benchmarks use it to time the engine alone; tests use it to check batching.
#pragma once

#include <unordered_set>

#include "engine/render/render_backend.h"

namespace stage {

class CountingBackend : public RenderBackend {
public:
    struct Counts {
        int frames = 0;
        int drawCalls = 0;
        int triangles = 0;
        int vertices = 0;
        int clippedCalls = 0;
    };

    explicit CountingBackend(int width = 1024, int height = 614) : width_(width), height_(height) {}

    TextureHandle createTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(TextureHandle texture) override;
    int targetWidth() const override { return width_; }
    int targetHeight() const override { return height_; }
    void beginFrame(Color4B clear, const AffineTransform& worldToPixel) override;
    void endFrame() override {}
    void submit(const DrawBatch& batch) override;
    TextureHandle createRenderTarget(int width, int height) override;
    void beginRenderTarget(TextureHandle target, Color4B clear, const AffineTransform& worldToPixel) override;
    void endRenderTarget() override {}
    PixelBuffer readPixels() override { return {}; }

    // Counts of the current frame (reset by beginFrame) and of the whole run.
    const Counts& frame() const { return frame_; }
    const Counts& total() const { return total_; }
    // Textures and render targets created and not yet destroyed.
    size_t liveTextures() const { return live_.size(); }
    // The batches of the current frame: texture handle of each draw call in order.
    const std::vector<TextureHandle>& callTextures() const { return callTextures_; }

private:
    int width_, height_;
    TextureHandle next_ = 1;
    std::unordered_set<TextureHandle> live_;
    Counts frame_, total_;
    std::vector<TextureHandle> callTextures_;
};

}  // namespace stage
