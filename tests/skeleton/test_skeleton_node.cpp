// SkeletonNode on the software target: loading from files (shared, failing cleanly), drawing with
// the node's transform, opacity and colour, one draw call per texture run, face-picture swap
// touching only its slot's pixels, bounds in parent space, and running with the scene loop.
#include <gtest/gtest.h>

#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"
#include "skeleton/skeleton_node.h"
#include "skeleton/skeleton_store.h"
#include "skeleton_fixtures.h"
#include "tests/engine/render_fixture.h"

namespace skel {
namespace {

using testing::kBodyRed;
using testing::kFaceBlue;
using testing::kHeadGreen;

class SkeletonNodeTest : public stage::testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        SkeletonStore::shared().clear();
        stage::Stage& st = stage::Stage::get();
        st.reset();
        st.setClock(stage::Clock::Mode::Virtual);
        st.setAnimationInterval(1.0f / 60);
        writeHero("hero");
    }
    void TearDown() override {
        stage::Stage::get().reset();
        RenderFixture::TearDown();
    }

    void writeHero(const std::string& stem) {
        writePicture("hero.png", testing::heroPage());
        writeText(stem + ".atlas", testing::kHeroAtlas);
        writeText(stem + ".json", testing::kHeroJson);
    }

    SkeletonNode* makeHero(float x = 300, float y = 200) {
        SkeletonNode* node = SkeletonNode::createWithFiles("hero.json", "hero.atlas");
        EXPECT_TRUE(node);
        if (node) node->setPosition(x, y);
        return node;
    }

    // Pixel at world (design) point (x, y); the target is 1:1 with y flipped.
    static stage::Color4B at(const stage::PixelBuffer& pixels, float x, float y) {
        return pixels.at(int(x), 614 - 1 - int(y));
    }
    static void expectNear(stage::Color4B actual, stage::Color4B expected, int tolerance = 3) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
        EXPECT_NEAR(actual.a, expected.a, tolerance);
    }
};

TEST_F(SkeletonNodeTest, InstancesOfTheSameFilesShareOneLoad) {
    SkeletonNode* a = makeHero();
    SkeletonNode* b = makeHero();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->skeleton().sharedData(), b->skeleton().sharedData());
    EXPECT_NE(&a->skeleton(), &b->skeleton());
}

TEST_F(SkeletonNodeTest, MissingOrBrokenFilesGiveNoNodeAndALogLine) {
    EXPECT_EQ(SkeletonNode::createWithFiles("nobody.json", "hero.atlas"), nullptr);
    EXPECT_TRUE(logged("nobody.json"));
    writeText("lost.atlas", "lost.png\nsize: 8, 8\nr\n  bounds: 0, 0, 8, 8\n");
    EXPECT_EQ(SkeletonNode::createWithFiles("hero.json", "lost.atlas"), nullptr);
    EXPECT_TRUE(logged("lost.png"));
    writeText("broken.json", std::string(testing::kHeroJson).substr(0, 300));
    EXPECT_EQ(SkeletonNode::createWithFiles("broken.json", "hero.atlas"), nullptr);
    EXPECT_TRUE(logged("broken.json"));
}

TEST_F(SkeletonNodeTest, DrawsTheSetupPoseWhereTheNodeStands) {
    SkeletonNode* hero = makeHero();
    stage::PixelBuffer pixels = drawAlone(hero);
    expectNear(at(pixels, 380, 240), kBodyRed);
    expectNear(at(pixels, 388, 290), kHeadGreen);
    expectNear(at(pixels, 400, 290), kFaceBlue);
    EXPECT_EQ(at(pixels, 300, 200).a, 0);
    // Everything sits on one page: one draw call.
    EXPECT_EQ(renderer().drawCallCount(), 1);
}

TEST_F(SkeletonNodeTest, PremultipliedPagesAreTurnedIntoStraightAlphaAtLoad) {
    // The body region stored premultiplied at half alpha: (220, 30, 30) becomes (110, 15, 15, 128).
    stage::Image page = testing::heroPage();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x) page.setPixel(x, y, {110, 15, 15, 128});
    writePicture("pma.png", page);
    std::string atlas = testing::kHeroAtlas;
    atlas.replace(atlas.find("hero.png"), 8, "pma.png\npma: true");
    writeText("pma.atlas", atlas);
    SkeletonNode* hero = SkeletonNode::createWithFiles("hero.json", "pma.atlas");
    ASSERT_TRUE(hero);
    hero->setPosition(300, 200);
    // Straight (220, 30, 30) at alpha 128 blended onto clear: about (110, 15, 15, 128). Had the page
    // stayed premultiplied, the colour would be darkened twice (about 55).
    stage::Color4B body = at(drawAlone(hero), 380, 240);
    EXPECT_NEAR(body.r, 110, 4);
    EXPECT_NEAR(body.a, 128, 3);
}

TEST_F(SkeletonNodeTest, NodeFlipOpacityAndColourApply) {
    SkeletonNode* hero = makeHero();
    hero->setScaleX(-1);
    stage::PixelBuffer pixels = drawAlone(hero);
    expectNear(at(pixels, 220, 240), kBodyRed);
    EXPECT_EQ(at(pixels, 380, 240).a, 0);

    hero->setScaleX(1);
    hero->setColor({128, 255, 255});
    pixels = drawAlone(hero);
    EXPECT_NEAR(at(pixels, 380, 240).r, kBodyRed.r * 128 / 255, 4);
    EXPECT_NEAR(at(pixels, 380, 240).g, kBodyRed.g, 3);

    hero->setColor({255, 255, 255});
    hero->setOpacity(128);
    pixels = drawAlone(hero);
    EXPECT_NEAR(at(pixels, 380, 240).a, 128, 3);
}

