// The action bases: targets, instant steps and interval progress.
#include "engine/actions/action.h"

#include <algorithm>

#include "engine/actions/action_pool.h"

namespace stage {

// Gives actions their common life cycle: a start binds the target and clears progress, steps lead
// to update calls, and a stop lets go of the target. Intervals add up their frame times and hand
// the sum to updateAtSeconds, which turns it into progress; instants apply progress 1 at once.
void* Action::operator new(std::size_t size) { return detail::allocateAction(size); }

void Action::operator delete(void* memory, std::size_t size) noexcept { detail::freeAction(memory, size); }

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// originalTarget_ stays set, so the manager can still find the action's element through it; the
// null target lets addAction accept the action again.
void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void FiniteTimeAction::updateAtSeconds(double seconds) {
    // A zero duration ends here too, before the division below could divide by zero.
    if (duration_ <= 0 || seconds + kActionTimeTolerance >= duration_) {
        update(1);
        return;
    }
    update(std::clamp(float(seconds / duration_), 0.0f, 1.0f));
}

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) {
    done_ = true;
    update(1);
}

bool IntervalAction::initWithDuration(float seconds) {
    duration_ = std::max(0.0f, seconds);
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void IntervalAction::step(float dt) {
    elapsed_ += dt;
    updateAtSeconds(elapsed_);
}

bool IntervalAction::isDone() const { return elapsed_ + kTimeTolerance >= duration_; }

}  // namespace stage
