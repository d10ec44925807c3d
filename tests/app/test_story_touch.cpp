// A story page under a child's finger: taps on characters and touch areas, the background's
// one-time pan and a tap's zoom, drags onto their targets and elsewhere, day and night, swipes that
// turn the page, and the touch star.
#include <gtest/gtest.h>

#include "Classes/story/StoryCharacterProps.h"
#include "Classes/story/StoryInteraction.h"
#include "Classes/story/StoryScene.h"
#include "engine/scene/sprite.h"
#include "skeleton/skeleton_node.h"
#include "tests/app/story_fixture.h"

namespace {

using app_testing::StoryFixture;

class StoryTouch : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        launchPastLogo();
        tutorialAlreadyShown();
    }
    // Taps the character's middle and waits out the touch debounce.
    // A missing character fails the test rather than crashing it.
    void tapCharacter(size_t i) {
        skel::SkeletonNode* c = character(i);
        if (!c) {
            ADD_FAILURE() << "no character " << i << " to tap";
            return;
        }
        tap(onScreen(c));
        stepSeconds(0.15f);
    }
    std::string animationOf(size_t i) const {
        skel::SkeletonNode* c = character(i);
        if (!c) {
            ADD_FAILURE() << "no character " << i;
            return "";
        }
        auto entry = c->getCurrent(0);
        return entry ? entry->animation().name() : "";
    }
    int misses() const { return heardCount(StoryInteraction::kMissSound); }
};

}  // namespace

TEST_F(StoryTouch, ATappedCharacterSoundsPlaysItsTapAnimationAndIsBusyUntilItEnds) {
    openStory(kLongStory, 1);
    skel::SkeletonNode* hero = character(0);
    tapCharacter(0);
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 1);
    EXPECT_EQ(animationOf(0), "jump");
    EXPECT_EQ(hero->getTag(), StoryActors::kBusy);
    EXPECT_EQ(misses(), 0);
    // A busy character lets the tap through to what lies below: here nothing, so the miss sound.
    tapCharacter(0);
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 1);
    EXPECT_EQ(misses(), 1);
    ASSERT_TRUE(stepUntil([&] { return hero->getTag() == StoryActors::kIdle; }, 5));
    stepFrames(2);
    EXPECT_EQ(animationOf(0), "stand") << "code 2 loops the idle animation again";
    tapCharacter(0);
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 2);
}

TEST_F(StoryTouch, ACharacterStillRunningInCannotBeTappedAndEveryTouchShowsTheStar) {
    openStory(kLongStory, 1);
    // Tapped straight after opening, with no time stepped, so the entry run is still going on.
    tapCharacter(1);
    EXPECT_EQ(heardCount("story0_0_en/friend.mp3"), 0) << "its tag stays -1 during the entry run";
    EXPECT_EQ(misses(), 1);
    // Which of the ten star pictures is showing at this moment depends on timing, so any one of
    // them is enough.
    bool star = false;
    for (int frame = 0; frame < 10; ++frame) star = star || !findAllShowing("effectStar" + std::to_string(frame) + ".png").empty();
    EXPECT_TRUE(star) << "the touch star";
}

TEST_F(StoryTouch, ThePagesFirstCharacterTapPansAWidePictureAndTheTapZoomHoldsThenReturns) {
    openStory(kLongStory, 3);
    stage::Node* picture = backgroundPicture();
    EXPECT_FLOAT_EQ(picture->getPositionX(), -576) << "the right end of the 1600-wide picture";
    tapCharacter(0);
    EXPECT_FALSE(page()->background().touchesAllowed()) << "touches wait while the zoom with a way back runs";
    // Half-way through "backTime" (2 s on this page) the pan is half done, not over at once.
    stepSeconds(0.85f);
    EXPECT_NEAR(picture->getPositionX(), -576 - 288, 20) << "half the overhang after half of backTime";
    stepSeconds(1.15f);
    EXPECT_NEAR(picture->getPositionX(), -576 * 2, 1) << "panned by its overhang over backTime";
    EXPECT_NEAR(page()->background().layer()->getScale(), 1024.0f / 1600, 0.01f) << "zoom 5 zooms out to fit";
    stepSeconds(2.5f);
    EXPECT_NEAR(page()->background().layer()->getScale(), 1, 0.01f) << "held 3 s and back";
    EXPECT_TRUE(page()->background().touchesAllowed());
    EXPECT_EQ(page()->background().pendingPan(), StoryBackground::Pan::None) << "the pan happens once";
}

