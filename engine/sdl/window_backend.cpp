/*
 * Opens an SDL window, draws frames into it through the shared renderer core and turns SDL's
 * events into calls on a WindowEvents. create() collects the window and renderer in an Impl and
 * hands it to the constructor, which sets the core on top of that renderer. A frame goes through
 * beginFrame, the batches, endFrame and present; framePending tells present and readPixels whether
 * the back buffer still holds it. Full screen has two paths, SDL's own and a borderless window,
 * and borderlessFullscreen remembers which one has to be undone.
 */
#include "engine/sdl/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/sdl/raster_threads.h"
#include "engine/sdl/sdl_renderer_core.h"
#include "engine/sdl/window_manager.h"

namespace stage {

// The window draws each frame straight into its back buffer and shows it at present(); until then a
// screenshot reads the frame from the back buffer, so nothing is copied or read back unless asked for.
struct WindowBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Borrowed: core_ owns it. Null until the constructor runs.
    detail::SdlRendererCore* core = nullptr;
    Size designSize;
    // True from a left press to its release; moves are passed on only in between.
    bool mouseDown = false;
    // A frame was drawn and not yet shown.
    bool framePending = false;
    FullscreenMode fullscreenMode = FullscreenMode::WindowManager;
    // SDL's window flags do not show this kind of full screen, so isFullscreen() asks here first.
    bool borderlessFullscreen = false;
    // The window's place and size before it went full screen.
    SDL_Rect windowed{};

    void goBorderlessFullscreen() {
        SDL_Rect display{};
        // The display index is negative on an error; the first display is used then. Without
        // bounds nothing is changed and the window does not count as full screen.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0) {
            logLine("window: cannot go full screen: %s", SDL_GetError());
            return;
        }
        logLine("window: no window manager here; full screen as a borderless window of %dx%d", display.w, display.h);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
        SDL_RaiseWindow(window);
        borderlessFullscreen = true;
    }

    // Relies on `windowed`, which setFullscreen fills before it enters full screen by either path.
    void restoreWindowed() {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }

    // The renderer goes before the window it draws into, and video last. The null checks serve a
    // create() that gave up halfway; the quit pairs with the init that succeeded before the Impl
    // was made.
    ~Impl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The window's drawable size (the renderer's own output size follows the current target).
    void outputSize(int& w, int& h) const { SDL_GetWindowSizeInPixels(window, &w, &h); }

    // Mouse positions come in window units with y down, so they are scaled by the window size, not
    // the pixel size, and y is flipped. With a 1024 x 614 design in a 2048 x 1228 window, (512,
    // 307) becomes (256, 460.5).
    Vec2 toDesign(int x, int y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w <= 0 || h <= 0) return {};
        return {float(x) * designSize.width / float(w), designSize.height - float(y) * designSize.height / float(h)};
    }
};

bool WindowBackend::isDisplayAvailable() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return false;
    // SDL counts these inits, so the quit below undoes only this one and leaves video running for
    // a window already open.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool ok = SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

std::unique_ptr<WindowBackend> WindowBackend::create(const std::string& title, int width, int height, Size designSize) {
    // The rasteriser is made with the window's OpenGL context.
    detail::SoftwareRasterThreads rasterThreads;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logLine("window: no display: %s", SDL_GetError());
        return nullptr;
    }
    // From here on an early return lets ~Impl destroy what exists and quit video; the failed init
    // above returns earlier because it has nothing to quit.
    auto impl = std::make_unique<Impl>();
    impl->designSize = designSize;
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        logLine("window: cannot open: %s", SDL_GetError());
        return nullptr;
    }
    // Needs render targets for the core's nested targets; with vsync, present() may wait for the
    // display's refresh.
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                              SDL_RENDERER_PRESENTVSYNC);
    // Machines without a GPU still get a window, drawn by the software renderer.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        logLine("window: no renderer: %s", SDL_GetError());
        return nullptr;
    }
    rasterThreads.report(impl->renderer);
    if (!detail::hasWindowManager(impl->window)) impl->fullscreenMode = FullscreenMode::BorderlessWindow;
    return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(impl)));
}

WindowBackend::WindowBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    core_ = std::make_unique<detail::SdlRendererCore>(impl_->renderer, true);
    impl_->core = core_.get();
}

// The core's textures go before the renderer and window.
WindowBackend::~WindowBackend() { core_.reset(); }

