/*
 * Builds the drawing stack from the bottom up: the backend, then the codec and rasteriser, then
 * the stores that get raw pointers to all three, and the renderer over the same backend. Teardown
 * runs the other way, so users go before what they point at. Screenshots pass from the backend's
 * read-back pixels through an Image to the codec's PNG writer.
 */
#include "engine/sdl/graphics.h"

#include <filesystem>
#include <system_error>

#include "engine/base/log.h"
#include "engine/sdl/sdl_font_rasterizer.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/sdl/software_target.h"
#include "engine/sdl/window_backend.h"

namespace stage {

std::unique_ptr<Graphics> Graphics::create(const Options& options) {
    std::unique_ptr<Graphics> graphics(new Graphics());
    if (options.window) {
        auto window = WindowBackend::create(options.title, options.width, options.height, options.designSize);
        if (!window) return nullptr;
        // Borrowed pointer, taken before the move empties `window`; good only as long as backend_
        // lives.
        graphics->window_ = window.get();
        graphics->backend_ = std::move(window);
    } else {
        graphics->backend_ = SoftwareTarget::create(options.width, options.height);
        if (!graphics->backend_) return nullptr;
    }
    graphics->codec_ = std::make_unique<SdlImageCodec>();
    graphics->rasterizer_ = std::make_unique<SdlFontRasterizer>();
    graphics->assets_ = std::make_unique<Assets>(graphics->backend_.get(), graphics->codec_.get(), graphics->rasterizer_.get());
    graphics->assets_->makeCurrent();
    // Debian's Korean and Latin fonts stand in for characters a label's own font lacks
    // (engine/sdl/fallback_fonts.txt).
    graphics->assets_->fonts().setFallbackFonts({PLAYROOM_FALLBACK_FONTS});
    graphics->renderer_ = std::make_unique<Renderer>(graphics->backend_.get());
    graphics->renderer_->setDesignSize(options.designSize);
    return graphics;
}

Graphics::~Graphics() {
    // Stores first: their textures go back to the backend while it still exists.
    renderer_.reset();
    assets_.reset();
    rasterizer_.reset();
    codec_.reset();
    backend_.reset();
}

bool Graphics::saveScreenshot(const std::string& path) { return savePixels(backend_->readPixels(), path); }

bool Graphics::savePixels(const PixelBuffer& pixels, const std::string& path) {
    std::error_code ec;
    std::filesystem::path file(path);
    // A bare name such as shot.png has no parent, so no folder is made. Errors land in `ec`
    // instead of throwing, and the result rests on the write below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    Image image = imageFromPixels(pixels);
    if (image.empty() || !codec_->savePng(image, path)) {
        logLine("screenshot: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace stage
