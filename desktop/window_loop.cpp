// The window run's loop; see window_loop.h.
#include "desktop/window_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "desktop/services.h"
#include "desktop/stop_signals.h"
#include "engine/runtime/keyboard_listener.h"
#include "engine/runtime/stage.h"
#include "engine/sdl/window_backend.h"
#include "host/desktop_host.h"

namespace desktop {

WindowLoop::WindowLoop(stage::WindowBackend& window, Services& services) : window_(window), services_(services) {
    // The window may not have the size asked for (a smaller screen, full screen, a high-density display).
    onResized(window_.targetWidth(), window_.targetHeight());
}

void WindowLoop::noticeReturn() {
    if (services_.host().isAwayForLink()) services_.host().windowReturned();
}

bool WindowLoop::isReturningPress() {
    bool focusClick = focusGainedAt_ && std::chrono::steady_clock::now() - *focusGainedAt_ < kFocusClick;
    focusGainedAt_.reset();
    if (services_.host().isAwayForLink()) {
        services_.host().windowReturned();
        return true;
    }
    return focusClick;
}

void WindowLoop::onTouchBegan(stage::Vec2 designPoint) {
    // Its move and release are dropped with it (touching_ stays false).
    if (isReturningPress()) return;
    touching_ = true;
    pending_.push_back({PendingInput::Kind::Began, designPoint});
}

void WindowLoop::onTouchMoved(stage::Vec2 designPoint) {
    // The mouse moves without a button too; only a held button is a finger on the glass.
    if (!touching_) return;
    pending_.push_back({PendingInput::Kind::Moved, designPoint});
}

void WindowLoop::onTouchEnded(stage::Vec2 designPoint) {
    if (!touching_) return;
    touching_ = false;
    pending_.push_back({PendingInput::Kind::Ended, designPoint});
}

void WindowLoop::onBackKey() {
    noticeReturn();
    pending_.push_back({PendingInput::Kind::Back, {}});
}

void WindowLoop::handOnePendingInput() {
    if (pending_.empty()) return;
    stage::Stage& stage = stage::Stage::get();
    using Kind = PendingInput::Kind;
    PendingInput first = pending_.front();
    pending_.pop_front();
    switch (first.kind) {
    case Kind::Moved:
        // Only where the finger is now matters to a frame.
        while (!pending_.empty() && pending_.front().kind == Kind::Moved) {
            first = pending_.front();
            pending_.pop_front();
        }
        stage.queueTouch(stage::TouchPhase::Moved, 0, first.point);
        break;
    case Kind::Began:
        stage.queueTouch(stage::TouchPhase::Began, 0, first.point);
        // A click within one frame stays one tap.
        if (!pending_.empty() && pending_.front().kind == Kind::Ended && pending_.front().point == first.point) {
            stage.queueTouch(stage::TouchPhase::Ended, 0, first.point);
            pending_.pop_front();
        }
        break;
    case Kind::Ended:
        stage.queueTouch(stage::TouchPhase::Ended, 0, first.point);
        break;
    case Kind::Back:
        stage.queueKey(stage::KeyCode::Back, true);
        stage.queueKey(stage::KeyCode::Back, false);
        break;
    }
}

void WindowLoop::onFullscreenKey() {
    window_.setFullscreen(!window_.isFullscreen());
}

void WindowLoop::onResized(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    stage::Stage& stage = stage::Stage::get();
    stage.setFrameSize({float(pixelWidth), float(pixelHeight)});
    stage.setNeedsDraw();
}

void WindowLoop::onFocusLost() {
    // Leaving for a link already sent the app to the background.
    if (!services_.host().isAwayForLink()) services_.enterBackground();
}

void WindowLoop::onFocusGained() {
    focusGainedAt_ = std::chrono::steady_clock::now();
    if (services_.host().isAwayForLink()) services_.host().windowReturned();
    else services_.enterForeground();
}

bool WindowLoop::pumpOnce() {
    if (!window_.pumpEvents(*this)) open_ = false;
    handOnePendingInput();
    return open_;
}

int WindowLoop::run() {
    stage::Stage& stage = stage::Stage::get();
    using Steady = std::chrono::steady_clock;
    Steady::time_point due = Steady::now();
    while (pumpOnce() && !services_.exitRequest() && !stopRequest()) {
        services_.host().update();
        if (stage.clock().isVirtual()) {
            // Recorded play: whole frames of the virtual clock, paced to real time.
            stage.stepFrame(stage.getAnimationInterval());
            if (afterFrame_) afterFrame_();
            window_.present();
            due += std::chrono::duration_cast<Steady::duration>(
                std::chrono::duration<double>(stage.getAnimationInterval() / stage.clock().getSpeed()));
            // Behind by more than a few frames (a stall): start pacing afresh rather than racing.
            if (Steady::now() - due > std::chrono::milliseconds(100)) due = Steady::now();
            std::this_thread::sleep_until(due);
            continue;
        }
        stage.runFrame();
        if (afterFrame_) afterFrame_();
        window_.present();
        double wait = stage.clock().secondsUntilNextFrame(stage.getAnimationInterval());
        // In the background frames do nothing; poll the window gently.
        if (services_.isInBackground()) wait = std::max(wait, 0.05);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(wait, 0.1)));
    }
    return services_.exitRequest().value_or(0);
}

}  // namespace desktop
