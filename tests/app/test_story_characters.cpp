// Story characters as a reader sees them: idle animations by "firstVar", entry runs and what they
// end with, wandering inside an area, late entrances, faces on the face slot and the sprites' loops.
#include <gtest/gtest.h>

#include "Classes/story/StoryCharacterProps.h"
#include "Classes/story/StoryScene.h"
#include "engine/assets/image.h"
#include "engine/render/render_backend.h"
#include "engine/sdl/sdl_image_codec.h"
#include "skeleton/skeleton_node.h"
#include "tests/app/story_fixture.h"

namespace {

using app_testing::StoryFixture;
using StoryCharacters = StoryFixture;

// A still page of the long story holding the characters and sprites given as JSON objects.
std::string pageWithActors(const std::string& chars, const std::string& sprites = "") {
    // The arguments are the members alone, such as "0":{...}, without the outer braces. An empty
    // argument leaves its whole key out of the page.
    std::string json = R"({"total":10,"music":1,"narrTime":30,"back":"back9.jpg")";
    if (!chars.empty()) json += R"(,"char":{)" + chars + "}";
    if (!sprites.empty()) json += R"(,"sprite":{)" + sprites + "}";
    return json + "}";
}

// An unknown animation gives 0, so a test that waits in multiples of the length has to check it
// first.
float lengthOf(skel::SkeletonNode* c, const char* animation) {
    const skel::Animation* a = c->skeleton().data().findAnimation(animation);
    return a ? a->duration() : 0;
}

}  // namespace

TEST_F(StoryCharacters, FirstVarDecidesHowOftenTheIdleAnimationPlays) {
    struct Case {
        int firstVar;
        bool animating;   // an idle animation at all
        float plays;      // complete after this many lengths (0: loops forever)
    };
    // -1 loops without end, 0 and 1 both play once, 3 plays three times and -2 gives no animation
    // at all.
    const Case cases[] = {{-1, true, 0}, {0, true, 1}, {1, true, 1}, {3, true, 3}, {-2, false, 0}};
    for (const Case& c : cases) {
        writePage(50, pageWithActors(R"("0":{"name":"hero","x":300,"y":490,"first":"dance","firstVar":)" +
                                     std::to_string(c.firstVar) + R"(,"second":"jump"})"));
        openStory(kLongStory, 50);
        skel::SkeletonNode* hero = character(0);
        ASSERT_NE(hero, nullptr);
        if (!c.animating) {
            EXPECT_EQ(hero->getCurrent(0), nullptr) << "firstVar " << c.firstVar << " gets no idle animation";
            continue;
        }
        float length = lengthOf(hero, "dance");
        ASSERT_GT(length, 0);
        // The endless case has no last play, so it is watched around five lengths instead.
        float holdAfter = c.plays == 0 ? 5 : c.plays;
        // Half a length before the end and then half a length after it. For "firstVar" 3 that is
        // 2.5 lengths, in the middle of the third play, and then 3.5.
        stepSeconds(length * (holdAfter - 0.5f));
        ASSERT_NE(hero->getCurrent(0), nullptr);
        EXPECT_FALSE(hero->getCurrent(0)->isComplete()) << "firstVar " << c.firstVar << ": still playing";
        stepSeconds(length);
        // A finished animation stays on the track as its current entry, so there is still one to
        // ask.
        ASSERT_NE(hero->getCurrent(0), nullptr);
        EXPECT_EQ(hero->getCurrent(0)->isComplete(), c.plays != 0)
            << "firstVar " << c.firstVar << ": holds its last frame after " << c.plays << " plays";
        EXPECT_EQ(hero->getCurrent(0)->animation().name(), "dance");
    }
}

