// Timelines at chosen times: linear, stepped and Bezier keys; rotation the short way (3.x);
// setup values before the first key; slot colour, attachment, deform and draw order.
#include <gtest/gtest.h>

#include <cmath>

#include "skeleton/skeleton.h"
#include "skeleton_fixtures.h"

namespace skel {
namespace {

using testing::loadHero;
using testing::skeletonWith;
using testing::tryLoad;

class Timelines : public ::testing::Test {
protected:
    Timelines() : data_(loadHero()), skeleton_(data_) {}

    void pose(const char* animation, float time, MixBlend blend = MixBlend::Setup) {
        const Animation* a = data_->findAnimation(animation);
        ASSERT_TRUE(a) << animation;
        a->apply(skeleton_, time, false, 1, blend);
        skeleton_.updateWorldTransform();
    }
    Bone& bone(const char* name) { return *skeleton_.findBone(name); }

    std::shared_ptr<SkeletonData> data_;
    Skeleton skeleton_;
};

TEST_F(Timelines, KeysInterpolateLinearSteppedAndBezier) {
    // Keys at 0, 1, 2, 3 with x 0, 100, 200, 300: linear, then stepped, then a Bezier whose control
    // times are at thirds (so time maps straight to the curve parameter s) and whose control values
    // are (0, 1): value fraction = 3(1-s)s^2 + s^3.
    const struct { float time, x; } cases[] = {
        {0, 0}, {0.5f, 50}, {1, 100}, {1.5f, 100}, {1.999f, 100}, {2, 200},
        {2.25f, 200 + 100 * 0.15625f}, {2.5f, 250}, {2.75f, 200 + 100 * 0.84375f}, {3, 300}, {7, 300},
    };
    for (const auto& c : cases) {
        pose("curves", c.time);
        EXPECT_NEAR(bone("probe").x, c.x, 0.01) << "t=" << c.time;
    }
}

TEST_F(Timelines, Version3RotationTakesTheShortWayRound) {
    pose("spin", 0.5f);
    // 170 to -170 passes through 180, not through 0.
    EXPECT_NEAR(std::fabs(std::remainder(bone("spinner").rotation, 360.0f)), 180, 0.01);
    pose("spin", 0.25f);
    EXPECT_NEAR(std::remainder(bone("spinner").rotation - 175, 360.0f), 0, 0.01);
}

TEST(TimelinesVersion4, RotationValuesAreTakenAsWritten) {
    auto data = tryLoad(skeletonWith(R"("bones": [ { "name": "root" } ],
        "animations": { "a": { "bones": { "root": { "rotate": [ { "value": 170 }, { "time": 1, "value": -170 } ] } } } })",
                                     "4.0.64"),
                        nullptr);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    data->findAnimation("a")->apply(skeleton, 0.5f, false, 1, MixBlend::Setup);
    EXPECT_NEAR(skeleton.bones()[0].rotation, 0, 0.01);
}

TEST_F(Timelines, BeforeTheFirstKeyTrackZeroShowsSetupAndHigherTracksLeaveThePose) {
    bone("probe").x = 77;
    pose("late", 0.25f, MixBlend::Current);
    EXPECT_FLOAT_EQ(bone("probe").x, 77);
    pose("late", 0.25f, MixBlend::Setup);
    EXPECT_FLOAT_EQ(bone("probe").x, 0);
    pose("late", 0.75f);
    EXPECT_FLOAT_EQ(bone("probe").x, 15);
}

TEST_F(Timelines, SlotColourAndAttachmentKeys) {
    pose("colors", 0.25f);
    const Slot& head = *skeleton_.findSlot("head");
    EXPECT_NEAR(head.color.r, 0.75f, 1e-4);
    EXPECT_NEAR(head.color.a, 0.75f, 1e-4);
    EXPECT_EQ(skeleton_.findSlot("face0_0")->attachmentName(), "face");
    pose("colors", 0.5f);
    EXPECT_EQ(skeleton_.findSlot("face0_0")->attachment(), nullptr);
    skeleton_.setToSetupPose();
    EXPECT_EQ(skeleton_.findSlot("face0_0")->attachmentName(), "face");
    EXPECT_FLOAT_EQ(skeleton_.findSlot("head")->color.a, 1);
}

TEST_F(Timelines, DeformOffsetsMoveMeshVertices) {
    std::vector<float> before, after;
    skeleton_.computeSlotVertices(*skeleton_.findSlot("arm"), before);
    pose("deform", 0.5f);
    skeleton_.computeSlotVertices(*skeleton_.findSlot("arm"), after);
    // Vertex 1 moves +5 along the arm bone's x, which is stretched 2x: +10 in the world.
    EXPECT_NEAR(after[2] - before[2], 10, 1e-3);
    EXPECT_NEAR(after[3], before[3], 1e-3);
    EXPECT_NEAR(after[0], before[0], 1e-3);
    skeleton_.setToSetupPose();
    skeleton_.updateWorldTransform();
    skeleton_.computeSlotVertices(*skeleton_.findSlot("arm"), after);
    EXPECT_NEAR(after[2], before[2], 1e-3);
}

TEST_F(Timelines, DrawOrderKeysMoveSlots) {
    pose("order", 0);
    // body (setup index 0) moves 3 places up; the others close ranks in setup order.
    EXPECT_EQ(skeleton_.drawOrder(), (std::vector<int>{1, 2, 3, 0, 4, 5}));
    skeleton_.setToSetupPose();
    EXPECT_EQ(skeleton_.drawOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace skel
