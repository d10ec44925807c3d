// Actions: timed changes run on a node by the action manager. `Action` is the base; `FiniteTimeAction`
// has a duration; `InstantAction` happens in one step; `IntervalAction` maps elapsed time to a
// progress t in 0..1 and calls update(t). Make them with their static `create`; run them with
// Node::runAction. Actions are reusable through `clone` and reversible through `reverse` where it
// makes sense (reverse returns null otherwise).
#pragma once

#include <cstddef>

#include "engine/base/ref.h"

namespace stage {

class Node;

class Action : public Ref {
public:
    static constexpr int kNoTag = -1;

    // Actions (subclasses too) live in the action pool (actions/action_pool.h), so those started
    // together lie together in memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    // A fresh copy, not started (autoreleased).
    virtual Action* clone() const = 0;
    // The action that undoes this one (autoreleased), or null when there is none.
    virtual Action* reverse() const { return nullptr; }

    // Binds the action to `target` and resets its progress; the action manager calls this.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; afterwards it has no target.
    virtual void stop();
    // Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    // Applies progress `t` (0..1 for interval actions).
    virtual void update(float t) = 0;
    virtual bool isDone() const;

    Node* getTarget() const { return target_; }
    // The node the action was run on (stays set inside composites).
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* node) { originalTarget_ = node; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kNoTag;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    // Applies the state `seconds` after the start. Composites drive their parts through this, so
    // long parts (an endless frame animation) keep full time precision; by default it is
    // update(seconds / duration), 1 once the duration is reached.
    virtual void updateAtSeconds(double seconds);
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0;
};

// Slack for sums of 1/60 s frames that fall a hair short of a duration in floating point.
inline constexpr double kActionTimeTolerance = 1e-5;

// Happens at once: the first step applies it and it is done.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    InstantAction* clone() const override = 0;
    InstantAction* reverse() const override { return nullptr; }

private:
    bool done_ = false;
};

// Runs over its duration: each step adds dt and calls updateAtSeconds(elapsed).
class IntervalAction : public FiniteTimeAction {
public:
    static constexpr double kTimeTolerance = kActionTimeTolerance;

    bool initWithDuration(float seconds);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    IntervalAction* clone() const override = 0;
    IntervalAction* reverse() const override { return nullptr; }

protected:
    double elapsed_ = 0;
};

}  // namespace stage
