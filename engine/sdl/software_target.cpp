/*
 * Draws frames into a memory surface with SDL's software renderer. The surface is made first, then
 * the renderer on it, then the shared core on that; they are torn down in the reverse order. Each
 * frame starts with an empty target stack, and pixels can be read back after it.
 */
#include "engine/sdl/software_target.h"

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/sdl/sdl_renderer_core.h"

namespace stage {

struct SoftwareTarget::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    ~Impl() {
        // The renderer draws into the surface, so it must go first.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

std::unique_ptr<SoftwareTarget> SoftwareTarget::create(int width, int height) {
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) {
        logLine("render: cannot make a %dx%d software surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        logLine("render: cannot make the software renderer: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SoftwareTarget>(new SoftwareTarget(std::move(impl)));
}

SoftwareTarget::SoftwareTarget(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    core_ = std::make_unique<detail::SdlRendererCore>(impl_->renderer, false);
}

// Dropped by hand because impl_ would otherwise be destroyed before the base class's core_, and
// the textures would outlive their renderer.
SoftwareTarget::~SoftwareTarget() { core_.reset(); }

int SoftwareTarget::targetWidth() const { return impl_->surface->w; }
int SoftwareTarget::targetHeight() const { return impl_->surface->h; }

void SoftwareTarget::beginFrame(Color4B clear, const AffineTransform& worldToPixel) {
    // Forgets targets left open by the last frame, so the surface becomes the bottom entry, which
    // endTarget never pops.
    core_->resetTargets();
    core_->beginTarget(nullptr, clear, worldToPixel);
}

// SDL may hold draw calls back in a batch; flushing puts them into the surface.
void SoftwareTarget::endFrame() { SDL_RenderFlush(impl_->renderer); }

PixelBuffer SoftwareTarget::readPixels() {
    SDL_RenderFlush(impl_->renderer);
    return core_->readPixels();
}

}  // namespace stage