TEST_F(StoryCharacters, AnEntryRunStartsDisplacedRunsBackAndEndsByItsCode) {
    struct Case {
        int runVar;
        int tagAtTheEnd;  // once the run-end animation has completed
        const char* looping;  // animation on track 0 afterwards, "" when none is looping
    };
    // Of these codes 3 alone leaves the character with tag -1 after the run. 3 and 7 go on looping
    // the run-end animation, and 2 returns to the idle one.
    const Case cases[] = {{0, 0, ""}, {3, -1, "wave"}, {7, 0, "wave"}, {2, 0, "stand"}};
    for (const Case& c : cases) {
        writePage(51, pageWithActors(R"("0":{"name":"friend","x":600,"y":490,"first":"stand","firstVar":-1,"second":"jump",
            "runX":400,"runY":-50,"runDelay":0.5,"runTime":1,"runEffect":"run.mp3","runAfter":"wave","runVar":)" +
                                     std::to_string(c.runVar) + "}"));
        // Earlier cases have played the same sound, so the count is taken before the page opens.
        int runSounds = heardCount("story0_0_en/run.mp3");
        openStory(kLongStory, 51);
        skel::SkeletonNode* friendly = character(0);
        ASSERT_NE(friendly, nullptr);
        // The page file counts y from the top and the scene from the bottom: 614 - 490 - 1 = 123.
        // A "runY" of -50 means higher up in the file, so the start is at 123 + 50 = 173.
        const float homeY = 614 - 490 - 1;
        EXPECT_FLOAT_EQ(friendly->getPositionX(), 1000) << "starts displaced by runX";
        EXPECT_FLOAT_EQ(friendly->getPositionY(), homeY + 50) << "and by -runY";
        EXPECT_EQ(friendly->getTag(), -1) << "not tappable while running in";
        // The delay is 0.5 s, so the run is 0.1 s old here and most of its 400 points are still
        // ahead.
        stepSeconds(0.6f);
        EXPECT_EQ(heardCount("story0_0_en/run.mp3"), runSounds + 1) << "the run sound starts with the run";
        EXPECT_GT(friendly->getPositionX(), 700);
        // Now 1.6 s have passed, just over the delay of 0.5 s and the run of 1 s, so the character
        // is home and the run-end animation is on.
        stepSeconds(1);
        EXPECT_FLOAT_EQ(friendly->getPositionX(), 600) << "runVar " << c.runVar;
        EXPECT_FLOAT_EQ(friendly->getPositionY(), homeY);
        ASSERT_NE(friendly->getCurrent(0), nullptr);
        EXPECT_EQ(friendly->getCurrent(0)->animation().name(), "wave") << "the run-end animation";
        stepSeconds(lengthOf(friendly, "wave") + 0.2f);
        EXPECT_EQ(friendly->getTag(), c.tagAtTheEnd) << "runVar " << c.runVar;
        if (*c.looping) {
            ASSERT_NE(friendly->getCurrent(0), nullptr);
            EXPECT_EQ(friendly->getCurrent(0)->animation().name(), c.looping) << "runVar " << c.runVar;
            EXPECT_TRUE(friendly->getCurrent(0)->loop()) << "runVar " << c.runVar;
        }
        if (c.runVar == 7) {
            // Code 7 changes the stored idle name itself, not just what is playing, so later
            // returns to idle use "wave".
            EXPECT_EQ(StoryCharacterProps::of(friendly)->first, "wave") << "taps fall back to it now";
        }
    }
}

TEST_F(StoryCharacters, AWanderingCharacterStepsInsideItsAreaAndTurnsAtTheEdge) {
    // "move" holds left, top, right and bottom in the page file's coordinates. The hero starts at
    // x 790, only 10 points from the right edge at 800, so its first step has to go left.
    writePage(52, pageWithActors(
                      R"("0":{"name":"hero","x":790,"y":540,"first":"walk","firstVar":-1,"second":"jump","move":[200,480,800,600]})"));
    openStory(kLongStory, 52);
    skel::SkeletonNode* hero = character(0);
    ASSERT_NE(hero, nullptr);
    stepSeconds(0.55f);
    EXPECT_LT(hero->getPositionX(), 790) << "at the right edge it turns back";
    EXPECT_FLOAT_EQ(hero->getScaleX(), 1) << "and faces left";
    bool facedRight = false;
    // 120 steps of 0.5 s watch it for a minute. The 40 points on either side are slack for a step
    // that ends a little outside the area.
    for (int step = 0; step < 120; ++step) {
        stepSeconds(0.5f);
        EXPECT_GE(hero->getPositionX(), 200 - 40);
        EXPECT_LE(hero->getPositionX(), 800 + 40);
        // A negative x scale mirrors the figure, which is drawn facing left.
        facedRight = facedRight || hero->getScaleX() < 0;
    }
    EXPECT_TRUE(facedRight) << "it walks both ways";
}

TEST_F(StoryCharacters, ADelayedCharacterAppearsLateAndIdleOnesAreTappable) {
    // Page 10 is used as the story has it; no page file is written for this test.
    openStory(kLongStory, 10);
    skel::SkeletonNode* hero = character(0);
    skel::SkeletonNode* late = character(1);
    ASSERT_TRUE(hero && late);
    EXPECT_TRUE(hero->isVisible());
    EXPECT_EQ(hero->getTag(), StoryActors::kIdle) << "no entry run: idle at once";
    EXPECT_FALSE(late->isVisible());
    stepSeconds(1.1f);
    EXPECT_TRUE(late->isVisible());
}

