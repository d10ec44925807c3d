// Lines: a polyline of a width built as a quad strip, mitred at joints, drawn untextured.
#include <gtest/gtest.h>

#include "engine/scene/line.h"
#include "test_widgets_fixture.h"

using namespace stage;
using widgets_test::WidgetTest;

namespace {

// Compares both coordinates within a small tolerance, because strip corners come from float
// arithmetic; the text names the corner in a failure message.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

}  // namespace

// The strip holds two positions per point, first the one left of the direction of travel and then
// the one right of it. Width 4 puts them 2 units to either side of the segment.
TEST_F(WidgetTest, LineSegmentIsAQuadOfItsWidthAroundTheSegment) {
    Line* line = Line::create({0, 0}, {10, 0}, 4);
    const std::vector<Vec2>& strip = line->getStripPositions();
    ASSERT_EQ(strip.size(), 4u);
    expectNear(strip[0], {0, 2}, "start, left side");
    expectNear(strip[1], {0, -2}, "start, right side");
    expectNear(strip[2], {10, 2}, "end, left side");
    expectNear(strip[3], {10, -2}, "end, right side");
}

TEST_F(WidgetTest, LineDiagonalKeepsItsWidthAcross) {
    // The fishing line of the fish game: (571, 464) to (558, 45), width 2.
    Line* line = Line::create({571, 464}, {558, 45}, 2);
    const std::vector<Vec2>& strip = line->getStripPositions();
    ASSERT_EQ(strip.size(), 4u);
    EXPECT_NEAR(strip[0].distance(strip[1]), 2, 1e-3f);
    EXPECT_NEAR(strip[2].distance(strip[3]), 2, 1e-3f);
    // Both sides run parallel to the segment.
    Vec2 d = Vec2{558, 45} - Vec2{571, 464};
    Vec2 side = strip[2] - strip[0];
    // The cross product of two parallel vectors is zero. It grows with both lengths, about 419
    // each here, so this tolerance allows only a tiny angle.
    EXPECT_NEAR(d.x * side.y - d.y * side.x, 0, 1e-2f);
}

TEST_F(WidgetTest, LineJointIsMitred) {
    Line* line = Line::create();
    line->setPoints({{0, 0}, {10, 0}, {10, 10}});
    line->setWidth(2);
    const std::vector<Vec2>& strip = line->getStripPositions();
    ASSERT_EQ(strip.size(), 6u);
    // The path turns left at (10, 0). The left sides of the two segments are the lines y = 1 and x
    // = 9, which meet at (9, 1); the right sides, y = -1 and x = 11, meet at (11, -1).
    expectNear(strip[2], {9, 1}, "inner corner");
    expectNear(strip[3], {11, -1}, "outer corner");
    expectNear(strip[4], {9, 10}, "end, left side");
}

TEST_F(WidgetTest, LineWithoutTwoDistinctPointsOrWidthDrawsNothing) {
    struct Case {
        std::vector<Vec2> points;
        float width;
    };
    // The cases are no points, a single point, one point repeated, zero width and negative width.
    // None of them gives a direction and a positive width to build from, so the strip must be
    // empty and drawing must submit no triangles.
    for (const Case& c : {Case{{}, 2}, Case{{{3, 3}}, 2}, Case{{{3, 3}, {3, 3}, {3, 3}}, 2}, Case{{{0, 0}, {5, 0}}, 0},
                          Case{{{0, 0}, {5, 0}}, -3}}) {
        Line* line = Line::create();
        line->setPoints(c.points);
        line->setWidth(c.width);
        EXPECT_TRUE(line->getStripPositions().empty());
        scene->addChild(line);
        drawOnly(line);
        EXPECT_EQ(backend.frame().triangles, 0);
    }
}

TEST_F(WidgetTest, LineDrawsTwoTrianglesPerSegmentInItsColour) {
    Line* line = Line::create();
    line->setPoints({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    line->setWidth(3);
    line->setColor({255, 0, 0});
    line->setOpacity(128);
    line->setPosition(10, 20);
    scene->addChild(line);
    drawOnly(line);
    // Four points make three segments of two triangles each.
    EXPECT_EQ(backend.frame().triangles, 6);
    ASSERT_EQ(backend.batches.size(), 1u);
    EXPECT_EQ(backend.batches[0].texture, 0u);
    const Vertex& first = backend.batches[0].vertices[0];
    EXPECT_EQ(first.color, (Color4B{255, 0, 0, 128}));
    // Drawn where the node is.
    EXPECT_NEAR(first.position.x, 10, 1e-3f);
    // The first vertex is the left side of the start, (0, 1.5) in the line's own space, moved by
    // the node's position (10, 20).
    EXPECT_NEAR(first.position.y, 21.5f, 1e-3f);
}

TEST_F(WidgetTest, ClosedLineIsMitredAtEveryCornerAndJoinsUp) {
    Line* line = Line::create();
    // The first point given again at the end is the same loop.
    line->setPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true);
    line->setWidth(2);
    EXPECT_TRUE(line->isClosed());
    const std::vector<Vec2>& strip = line->getStripPositions();
    // The repeated end point is dropped, which leaves four corners. The first corner's pair is
    // then added again to close the strip, so there are five pairs.
    ASSERT_EQ(strip.size(), 10u);
    expectNear(strip[0], {1, 1}, "first corner, inside");
    expectNear(strip[1], {-1, -1}, "first corner, outside");
    expectNear(strip[4], {9, 9}, "third corner, inside");
    // Compared exactly, not within a tolerance: any difference between the first and last pair
    // would leave a gap or overlap at the seam.
    EXPECT_EQ(strip[8], strip[0]);
    EXPECT_EQ(strip[9], strip[1]);

    scene->addChild(line);
    drawOnly(line);
    EXPECT_EQ(backend.frame().triangles, 8);
}