TEST_F(StoryTouch, AnAfterTapRunEndsWithItsTargetsReacting) {
    openStory(kLongStory, 3);
    ASSERT_GE(page()->actors().count(), 2u);
    skel::SkeletonNode* hero = character(0);
    skel::SkeletonNode* friendly = character(1);
    float startX = hero->getPositionX();
    tapCharacter(0);
    EXPECT_EQ(page()->actors().list().size(), 1u) << "code 3 takes the hero off the list";
    stepSeconds(1.3f);
    EXPECT_NEAR(hero->getPositionX(), startX + 300, 1) << "the run";
    ASSERT_NE(hero->getCurrent(0), nullptr);
    EXPECT_EQ(hero->getCurrent(0)->animation().name(), "dance");
    ASSERT_NE(friendly->getCurrent(0), nullptr);
    EXPECT_EQ(friendly->getCurrent(0)->animation().name(), "jump") << "the target reacts";
    EXPECT_EQ(heardCount("story0_0_en/friend.mp3"), 1);
}

TEST_F(StoryTouch, OnAPageWithTouchAreasTheAreaChoosesWhoReacts) {
    openStory(kLongStory, 6);
    // The area over the kitty (index 1) makes it wave; the hero's own box is not a target.
    tap({720, 200});
    stepSeconds(0.15f);
    EXPECT_EQ(heardCount("story0_0_en/kitty.mp3"), 1);
    EXPECT_EQ(animationOf(1), "wave");
    tap({900, 590});
    stepSeconds(0.15f);
    EXPECT_EQ(misses(), 1) << "a tap outside every area";
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 0);
}

TEST_F(StoryTouch, ADragOntoItsTargetMakesTheCharactersReactAndStaysWhereItWasDropped) {
    openStory(kLongStory, 1);
    StoryScene* p = page();
    ASSERT_GE(p->actors().count(), 1u);
    ASSERT_GE(p->interaction().draggables().size(), 1u);
    stage::Node* ball = p->interaction().draggables()[0].get();
    stage::Vec2 home = ball->getPosition();
    // Dropped on the grass: back where it was, with the miss sound.
    driver().drag(onScreen(ball), {700, 300}, 10);
    stepSeconds(0.15f);
    EXPECT_EQ(ball->getPosition(), home);
    EXPECT_EQ(misses(), 1);
    EXPECT_EQ(heardCount("sound/snd_jump.mp3"), 1) << "the pick-up sound";
    // Dropped on the hero: the hero dances, the ball stays and cannot be picked up again.
    stage::Vec2 onHero = onScreen(character(0));
    driver().drag(onScreen(ball), onHero, 10);
    stepSeconds(0.15f);
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 1);
    EXPECT_EQ(animationOf(0), "dance");
    EXPECT_NE(ball->getPosition(), home);
    EXPECT_TRUE(p->interaction().draggables().empty());
    EXPECT_EQ(misses(), 1);
}

TEST_F(StoryTouch, ACharacterDraggedIntoItsRectangleAndAPictureThatHidesItself) {
    openStory(kLongStory, 9);
    StoryScene* p = page();
    ASSERT_GE(p->actors().count(), 2u);
    ASSERT_GE(p->pictures().count(), 1u);
    skel::SkeletonNode* kitty = character(0);
    driver().press(onScreen(kitty));
    EXPECT_EQ(animationOf(0), "walk") << "the held character loops its drag animation";
    driver().move({850, 200});
    driver().release({850, 150});
    stepSeconds(0.15f);
    EXPECT_EQ(animationOf(1), "dance") << "the hero reacts to the drop";
    // The ball onto the hero: the hero jumps and the ball (removeData -1) is hidden.
    stage::Node* ball = p->pictures().list().at(0).get();
    driver().drag(onScreen(ball), onScreen(character(1)), 8);
    stepSeconds(0.15f);
    EXPECT_FALSE(ball->isVisible());
    EXPECT_EQ(animationOf(1), "jump");
}

