/*
 * Passes drawing calls on to the shared SDL core, turning target handles into SDL textures on the
 * way. The derived backend makes the core in its constructor, so no drawing call may come before
 * that.
 */
#include "engine/sdl/sdl_backend.h"

#include "engine/sdl/sdl_renderer_core.h"

namespace stage {

SdlBackend::SdlBackend() = default;
// Defined here because unique_ptr needs the core's full type, which the header only declares.
SdlBackend::~SdlBackend() = default;

TextureHandle SdlBackend::createTexture(int width, int height, const uint8_t* rgba) {
    return core_->createTexture(width, height, rgba);
}

void SdlBackend::destroyTexture(TextureHandle texture) {
    // Once the core is gone there is nothing to free: its destructor destroyed the textures it
    // held.
    if (core_) core_->destroyTexture(texture);
}

void SdlBackend::submit(const DrawBatch& batch) { core_->submit(batch); }

TextureHandle SdlBackend::createRenderTarget(int width, int height) { return core_->createRenderTarget(width, height); }

void SdlBackend::beginRenderTarget(TextureHandle target, Color4B clear, const AffineTransform& worldToPixel) {
    core_->beginTarget(core_->texture(target), clear, worldToPixel);
}

void SdlBackend::endRenderTarget() { core_->endTarget(); }

PixelBuffer SdlBackend::readPixels() { return core_->readPixels(); }

}  // namespace stage
