// The stage: scene switching with the transition lifecycle, the frame loop and the services.
#include "engine/runtime/stage.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/net/http_client.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/runtime/transition.h"
#include "engine/scene/scene.h"

namespace stage {

// Keeps one scene running and drives it frame by frame. Requests to change scene are only recorded
// while a frame runs, and stepFrame carries them out after input and the scheduler, so callbacks
// of the old scene have returned before it is torn down. A running transition is itself the
// running scene and holds the two scenes it draws. Leaving it passes the exit calls on to the
// outgoing scene.
Stage& Stage::get() {
    // Never destroyed: nodes released during process exit still reach the managers.
    static Stage* stage = new Stage();
    return *stage;
}

Stage::Stage() {
    // Actions run first in every frame, before updates and timers, and pause with the loop.
    scheduler_.scheduleUpdate(&actions_, Scheduler::kSystemPriority, false, [this](float dt) { actions_.update(dt); });
}

Stage::~Stage() = default;

// ---- services

void Stage::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    if (!renderer_) return;
    // The renderer gets the size set so far and setDesignResolution forwards later ones, so the
    // two can be installed in either order.
    renderer_->setDesignSize(design_);
    if (RenderBackend* backend = renderer_->backend())
        frame_ = {float(backend->targetWidth()), float(backend->targetHeight())};
}

void Stage::setAssets(Assets* assets) {
    assets_ = assets;
    if (assets_) assets_->makeCurrent();
}

FileSystem& Stage::files() const {
    if (assets_) return assets_->files();
    // No assets installed (a bare test): an empty file service rather than a crash.
    static FileSystem fallback;
    // Lookups can come many times a frame, so the line is logged once per process.
    static bool warned = false;
    if (!warned) {
        warned = true;
        logLine("Stage: no assets installed; file lookups find nothing");
    }
    return fallback;
}

void Stage::setClock(Clock::Mode mode) {
    // The clock is replaced by a new one, so the speed has to be carried over by hand.
    float speed = clock_.getSpeed();
    clock_ = Clock(mode);
    clock_.setSpeed(speed);
}

// ---- view

void Stage::setDesignResolution(Size design) {
    if (design.isEmpty()) {
        logLine("Stage: empty design resolution ignored");
        return;
    }
    design_ = design;
    if (renderer_) renderer_->setDesignSize(design_);
}

Vec2 Stage::convertFrameToDesign(Vec2 pixel) const {
    // An empty frame would divide by zero. With a 1024x614 design in a 2048x1228 frame, pixel
    // (1024, 307) maps to (512, 460.5): both axes are halved, then y is flipped.
    if (frame_.isEmpty()) return pixel;
    return {pixel.x * design_.width / frame_.width, design_.height - pixel.y * design_.height / frame_.height};
}

// ---- scenes