TEST_F(StoryTouch, TheMoonTurnsNightOnAndOffAgain) {
    openStory(kLongStory, 8);
    StoryScene* p = page();
    ASSERT_GE(p->actors().count(), 2u);
    ASSERT_GE(p->pictures().count(), 1u);
    stage::Node* moon = p->pictures().list()[0].get();
    tap(onScreen(moon));
    stepSeconds(0.15f);
    EXPECT_TRUE(p->interaction().night());
    ASSERT_NE(p->interaction().darkOverlay(), nullptr);
    EXPECT_EQ(p->interaction().darkOverlay()->getOpacity(), 255);
    EXPECT_EQ(StoryCharacterProps::of(character(0))->first, "stand_2");
    EXPECT_EQ(StoryCharacterProps::of(character(1))->effect, "friend_2");
    EXPECT_EQ(animationOf(0), "stand_2");
    screenshot("story-night");
    tap(onScreen(moon));
    stepSeconds(0.15f);
    EXPECT_FALSE(p->interaction().night());
    EXPECT_EQ(p->interaction().darkOverlay()->getOpacity(), 0);
    EXPECT_EQ(StoryCharacterProps::of(character(0))->first, "stand");
    EXPECT_EQ(StoryCharacterProps::of(character(0))->second, "jump");
    EXPECT_EQ(StoryCharacterProps::of(character(1))->effect, "friend");
    tapCharacter(1);
    EXPECT_EQ(heardCount("story0_0_en/friend.mp3"), 1) << "its own sound again";
}

TEST_F(StoryTouch, AFastSwipeTurnsThePageAndASlowOneDoesNot) {
    openStory(kLongStory, 2);
    swipe({700, 300}, {620, 300}, 0.2f);
    stepSeconds(0.2f);
    EXPECT_EQ(page()->info().number, 2) << "80 points in 0.2 s is too slow";
    EXPECT_FALSE(page()->navigation().turning());
    StoryScene* two = page();
    swipe({700, 300}, {620, 300}, 0.1f);
    EXPECT_TRUE(two->navigation().turning()) << "80 points in 0.1 s turns the page while the finger is down";
    stepSeconds(1.2f);
    EXPECT_EQ(page()->info().number, 3);
    swipeToPreviousPage();
    EXPECT_EQ(page()->info().number, 2);
}

TEST_F(StoryTouch, TouchesAreRefusedWhileThePageTurns) {
    openStory(kLongStory, 1);
    swipe({700, 300}, {560, 300}, 0.05f);
    ASSERT_TRUE(page()->navigation().turning() || page()->info().number == 2);
    int sounds = int(heard().size());
    stepFrames(2);
    tap({320, 200});
    stepFrames(10);
    for (size_t i = size_t(sounds); i < heard().size(); ++i)
        EXPECT_NE(heard()[i].file, "story0_0_en/hero.mp3") << "no reaction mid-turn";
}

TEST_F(StoryTouch, AReaderSwipesThroughTheWholeStoryTappingEveryoneAndLeavesAtTheEnd) {
    openStory(kLongStory, 1);
    for (int number = 1; number <= 10; ++number) {
        ASSERT_NE(page(), nullptr) << "page " << number;
        ASSERT_EQ(page()->info().number, number);
        // Late entrances and entry runs are over by now.
        stepSeconds(3);
        std::vector<stage::RefPtr<skel::SkeletonNode>> everyone = page()->actors().list();
        for (const auto& c : everyone) {
            if (!c->isVisible()) continue;
            // A tap's zoom with its way back holds touches until it is over.
            ASSERT_TRUE(stepUntil([this] { return page()->background().touchesAllowed(); }, 8));
            size_t before = heard().size();
            tap(onScreen(c.get()));
            stepSeconds(0.3f);
            EXPECT_GT(heard().size(), before) << "page " << number << ": every tap is heard";
        }
        ASSERT_TRUE(stepUntil([this] { return page()->background().touchesAllowed(); }, 8));
        if (number < 10) swipeToNextPage();
    }
    swipeToNextPage();
    EXPECT_TRUE(reachesMenu(4)) << "past the last page the story ends";
}

