// The scheduler: interval timers keep the remainder of elapsed time, delays and repeats, update
// priorities, pausing, and changes made from inside callbacks.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core_fixture.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/scheduler.h"
#include "engine/runtime/touch_listener.h"
#include "engine/scene/node.h"
#include "tests/support/case_name.h"

namespace stage {
namespace {

// Drives a Scheduler by hand with fixed frame times and counts what its callbacks do, then repeats
// the important cases through the stage with real nodes. A timer is known by its name together
// with its target's address, so plain local ints serve as targets. The scheduler tests move time
// by calling update, the stage tests by stepping frames of 1/60 second. Pausing yields a set of
// targets that must be handed back to resume them.
struct RemainderCase {
    const char* name;
    float interval;
    float dt;
    int steps;
    int expectedFires;
};

class TimerRemainder : public ::testing::TestWithParam<RemainderCase> {};

TEST_P(TimerRemainder, FiresAsOftenAsTheElapsedTimeAllows) {
    const RemainderCase& c = GetParam();
    Scheduler scheduler;
    int target = 0;
    int fires = 0;
    float passed = 0;
    scheduler.schedule([&](float dt) { ++fires; passed = dt; }, &target, c.interval, Scheduler::kRepeatForever, 0,
                       false, "tick");
    for (int i = 0; i < c.steps; ++i) scheduler.update(c.dt);
    EXPECT_EQ(fires, c.expectedFires);
    if (fires) {
        // The callback is told the timer's interval, not the length of the frame that set it off.
        EXPECT_FLOAT_EQ(passed, c.interval);
    }
}

// In each case the total time is a whole multiple of the interval, so the last firing falls due
// right on the last update and a sum rounded slightly low must not lose it. Ten steps of 0.1 make
// 1.0, or four times 0.25; starting from zero after each firing would fire at steps 3, 6 and 9
// only. Four frames of 0.35 make 1.4, so a single update fires three or four times.
INSTANTIATE_TEST_SUITE_P(Cases, TimerRemainder,
                         ::testing::Values(RemainderCase{"remainders kept", 0.25f, 0.1f, 10, 4},  // dropped: 3
                                           RemainderCase{"three seconds", 0.3f, 0.25f, 12, 10},
                                           RemainderCase{"float sums near the edge", 0.05f, 1 / 60.0f, 600, 200},
                                           RemainderCase{"a minute of one second ticks", 1.0f, 1 / 60.0f, 3600, 60},
                                           RemainderCase{"long frames fire several times", 0.1f, 0.35f, 4, 14}),
                         testing_support::ByCaseName());

TEST(SchedulerTimers, DelayThenRepeatCountThenStop) {
    Scheduler scheduler;
    int target = 0;
    std::vector<int> at;
    int frame = 0;
    // A repeat count of 2 means two firings after the first. The one-second delay ends at frame
    // 60, then 0.5 second is 30 frames: 60, 90, 120.
    scheduler.schedule([&](float) { at.push_back(frame); }, &target, 0.5f, 2, 1.0f, false, "t");
    // The loop counts with the variable the callback captured, so each firing records the frame it
    // happened in. Five seconds leave ample time for an unwanted fourth firing.
    for (frame = 1; frame <= 300; ++frame) scheduler.update(1 / 60.0f);
    EXPECT_EQ(at, (std::vector<int>{60, 90, 120}));
    // Having used up its repeats, the timer has removed itself.
    EXPECT_FALSE(scheduler.isScheduled("t", &target));
}

TEST(SchedulerTimers, OnceAfterDelayAndEveryFrameWithZeroInterval) {
    Scheduler scheduler;
    int target = 0;
    int once = 0, every = 0;
    // The arguments are interval 0, no repeats and a delay of 0.5, which makes one single call.
    scheduler.schedule([&](float) { ++once; }, &target, 0, 0, 0.5f, false, "once");
    // With interval 0 the timer fires once an update and is given the frame's own time.
    scheduler.schedule([&](float dt) { ++every; EXPECT_FLOAT_EQ(dt, 1 / 60.0f); }, &target, 0,
                       Scheduler::kRepeatForever, 0, false, "every");
    for (int i = 0; i < 60; ++i) scheduler.update(1 / 60.0f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 60);
}

TEST(SchedulerTimers, ChangesFromInsideCallbacksAreSafe) {
    Scheduler scheduler;
    int a = 0, b = 0;
    int selfRemoving = 0, added = 0;
    scheduler.schedule([&](float) {
        ++selfRemoving;
        // The timer removes itself while its callback is still running and then adds another under
        // a different target; neither may disturb the update in progress.
        scheduler.unschedule("self", &a);
        scheduler.schedule([&](float) { ++added; }, &b, 0, Scheduler::kRepeatForever, 0, false, "added");
    }, &a, 0, Scheduler::kRepeatForever, 0, false, "self");
    scheduler.update(0.1f);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(added, 0);  // new timers start with the next update
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(selfRemoving, 1);
    // The added timer missed the update that created it and ran in the two that followed.
    EXPECT_EQ(added, 2);
    // Dropping a whole target from inside its own update.
    scheduler.scheduleUpdate(&a, 0, false, [&](float) { scheduler.unscheduleAllForTarget(&a); });
    scheduler.update(0.1f);
    EXPECT_FALSE(scheduler.hasUpdate(&a));
}

TEST(SchedulerUpdates, RunByPriorityThenTimers) {
    Scheduler scheduler;
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0;
    std::string order;
    scheduler.schedule([&](float) { order += "T"; }, &t4, 0, Scheduler::kRepeatForever, 0, false, "timer");
    scheduler.scheduleUpdate(&t1, 5, false, [&](float) { order += "5"; });
    scheduler.scheduleUpdate(&t2, -1, false, [&](float) { order += "-"; });
    scheduler.scheduleUpdate(&t3, 0, false, [&](float) { order += "0"; });
    scheduler.update(0.1f);
    // Updates run from the lowest priority to the highest, -1, 0, 5, whatever order they were
    // added in. The timer comes last although it was scheduled first.
    EXPECT_EQ(order, "-05T");
}

TEST(SchedulerPausing, PausedTargetsDoNotAdvanceAndResumeWhereTheyWere) {
    Scheduler scheduler;
    int target = 0, other = 0;
    int fires = 0, otherFires = 0;
    scheduler.schedule([&](float) { ++fires; }, &target, 1.0f, Scheduler::kRepeatForever, 0, false, "t");
    scheduler.schedule([&](float) { ++otherFires; }, &other, 1.0f, Scheduler::kRepeatForever, 0, false, "t");
    for (int i = 0; i < 30; ++i) scheduler.update(1 / 60.0f);
    auto paused = scheduler.pauseAllTargets();
    EXPECT_EQ(paused.size(), 2u);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    // Ten seconds pass, enough for ten firings if a paused target still gathered time.
    for (int i = 0; i < 600; ++i) scheduler.update(1 / 60.0f);
    EXPECT_EQ(fires, 0);
    scheduler.resumeTargets(paused);
    for (int i = 0; i < 30; ++i) scheduler.update(1 / 60.0f);
    EXPECT_EQ(fires, 1);  // half a second before, half after
    EXPECT_EQ(otherFires, 1);
}

TEST(SchedulerThreads, WorkPostedFromAnotherThreadRunsInTheNextUpdate) {
    Scheduler scheduler;
    int ran = 0;
    std::thread worker([&] { scheduler.performInMainThread([&] { ++ran; }); });
    // Joining first means the work has certainly been posted before the checks. The counter needs
    // no lock, since the posted function runs inside update on this thread.
    worker.join();
    EXPECT_EQ(ran, 0);
    scheduler.update(0.1f);
    EXPECT_EQ(ran, 1);
}

using testing::CoreTest;
using StageScheduling = CoreTest;

TEST_F(StageScheduling, PausingAllTargetsStopsActionsTooUntilResumed) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {60, 0}));
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.5f, "tick");
    step(30);
    auto paused = Stage::get().scheduler().pauseAllTargets();
    // Two seconds while paused would finish the one-second move and add four ticks if either kept
    // running.
    step(120);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(ticks, 1);
    Stage::get().scheduler().resumeTargets(paused);
    step(30);
    // The half second before the pause and the half after it make up the full move.
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(ticks, 2);
}

