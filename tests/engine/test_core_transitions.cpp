// Scene changes: replace now, fade through a colour, cross-fade and page turn (forwards and back),
// checked by the scene lifecycle and by pixels of the software target caught mid-way.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core_fixture.h"
#include "engine/assets/image.h"
#include "engine/runtime/fade_transition.h"
#include "engine/runtime/page_turn_transition.h"
#include "engine/scene/color_layer.h"
#include "engine/sdl/graphics.h"

namespace stage {
namespace {

constexpr int kWidth = 256, kHeight = 154;  // a quarter of the design size keeps drawing quick

// A scene filled with one colour that logs its lifecycle.
struct LoggedScene : Scene {
    // Points at the fixture's list. The destructor writes to it too, so the scene must be gone
    // before the fixture is.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override { Scene::onEnter(); log->push_back(name + ".enter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); log->push_back(name + ".shown"); }
    void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(); log->push_back(name + ".leaving"); }
    void onExit() override { Scene::onExit(); log->push_back(name + ".exit"); }
    ~LoggedScene() override { log->push_back(name + ".freed"); }
};

class TransitionTest : public testing::CoreTest {
protected:
    // The base fixture prepares the stage first, and only then can the software renderer be set on
    // it.
    void SetUp() override {
        CoreTest::SetUp();
        Graphics::Options options;
        options.width = kWidth;
        options.height = kHeight;
        graphics_ = Graphics::create(options);
        ASSERT_TRUE(graphics_);
        Stage::get().setRenderer(&graphics_->renderer());
    }
    // The order matters: the stage was given the address of the renderer, so it is torn down while
    // the graphics object still exists.
    void TearDown() override {
        CoreTest::TearDown();
        graphics_.reset();
    }

    // The scene is made with new so that it can log, which means init() and autorelease() have to
    // be called by hand. The colour layer gets no size and so covers the whole visible area.
    Scene* coloured(const std::string& name, Color3B colour) {
        auto* scene = new LoggedScene();
        scene->init();
        scene->autorelease();
        scene->log = &lifecycle_;
        scene->name = name;
        scene->addChild(ColorLayer::create({colour.r, colour.g, colour.b, 255}));
        return scene;
    }

    // Colour at a design point of the scene drawn now.
    Color4B at(Vec2 design) {
        PixelBuffer pixels = driver_.capture();
        EXPECT_FALSE(pixels.empty());
        // Design y grows upwards and pixel rows grow downwards, hence the flip. The centre (512,
        // 307) maps to pixel (128, 77). Points on the right or bottom edge would fall one past the
        // end, which the clamping below prevents.
        int x = int(design.x * kWidth / 1024), y = int((614 - design.y) * kHeight / 614);
        return pixels.at(std::min(x, kWidth - 1), std::min(y, kHeight - 1));
    }

    std::unique_ptr<Graphics> graphics_;
    std::vector<std::string> lifecycle_;
};

// Alpha is left out of the comparison. The slack absorbs rounding in blending and the small shift
// between frame time and the ideal moment.
void expectColour(Color4B actual, Color4B expected, int slack, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, slack) << what;
    EXPECT_NEAR(actual.g, expected.g, slack) << what;
    EXPECT_NEAR(actual.b, expected.b, slack) << what;
}

const Color3B kRed{255, 0, 0}, kBlue{0, 0, 255};
const Vec2 kCentre{512, 307};

TEST_F(TransitionTest, ReplaceNowSwitchesAtTheEndOfTheFrameAndFreesTheOldScene) {
    Stage::get().runWithScene(coloured("a", kRed));
    // The replacement is only noted here; the log checked next shows that nothing has happened to
    // either scene yet.
    Stage::get().replaceScene(coloured("b", kBlue));
    EXPECT_EQ(lifecycle_, (std::vector<std::string>{"a.enter", "a.shown"}));
    step();
    // Without a transition the old scene leaves completely before the new one enters.
    EXPECT_EQ(lifecycle_, (std::vector<std::string>{"a.enter", "a.shown", "a.leaving", "a.exit", "b.enter", "b.shown",
                                                    "a.freed"}));
    expectColour(at(kCentre), {0, 0, 255, 255}, 1, "new scene");
}

TEST_F(TransitionTest, FadeThroughAColourFinishesInTheNewScene) {
    Stage::get().runWithScene(coloured("a", kRed));
    Scene* b = coloured("b", kBlue);
    // One second is 60 frames: the first 30 fade the old scene to white and the last 30 fade from
    // white to the new one.
    Stage::get().replaceScene(FadeTransition::create(1, b, {255, 255, 255}));
    step();  // the switch to the transition happens at the end of this frame; it runs from the next
    EXPECT_TRUE(Stage::get().isInTransition());
    // The target already counts as the active scene while the transition is still running.
    EXPECT_EQ(Stage::get().getActiveScene(), b);
    step(15);  // a quarter: red half way to white
    expectColour(at(kCentre), {255, 128, 128, 255}, 3, "quarter");
    step(15);  // half: all white
    expectColour(at(kCentre), {255, 255, 255, 255}, 3, "half");
    step(15);  // three quarters: blue coming through
    expectColour(at(kCentre), {128, 128, 255, 255}, 3, "three quarters");
    // Brings the total to 59 of 60 frames, so the transition must still be on; the single step
    // after it ends it.
    step(14);
    EXPECT_TRUE(Stage::get().isInTransition());
    step(1);
    EXPECT_FALSE(Stage::get().isInTransition());
    EXPECT_EQ(Stage::get().getRunningScene(), b);
    expectColour(at(kCentre), {0, 0, 255, 255}, 1, "done");
    // Unlike a plain replacement, the new scene enters before the old one exits, because both are
    // needed while the fade runs. It is reported as shown only after the old scene has left.
    EXPECT_EQ(lifecycle_, (std::vector<std::string>{"a.enter", "a.shown", "a.leaving", "b.enter", "a.exit", "b.shown",
                                                    "a.freed"}));
}

