// Parallax groups: each child sits at offset + ratio * (group position) in the world, before drawing
// and after every frame, so touches and pictures agree.
#include <gtest/gtest.h>

#include "engine/scene/parallax.h"
#include "test_widgets_fixture.h"
#include "tests/support/case_name.h"

using namespace stage;
using widgets_test::WidgetTest;

namespace {

// Each case's expectedWorld is offset + ratio * groupPosition worked out by hand, one axis at a
// time. For "far scenery at half speed" x is 10 + 0.5 * -200 = -90 and y is 20 + 0.5 * 100 = 70.
struct RatioCase {
    const char* name;
    Vec2 ratio;
    Vec2 offset;
    Vec2 groupPosition;
    Vec2 expectedWorld;
};

class ParallaxRatio : public WidgetTest, public ::testing::WithParamInterface<RatioCase> {};

// The group moves only after the child was added, so a position worked out once in addChild would
// fail every case here.
TEST_P(ParallaxRatio, ChildSitsAtOffsetPlusRatioOfGroupPosition) {
    const RatioCase& c = GetParam();
    Parallax* group = Parallax::create();
    Node* child = Node::create();
    group->addChild(child, 0, c.ratio, c.offset);
    scene->addChild(group);
    group->setPosition(c.groupPosition);
    // One frame, no drawing: the child must already be in place for hit tests.
    driver.stepFrames(1);
    // The child's origin is taken through its parents, so the group's own position is already in
    // the result and the child's local position has to make up the difference. With ratio 0,
    // offset x 50 and the group at x -700, the child needs a local x of 750.
    Vec2 world = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-3f) << c.name;
    EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParallaxRatio,
    ::testing::Values(RatioCase{"moves fully with ratio 1", {1, 1}, {0, 0}, {-300, 40}, {-300, 40}},
                      RatioCase{"second landscape copy", {1, 1}, {2048, 0}, {-1000, 0}, {1048, 0}},
                      RatioCase{"far scenery at half speed", {0.5f, 0.5f}, {10, 20}, {-200, 100}, {-90, 70}},
                      RatioCase{"ratio 0 stays put", {0, 0}, {50, 60}, {-700, 300}, {50, 60}},
                      RatioCase{"axes apart", {0.25f, 1}, {0, 5}, {-400, -50}, {-100, -45}},
                      RatioCase{"faster than the group", {2, 0}, {0, 0}, {-10, 99}, {-20, 0}}),
    testing_support::ByCaseName());

}  // namespace

TEST_F(WidgetTest, ParallaxFollowsAMovingGroupFrameByFrame) {
    Parallax* group = Parallax::create();
    Node* near = Node::create();
    Node* far = Node::create();
    group->addChild(near, 1, {1, 1}, {0, 0});
    group->addChild(far, 0, {0.2f, 0}, {100, 0});
    scene->addChild(group);
    // Checking after each step catches a child that trails by a frame: near would be off by 10 and
    // far by 2, well beyond the tolerance. At frame 30 the group is at -300, near at -300 and far
    // at 100 - 60 = 40.
    for (int frame = 1; frame <= 30; ++frame) {
        group->setPosition(-10.0f * frame, 0);
        driver.stepFrames(1);
        ASSERT_NEAR(near->convertToWorldSpace({0, 0}).x, -10.0f * frame, 1e-3f);
        ASSERT_NEAR(far->convertToWorldSpace({0, 0}).x, 100 - 2.0f * frame, 1e-3f);
    }
}

TEST_F(WidgetTest, ParallaxDrawsChildrenWhereTheRatioSays) {
    Parallax* group = Parallax::create();
    Node* child = Node::create();
    group->addChild(child, 0, {0.5f, 1}, {0, 0});
    scene->addChild(group);
    // Moved and drawn in the same frame, with no update in between.
    group->setPosition(-100, -10);
    // Without a frame step, drawing itself has to bring the child to its place.
    drawOnly(group);
    EXPECT_NEAR(child->convertToWorldSpace({0, 0}).x, -50, 1e-3f);
    EXPECT_NEAR(child->convertToWorldSpace({0, 0}).y, -10, 1e-3f);
}

TEST_F(WidgetTest, ParallaxForgetsARemovedChildAndLeavesPlainChildrenAlone) {
    Parallax* group = Parallax::create();
    Node* ratioChild = Node::create();
    Node* plain = Node::create();
    group->addChild(ratioChild, 0, {0, 0}, {5, 5});
    // Added without a ratio, so this child keeps the position it is given.
    group->addChild(plain);
    plain->setPosition(7, 8);
    scene->addChild(group);
    Vec2 ratio;
    EXPECT_TRUE(group->getChildRatio(ratioChild, &ratio, nullptr));
    EXPECT_EQ(ratio, Vec2(0, 0));

    group->removeChild(ratioChild);
    group->setPosition(-50, 0);
    driver.stepFrames(2);
    EXPECT_FALSE(group->getChildRatio(ratioChild, nullptr, nullptr));
    // This is the local position: plain still moves with the group, to world x -43, but its own 7,
    // 8 must not be rewritten.
    EXPECT_EQ(plain->getPosition(), Vec2(7, 8));
}
