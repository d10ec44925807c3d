// Base services: the random source repeats from a seed and stays in range; the log reaches its
// file and observer; the clock hands out exact frames when virtual; the test driver finds nodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "core_fixture.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/runtime/clock.h"
#include "engine/scene/node.h"

namespace stage {
namespace {

// The free functions share one generator, so nothing else may draw from it between seeding and
// comparing. The neighbouring seed 1235 must start differently, which rules out a seed that is
// ignored.
TEST(RandomSource, TheSameSeedRepeatsTheSameSequence) {
    randomSeed(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(randomInt());
    randomSeed(1234);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(randomInt(), first[size_t(i)]);
    randomSeed(1235);
    EXPECT_NE(randomInt(), first[0]);
}

TEST(RandomSource, ValuesStayInTheirRangesAndSpreadOut) {
    RandomSource source(7);
    std::set<int> faces;
    for (int i = 0; i < 10000; ++i) {
        int v = source.nextInt();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kRandomMax);
        float f = source.nextFloat01();
        ASSERT_GE(f, 0.0f);
        // The float range leaves out its upper end, while both integer ranges include theirs.
        ASSERT_LT(f, 1.0f);
        int r = source.nextInRange(-2, 3);
        ASSERT_GE(r, -2);
        ASSERT_LE(r, 3);
        faces.insert(v % 6);
    }
    EXPECT_EQ(faces.size(), 6u);  // rand() % n reaches every value
    EXPECT_EQ(source.nextInRange(5, 5), 5);
    // With the bounds the wrong way round the first one is returned.
    EXPECT_EQ(source.nextInRange(5, 1), 5);
    RandomSource zero(0);  // a zero seed still gives a live sequence
    // The two calls may be evaluated in either order; only their being different matters.
    EXPECT_NE(zero.next(), zero.next());
}

TEST(Log, LinesReachTheObserverAndTheFile) {
    // The process id keeps test programs running at the same time from writing to one file.
    auto path = std::filesystem::temp_directory_path() / ("core-log-" + std::to_string(::getpid()) + ".txt");
    std::vector<std::string> seen;
    setLogToStderr(false);
    setLogObserver([&](const std::string& line) { seen.push_back(line); });
    setLogFile(path.string());
    logLine("gamePath === %s", "game0_0_en/");
    logLine("%s", std::string(3000, 'x').c_str());  // long lines are not cut
    // The log settings belong to the whole process, and the observer holds a reference to the
    // local `seen`, so they are reset before it goes out of scope. This comes before the ASSERT,
    // which leaves the test at once when it fails.
    setLogFile("");
    setLogObserver({});
    setLogToStderr(true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "gamePath === game0_0_en/");
    // Exactly 3000 means that nothing was cut and that no prefix or line end was added.
    EXPECT_EQ(seen[1].size(), 3000u);
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "gamePath === game0_0_en/");
    std::filesystem::remove(path);
}

TEST(FrameClock, VirtualFramesAreExactAndRealFramesAreCapped) {
    Clock virtualClock(Clock::Mode::Virtual);
    // 600 frames of 1/60 s make 10 s. Every delta must be exact, while the running total is
    // allowed a little rounding.
    for (int i = 0; i < 600; ++i) EXPECT_FLOAT_EQ(virtualClock.nextFrameDelta(1 / 60.0f), 1 / 60.0f);
    EXPECT_NEAR(virtualClock.elapsedSeconds(), 10.0, 1e-4);
    // A virtual clock never asks the caller to wait.
    EXPECT_EQ(virtualClock.secondsUntilNextFrame(1 / 60.0f), 0);
    virtualClock.setSpeed(2);
    EXPECT_FLOAT_EQ(virtualClock.nextFrameDelta(1 / 60.0f), 2 / 60.0f);

    Clock real(Clock::Mode::Real);
    EXPECT_FLOAT_EQ(real.nextFrameDelta(1 / 60.0f), 1 / 60.0f);  // the first frame has nothing to measure
    // This measures the real time between two calls, which depends on the machine, so only its
    // bounds can be checked.
    float next = real.nextFrameDelta(1 / 60.0f);
    EXPECT_GE(next, 0.0f);
    EXPECT_LE(next, Clock::kMaxRealStep);
}

using DriverTest = testing::CoreTest;

TEST_F(DriverTest, FindsNodesAndTellsWhatIsVisible) {
    Scene* scene = runScene();
    Node* outer = Node::create();
    Node* inner = Node::create();
    Node* twin = Node::create();
    // The last two arguments are the z order and the tag. `inner` and `twin` share tag 6, and the
    // search goes down into `outer` before it reaches its sibling, so `inner` is found first.
    scene->addChild(outer, 0, 5);
    outer->addChild(inner, 0, 6);
    scene->addChild(twin, 0, 6);
    EXPECT_EQ(driver_.findByTag(6), inner);  // depth first
    EXPECT_EQ(driver_.findAllByTag(6).size(), 2u);
    EXPECT_EQ(driver_.findByTag(99), nullptr);
    EXPECT_EQ(driver_.findByText("nothing shows this"), nullptr);
    EXPECT_TRUE(TestDriver::isVisibleOnScreen(inner));
    outer->setVisible(false);
    EXPECT_FALSE(TestDriver::isVisibleOnScreen(inner));
    outer->setVisible(true);
    // Opacity counts along the whole chain of parents: `inner` is opaque itself but cannot be seen
    // through an outer node at 0.
    outer->setOpacity(0);
    EXPECT_FALSE(TestDriver::isVisibleOnScreen(inner));
    RefPtr<Node> detached = Node::create();
    EXPECT_FALSE(TestDriver::isVisibleOnScreen(detached.get()));
    EXPECT_FALSE(TestDriver::isVisibleOnScreen(nullptr));
}

TEST_F(DriverTest, TimeAndFramesOnTheVirtualClock) {
    runScene();
    driver_.stepSeconds(1.5f);
    EXPECT_EQ(Stage::get().getFrameCount(), 90u);
    int frames = 0;
    Node* node = Node::create();
    Stage::get().getRunningScene()->addChild(node);
    // An interval of 0 runs the callback once in every frame, so `frames` counts the frames that
    // really ran.
    node->schedule([&](float) { ++frames; }, 0, "count");
    EXPECT_TRUE(driver_.stepUntil([&] { return frames >= 10; }, 1));
    EXPECT_EQ(frames, 10);
    // The condition never holds, so the driver gives up after 0.1 s. Those 6 frames still run,
    // which takes the count from 10 to 16.
    EXPECT_FALSE(driver_.stepUntil([] { return false; }, 0.1f));
    // A stopped frame loop (the app in the background) runs nothing.
    Stage::get().stopAnimation();
    driver_.stepFrames(5);
    EXPECT_EQ(frames, 16);
    Stage::get().startAnimation();
    driver_.stepFrames(1);
    EXPECT_EQ(frames, 17);
}

TEST_F(DriverTest, WindowPixelsMapToDesignUnitsWithExactFit) {
    Stage& stage = Stage::get();
    // Window pixels start at the top left with y going down, design units at the bottom left with
    // y going up. At twice the design size of 1024 by 614, pixel (0, 0) is (0, 614).
    stage.setFrameSize({2048, 1228});
    EXPECT_EQ(stage.convertFrameToDesign({0, 0}), Vec2(0, 614));
    EXPECT_EQ(stage.convertFrameToDesign({2048, 1228}), Vec2(1024, 0));
    // Each axis has its own scale: x doubles, 256 to 512, while y is only flipped, 614 - 307 =
    // 307. The visible area stays the full design size.
    stage.setFrameSize({512, 614});  // other shapes stretch
    EXPECT_EQ(stage.convertFrameToDesign({256, 307}), Vec2(512, 307));
    EXPECT_EQ(stage.getVisibleSize(), Size(1024, 614));
    EXPECT_EQ(stage.getVisibleOrigin(), Vec2(0, 0));
    // The stage is one shared object, so the frame size is put back for whatever runs next.
    stage.setFrameSize({1024, 614});
}

}  // namespace
}  // namespace stage
