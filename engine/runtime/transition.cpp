// Transition: timing, the lifecycle of the two scenes and input switched off meanwhile.
#include "engine/runtime/transition.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/runtime/stage.h"

namespace stage {

// Plays the change between two scenes while standing in as the running scene. onEnter starts the
// incoming scene and turns input off, update counts the time, and finish asks the stage for the
// incoming scene. The stage then calls onExit and cleanup, which turn input on again and end the
// outgoing scene.
bool Transition::initWithDuration(float seconds, Scene* incoming) {
    if (!Scene::init()) return false;
    if (!incoming) {
        logLine("Transition: no incoming scene");
        return false;
    }
    in_ = incoming;
    duration_ = std::max(0.0f, seconds);
    return true;
}

float Transition::getProgress() const {
    // A zero duration counts as complete and avoids dividing by zero.
    if (duration_ <= 0) return 1;
    return std::clamp(float(elapsed_ / duration_), 0.0f, 1.0f);
}

void Transition::onEnter() {
    Scene::onEnter();
    EventDispatcher& events = Stage::get().eventDispatcher();
    // Touches in progress are cancelled first, as their later events will not be delivered while
    // input is off.
    events.cancelAllTouches();
    events.setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    scheduleUpdate();
}

void Transition::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ + IntervalAction::kTimeTolerance >= duration_) finish();
}

void Transition::finish() {
    if (finished_) return;
    finished_ = true;
    // Lifts progress to exactly 1 when the tolerance, or an early call, ends the transition short
    // of its duration.
    elapsed_ = std::max(elapsed_, double(duration_));
    Stage::get().replaceScene(in_.get());
}

void Transition::onExit() {
    Scene::onExit();
    Stage::get().eventDispatcher().setEnabled(true);
    if (out_) out_->onExit();
    in_->onEnterTransitionDidFinish();
}

void Transition::cleanup() {
    Scene::cleanup();
    if (out_) out_->cleanup();
}

void Transition::visit(Renderer& renderer, const AffineTransform&, bool) {
    drawTransition(renderer, getProgress());
}

void Transition::drawScene(Renderer& renderer, Scene* scene) {
    if (scene) scene->visit(renderer, AffineTransform::identity(), false);
}

}  // namespace stage