TEST_F(StoryTouch, ACharacterWhoseTapRemovesItReactsOnlyOnce) {
    writePage(50, R"({"total":10,"narrTime":30,"back":"back9.jpg","char":{"0":{"name":"hero","x":300,"y":490,)"
                  R"("first":"stand","firstVar":-1,"second":"jump","secondVar":1}}})");
    openStory(kLongStory, 50);
    ASSERT_EQ(page()->actors().count(), 1u);
    skel::SkeletonNode* hero = character(0);
    stage::Vec2 at = onScreen(hero);
    tapCharacter(0);
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 1);
    EXPECT_EQ(page()->actors().count(), 0u) << "code 1 takes it off the list";
    stepSeconds(2);
    ASSERT_NE(hero->getCurrent(0), nullptr);
    float played = hero->getCurrent(0)->trackTime();
    tap(at);
    stepSeconds(0.15f);
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 1) << "no second reaction";
    EXPECT_EQ(misses(), 1) << "the second tap finds nothing";
    ASSERT_NE(hero->getCurrent(0), nullptr);
    EXPECT_EQ(hero->getCurrent(0)->animation().name(), "jump");
    EXPECT_GT(hero->getCurrent(0)->trackTime(), played) << "its tap animation was not started again";
}

TEST_F(StoryTouch, OfTwoOverlappingDraggablesTheLaterOneIsPickedUp) {
    writePage(50, R"({"total":10,"narrTime":30,"back":"back9.jpg","char":{"0":{"name":"hero","x":100,"y":490,)"
                  R"("first":"stand","firstVar":-1,"second":"jump"}},"sprite":{)"
                  R"("0":{"name":"ball.png","x":500,"y":300,"drag":{"target":0,"charData":[1],"action":"dance"}},)"
                  R"("1":{"name":"star.png","x":500,"y":300,"drag":{"target":0,"charData":[1],"action":"dance"}}}})");
    openStory(kLongStory, 50);
    ASSERT_EQ(page()->pictures().count(), 2u);
    stage::Node* ball = page()->pictures().at(0);
    stage::Node* star = page()->pictures().at(1);
    stage::Vec2 ballHome = ball->getPosition(), starHome = star->getPosition();
    driver().press(onScreen(star));
    driver().move(onScreen(star) + stage::Vec2{40, 0});
    stepFrames(1);
    EXPECT_EQ(ball->getPosition(), ballHome) << "the one below stays";
    EXPECT_NEAR(star->getPositionX(), starHome.x + 40, 0.5f) << "the later one in the list follows the finger";
    driver().release(onScreen(star));
    stepSeconds(0.15f);
    EXPECT_EQ(star->getPosition(), starHome) << "dropped beside the hero: back where it was";
}

TEST_F(StoryTouch, AZoomCutShortByAPanThatStaysLetsTouchesBackIn) {
    // The tap's zoom would give touches back when it returned; the pan that follows it at once stops
    // it, and stays, so nothing else would.
    writePage(50, R"({"total":10,"narrTime":30,"back":"back3.jpg","char":{"0":{"name":"hero","x":300,"y":490,)"
                  R"("first":"stand","firstVar":-1,"second":"jump","zoom":5,"zoomVar":0.5,)"
                  R"("backMove":{"x":-100,"y":0,"duration":0.5}}}})");
    openStory(kLongStory, 50);
    tapCharacter(0);
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 1);
    stepSeconds(1);
    EXPECT_TRUE(page()->background().touchesAllowed());
    tapCharacter(0);
    stepSeconds(2);
    tapCharacter(0);
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 2) << "the page still answers the finger";
}