TEST_F(StoryCharacters, TheFaceSetOfTheLastFaceSlotGoesOnTheFirstSlotAndAParentsFaceWins) {
    // The hero has two face slots, so it shows face set 1; a picture in the writable folder wins.
    launchPastLogo();
    tutorialAlreadyShown();
    stage::SdlImageCodec codec;
    // The picture has to be in the folder before the page opens, since the face is looked up while
    // the character is being set up. Plain magenta is easy to find again among the pixels.
    ASSERT_TRUE(codec.savePng(stage::Image::filled(256, 256, {255, 0, 255, 255}), writableDir() + "face1_0.png"));
    writePage(53, pageWithActors(R"("0":{"name":"hero","x":512,"y":490,"first":"stand","firstVar":-1,"second":"jump"})"));
    openStory(kLongStory, 53);
    stepSeconds(0.5f);
    EXPECT_TRUE(logged("changeSpineFace facePath === " + writableDir() + "face1_0.png"));
    stage::PixelBuffer shot = driver().capture();
    int magenta = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 412; x < 612; ++x) {
            // The search covers the full height but only 100 points to each side of the hero's x
            // of 512. The colour limits leave room for blending at the edges of the face.
            stage::Color4B c = shot.at(x, y);
            if (c.r > 200 && c.g < 60 && c.b > 200) ++magenta;
        }
    EXPECT_GT(magenta, 300) << "the parent's face shows on the character";
    screenshot("story-face");
}

TEST_F(StoryCharacters, SpriteLoopsBlinkBobAndScroll) {
    // Each sprite carries one kind of loop, and the list below is read in the order of the keys
    // "0" to "4".
    writePage(54, pageWithActors("", R"("0":{"name":"star.png","x":100,"y":100,"action":4},
        "1":{"name":"star.png","x":300,"y":100,"motion":2},
        "2":{"name":"cloud.png","x":500,"y":100,"backVar":1,"backSpeed":4},
        "3":{"name":"bubble.png","x":700,"y":400,"action":1,"distanceY":80,"actionDuration":2},
        "4":{"name":"moon.png","x":900,"y":100,"motion":1})"));
    openStory(kLongStory, 54);
    StoryScene* p = page();
    ASSERT_EQ(p->pictures().list().size(), 5u);
    stage::Node* blink = p->pictures().list()[0].get();
    stage::Node* bob = p->pictures().list()[1].get();
    stage::Node* scroll = p->pictures().list()[2].get();
    stage::Node* fade = p->pictures().list()[4].get();
    EXPECT_FALSE(blink->isVisible()) << "action 4 starts hidden";
    // 1.1 s lies between the moment when the blinking sprite is shown, 1 s, and the moment when it
    // is hidden again, 1.5 s.
    stepSeconds(1.1f);
    EXPECT_TRUE(blink->isVisible()) << "shown after 1 s";
    // Home is 614 - 100 - 1 = 513, so the low point is 503. At 1.1 s the sprite is already on its
    // way back, hence the tolerance.
    EXPECT_NEAR(bob->getPositionY(), 614 - 100 - 1 - 10, 1.5f) << "motion 2 bobs 10 down over 1 s";
    // The expected value uses a width of 220 points: 220 x 1.1 / 4 = 60.5 points to the left, so x
    // is about 439.5.
    EXPECT_NEAR(scroll->getPositionX(), 500 - 220 * 1.1f / 4, 3) << "a scroll moves one width in backSpeed s";
    ASSERT_EQ(scroll->getChildrenCount(), 1u) << "with its copy attached";
    stepSeconds(0.5f);
    EXPECT_FALSE(blink->isVisible()) << "hidden again after 0.5 s";
    // At 1.6 s the sprite is a little over halfway back up from its low point, so about 5 points
    // below home.
    EXPECT_NEAR(bob->getPositionY(), 614 - 100 - 1 - 5, 1.5f);
    int faded = 0;
    // 60 frames are one second, a whole period, so the count does not depend on where in the
    // period it starts. Half of them hidden makes 30, give or take the frames at the changes.
    for (int f = 0; f < 60; ++f) {
        stepFrames(1);
        faded += fade->getOpacity() == 0;
    }
    EXPECT_NEAR(faded, 30, 3) << "motion 1 is hidden half of each second";
}
