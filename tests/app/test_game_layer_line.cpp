// LayerLine, the shared line layer: what it draws as its owner moves its ends from frame to frame, and
// its width in pixels whatever the window size.
#include <gtest/gtest.h>

#include "Classes/ui/LayerLine.h"
#include "engine/render/render_backend.h"
#include "engine/runtime/stage.h"
#include "engine/sdl/graphics.h"
#include "engine/scene/scene.h"
#include "tests/app/game_fixture.h"

using app_testing::GameFixture;

class GameLayerLine : public GameFixture {
protected:
    LayerLine* showLine() {
        launch();
        stage::Scene* scene = stage::Scene::create();
        LayerLine* line = LayerLine::create();
        scene->addChild(line);
        stage::Stage::get().replaceScene(scene);
        stepFrames(1);
        return line;
    }
    // Brightness of the pixel at design point (x, y) (origin bottom left).
    int brightness(const stage::PixelBuffer& pixels, int x, int y) const {
        stage::Color4B c = pixels.at(x, 614 - 1 - y);
        return c.r + c.g + c.b;
    }
};

TEST_F(GameLayerLine, DrawsTheSegmentItsOwnerSetsAndFollowsLaterChanges) {
    LayerLine* line = showLine();
    line->start = {100, 200};
    line->end = {500, 200};
    line->lineWidth = 6;
    stage::PixelBuffer pixels = driver().capture();
    ASSERT_FALSE(pixels.empty());
    EXPECT_GT(brightness(pixels, 300, 200), 600) << "a white line across the middle of the segment";
    EXPECT_LT(brightness(pixels, 300, 220), 60) << "nothing beside it";
    EXPECT_LT(brightness(pixels, 600, 200), 60) << "nothing past its end";

    line->start = {300, 100};
    line->end = {300, 500};
    stepFrames(1);
    pixels = driver().capture();
    EXPECT_GT(brightness(pixels, 300, 400), 600) << "redrawn where its ends are now";
    EXPECT_LT(brightness(pixels, 450, 200), 60) << "the old line is gone";
}

TEST_F(GameLayerLine, StartingWhereItEndsDrawsNothing) {
    LayerLine* line = showLine();
    line->start = {200, 200};
    line->end = {200, 200};
    line->lineWidth = 10;
    stage::PixelBuffer pixels = driver().capture();
    for (int dx = -6; dx <= 6; ++dx) EXPECT_LT(brightness(pixels, 200 + dx, 200), 60) << dx;
}

// The width is in pixels of the window: a bigger window draws the line no wider, and where exact fit
// stretches one way more than the other the line is never thinner than asked.
struct WindowCase {
    int width, height;
    int acrossHorizontal, acrossVertical;  // pixels across a 6-pixel line running each way
};

class LayerLineInAWindow : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        graphics = stage::Graphics::create({GetParam().width, GetParam().height});
        ASSERT_TRUE(graphics);
        stage::Stage& stage = stage::Stage::get();
        stage.reset();
        stage.setClock(stage::Clock::Mode::Virtual);
        stage.setRenderer(&graphics->renderer());
        stage.setAssets(&graphics->assets());
        stage.setFrameSize({float(GetParam().width), float(GetParam().height)});
    }
    void TearDown() override {
        stage::Stage& stage = stage::Stage::get();
        stage.reset();
        stage.setRenderer(nullptr);
        stage.setAssets(nullptr);
        stage.setFrameSize({1024, 614});
        graphics.reset();
    }

    // Bright pixels in a row (`alongX`) or column of the captured window through pixel `at`.
    static int brightRun(const stage::PixelBuffer& pixels, bool alongX, int at) {
        int count = 0;
        int length = alongX ? pixels.width : pixels.height;
        for (int i = 0; i < length; ++i) {
            stage::Color4B c = alongX ? pixels.at(i, at) : pixels.at(at, i);
            if (c.r + c.g + c.b > 600) ++count;
        }
        return count;
    }

    std::unique_ptr<stage::Graphics> graphics;
};

TEST_P(LayerLineInAWindow, KeepsItsWidthInPixels) {
    stage::Stage& stage = stage::Stage::get();
    stage::Scene* scene = stage::Scene::create();
    LayerLine* horizontal = LayerLine::create();
    horizontal->start = {100, 300};
    horizontal->end = {400, 300};
    horizontal->lineWidth = 6;
    LayerLine* vertical = LayerLine::create();
    vertical->start = {700, 100};
    vertical->end = {700, 500};
    vertical->lineWidth = 6;
    scene->addChild(horizontal);
    scene->addChild(vertical);
    stage.runWithScene(scene);
    stage.stepFrame(stage.getAnimationInterval());
    stage::PixelBuffer pixels = stage.capture();
    ASSERT_EQ(pixels.width, GetParam().width);
    ASSERT_EQ(pixels.height, GetParam().height);

    float sx = GetParam().width / 1024.0f, sy = GetParam().height / 614.0f;
    int acrossHorizontal = brightRun(pixels, false, int(250 * sx));  // a column through the horizontal line
    int acrossVertical = brightRun(pixels, true, int(pixels.height - 400 * sy));  // a row through the vertical one
    EXPECT_NEAR(acrossHorizontal, GetParam().acrossHorizontal, 1);
    EXPECT_NEAR(acrossVertical, GetParam().acrossVertical, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayerLineInAWindow,
                         ::testing::Values(WindowCase{1024, 614, 6, 6}, WindowCase{2048, 1228, 6, 6},
                                           WindowCase{2048, 614, 6, 12}, WindowCase{512, 614, 12, 6}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
