// Setup pose maths: bone world transforms, region quads, weighted and unweighted mesh vertices,
// skins and bounds, checked against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "skeleton/skeleton.h"
#include "skeleton/skeleton_json.h"
#include "skeleton_fixtures.h"

namespace skel {
namespace {

using testing::loadHero;
using testing::skeletonWith;
using testing::tryLoad;

void expectMatrix(const Bone& bone, float a, float b, float c, float d, float x, float y) {
    EXPECT_NEAR(bone.a, a, 1e-4) << bone.name();
    EXPECT_NEAR(bone.b, b, 1e-4) << bone.name();
    EXPECT_NEAR(bone.c, c, 1e-4) << bone.name();
    EXPECT_NEAR(bone.d, d, 1e-4) << bone.name();
    EXPECT_NEAR(bone.worldX, x, 1e-3) << bone.name();
    EXPECT_NEAR(bone.worldY, y, 1e-3) << bone.name();
}

TEST(Pose, BoneWorldTransformsFollowTheirParents) {
    Skeleton skeleton(loadHero());
    // body: at (100, 50) turned 90 degrees. arm: 20 along body's x axis (so up), turned back -90
    // and stretched 2x along its own x.
    expectMatrix(*skeleton.findBone("body"), 0, -1, 1, 0, 100, 50);
    expectMatrix(*skeleton.findBone("arm"), 2, 0, 0, 1, 100, 70);
    expectMatrix(*skeleton.findBone("head"), 0, -1, 1, 0, 100, 90);
}

TEST(Pose, InheritanceModesDropWhatTheySay) {
    // Parent scaled 2x and turned 90 degrees; children with each mode sit 10 along the parent's x.
    auto data = tryLoad(skeletonWith(R"("bones": [
        { "name": "root" },
        { "name": "p", "parent": "root", "rotation": 90, "scaleX": 2, "scaleY": 2 },
        { "name": "normal", "parent": "p", "x": 10 },
        { "name": "only", "parent": "p", "x": 10, "transform": "onlyTranslation" },
        { "name": "norot", "parent": "p", "x": 10, "transform": "noRotationOrReflection" },
        { "name": "noscale", "parent": "p", "x": 10, "transform": "noScale" } ])"), nullptr);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    expectMatrix(*skeleton.findBone("normal"), 0, -2, 2, 0, 0, 20);
    expectMatrix(*skeleton.findBone("only"), 1, 0, 0, 1, 0, 20);
    expectMatrix(*skeleton.findBone("norot"), 2, 0, 0, 2, 0, 20);
    expectMatrix(*skeleton.findBone("noscale"), 0, -1, 1, 0, 0, 20);
}

TEST(Pose, SkeletonScaleFlipsThePose) {
    Skeleton skeleton(loadHero());
    skeleton.scaleX = -1;
    skeleton.updateWorldTransform();
    expectMatrix(*skeleton.findBone("body"), 0, 1, 1, 0, -100, 50);
}

TEST(Pose, RegionQuadCornersRunBottomRightBottomLeftTopLeftTopRight) {
    Skeleton skeleton(loadHero());
    std::vector<float> v;
    ASSERT_EQ(skeleton.computeSlotVertices(*skeleton.findSlot("body"), v), 8u);
    // 40 x 60 centred on body's origin, through body's 90 degree turn.
    const float expected[8] = {130, 70, 130, 30, 70, 30, 70, 70};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(v[size_t(i)], expected[i], 1e-3) << i;
    const RegionAttachment* body = skeleton.findSlot("body")->regionAttachment();
    const float uvs[8] = {40.f / 128, 60.f / 128, 0, 60.f / 128, 0, 0, 40.f / 128, 0};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(body->uvs[size_t(i)], uvs[i], 1e-6) << i;
}

TEST(Pose, StrippedAndScaledRegionsKeepTheOriginalImageBox) {
    // Atlas region "stripped": packed 30 x 50 of a 34 x 54 original, 1 cut on the left, 3 at the
    // bottom; the attachment is 68 x 108 units, so the atlas is packed at half scale.
    auto data = tryLoad(skeletonWith(R"("bones": [ { "name": "root" } ],
        "slots": [ { "name": "s", "bone": "root", "attachment": "r" } ],
        "skins": [ { "name": "default", "attachments": { "s": { "r": { "path": "stripped", "width": 68, "height": 108 } } } } ])"),
                        nullptr);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    std::vector<float> v;
    skeleton.computeSlotVertices(skeleton.slots()[0], v);
    // left = -34 + 1*2, bottom = -54 + 3*2, right = left + 30*2, top = bottom + 50*2
    EXPECT_NEAR(v[2], -32, 1e-3);
    EXPECT_NEAR(v[3], -48, 1e-3);
    EXPECT_NEAR(v[0], 28, 1e-3);
    EXPECT_NEAR(v[5], 52, 1e-3);
}

TEST(Pose, RotatedRegionMeshMapsUprightUVsIntoTheTurnedFootprint) {
    Skeleton skeleton(loadHero());
    const auto* arm = static_cast<const MeshAttachment*>(skeleton.findSlot("arm")->attachment());
    // Vertex 3 has uv (0, 0): the upright top-left, stored at the footprint's bottom-left (64, 96).
    EXPECT_NEAR(arm->uvs[6] * 128, 64, 1e-4);
    EXPECT_NEAR(arm->uvs[7] * 128, 96, 1e-4);
    // Vertex 1 has uv (1, 1): the upright bottom-right, at the footprint's top-right (80, 64).
    EXPECT_NEAR(arm->uvs[2] * 128, 80, 1e-4);
    EXPECT_NEAR(arm->uvs[3] * 128, 64, 1e-4);
}

TEST(Pose, WeightedMeshVertexBlendsItsBones) {
    Skeleton skeleton(loadHero());
    std::vector<float> v;
    ASSERT_EQ(skeleton.computeSlotVertices(*skeleton.findSlot("cape"), v), 6u);
    // Half of body's (10, 0) -> (100, 60) plus half of arm's (0, 10) -> (100, 80).
    EXPECT_NEAR(v[0], 100, 1e-3);
    EXPECT_NEAR(v[1], 70, 1e-3);
    EXPECT_NEAR(v[2], 100, 1e-3);
    EXPECT_NEAR(v[3], 50, 1e-3);
    EXPECT_NEAR(v[4], 120, 1e-3);
    EXPECT_NEAR(v[5], 70, 1e-3);
}

TEST(Pose, SkinsSwitchAttachmentsByKeyAndFallBackToDefault) {
    Skeleton skeleton(loadHero());
    Slot& head = *skeleton.findSlot("head");
    EXPECT_EQ(head.attachmentName(), "head");
    ASSERT_TRUE(skeleton.setSkin("red"));
    EXPECT_EQ(head.attachmentName(), "redhead");
    EXPECT_EQ(skeleton.findSlot("body")->attachmentName(), "body");
    EXPECT_FALSE(skeleton.setSkin("blue"));
    ASSERT_TRUE(skeleton.setSkin(""));
    EXPECT_EQ(head.attachmentName(), "head");
}

TEST(Pose, AttachmentsCanBeShownHiddenAndBoundsFollow) {
    Skeleton skeleton(loadHero());
    stage::Rect box;
    ASSERT_TRUE(skeleton.computeBounds(box));
    // The arm mesh spans x 68..132 (32 wide at 2x around x 100), the body y 30..70, the head up to y 105.
    EXPECT_NEAR(box.minX(), 68, 1e-3);
    EXPECT_NEAR(box.maxX(), 132, 1e-3);
    EXPECT_NEAR(box.minY(), 30, 1e-3);
    EXPECT_NEAR(box.maxY(), 105, 1e-3);
    EXPECT_TRUE(skeleton.setAttachment("face0_0", ""));
    EXPECT_EQ(skeleton.findSlot("face0_0")->attachment(), nullptr);
    EXPECT_FALSE(skeleton.setAttachment("face0_0", "nothing"));
    EXPECT_FALSE(skeleton.setAttachment("tail", "face"));
    EXPECT_TRUE(skeleton.setAttachment("face0_0", "face"));
}

}  // namespace
}  // namespace skel
