// IK constraints: one bone aims at its target; two bones reach it, bending to the chosen side,
// stretching straight towards targets out of reach; mix blends with the FK pose and is animatable.
#include <gtest/gtest.h>

#include <cmath>

#include "skeleton/skeleton.h"
#include "skeleton_fixtures.h"

namespace skel {
namespace {

// An arm of two 100-unit bones from the origin along x with a hand at its end, a pointer of 50
// units, and two free targets.
const char* const kArm = R"(
  "bones": [
    { "name": "root" },
    { "name": "upper", "parent": "root", "length": 100 },
    { "name": "lower", "parent": "upper", "x": 100, "length": 100 },
    { "name": "hand", "parent": "lower", "x": 100 },
    { "name": "pointer", "parent": "root", "x": 300, "length": 50 },
    { "name": "target", "parent": "root", "x": 120, "y": 80 },
    { "name": "aim", "parent": "root", "x": 300, "y": 80 } ],
  "ik": [
    { "name": "reach", "bones": [ "upper", "lower" ], "target": "target" },
    { "name": "point", "order": 1, "bones": [ "pointer" ], "target": "aim" } ],
  "animations": { "fade": { "ik": { "reach": [ { "mix": 0 }, { "time": 1, "mix": 1 } ] } } } )";

class Ik : public ::testing::Test {
protected:
    Ik() : data_(testing::tryLoad(testing::skeletonWith(kArm), &error_)), skeleton_(data_ ? data_ : testing::loadHero()) {}

    void moveTarget(float x, float y) {
        Bone& t = *skeleton_.findBone("target");
        t.x = x;
        t.y = y;
        skeleton_.updateWorldTransform();
    }
    // Side of the shoulder-to-target line the elbow lies on: > 0 counter-clockwise of it.
    float elbowSide() {
        const Bone& lower = *skeleton_.findBone("lower");
        const Bone& target = *skeleton_.findBone("target");
        return target.worldX * lower.worldY - target.worldY * lower.worldX;
    }

    std::string error_;
    std::shared_ptr<SkeletonData> data_;
    Skeleton skeleton_;
};

TEST_F(Ik, OneBoneAimsAtItsTarget) {
    ASSERT_TRUE(data_) << error_;
    const Bone& pointer = *skeleton_.findBone("pointer");
    EXPECT_NEAR(pointer.worldRotationX(), 90, 1e-3);
    float tipX, tipY;
    pointer.localToWorld(50, 0, tipX, tipY);
    EXPECT_NEAR(tipX, 300, 1e-3);
    EXPECT_NEAR(tipY, 50, 1e-3);
}

TEST_F(Ik, TwoBonesReachATargetWithinRangeAndTheHandFollows) {
    ASSERT_TRUE(data_) << error_;
    for (auto [x, y] : {std::pair{120.0f, 80.0f}, {-60.0f, 150.0f}, {10.0f, -190.0f}, {150.0f, 0.0f}}) {
        moveTarget(x, y);
        const Bone& hand = *skeleton_.findBone("hand");
        EXPECT_NEAR(hand.worldX, x, 0.01) << x << "," << y;
        EXPECT_NEAR(hand.worldY, y, 0.01) << x << "," << y;
        // Both segments keep their length.
        const Bone& lower = *skeleton_.findBone("lower");
        EXPECT_NEAR(std::hypot(lower.worldX, lower.worldY), 100, 0.01);
    }
}

TEST_F(Ik, BendDirectionPicksTheElbowSide) {
    ASSERT_TRUE(data_) << error_;
    moveTarget(120, 80);
    const float positive = elbowSide();
    skeleton_.findIkConstraint("reach")->bendPositive = false;
    skeleton_.updateWorldTransform();
    const float negative = elbowSide();
    EXPECT_LT(positive, 0);
    EXPECT_GT(negative, 0);
    EXPECT_NEAR(skeleton_.findBone("hand")->worldX, 120, 0.01);
}

TEST_F(Ik, TargetOutOfReachStretchesTheArmStraightTowardsIt) {
    ASSERT_TRUE(data_) << error_;
    moveTarget(0, 500);
    const Bone& hand = *skeleton_.findBone("hand");
    EXPECT_NEAR(hand.worldX, 0, 0.01);
    EXPECT_NEAR(hand.worldY, 200, 0.01);
}

TEST_F(Ik, MixBlendsWithTheFkPoseAndIsAnimated) {
    ASSERT_TRUE(data_) << error_;
    moveTarget(0, 500);
    skeleton_.findIkConstraint("reach")->mix = 0;
    skeleton_.updateWorldTransform();
    EXPECT_NEAR(skeleton_.findBone("hand")->worldX, 200, 1e-3);  // the FK pose: straight along x
    data_->findAnimation("fade")->apply(skeleton_, 0.5f, false, 1, MixBlend::Setup);
    skeleton_.updateWorldTransform();
    EXPECT_NEAR(skeleton_.findIkConstraint("reach")->mix, 0.5f, 1e-4);
    // Half way from pointing along x to pointing up: 45 degrees.
    EXPECT_NEAR(skeleton_.findBone("upper")->worldRotationX(), 45, 0.01);
    // The timeline drives the constraint, not the bones' local values.
    EXPECT_FLOAT_EQ(skeleton_.findBone("upper")->rotation, 0);
    skeleton_.setToSetupPose();
    EXPECT_FLOAT_EQ(skeleton_.findIkConstraint("reach")->mix, 1);
}

TEST(IkLoading, RejectsChainsThatAreNotParentAndChild) {
    std::string error;
    EXPECT_EQ(testing::tryLoad(testing::skeletonWith(R"(
      "bones": [ { "name": "root" }, { "name": "a", "parent": "root" }, { "name": "b", "parent": "root" } ],
      "ik": [ { "name": "bad", "bones": [ "a", "b" ], "target": "root" } ])"), &error), nullptr);
    EXPECT_NE(error.find("child"), std::string::npos);
    EXPECT_EQ(testing::tryLoad(testing::skeletonWith(R"(
      "bones": [ { "name": "root" } ], "ik": [ { "name": "none", "bones": [], "target": "root" } ])"), &error), nullptr);
}

}  // namespace
}  // namespace skel