TEST_F(StageScheduling, NodeTimersStopWhenTheNodeLeavesAndWithCleanup) {
    Scene* scene = runScene();
    RefPtr<Node> node = Node::create();
    scene->addChild(node.get());
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "frame");
    step(3);
    // Without cleanup the timer stays with the node but is paused while the node is outside the
    // scene, so adding it back carries on from 3 to 5 ticks.
    node->removeFromParent(false);  // kept, but no longer running
    step(3);
    EXPECT_EQ(ticks, 3);
    scene->addChild(node.get());
    step(2);
    EXPECT_EQ(ticks, 5);
    // With cleanup the timer is deleted, so adding the node back does not bring it to life again.
    node->removeFromParent(true);
    scene->addChild(node.get());
    step(2);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(node->isScheduled("frame"));
}

TEST_F(StageScheduling, PausedSceneLoopStopsActionsAndTimersButNotInput) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {60, 0}));
    TouchListener* listener = TouchListener::create();
    int touches = 0;
    // Counts the touch and returns true, which claims it.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++touches > 0; };
    Stage::get().eventDispatcher().addListener(listener, node);
    Stage::get().pause();
    step(60);
    // Touches are still delivered while the stage is paused, although the 60 frames before this
    // moved nothing.
    driver_.tap({1, 1});
    EXPECT_EQ(touches, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    Stage::get().resume();
    step(60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

}  // namespace
}  // namespace stage
