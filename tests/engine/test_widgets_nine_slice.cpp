// Nine-slice pictures: corners keep their size, edges and centre stretch, caps shrink when the size
// is smaller than both together; rotated sheet frames come out upright.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/nine_slice.h"
#include "test_widgets_fixture.h"

using namespace stage;
using widgets_test::WidgetTest;

namespace {

Rect boundsOf(const SpriteFrame::Quad& q) {
    float x0 = q.position[0].x, x1 = x0, y0 = q.position[0].y, y1 = y0;
    for (Vec2 p : q.position) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3f) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3f) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f) << what;
}

}  // namespace

TEST_F(WidgetTest, NineSliceStretchesEdgesAndCentreButNotCorners) {
    RefPtr<Texture> texture = makeTexture(30, 30);
    NineSlice* panel = NineSlice::createWithFrame(SpriteFrame::createWithTexture(texture.get(), {0, 0, 30, 30}),
                                                  {10, 10, 10, 10});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(30, 30));
    panel->setPreferredSize({100, 60});
    const auto& pieces = panel->pieces();
    ASSERT_EQ(pieces.size(), 9u);
    // Rows from the bottom, columns from the left.
    const Rect expected[9] = {{0, 0, 10, 10},  {10, 0, 80, 10},  {90, 0, 10, 10},
                              {0, 10, 10, 40}, {10, 10, 80, 40}, {90, 10, 10, 40},
                              {0, 50, 10, 10}, {10, 50, 80, 10}, {90, 50, 10, 10}};
    for (int i = 0; i < 9; ++i) expectRect(boundsOf(pieces[size_t(i)]), expected[i], "piece " + std::to_string(i));
    // The bottom-left corner shows the picture's bottom-left 10 x 10 pixels (v counts down).
    const SpriteFrame::Quad& corner = pieces[0];
    EXPECT_NEAR(corner.uv[0].x, 0, 1e-4f);
    EXPECT_NEAR(corner.uv[0].y, 1, 1e-4f);
    EXPECT_NEAR(corner.uv[3].x, 1.0f / 3, 1e-4f);
    EXPECT_NEAR(corner.uv[3].y, 2.0f / 3, 1e-4f);
}

TEST_F(WidgetTest, NineSliceSmallerThanItsCapsShrinksThem) {
    RefPtr<Texture> texture = makeTexture(30, 30);
    NineSlice* panel = NineSlice::createWithFrame(SpriteFrame::createWithTexture(texture.get(), {0, 0, 30, 30}),
                                                  {10, 5, 10, 15});
    panel->setPreferredSize({10, 100});
    const auto& pieces = panel->pieces();
    // Horizontally the two 10-wide caps share 10 units; vertically all three rows fit.
    ASSERT_EQ(pieces.size(), 6u);
    expectRect(boundsOf(pieces[0]), {0, 0, 5, 10}, "bottom left");
    expectRect(boundsOf(pieces[1]), {5, 0, 5, 10}, "bottom right");
    expectRect(boundsOf(pieces[2]), {0, 10, 5, 85}, "middle left");
    expectRect(boundsOf(pieces[5]), {5, 95, 5, 5}, "top right");
}

TEST_F(WidgetTest, NineSliceDefaultsToTheMiddleThirdAndKeepsInsetsInside) {
    RefPtr<Texture> texture = makeTexture(60, 90);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture.get(), {0, 0, 60, 90});
    NineSlice* panel = NineSlice::createWithFrame(frame);
    EXPECT_EQ(panel->getCapInsets(), Rect(20, 30, 20, 30));
    panel->setCapInsets({-5, 80, 100, 40});
    EXPECT_EQ(panel->getCapInsets(), Rect(0, 80, 60, 10));
    panel->setPreferredSize({200, 200});
    EXPECT_FALSE(panel->pieces().empty());
}

TEST_F(WidgetTest, NineSliceOfARotatedFrameMatchesTheUprightPicture) {
    // The same 40 x 20 picture packed upright at (0, 0) and rotated at (50, 0) of a 100 x 100 sheet.
    RefPtr<Texture> sheet = makeTexture(100, 100);
    SpriteFrame* upright = SpriteFrame::create(sheet.get(), {0, 0, 40, 20}, false, {0, 0}, {40, 20});
    SpriteFrame* rotated = SpriteFrame::create(sheet.get(), {50, 0, 40, 20}, true, {0, 0}, {40, 20});
    NineSlice* a = NineSlice::createWithFrame(upright, {10, 5, 20, 10});
    NineSlice* b = NineSlice::createWithFrame(rotated, {10, 5, 20, 10});
    a->setPreferredSize({120, 70});
    b->setPreferredSize({120, 70});
    ASSERT_EQ(a->pieces().size(), 9u);
    ASSERT_EQ(b->pieces().size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        const SpriteFrame::Quad &qa = a->pieces()[i], &qb = b->pieces()[i];
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(qa.position[k], qb.position[k]) << "piece " << i << " corner " << k;
            // Each corner samples the same picture point: upright (u, v) is rotated (0.5 + (1 − v)·0.2, u·0.4)
            // in sheet fractions, since a clockwise-packed picture's left edge runs along the top of its place.
            float ux = qa.uv[k].x * 100, vy = qa.uv[k].y * 100;  // texels in the upright picture
            EXPECT_NEAR(qb.uv[k].x * 100, 50 + (20 - vy), 1e-2f) << "piece " << i << " corner " << k;
            EXPECT_NEAR(qb.uv[k].y * 100, ux, 1e-2f) << "piece " << i << " corner " << k;
        }
    }
}

TEST_F(WidgetTest, NineSliceDrawsNineQuadsInItsColourInOneBatch) {
    RefPtr<Texture> texture = makeTexture(30, 30);
    NineSlice* panel = NineSlice::createWithFrame(SpriteFrame::createWithTexture(texture.get(), {0, 0, 30, 30}),
                                                  {10, 10, 10, 10});
    panel->setPreferredSize({300, 200});
    panel->setPosition(512, 307);
    panel->setOpacity(100);
    scene->addChild(panel);
    drawOnly(panel);
    EXPECT_EQ(backend.frame().drawCalls, 1);
    EXPECT_EQ(backend.frame().triangles, 18);
    std::vector<Vertex> v = backend.allVertices();
    // Anchored at the centre: the bottom-left corner of the panel is at (362, 207).
    EXPECT_NEAR(v[0].position.x, 362, 1e-3f);
    EXPECT_NEAR(v[0].position.y, 207, 1e-3f);
    EXPECT_EQ(v[0].color.a, 100);
}

TEST_F(WidgetTest, NineSliceFromAMissingPictureIsNull) {
    EXPECT_EQ(NineSlice::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(NineSlice::createWithFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(NineSlice::createWithFrame(nullptr), nullptr);
}
