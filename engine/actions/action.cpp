// The action bases: targets, instant steps and interval progress.
#include "engine/actions/action.h"

#include <algorithm>

namespace stage {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

bool ActionInterval::initWithDuration(float seconds) {
    duration_ = std::max(0.0f, seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

float ActionInterval::progress() const {
    if (duration_ <= 0 || elapsed_ + kTimeTolerance >= duration_) return 1;
    return std::clamp(float(elapsed_ / duration_), 0.0f, 1.0f);
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(progress());
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeTolerance >= duration_; }

}  // namespace stage
