// Tracks over time at 60 frames a second: events once per pass, completion once per loop,
// queued animations after their delay, listeners that change the state, cross-fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "skeleton/animation_state.h"
#include "skeleton_fixtures.h"

namespace skel {
namespace {

constexpr float kFrame = 1.0f / 60;

class Tracks : public ::testing::Test {
protected:
    Tracks() : data_(testing::loadHero()), skeleton_(data_), state_(data_) {
        state_.setStartListener([this](TrackEntry& e) { note("start", e); });
        state_.setCompleteListener([this](TrackEntry& e) { note("complete", e); });
        state_.setEndListener([this](TrackEntry& e) { note("end", e); });
        state_.setEventListener([this](TrackEntry& e, const Event& ev) {
            log_.push_back("event " + ev.name() + " " + std::to_string(ev.intValue) + " " + e.animation().name());
        });
    }

    void note(const char* what, TrackEntry& e) {
        log_.push_back(std::string(what) + " " + e.animation().name() + " " + std::to_string(e.trackIndex()));
    }
    void frame(float dt = kFrame) {
        state_.update(dt);
        state_.apply(skeleton_);
        skeleton_.updateWorldTransform();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    int count(const std::string& line) const { return int(std::count(log_.begin(), log_.end(), line)); }
    size_t indexOf(const std::string& line) const { return size_t(std::find(log_.begin(), log_.end(), line) - log_.begin()); }

    std::shared_ptr<SkeletonData> data_;
    Skeleton skeleton_;
    AnimationState state_;
    std::vector<std::string> log_;
};

TEST_F(Tracks, StartIsHeardBeforeSetAnimationReturns) {
    auto entry = state_.setAnimation(0, "1", true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(log_, (std::vector<std::string>{"start 1 0"}));
    EXPECT_EQ(state_.getCurrent(0), entry);
}

TEST_F(Tracks, LoopingAnimationFiresItsEventOncePerPassAndCompletesEveryLoop) {
    state_.setAnimation(0, "1", true);
    frames(3 * 60 + 1);
    EXPECT_EQ(count("event step 1 1"), 3);
    EXPECT_EQ(count("complete 1 0"), 3);
    // Each pass: the event at 0.5 s is heard before that loop's completion.
    EXPECT_LT(indexOf("event step 1 1"), indexOf("complete 1 0"));
    EXPECT_NEAR(skeleton_.findBone("spinner")->rotation, 0 + 90 * (1.0f / 60), 0.5);
}

TEST_F(Tracks, OnceAnimationCompletesOnceAndHoldsItsLastFrame) {
    state_.setAnimation(0, "2", false);
    frames(120);
    EXPECT_EQ(count("complete 2 0"), 1);
    // Keys at 0 fire on the first apply; every key fires exactly once.
    EXPECT_EQ(count("event shout 0 2"), 1);
    EXPECT_EQ(count("event step 7 2"), 1);
    EXPECT_FLOAT_EQ(skeleton_.findBone("probe")->x, 50);
    EXPECT_TRUE(state_.getCurrent(0)->isComplete());
}

TEST_F(Tracks, ZeroLengthAnimationCompletesAtOnceAndWhenLoopingOnEveryApply) {
    state_.setAnimation(0, "empty", false);
    frames(3);
    EXPECT_EQ(count("complete empty 0"), 1);
    state_.setAnimation(1, "empty", true);
    frames(3);
    EXPECT_EQ(count("complete empty 1"), 3);
}

TEST_F(Tracks, QueuedAnimationStartsWhenThePreviousEnds) {
    state_.setAnimation(0, "2", false);
    state_.addAnimation(0, "1", true, 0);
    frames(29);  // 0.483 s: still "2"
    EXPECT_EQ(count("start 1 0"), 0);
    frames(2);
    EXPECT_EQ(count("complete 2 0"), 1);
    frames(1);
    ASSERT_EQ(count("start 1 0"), 1);
    EXPECT_LT(indexOf("complete 2 0"), indexOf("start 1 0"));
    EXPECT_EQ(state_.getCurrent(0)->animation().name(), "1");
    // The left-over time carried over, so "1" is a fraction of a frame in, not back at zero.
    EXPECT_GT(state_.getCurrent(0)->trackTime(), 0);
    EXPECT_LT(state_.getCurrent(0)->trackTime(), 2 * kFrame + 1e-4);
    frames(1);
    EXPECT_EQ(count("end 2 0"), 1);
    // "2" keyed the probe; "1" does not, so it is back at setup.
    EXPECT_FLOAT_EQ(skeleton_.findBone("probe")->x, 0);
}

TEST_F(Tracks, PositiveDelayCountsFromThePreviousStart) {
    state_.setAnimation(0, "1", true);
    state_.addAnimation(0, "2", false, 0.3f);
    frames(17);  // 0.283 s
    EXPECT_EQ(count("start 2 0"), 0);
    frames(3);
    EXPECT_EQ(count("start 2 0"), 1);
    EXPECT_EQ(count("complete 1 0"), 0);
}

TEST_F(Tracks, AVeryLongQueueIsBuiltAndDroppedWithoutWalkingOrRecursing) {
    // Queueing walked the whole queue (quadratic: minutes for this many) and dropping it freed the
    // entries recursively (a stack overflow for this many).
    constexpr int kQueued = 300000;
    state_.setAnimation(0, "2", false);
    for (int i = 0; i < kQueued; ++i) ASSERT_TRUE(state_.addAnimation(0, "2", false, 0));
    frames(40);
    EXPECT_EQ(count("start 2 0"), 2) << "the queue still plays in turn";
    state_.setAnimation(0, "1", true);
    frames(1);
    ASSERT_TRUE(state_.getCurrent(0));
    EXPECT_EQ(state_.getCurrent(0)->animation().name(), "1");
    // After a drop, queueing goes on from the new end.
    state_.addAnimation(0, "2", false, 0);
    state_.clearTrack(0);
    EXPECT_FALSE(state_.getCurrent(0));
}

TEST_F(Tracks, ChainOfOnceAnimationsPlaysEachInTurn) {
    state_.setAnimation(0, "2", false);
    state_.addAnimation(0, "2", false, 0);
    state_.addAnimation(0, "2", false, 0);
    state_.addAnimation(0, "1", true, 0);
    frames(100);
    EXPECT_EQ(count("start 2 0"), 3);
    EXPECT_EQ(count("complete 2 0"), 3);
    EXPECT_EQ(count("start 1 0"), 1);
}

TEST_F(Tracks, AddOnAnEmptyTrackWaitsItsDelayThenPlays) {
    state_.addAnimation(1, "2", false, 0.5f);
    EXPECT_EQ(count("start 2 1"), 1);
    frames(20);
    EXPECT_EQ(count("event shout 0 2"), 0);
    frames(20);
    EXPECT_EQ(count("event shout 0 2"), 1);
}

TEST_F(Tracks, UnknownNamesChangeNothingAndAreLoggedOnce) {
    std::vector<std::string> lines;
    stage::setLogObserver([&](const std::string& l) { lines.push_back(l); });
    state_.setAnimation(0, "1", true);
    EXPECT_EQ(state_.setAnimation(0, "1_2", true), nullptr);
    EXPECT_EQ(state_.addAnimation(0, "1_2", false, 0), nullptr);
    stage::setLogObserver({});
    EXPECT_EQ(state_.getCurrent(0)->animation().name(), "1");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("1_2") != l.npos; }), 1);
}

TEST_F(Tracks, ClearingKeepsThePoseAndEndsEveryEntry) {
    state_.setAnimation(0, "2", false);
    state_.addAnimation(0, "curves", false, 0);
    state_.setAnimation(1, "1", true);
    frames(30);
    const float x = skeleton_.findBone("probe")->x;
    state_.clearTrack(0);
    EXPECT_EQ(state_.getCurrent(0), nullptr);
    EXPECT_TRUE(state_.getCurrent(1));
    state_.clearTracks();
    EXPECT_EQ(state_.getCurrent(1), nullptr);
    EXPECT_EQ(count("end 2 0"), 1);
    EXPECT_EQ(count("end curves 0"), 1);  // queued, never started, ended all the same
    EXPECT_EQ(count("start curves 0"), 0);
    EXPECT_EQ(count("end 1 1"), 1);
    frames(10);
    EXPECT_FLOAT_EQ(skeleton_.findBone("probe")->x, x);
}

// The menu's reaction: when the tap animation on track 1 completes, reset to setup, clear every
// track and loop the idle again, all from inside the completion callback.
TEST_F(Tracks, CompleteListenerMayResetClearAndRestartTracks) {
    int restarts = 0;
    state_.setCompleteListener([&](TrackEntry& e) {
        note("complete", e);
        if (e.trackIndex() != 1) return;
        skeleton_.setToSetupPose();
        state_.clearTracks();
        state_.setAnimation(0, "1", true);
        ++restarts;
    });
    state_.setAnimation(0, "1", true);
    frames(10);
    state_.clearTracks();
    state_.setAnimation(1, "2", false);
    frames(60);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(state_.getCurrent(1), nullptr);
    ASSERT_TRUE(state_.getCurrent(0));
    EXPECT_EQ(state_.getCurrent(0)->animation().name(), "1");
    EXPECT_TRUE(state_.getCurrent(0)->loop());
    // The set-up pose taken inside the callback stands: nothing keys the probe any more.
    EXPECT_FLOAT_EQ(skeleton_.findBone("probe")->x, 0);
}

TEST_F(Tracks, ListenerThatClearsDuringManyCompletionsInOneStepIsSafe) {
    int completes = 0;
    state_.setCompleteListener([&](TrackEntry&) {
        ++completes;
        state_.clearTrack(0);
        state_.setAnimation(0, "1", true);
    });
    state_.setAnimation(0, "1", true);
    frame(0);
    frame(5.2f);  // five loops in one step
    EXPECT_GE(completes, 1);
    ASSERT_TRUE(state_.getCurrent(0));
    frames(5);
}

TEST_F(Tracks, EntryListenersHearOnlyTheirOwnEntry) {
    std::vector<TrackEventType> heard;
    auto entry = state_.setAnimation(0, "2", false);
    entry->setListener([&](TrackEventType type, TrackEntry&, const Event*) { heard.push_back(type); });
    frames(40);
    state_.setAnimation(0, "1", true);
    frames(2);
    EXPECT_EQ(heard, (std::vector<TrackEventType>{TrackEventType::Event, TrackEventType::Event, TrackEventType::Complete,
                                                  TrackEventType::Interrupt, TrackEventType::End}));
}

TEST_F(Tracks, CrossFadeBlendsTheTwoAnimations) {
    ASSERT_TRUE(state_.setMix("2", "late", 0.5f));
    EXPECT_FALSE(state_.setMix("2", "nope", 0.5f));
    state_.setAnimation(0, "2", false);
    frames(31);  // "2" holds probe x = 50
    state_.setAnimation(0, "late", false);
    // Half way through the fade: "late" has no key yet (setup, x = 0), "2" holds x = 50.
    frames(15);
    const float x = skeleton_.findBone("probe")->x;
    EXPECT_NEAR(x, 25, 0.01);
    frames(30);
    EXPECT_EQ(count("end 2 0"), 1);
    EXPECT_NEAR(skeleton_.findBone("probe")->x, 15, 0.01);  // "late" alone, 0.75 s in
}

TEST_F(Tracks, HigherTracksLayerOverLowerOnes) {
    state_.setAnimation(0, "2", false);
    state_.setAnimation(1, "late", false);
    frames(12);  // 0.2 s: "late" has no key yet, track 1 leaves the probe to track 0
    EXPECT_NEAR(skeleton_.findBone("probe")->x, 20, 0.01);
    frames(33);  // 0.75 s
    EXPECT_NEAR(skeleton_.findBone("probe")->x, 15, 0.01);
}

}  // namespace
}  // namespace skel