bool WindowBackend::pumpEvents(WindowEvents& sink) {
    // A loop that does not present its frames itself shows each one before the next events.
    present();
    SDL_Event event;
    bool open = true;
    // A quit does not end the loop: events queued behind it are still delivered, and only the
    // result tells the caller to stop.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                sink.onQuit();
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    impl_->mouseDown = true;
                    sink.onTouchBegan(impl_->toDesign(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (impl_->mouseDown) sink.onTouchMoved(impl_->toDesign(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only after a press seen here, so the sink gets no end without a
                // beginning.
                if (event.button.button == SDL_BUTTON_LEFT && impl_->mouseDown) {
                    impl_->mouseDown = false;
                    sink.onTouchEnded(impl_->toDesign(event.button.x, event.button.y));
                }
                break;
            case SDL_KEYUP:
                // Keys act on release, so holding one down, which repeats only the press, fires
                // once.
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                    event.key.keysym.sym == SDLK_AC_BACK)
                    sink.onBackKey();
                else if (event.key.keysym.sym == SDLK_F11) sink.onFullscreenKey();
                else if (event.key.keysym.sym == SDLK_F5) sink.onReloadKey();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) sink.onFocusLost();
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) sink.onFocusGained();
                else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The event carries window units, while onResized promises pixels, so the size
                    // is asked for again.
                    int w = 0, h = 0;
                    impl_->outputSize(w, h);
                    sink.onResized(w, h);
                }
                break;
            default: break;
        }
    }
    return open;
}

WindowBackend::FullscreenMode WindowBackend::fullscreenMode() const { return impl_->fullscreenMode; }

void WindowBackend::setFullscreenMode(FullscreenMode mode) { impl_->fullscreenMode = mode; }

void WindowBackend::setFullscreen(bool fullscreen) {
    Impl& w = *impl_;
    // Entering twice must stop here: a second pass would save the full-screen bounds as the place
    // to return to.
    if (fullscreen == isFullscreen()) return;
    if (fullscreen) {
        SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
        SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
        if (w.fullscreenMode == FullscreenMode::BorderlessWindow) {
            w.goBorderlessFullscreen();
        } else if (SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            // SDL refused the request, so the window covers the display by itself, whatever the
            // mode says.
            logLine("window: cannot go full screen: %s", SDL_GetError());
            w.goBorderlessFullscreen();
        }
        return;
    }
    // SDL was never told of this full screen, so only the border, size and place are put back.
    if (w.borderlessFullscreen) {
        w.borderlessFullscreen = false;
        w.restoreWindowed();
        return;
    }
    // Back to the window it was, even where leaving full screen went wrong.
    if (SDL_SetWindowFullscreen(w.window, 0) != 0) logLine("window: cannot leave full screen: %s", SDL_GetError());
    w.restoreWindowed();
}

bool WindowBackend::isFullscreen() const {
    if (impl_->borderlessFullscreen) return true;
    // The whole mask is compared because it shares a bit with plain SDL_WINDOW_FULLSCREEN: 0x1 &
    // 0x1001 is 0x1, not zero, yet not desktop full screen.
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

uint32_t WindowBackend::windowId() const { return SDL_GetWindowID(impl_->window); }

int WindowBackend::targetWidth() const {
    int w = 0, h = 0;
    impl_->outputSize(w, h);
    return w;
}

int WindowBackend::targetHeight() const {
    int w = 0, h = 0;
    impl_->outputSize(w, h);
    return h;
}

void WindowBackend::beginFrame(Color4B clear, const AffineTransform& worldToPixel) {
    // Targets left over from an earlier frame are dropped first, so endTarget cannot lead back
    // into them.
    impl_->core->resetTargets();
    impl_->core->beginTarget(nullptr, clear, worldToPixel);
}

void WindowBackend::endFrame() {
    // SDL queues draw calls; this hands them to the renderer now instead of at present().
    SDL_RenderFlush(impl_->renderer);
    impl_->framePending = true;
}

void WindowBackend::present() {
    if (!impl_->framePending) return;
    // Cleared so that a second call, such as the one in pumpEvents, does not swap in a back buffer
    // whose content is undefined.
    impl_->framePending = false;
    SDL_RenderPresent(impl_->renderer);
}

// A render target's texture keeps its pixels after present(), so it can be read without a pending
// frame.
PixelBuffer WindowBackend::readPixels() {
    // Once shown, the back buffer holds nothing defined: only a frame not yet presented can be read.
    if (!impl_->framePending && !SDL_GetRenderTarget(impl_->renderer)) {
        logLine("window: no frame to read (the last one was already shown)");
        return {};
    }
    return SdlBackend::readPixels();
}

}  // namespace stage