void Stage::runWithScene(Scene* scene) {
    if (!scene) {
        logLine("Stage::runWithScene: no scene");
        return;
    }
    // replaceScene calls back here only when nothing runs and nothing is pending, so the two
    // methods cannot call each other endlessly.
    if (running_ || hasNext_) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so a replaceScene made from inside onEnter is queued instead of starting
    // a second scene at once.
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Stage::replaceScene(Scene* scene) {
    if (!scene) {
        logLine("Stage::replaceScene: no scene");
        return;
    }
    if (!running_ && !hasNext_) {
        runWithScene(scene);
        return;
    }
    // A second request in the same frame overwrites the first; the last one wins.
    next_ = scene;
    hasNext_ = true;
}

Scene* Stage::getActiveScene() const {
    if (auto* transition = dynamic_cast<Transition*>(running_.get())) return transition->getInScene();
    return running_.get();
}

bool Stage::isInTransition() const { return dynamic_cast<Transition*>(running_.get()) != nullptr; }

void Stage::leaveRunningScene() {
    // The local reference keeps the scene alive through all three calls, even if one of them
    // changes running_.
    RefPtr<Scene> leaving = running_;
    leaving->onExitTransitionDidStart();
    leaving->onExit();
    leaving->cleanup();
}

void Stage::applyNextScene() {
    // The request is taken and cleared before any scene callback runs, so a replaceScene made from
    // onExit or onEnter survives for the next frame.
    RefPtr<Scene> incoming = next_;
    next_ = nullptr;
    hasNext_ = false;
    if (!incoming || incoming == running_) return;

    auto* runningTransition = dynamic_cast<Transition*>(running_.get());
    if (runningTransition && incoming.get() != runningTransition->getInScene()) {
        // Another scene while a transition runs: the transition ends at once, then is replaced.
        RefPtr<Scene> in = runningTransition->getInScene();
        leaveRunningScene();
        // This may free the transition, so the raw pointer to it is nulled next. That also makes
        // alreadyEntered false, as the requested scene has yet to enter.
        running_ = in;
        runningTransition = nullptr;
    }
    auto* incomingTransition = dynamic_cast<Transition*>(incoming.get());
    // Also catches a transition into B requested while A to B runs: B has just become the running
    // scene, and it stays.
    if (incomingTransition && incomingTransition->getInScene() == running_.get()) {
        logLine("Stage: a transition into the scene already running is ignored");
        return;
    }
    // The incoming scene of a finishing transition has entered already.
    bool alreadyEntered = runningTransition != nullptr;
    // The out scene must be set before onEnter, where the transition tells it that its exit has
    // started.
    if (incomingTransition) {
        incomingTransition->setOutScene(running_.get());  // keeps running until the transition ends
    } else if (running_) {
        // For a finishing transition, this also gives the incoming scene its
        // onEnterTransitionDidFinish, through Transition::onExit.
        leaveRunningScene();
    }
    running_ = incoming;
    if (!alreadyEntered) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
}

void Stage::end() {
    hasNext_ = false;
    next_ = nullptr;
    if (!running_) return;
    leaveRunningScene();
    running_ = nullptr;
}

// ---- loop

void Stage::pause() { paused_ = true; }

void Stage::resume() {
    paused_ = false;
    clock_.resetReference();
}

void Stage::startAnimation() {
    animating_ = true;
    clock_.resetReference();
}

void Stage::queueTouch(TouchPhase phase, int touchId, Vec2 location) {
    // The key fields are fillers; isTouch tells dispatchInput which half of the entry counts.
    input_.push_back({true, phase, touchId, location, KeyCode::None, false});
}

void Stage::queueKey(KeyCode key, bool pressed) {
    input_.push_back({false, TouchPhase::Began, 0, {}, key, pressed});
}

void Stage::dispatchInput() {
    if (input_.empty()) return;
    std::vector<InputEvent> batch;
    // Input queued by a listener lands in the emptied input_ and waits for the next frame, leaving
    // the loop over the batch undisturbed.
    batch.swap(input_);
    if (inputObserver_) inputObserver_(frames_, batch);
    for (const InputEvent& input : batch) {
        if (input.isTouch)
            events_.dispatchTouch(input.phase, input.touchId, input.location);
        else
            events_.dispatchKey(input.key, input.pressed);
    }
}

void Stage::stepFrame(float dt) {
    // Queued input stays in input_ and the frame count stands still until animation restarts.
    if (!animating_) return;
    if (!(dt >= 0)) dt = 0;  // a clock going backwards (or NaN) must not run time in reverse
    if (http_) {
        if (clock_.isVirtual()) http_->waitForInFlight();
        http_->pump();
    }
    dispatchInput();
    if (audio_) audio_->update(dt);
    if (!paused_) scheduler_.update(dt);
    // Comes before drawing, so a frame drawn now already shows the new scene. It happens even
    // while the loop is paused.
    if (hasNext_) applyNextScene();
    ++frames_;
    if (drawEveryFrame_ || needsDraw_) {
        // Cleared before drawing, so a setNeedsDraw made during the draw counts for the next
        // frame.
        needsDraw_ = false;
        drawFrame();
    }
    ReleasePool::shared().drain();
}

void Stage::runFrame() { stepFrame(clock_.nextFrameDelta(interval_)); }

// ---- drawing

void Stage::setOverlay(Node* overlay) { overlay_ = overlay; }

bool Stage::drawFrame() { return draw(true); }

bool Stage::draw(bool withOverlay) {
    if (!renderer_) return false;
    renderer_->beginFrame(clearColour_);
    if (running_) running_->visit(*renderer_, AffineTransform::identity(), false);
    if (overlay_ && withOverlay) overlay_->visit(*renderer_, AffineTransform::identity(), false);
    renderer_->endFrame();
    if (afterDraw_) afterDraw_();
    return true;
}

PixelBuffer Stage::capture() {
    // Screenshots show the app alone, whatever a maker lays over the window.
    if (!draw(false) || !renderer_->backend()) return {};
    return renderer_->backend()->readPixels();
}

bool Stage::saveScreenshot(const std::string& path) {
    PixelBuffer pixels = capture();
    if (pixels.empty()) {
        logLine("Stage: no pixels to save for %s (no renderer, or it keeps none)", path.c_str());
        return false;
    }
    if (!pictureWriter_) {
        logLine("Stage: no picture writer installed; %s not written", path.c_str());
        return false;
    }
    return pictureWriter_(pixels, path);
}

void Stage::reset() {
    // The scene leaves first, so whatever its exit callbacks queue or schedule is cleared below.
    // Installed services and the design and frame sizes are kept.
    end();
    input_.clear();
    events_.removeAllListeners();
    events_.setEnabled(true);
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    scheduler_.setTimeScale(1);
    paused_ = false;
    animating_ = true;
    needsDraw_ = false;
    frames_ = 0;
    ReleasePool::shared().drain();
}

}  // namespace stage