TEST_F(TransitionTest, CrossFadeBlendsBothScenes) {
    Stage::get().runWithScene(coloured("a", kRed));
    Stage::get().replaceScene(CrossFadeTransition::create(1, coloured("b", kBlue)));
    // One frame for the switch and 30 for half of the fade, where red and blue each contribute
    // about 128.
    step(31);
    expectColour(at(kCentre), {128, 0, 128, 255}, 8, "half");
    step(30);
    expectColour(at(kCentre), {0, 0, 255, 255}, 1, "done");
}

TEST_F(TransitionTest, PageTurnRollsTheOldPageAwayFromTheRight) {
    Stage::get().runWithScene(coloured("a", kRed));
    Stage::get().replaceScene(PageTurnTransition::create(1, coloured("b", kBlue), false));
    step(31);
    expectColour(at({60, 307}), {255, 0, 0, 255}, 2, "left: the page still lies flat");
    expectColour(at({900, 307}), {0, 0, 255, 255}, 2, "right: the next page shows");
    Color4B fold = at({400, 307});
    // Red between these limits is neither the flat page (255) nor the blue scene underneath (0),
    // so the sample must lie on the curled part.
    EXPECT_GT(fold.r, 60) << "over the fold: the page's shaded back";
    EXPECT_LT(fold.r, 240);
    step(30);
    expectColour(at({60, 307}), {0, 0, 255, 255}, 1, "done");
}

TEST_F(TransitionTest, PageTurnBackwardsRollsTheNewPageBackOver) {
    Stage::get().runWithScene(coloured("a", kRed));
    Stage::get().replaceScene(PageTurnTransition::create(1, coloured("b", kBlue), true));
    // One frame for the switch leaves 5 of 60 for the turn, too few for the new page to reach the
    // left side.
    step(6);
    expectColour(at({60, 307}), {255, 0, 0, 255}, 2, "early: little of the new page is back");
    step(25);
    expectColour(at({60, 307}), {0, 0, 255, 255}, 2, "left: the new page is down");
    expectColour(at({900, 307}), {255, 0, 0, 255}, 2, "right: the old page still shows");
    step(30);
    expectColour(at({900, 307}), {0, 0, 255, 255}, 1, "done");
    // Just the scene's own colour layer remains; the transition has left none of its nodes behind.
    EXPECT_EQ(Stage::get().getRunningScene()->getChildrenCount(), 1u);
}

TEST_F(TransitionTest, ANewSceneDuringATransitionEndsItCleanly) {
    Stage::get().runWithScene(coloured("a", kRed));
    Stage::get().replaceScene(FadeTransition::create(1, coloured("b", kBlue)));
    step(20);
    Scene* c = coloured("c", {0, 255, 0});
    Stage::get().replaceScene(c);
    step();
    EXPECT_EQ(Stage::get().getRunningScene(), c);
    // Cutting a transition short must not leave input switched off.
    EXPECT_TRUE(Stage::get().eventDispatcher().isEnabled());
    step();
    // The interrupted fade is first brought to its end, with a exiting and b shown. After that b
    // is replaced by c like an ordinary running scene.
    EXPECT_EQ(lifecycle_, (std::vector<std::string>{"a.enter", "a.shown", "a.leaving", "b.enter", "a.exit", "b.shown",
                                                    "a.freed", "b.leaving", "b.exit", "b.freed", "c.enter", "c.shown"}));
    expectColour(at(kCentre), {0, 255, 0, 255}, 1, "c shows");
}

TEST_F(TransitionTest, ATransitionIntoTheRunningSceneIsRefused) {
    Scene* a = coloured("a", kRed);
    Stage::get().runWithScene(a);
    Stage::get().replaceScene(FadeTransition::create(1, a));
    // Longer than the 61 frames a one-second transition would take, so a late effect would show up
    // in the checks below.
    step(70);
    EXPECT_EQ(Stage::get().getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(logged("already running is ignored"));
    EXPECT_EQ(lifecycle_, (std::vector<std::string>{"a.enter", "a.shown"}));
}

TEST_F(TransitionTest, ScreenshotsNeedAWriterAndThenProducePictures) {
    Stage::get().runWithScene(coloured("a", kRed));
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("core-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "shot.png").string();
    EXPECT_FALSE(driver_.screenshot(file));
    EXPECT_TRUE(logged("no picture writer"));
    // The lambda captures the fixture and uses its codec, so it is taken out again below before
    // the fixture goes away.
    Stage::get().setPictureWriter(
        [this](const PixelBuffer& pixels, const std::string& path) { return graphics_->codec().savePng(imageFromPixels(pixels), path); });
    EXPECT_TRUE(driver_.screenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    Stage::get().setPictureWriter({});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stage
