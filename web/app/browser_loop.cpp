// The page's frame loop; see browser_loop.h.
#include "web/app/browser_loop.h"

#include <emscripten.h>

#include "engine/runtime/keyboard_listener.h"
#include "engine/runtime/stage.h"
#include "engine/sdl/window_backend.h"
#include "host/browser/browser_host.h"
#include "web/app/browser_services.h"
#include "web/app/page.h"

namespace web {

BrowserLoop::BrowserLoop(stage::WindowBackend& window, BrowserServices& services, bool stepped)
    : window_(window), services_(services), stepped_(stepped) {
    // Gives the stage the window's present size at once, without waiting for a resize event.
    onResized(window_.targetWidth(), window_.targetHeight());
}

// The order matters: pumping events calls the handlers below, which fill `pending_`, and only then
// is the input handed to the stage. An exit request comes in between, so input gathered in that
// round is dropped. Once ended, the loop stays ended.
bool BrowserLoop::beforeFrame() {
    if (ended_) return false;
    window_.pumpEvents(*this);
    services_.host().update();
    if (services_.exitRequest()) {
        ended_ = true;
        return false;
    }
    handPendingInput();
    return true;
}

// In stepped mode this does nothing, and frames come from step() alone. Otherwise input and the
// host are served on every call, even when no app frame is due yet.
void BrowserLoop::animationFrame() {
    if (stepped_ || !beforeFrame()) return;
    stage::Stage& stage = stage::Stage::get();
    // The page's animation frames come at the display's rate; the app's frames at its own interval.
    if (stage.clock().secondsUntilNextFrame(stage.getAnimationInterval()) > 0.002) return;
    double start = emscripten_get_now();
    stage.runFrame();
    frameMilliseconds_ += emscripten_get_now() - start;
    ++framesTimed_;
    page::frameDrawn(stage.getFrameCount());
}

// Reading the mean also starts a new measurement, so each call covers the frames since the last
// one; with none it gives 0. Frames run by step() are not timed.
double BrowserLoop::takeMeanFrameMilliseconds() {
    double mean = framesTimed_ ? frameMilliseconds_ / framesTimed_ : 0;
    frameMilliseconds_ = 0;
    framesTimed_ = 0;
    return mean;
}

// Each frame advances by exactly one animation interval, however much real time has passed. An
// exit request ends the run early.
void BrowserLoop::step(int frames) {
    stage::Stage& stage = stage::Stage::get();
    for (int i = 0; i < frames && beforeFrame(); ++i) {
        stage.stepFrame(stage.getAnimationInterval());
        page::frameDrawn(stage.getFrameCount());
    }
}

void BrowserLoop::handPendingInput() {
    stage::Stage& stage = stage::Stage::get();
    using Kind = Input::Kind;
    while (!pending_.empty()) {
        Input input = pending_.front();
        pending_.pop_front();
        switch (input.kind) {
        case Kind::Began: stage.queueTouch(stage::TouchPhase::Began, 0, input.point); break;
        case Kind::Moved:
            // Only where the finger is now matters to a frame.
            if (!pending_.empty() && pending_.front().kind == Kind::Moved) continue;
            stage.queueTouch(stage::TouchPhase::Moved, 0, input.point);
            break;
        case Kind::Ended: stage.queueTouch(stage::TouchPhase::Ended, 0, input.point); break;
        case Kind::Back:
            // Press and release are queued together, as the window reports the back key as one
            // event.
            stage.queueKey(stage::KeyCode::Back, true);
            stage.queueKey(stage::KeyCode::Back, false);
            break;
        }
    }
}

void BrowserLoop::onTouchBegan(stage::Vec2 designPoint) {
    // The touch that brings the app back from a link only brings it back.
    if (services_.host().isAwayForLink()) {
        services_.host().windowReturned();
        return;
    }
    touching_ = true;
    pending_.push_back({Input::Kind::Began, designPoint});
}

void BrowserLoop::onTouchMoved(stage::Vec2 designPoint) {
    if (touching_) pending_.push_back({Input::Kind::Moved, designPoint});
}

void BrowserLoop::onTouchEnded(stage::Vec2 designPoint) {
    // An end without a begin that was passed on is dropped, so the stage gets no unmatched end.
    if (!touching_) return;
    touching_ = false;
    pending_.push_back({Input::Kind::Ended, designPoint});
}

void BrowserLoop::onBackKey() {
    // Unlike a touch, the back key still reaches the app after bringing it back.
    if (services_.host().isAwayForLink()) services_.host().windowReturned();
    pending_.push_back({Input::Kind::Back, {}});
}

void BrowserLoop::onResized(int pixelWidth, int pixelHeight) {
    // An empty size is ignored and the stage keeps its last usable one.
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    stage::Stage& stage = stage::Stage::get();
    stage.setFrameSize({float(pixelWidth), float(pixelHeight)});
    stage.setNeedsDraw();
}

bool BrowserLoop::isInBackground() const { return services_.isInBackground(); }

// Leaving for a link hides the page as well, but does not count as going to the background. The
// return is then reported as windowReturned instead of enterForeground.
void BrowserLoop::onVisibility(bool visible) {
    host::BrowserHost& host = services_.host();
    if (visible) {
        if (host.isAwayForLink()) host.windowReturned();
        else services_.enterForeground();
    } else if (!host.isAwayForLink()) {
        services_.enterBackground();
    }
}

}  // namespace web
