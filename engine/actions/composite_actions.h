// Actions made of actions: one after another (Sequence), all at once (Spawn, as long as the longest),
// n times (Repeat), without end (RepeatForever), and at another speed (Speed). Inner actions are
// retained; null entries are skipped.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/action.h"
#include "engine/actions/action_pool.h"
#include "engine/base/ref.h"

namespace stage {

class Sequence : public IntervalAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAtSeconds(double seconds) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    detail::PoolVector<RefPtr<FiniteTimeAction>> actions_;
    detail::PoolVector<double> ends_;  // cumulative end time of each action
    size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public IntervalAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAtSeconds(double seconds) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    detail::PoolVector<RefPtr<FiniteTimeAction>> actions_;
    detail::PoolVector<bool> finished_;
};

// Runs `action` `times` times in a row (its duration is times x the inner one's).
class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAtSeconds(double seconds) override;
    bool isDone() const override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Base of the actions that run one interval action their own way (RepeatForever, Speed).
class ActionWrapper : public Action {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float) override {}
    IntervalAction* getInnerAction() const { return inner_.get(); }

protected:
    // Keeps `action` (retained); false with a log line naming `who` when it is null.
    bool initInner(IntervalAction* action, const char* who);
    RefPtr<IntervalAction> inner_;
};

// Restarts `action` each time it finishes, carrying the leftover time into the next round.
class RepeatForever : public ActionWrapper {
public:
    static RepeatForever* create(IntervalAction* action);
    bool init(IntervalAction* action) { return initInner(action, "RepeatForever"); }
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
};

// Runs `action` at `speed` times its normal rate (the speed can change while it runs).
class Speed : public ActionWrapper {
public:
    static Speed* create(IntervalAction* action, float speed);
    bool init(IntervalAction* action, float speed);
    void step(float dt) override;
    bool isDone() const override;
    Speed* clone() const override;
    Speed* reverse() const override;
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }

private:
    float speed_ = 1;
};

}  // namespace stage
