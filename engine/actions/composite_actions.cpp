// Composite actions. Inner actions are driven through update(t) with their own local progress; any
// inner call may stop the whole composite (a callback stopping its target's actions), so each loop
// checks that the composite still has a target before going on.
#include "engine/actions/composite_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace stage {
namespace {

using ActionList = detail::PoolVector<RefPtr<FiniteTimeAction>>;

// Runs lists of actions in turn or side by side, and wraps single actions to repeat them or change
// their speed. Sequence, Spawn and Repeat turn progress into seconds and do their work in
// updateAtSeconds, where they drive their parts and stop those that finish; RepeatForever and
// Speed pass step on to the inner action, which keeps its own clock. A call into a part can clear
// the composite's target_, so it is read again before the work goes on.
ActionList keepNonNull(const std::vector<FiniteTimeAction*>& actions) {
    ActionList kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* action : actions)
        if (action) kept.emplace_back(action);
    return kept;
}

// Clones of every action, or empty if `reversed` and one of them has no reverse.
std::vector<FiniteTimeAction*> copies(const ActionList& actions, bool reversed) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& action : actions) {
        FiniteTimeAction* copy = reversed ? action->reverse() : action->clone();
        // The copies made so far are autoreleased, so dropping the list leaks nothing. The reverse
        // methods notice the failure by comparing sizes.
        if (!copy) return {};
        out.push_back(copy);
    }
    return out;
}

constexpr double kTolerance = IntervalAction::kTimeTolerance;

}  // namespace

// ---- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = keepNonNull(actions);
    ends_.clear();
    ends_.reserve(actions_.size());
    double total = 0;
    for (const auto& action : actions_) {
        // Running sums: parts of 1, 0 and 2 seconds end at 1, 1 and 3, and each part starts where
        // the one before it ends.
        total += action->getDuration();
        ends_.push_back(total);
    }
    return initWithDuration(float(total));
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) { updateAtSeconds(t >= 1 ? double(duration_) : double(t) * duration_); }

void Sequence::updateAtSeconds(double now) {
    // One long frame may pass several parts. With ends at 1 and 3, a jump from 0.9 to 3.2
    // completes the first part, then starts and completes the second, so no part is skipped.
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* action = actions_[current_].get();
        double start = current_ ? ends_[current_ - 1] : 0;
        double end = ends_[current_];
        if (now + kTolerance < start) return;  // not reached yet
        if (!currentStarted_) {
            // Set before the call, so that if starting the part stops the sequence, stop() also
            // stops this part.
            currentStarted_ = true;
            action->startWithTarget(target_);
            if (!target_) return;
        }
        if (now + kTolerance < end) {
            // The part gets its own local time: with a start of 1 and now at 1.5 it sees 0.5. The
            // tolerance can make this a hair negative, which the base updateAtSeconds clamps to
            // progress 0.
            action->updateAtSeconds(now - start);
            return;
        }
        // Parts of zero duration come straight here after their start, so instant actions fire in
        // list order within one call.
        action->update(1);
        if (!target_) return;  // the last call stopped us (and stopped `action`)
        action->stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    // Only the current part can be running: earlier ones were stopped as they finished, and later
    // ones have not been started.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

Sequence* Sequence::clone() const { return create(copies(actions_, false)); }

Sequence* Sequence::reverse() const {
    // Undoing runs backwards: A then B becomes the reverse of B, then the reverse of A.
    ActionList backwards(actions_.rbegin(), actions_.rend());
    std::vector<FiniteTimeAction*> reversed = copies(backwards, true);
    // A shorter list means that some part has no reverse, so the whole has none. An empty sequence
    // still passes, as 0 equals 0.
    if (reversed.size() != actions_.size()) return nullptr;
    return create(reversed);
}

// ---- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return makeAutoreleased<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = keepNonNull(actions);
    float longest = 0;
    for (const auto& action : actions_) longest = std::max(longest, action->getDuration());
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Reset before any part starts, because a stop made during the starts below reads these flags.
    finished_.assign(actions_.size(), false);
    for (const auto& action : actions_) {
        if (!target_) return;
        action->startWithTarget(target);
    }
}

void Spawn::update(float t) { updateAtSeconds(t >= 1 ? double(duration_) : double(t) * duration_); }

