// LayerLine, the shared line layer: what it draws as its owner moves its ends from frame to frame.
#include <gtest/gtest.h>

#include "Classes/LayerLine.h"
#include "engine/render/render_backend.h"
#include "engine/runtime/stage.h"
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
