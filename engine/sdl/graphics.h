// Everything drawing needs, made in one call: a render backend (window or software target), the picture
// codec, the font rasteriser, the asset stores over them (made current) and the renderer. The desktop
// programs, the test harness and the benchmarks start here.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/image.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"

namespace stage {

class WindowBackend;

class Graphics {
public:
    struct Options {
        // Window (or off-screen target) size in pixels.
        int width = 1024, height = 614;
        // True: a window (null result when there is no display); false: the software target.
        bool window = false;
        std::string title = "My Game";
        Size designSize{1024, 614};
    };

    // Null (with a log line) when the backend cannot be made.
    static std::unique_ptr<Graphics> create(const Options& options);
    ~Graphics();

    RenderBackend& backend() { return *backend_; }
    // The window, or null when drawing off-screen.
    WindowBackend* window() const { return window_; }
    ImageCodec& codec() { return *codec_; }
    FontRasterizer& fonts() { return *rasterizer_; }
    Assets& assets() { return *assets_; }
    Renderer& renderer() { return *renderer_; }

    // Reads back the last frame drawn and writes it as a PNG; false with a log line on failure.
    bool saveScreenshot(const std::string& path);
    // Writes read-back pixels as a PNG (creating its folder): what the stage's picture writer needs.
    bool savePixels(const PixelBuffer& pixels, const std::string& path);

private:
    Graphics() = default;
    std::unique_ptr<RenderBackend> backend_;
    WindowBackend* window_ = nullptr;
    std::unique_ptr<ImageCodec> codec_;
    std::unique_ptr<FontRasterizer> rasterizer_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace stage