void Spawn::updateAtSeconds(double now) {
    // Fetch every part's state up front, so the later parts' loads overlap the first part's work.
    for (const auto& action : actions_) __builtin_prefetch(action.get());
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i].get();
        // Each part is measured against its own duration: with parts of 1 and 3 seconds, at 1.5
        // the first is completed and the second is driven to 1.5.
        if (now + kTolerance >= action->getDuration()) {
            finished_[i] = true;
            action->update(1);
            if (!target_) return;
            action->stop();
        } else {
            action->updateAtSeconds(now);
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    // Marking all parts finished makes a second stop() leave them alone.
    finished_.assign(actions_.size(), true);
    IntervalAction::stop();
}

Spawn* Spawn::clone() const { return create(copies(actions_, false)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed = copies(actions_, true);
    if (reversed.size() != actions_.size()) return nullptr;
    return create(reversed);
}

// ---- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return makeAutoreleased<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logLine("Repeat: no action to repeat");
        return false;
    }
    inner_ = action;
    // Zero times counts as one round.
    times_ = std::max(1u, times);
    return initWithDuration(float(double(action->getDuration()) * times_));
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void Repeat::update(float t) { updateAtSeconds(t >= 1 ? double(duration_) : double(t) * duration_); }

void Repeat::updateAtSeconds(double now) {
    double round = inner_->getDuration();
    // At the total every remaining round is closed, even if rounding duration_ to float left it
    // slightly below the exact sum of the rounds.
    bool atEnd = now + kTolerance >= duration_;
    // Finish every round whose end has been reached.
    while (completed_ < times_ && target_ && (atEnd || now + kTolerance >= round * (completed_ + 1))) {
        // startWithTarget has already started the first round; later rounds are started here or
        // below the loop.
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
            if (!target_) return;
        }
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
    if (completed_ >= times_ || !target_) return;
    if (!innerRunning_) {
        inner_->startWithTarget(target_);
        innerRunning_ = true;
        if (!target_) return;
    }
    // With rounds of 2 s and now at 4.5, two rounds are complete and the third gets 0.5. The
    // tolerance may close a round just before its end, so the difference is kept from going below
    // zero.
    inner_->updateAtSeconds(std::max(0.0, now - round * completed_));
}

// Goes by rounds rather than elapsed_, which only step advances and which stays at 0 when an outer
// composite drives this through updateAtSeconds.
bool Repeat::isDone() const { return completed_ >= times_; }

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    IntervalAction::stop();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    // All rounds are alike, so reversing one and keeping the count reverses the whole.
    FiniteTimeAction* reversed = inner_->reverse();
    return reversed ? create(reversed, times_) : nullptr;
}

// ---- wrappers

bool ActionWrapper::initInner(IntervalAction* action, const char* who) {
    if (!action) {
        logLine("%s: no action to run", who);
        return false;
    }
    inner_ = action;
    return true;
}

void ActionWrapper::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionWrapper::stop() {
    inner_->stop();
    Action::stop();
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(IntervalAction* action) { return makeAutoreleased<RepeatForever>(action); }

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // The step may have stopped this action; restarting the inner one then would set it running
    // again without an owner.
    if (!target_ || !inner_->isDone()) return;
    // Start the next round with the time left over from this one.
    double over = inner_->getElapsed() - inner_->getDuration();
    // The excess is read before this restart, which sets the inner elapsed time back to 0. With a
    // 1 s round and steps of 0.4, the third step reaches 1.2 and the next round begins at 0.2.
    inner_->stop();
    inner_->startWithTarget(target_);
    // An excess longer than a round goes in whole; what is left beyond that round carries over at
    // the next step.
    if (over > 0 && target_) inner_->step(float(over));
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    IntervalAction* reversed = inner_->reverse();
    return reversed ? create(reversed) : nullptr;
}

// ---- Speed

Speed* Speed::create(IntervalAction* action, float speed) { return makeAutoreleased<Speed>(action, speed); }

bool Speed::init(IntervalAction* action, float speed) {
    speed_ = speed;
    return initInner(action, "Speed");
}

// Only the time passed on is scaled: at speed 2 a frame of 0.1 s moves the inner action by 0.2 s.
// Its duration stays as it is, so isDone asks the inner action.
void Speed::step(float dt) { inner_->step(dt * speed_); }

bool Speed::isDone() const { return inner_->isDone(); }

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
    IntervalAction* reversed = inner_->reverse();
    // The speed is kept, so the way back takes as long as the way there if the inner reverse has
    // the same duration.
    return reversed ? create(reversed, speed_) : nullptr;
}

}  // namespace stage
