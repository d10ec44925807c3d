// What the two SDL backends share: textures, batches, render targets and read-back over one SDL
// renderer. The window and the software target add only where frames go and how big they are.
#pragma once

#include <memory>

#include "engine/render/render_backend.h"

namespace stage {

namespace detail {
class SdlRendererCore;
}

class SdlBackend : public RenderBackend {
public:
    ~SdlBackend() override;

    TextureHandle createTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(TextureHandle texture) override;
    void submit(const DrawBatch& batch) override;
    TextureHandle createRenderTarget(int width, int height) override;
    void beginRenderTarget(TextureHandle target, Color4B clear, const AffineTransform& worldToPixel) override;
    void endRenderTarget() override;
    PixelBuffer readPixels() override;

protected:
    SdlBackend();
    // The drawing over the backend's renderer; set by the backend once its renderer exists, and
    // dropped by it before the renderer goes.
    std::unique_ptr<detail::SdlRendererCore> core_;
};

}  // namespace stage