TEST_F(SkeletonNodeTest, FacePictureSwapChangesOnlyThatSlotsPixels) {
    SkeletonNode* hero = makeHero();
    const stage::PixelBuffer before = drawAlone(hero);
    // A 64 x 32 picture (another aspect than the 20 x 20 region): white top half, black bottom half.
    stage::Image face = stage::Image::filled(64, 32, {255, 255, 255, 255});
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 64; ++x) face.setPixel(x, y, {0, 0, 0, 255});
    stage::Texture* picture = assets().textures().addImage(face, "face-photo");
    ASSERT_TRUE(picture);
    EXPECT_FALSE(hero->replaceSlotTexture("face9_9", picture));
    EXPECT_FALSE(hero->replaceSlotTexture("probe", picture));  // shows no region
    ASSERT_TRUE(hero->replaceSlotTexture("face0_0", picture));

    const stage::PixelBuffer after = drawAlone(hero);
    // The face quad covers world x 390..410, y 280..300 around the head bone at (400, 290). The
    // head is turned 90 degrees, so the picture's top (white) lies towards -x; it fills the quad.
    expectNear(at(after, 391, 290), {255, 255, 255, 255});
    expectNear(at(after, 398, 281), {255, 255, 255, 255});
    expectNear(at(after, 409, 299), {0, 0, 0, 255});
    int changedOutside = 0, changedInside = 0;
    for (int y = 0; y < 614; ++y) {
        for (int x = 0; x < 1024; ++x) {
            if (before.at(x, y) == after.at(x, y)) continue;
            const float wx = float(x) + 0.5f, wy = 614.0f - float(y) - 0.5f;
            bool inFace = wx >= 389 && wx <= 411 && wy >= 279 && wy <= 301;
            (inFace ? changedInside : changedOutside)++;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedInside, 300);
    EXPECT_EQ(renderer().drawCallCount(), 2);
    EXPECT_EQ(hero->findSlot("face0_0")->attachmentName(), "face");
}

TEST_F(SkeletonNodeTest, BoundingBoxIsInParentSpaceAndHonoursFlipAndScale) {
    SkeletonNode* hero = makeHero();
    hero->advance(0);
    const struct { float sx, sy; stage::Rect box; } cases[] = {
        {1, 1, {368, 230, 64, 75}},
        {-1, 1, {168, 230, 64, 75}},
        {2, 2, {436, 260, 128, 150}},
    };
    for (const auto& c : cases) {
        hero->setScale(c.sx, c.sy);
        stage::Rect box = hero->getBoundingBox();
        EXPECT_NEAR(box.minX(), c.box.minX(), 1e-3) << c.sx;
        EXPECT_NEAR(box.minY(), c.box.minY(), 1e-3) << c.sx;
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3) << c.sx;
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3) << c.sx;
    }
    // After an animation step: the deform moves an arm mesh vertex 10 along the arm bone, whose x
    // is doubled, so the right edge moves 20 units out.
    hero->setScale(1);
    hero->setAnimation(0, "deform", false);
    hero->advance(1);
    EXPECT_NEAR(hero->getBoundingBox().maxX(), 300 + 152, 1e-3);
    // Nothing drawn: a point box at the node.
    for (Slot& slot : hero->skeleton().slots()) slot.setAttachment(nullptr);
    EXPECT_EQ(hero->getBoundingBox(), stage::Rect(300, 200, 0, 0));
}

TEST_F(SkeletonNodeTest, AnimatesWithTheSceneLoopAndPausesWithTheNode) {
    stage::Scene* scene = stage::Scene::create();
    SkeletonNode* hero = makeHero();
    scene->addChild(hero);
    stage::Stage& st = stage::Stage::get();
    st.runWithScene(scene);
    hero->setAnimation(0, "1", true);
    for (int i = 0; i < 30; ++i) st.stepFrame(1.0f / 60);
    const float time = hero->getCurrent()->trackTime();
    EXPECT_NEAR(time, 0.5f, 0.02f);
    EXPECT_NEAR(hero->findBone("spinner")->rotation, 45, 2);
    hero->pause();
    for (int i = 0; i < 30; ++i) st.stepFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(hero->getCurrent()->trackTime(), time);
    hero->resume();
    st.stepFrame(1.0f / 60);
    EXPECT_GT(hero->getCurrent()->trackTime(), time);
}

TEST_F(SkeletonNodeTest, ListenerMayRemoveTheNodeItHearsFrom) {
    stage::Scene* scene = stage::Scene::create();
    stage::Stage& st = stage::Stage::get();
    st.runWithScene(scene);
    SkeletonNode* hero = makeHero();
    scene->addChild(hero);
    int completes = 0;
    hero->setCompleteListener([&](TrackEntry&) {
        ++completes;
        hero->removeFromParent();
    });
    hero->setAnimation(0, "2", false);
    for (int i = 0; i < 60; ++i) st.stepFrame(1.0f / 60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace skel
