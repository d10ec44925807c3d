// Progress bars: the part of the picture shown at 0, 50 and 100 % for bars growing from an edge or
// the middle, and the radial sweep's covered area and quarter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite_frame.h"
#include "engine/scene/progress_bar.h"
#include "test_widgets_fixture.h"
#include "tests/support/case_name.h"

using namespace stage;
using widgets_test::WidgetTest;

namespace {

struct Bounds {
    float x0, y0, x1, y1;
};

Bounds boundsOf(const std::vector<Vec2>& points) {
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 p : points) {
        b.x0 = std::min(b.x0, p.x); b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x); b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

float areaOf(const std::vector<Vec2>& triangles) {
    float area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percent;
    Bounds expected;  // in fractions of the 200 x 40 picture
};

class ProgressBarShape : public WidgetTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBarShape, ShowsThePartThePercentageSays) {
    const BarCase& c = GetParam();
    RefPtr<Texture> texture = makeTexture(200, 40);
    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(texture.get()));
    ASSERT_NE(bar, nullptr);
    bar->setType(ProgressType::Bar);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    std::vector<Vec2> triangles = bar->getTriangles();
    if (c.expected.x1 <= c.expected.x0) {
        EXPECT_TRUE(triangles.empty()) << c.name;
        return;
    }
    ASSERT_EQ(triangles.size(), 6u) << c.name;
    Bounds b = boundsOf(triangles);
    EXPECT_NEAR(b.x0, c.expected.x0 * 200, 1e-3f) << c.name;
    EXPECT_NEAR(b.x1, c.expected.x1 * 200, 1e-3f) << c.name;
    EXPECT_NEAR(b.y0, c.expected.y0 * 40, 1e-3f) << c.name;
    EXPECT_NEAR(b.y1, c.expected.y1 * 40, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressBarShape,
    ::testing::Values(
        // The fish game's power bar: midpoint (0, 0), rate (1, 0), growing from the left.
        BarCase{"from the left at 0", {0, 0}, {1, 0}, 0, {0, 0, 0, 0}},
        BarCase{"from the left at 50", {0, 0}, {1, 0}, 50, {0, 0, 0.5f, 1}},
        BarCase{"from the left at 100", {0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
        BarCase{"from the right at 50", {1, 0}, {1, 0}, 50, {0.5f, 0, 1, 1}},
        BarCase{"from the middle at 50", {0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.75f, 1}},
        BarCase{"upwards at 50", {0, 0}, {0, 1}, 50, {0, 0, 1, 0.5f}},
        BarCase{"both ways at 50", {0, 0}, {1, 1}, 50, {0, 0, 0.5f, 0.5f}},
        BarCase{"clamped above 100", {0, 0}, {1, 0}, 250, {0, 0, 1, 1}},
        BarCase{"clamped below 0", {0, 0}, {1, 0}, -20, {0, 0, 0, 0}}),
    testing_support::ByCaseName());

}  // namespace

TEST_F(WidgetTest, ProgressBarTexturesFollowTheShownPart) {
    RefPtr<Texture> texture = makeTexture(200, 40);
    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(texture.get()));
    bar->setType(ProgressType::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setAnchorPoint({0, 0});
    bar->setPosition(100, 100);
    scene->addChild(bar);
    drawOnly(bar);
    std::vector<Vertex> v = backend.allVertices();
    ASSERT_EQ(v.size(), 6u);
    float maxU = 0, maxX = 0;
    for (const Vertex& vertex : v) {
        maxU = std::max(maxU, vertex.u);
        maxX = std::max(maxX, vertex.position.x);
    }
    EXPECT_NEAR(maxU, 0.5f, 1e-4f);
    EXPECT_NEAR(maxX, 200, 1e-3f);
}

TEST_F(WidgetTest, RadialProgressCoversItsShareOfThePicture) {
    RefPtr<Texture> texture = makeTexture(100, 100);
    ProgressBar* dial = ProgressBar::create(Sprite::createWithTexture(texture.get()));
    // At every eighth of a turn the swept area is the same share of the square.
    for (float percent : {0.0f, 12.5f, 25.0f, 37.5f, 50.0f, 62.5f, 75.0f, 87.5f, 100.0f}) {
        dial->setPercentage(percent);
        EXPECT_NEAR(areaOf(dial->getTriangles()), percent / 100 * 100 * 100, 1) << percent << " %";
    }
    // In between, the sweep's edge is at its angle: 90 % ends at 324°, on the top edge at x = 50 − 50 tan 36°.
    dial->setPercentage(90);
    std::vector<Vec2> t = dial->getTriangles();
    ASSERT_FALSE(t.empty());
    EXPECT_NEAR(t.back().x, 50 - 50 * std::tan(36 * 3.14159265f / 180), 1e-2f);
    EXPECT_NEAR(t.back().y, 100, 1e-3f);
}

TEST_F(WidgetTest, RadialProgressSweepsClockwiseFromTwelveOrReversed) {
    RefPtr<Texture> texture = makeTexture(100, 100);
    ProgressBar* dial = ProgressBar::create(Sprite::createWithTexture(texture.get()));
    dial->setPercentage(25);
    Bounds quarter = boundsOf(dial->getTriangles());
    // Clockwise from twelve: the top-right quarter.
    EXPECT_NEAR(quarter.x0, 50, 1e-3f);
    EXPECT_NEAR(quarter.y0, 50, 1e-3f);
    EXPECT_NEAR(quarter.x1, 100, 1e-3f);
    EXPECT_NEAR(quarter.y1, 100, 1e-3f);
    dial->setReverseDirection(true);
    quarter = boundsOf(dial->getTriangles());
    EXPECT_NEAR(quarter.x0, 0, 1e-3f);
    EXPECT_NEAR(quarter.x1, 50, 1e-3f);
    EXPECT_NEAR(quarter.y0, 50, 1e-3f);
}

TEST_F(WidgetTest, ProgressBarOfNothingIsNull) {
    EXPECT_EQ(ProgressBar::create(static_cast<Sprite*>(nullptr)), nullptr);
    EXPECT_EQ(ProgressBar::create("no/such/bar.png"), nullptr);
}

TEST_F(WidgetTest, ProgressBarOverARotatedSheetFrameShowsTheUprightShare) {
    // A 40 x 20 picture packed turned clockwise at (50, 0) of a 100 x 100 sheet: upright x runs down
    // the sheet (v), upright y runs right to left (u).
    RefPtr<Texture> sheet = makeTexture(100, 100);
    Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(sheet.get(), {50, 0, 40, 20}, true, {0, 0}, {40, 20}));
    ProgressBar* bar = ProgressBar::create(sprite);
    bar->setType(ProgressType::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setAnchorPoint({0, 0});
    scene->addChild(bar);
    drawOnly(bar);
    std::vector<Vertex> v = backend.allVertices();
    ASSERT_EQ(v.size(), 6u);
    for (const Vertex& vertex : v) {
        EXPECT_LE(vertex.position.x, 20 + 1e-3f);
        // The left half of the picture: the top 20 texel rows of its packed place, all 20 columns.
        EXPECT_GE(vertex.v, -1e-4f);
        EXPECT_LE(vertex.v, 0.2f + 1e-4f);
        EXPECT_GE(vertex.u, 0.5f - 1e-4f);
        EXPECT_LE(vertex.u, 0.7f + 1e-4f);
        // Upright x = v · 100, so x and v agree at every corner.
        EXPECT_NEAR(vertex.position.x, vertex.v * 100, 1e-2f);
    }
}
