// Moving through a story: the option bar and its page list, jumps and turns with the next page
// built in advance, the end of the story, home and the back key, the one-time tutorial, and
// automatic play from the first page to the menu.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "Classes/menu/MainScene.h"
#include "Classes/story/StoryInteraction.h"
#include "Classes/story/StoryNavigation.h"
#include "Classes/story/StoryScene.h"
#include "Classes/story/StoryTutorial.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/story/StoryMusic.h"
#include "engine/runtime/page_turn_transition.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/table_view.h"
#include "skeleton/skeleton_node.h"
#include "tests/app/story_fixture.h"

namespace {

using app_testing::StoryFixture;

class StoryNavigationFlow : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        launchPastLogo();
        tutorialAlreadyShown();
    }
    void openBar() {
        tap({1024 - 50, 614 - 50});
        stepSeconds(0.3f);
        ASSERT_TRUE(page()->navigation().barOpen());
    }
    // A point on the page list's cell of page `n` (near its left edge, which is in view first).
    stage::Vec2 cellOf(int n) const {
        stage::TableViewCell* cell = page()->navigation().pageList()->cellAtIndex(n - 1);
        if (!cell) return {-1, -1};
        return cell->getParent()->convertToWorldSpace(cell->getPosition() + stage::Vec2{20, 40});
    }
};

}  // namespace

TEST_F(StoryNavigationFlow, TheListStartsWithTheCurrentPageInView) {
    struct Case {
        int page, count;
        float offset;
    };
    const Case cases[] = {{9, 10, -454}, {6, 20, -256}, {1, 10, 0}, {4, 10, 0}, {5, 20, -128}, {17, 20, -1734}, {3, 3, 442},
                          // At the bottom of the int range "count - 3" must not wrap round.
                          {1, INT_MIN, 826 + 2147483648.0f * 128}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StoryNavigation::listOffsetFor(c.page, c.count), c.offset) << c.page << " of " << c.count;
    openStory(kLongStory, 9);
    EXPECT_FLOAT_EQ(page()->navigation().pageList()->getContentOffset().x, -454);
}

TEST_F(StoryNavigationFlow, TheOptionBarSlidesDownWithTheCurrentPageDimmedAndATouchBelowClosesIt) {
    openStory(kLongStory, 2);
    stage::MenuItem* option = page()->navigation().optionButton();
    openBar();
    EXPECT_FALSE(option->isVisible());
    EXPECT_FLOAT_EQ(page()->navigation().optionBar()->getPositionY(), 0);
    EXPECT_EQ(heardCount(StoryNavigation::kOpenSound), 1);
    stage::TableViewCell* current = page()->navigation().pageList()->cellAtIndex(1);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getChildByTag(StoryNavigation::kCellPictureTag)->getOpacity(), 150);
    EXPECT_EQ(page()->navigation().pageList()->cellAtIndex(2)->getChildByTag(StoryNavigation::kCellPictureTag)->getOpacity(), 255);
    EXPECT_NE(findByText("7"), nullptr) << "the cells carry their page numbers";
    screenshot("story-option-bar");
    // A touch on a character below the bar only closes the bar.
    tap(onScreen(character(1)));
    stepSeconds(0.3f);
    EXPECT_FALSE(page()->navigation().barOpen());
    EXPECT_EQ(heardCount("story0_0_en/kitty.mp3"), 0);
    EXPECT_EQ(heardCount(StoryNavigation::kCloseSound), 1);
    EXPECT_TRUE(option->isVisible() && option->isEnabled());
    EXPECT_FLOAT_EQ(page()->navigation().optionBar()->getPositionY(), StoryNavigation::kBarHeight);
}

TEST_F(StoryNavigationFlow, ChoosingAPageBuildsItAndItsNextAndDropsThePreparedOne) {
    openStory(kLongStory, 2);
    stage::RefPtr<StoryScene> prepared = page()->navigation().nextPage();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->info().number, 3);
    openBar();
    // The current page's cell does not react.
    tap(cellOf(2));
    stepSeconds(0.3f);
    EXPECT_EQ(page()->info().number, 2);
    EXPECT_FALSE(page()->navigation().turning());
    tap(cellOf(7));
    stepSeconds(1.2f);
    ASSERT_EQ(page()->info().number, 7);
    ASSERT_TRUE(page()->navigation().nextPage());
    EXPECT_EQ(page()->navigation().nextPage()->info().number, 8);
    EXPECT_TRUE(prepared->actors().list().empty()) << "the prepared page 3 was destroyed";
    EXPECT_TRUE(page()->isStarted());
    // Back from the list: a backward turn to an earlier page.
    openBar();
    tap(cellOf(5));
    stepSeconds(1.2f);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->info().number, 5);
    ASSERT_TRUE(page()->navigation().nextPage());
    EXPECT_EQ(page()->navigation().nextPage()->info().number, 6);
}

TEST_F(StoryNavigationFlow, AForwardTurnShowsThePreparedPageAndBuildsTheOneAfterWhenTheTurnIsDone) {
    openStory(kLongStory, 1);
    StoryScene* prepared = page()->navigation().nextPage();
    swipe({700, 300}, {560, 300}, 0.05f);
    stepFrames(2);
    ASSERT_EQ(page(), prepared) << "the page built in advance is the one shown";
    EXPECT_TRUE(prepared->isStarted());
    EXPECT_FALSE(prepared->navigation().nextPage()) << "not built in the frame the turn starts";
    stepSeconds(1.2f);
    ASSERT_TRUE(page()->navigation().nextPage());
    EXPECT_EQ(page()->navigation().nextPage()->info().number, 3);
}

TEST_F(StoryNavigationFlow, PastTheLastPageTheStoryEndsAndBuildsNothing) {
    openStory(kLongStory, 10);
    swipeToNextPage();
    EXPECT_TRUE(logged("nextScene 222"));
    EXPECT_FALSE(logged("turning to page 11"));
    EXPECT_TRUE(reachesMenu(4));
    EXPECT_EQ(StoryMusic::current(), -1) << "a story opened again starts its music";
}

TEST_F(StoryNavigationFlow, HomeAndTheBackKeyLeaveWithAFadeToTheMenu) {
    openStory(kLongStory, 4);
    openBar();
    tap({45, 614 - 50});
    stepSeconds(0.2f);
    EXPECT_EQ(host().countOf("stopMusicJni"), 1u);
    stepSeconds(2.5f);
    EXPECT_TRUE(stage::Stage::get().isInTransition()) << "the fade through black takes 3 s";
    EXPECT_TRUE(reachesMenu(1));
    openStory(kLongStory, 5);
    StoryScene* five = page();
    pressBack();
    EXPECT_TRUE(five->navigation().leaving());
    int sounds = heardCount(StoryNavigation::kCloseSound);
    pressBack();
    EXPECT_EQ(heardCount(StoryNavigation::kCloseSound), sounds) << "the back key is ignored while leaving";
    EXPECT_TRUE(reachesMenu(4));
}

TEST_F(StoryNavigationFlow, TheBackKeyInTheFrameOfATurnStillLeavesTheStory) {
    openStory(kLongStory, 3);
    // The turn's step is posted to run after the frame; the back key comes first.
    page()->navigation().turnTo(4);
    pressBack();
    EXPECT_TRUE(reachesMenu(4));
    stepSeconds(2);
    EXPECT_NE(layer<MainScene>(), nullptr) << "no page turn brings the story back";
    EXPECT_FALSE(logged("turning to page 4"));
}

TEST_F(StoryNavigationFlow, TheTutorialShowsOnceOverThePageAndHoldsTouchesBack) {
    // SetUp marks the tutorial as shown, so the flag is cleared again before the story opens.
    settings().setBool(StoryTutorial::kSettingsKey, false);
    openStory(kLongStory, 1);
    EXPECT_NE(findShowing(StoryTutorial::kPicture), nullptr);
    EXPECT_TRUE(savedSettings()->getBool(StoryTutorial::kSettingsKey, false)) << "stored at once";
    tap(onScreen(character(0)));
    stepSeconds(0.2f);
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 0) << "the tutorial takes every touch";
    stepSeconds(7);
    EXPECT_EQ(findShowing(StoryTutorial::kPicture), nullptr);
    // The same tap now gets through, and the count of exactly 1 also shows that the tap made
    // during the tutorial was not kept for later.
    tap(onScreen(character(0)));
    stepSeconds(0.2f);
    EXPECT_EQ(heardCount("story0_0_en/hero.mp3"), 1);
    openStory(kLongStory, 2);
    EXPECT_EQ(findShowing(StoryTutorial::kPicture), nullptr) << "once per device";
}

TEST_F(StoryNavigationFlow, AutoPlayReadsTheShortStoryToTheEndAndReturnsToTheMenu) {
    PlaySettings::setAutoPlayForThisRun(true);
    openStory(kShortStory, 1);
    StoryScene* first = page();
    stage::Node* ball = first->interaction().draggables().at(0).get();
    stage::Vec2 home = ball->getPosition();
    ASSERT_TRUE(stepUntil([&] { return heardCount("story0_1_en/hero.mp3") > 0; }, 2)) << "the scripted tap";
    stepSeconds(3.0f - 1.5f + 0.32f + 0.2f);
    // Twenty moves of 16 ms: the ball is placed before each step, so it rests one step short of the
    // point where it is let go.
    EXPECT_NEAR(ball->getPositionX(), home.x + (360 - 700) * 19.f / 20, 0.5f) << "the scripted drag carried the ball";
    EXPECT_EQ(first->actors().list().at(0)->getCurrent(0)->animation().name(), "dance");
    EXPECT_EQ(heardCount(StoryInteraction::kMissSound), 0) << "automatic play never plays the miss sound";
    ASSERT_TRUE(stepUntil([this] { return page() && page()->info().number == 2; }, 10));
    ASSERT_TRUE(stepUntil([this] { return page() && page()->info().number == 3; }, 10));
    EXPECT_TRUE(reachesMenu(12));
}

TEST_F(StoryNavigationFlow, ABackwardTurnUnrollsThePageAndAForwardOneRollsItAway) {
    openStory(kLongStory, 3);
    swipe({300, 300}, {440, 300}, 0.05f);
    stepFrames(2);
    auto* back = dynamic_cast<stage::PageTurnTransition*>(stage::Stage::get().getRunningScene());
    ASSERT_NE(back, nullptr) << "a page turn runs";
    EXPECT_TRUE(back->isBackwards()) << "to page 2, the page comes back";
    stepSeconds(1.2f);
    ASSERT_EQ(page()->info().number, 2);
    swipe({700, 300}, {560, 300}, 0.05f);
    stepFrames(2);
    auto* forward = dynamic_cast<stage::PageTurnTransition*>(stage::Stage::get().getRunningScene());
    ASSERT_NE(forward, nullptr);
    EXPECT_FALSE(forward->isBackwards()) << "to page 3, the page is turned away";
}

TEST_F(StoryNavigationFlow, AutoPlayReadsTheLongStoryToTheEndPlayingEveryPage) {
    PlaySettings::setAutoPlayForThisRun(true);
    openStory(kLongStory, 1);
    std::set<int> seen;
    // Page 1: its tap and its drop both land on the hero (he jumps, then dances with the ball).
    ASSERT_TRUE(stepUntil([this] { return heardCount("story0_0_en/hero.mp3") >= 2; }, 11))
        << "the automatic tap and drop reach the hero";
    bool home = stepUntil(
        [&] {
            if (StoryScene* p = page()) seen.insert(p->info().number);
            return layer<MainScene>() != nullptr;
        },
        150);
    EXPECT_TRUE(home) << "the story ends on the menu";
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(seen.count(n)) << "page " << n << " was shown";
    EXPECT_EQ(heardCount(StoryInteraction::kMissSound), 0);
}

TEST_F(StoryNavigationFlow, UnderAutoPlayAPageWithoutItsFileTurnsAfterItsNarration) {
    PlaySettings::setAutoPlayForThisRun(true);
    overlayFile("story0_0_en/story2_auto.json", "");
    openStory(kLongStory, 2);
    EXPECT_TRUE(logged("no auto-play file story0_0_en/story2_auto.json; the page turns 2 s after its narration"));
    ASSERT_TRUE(stepUntil([this] { return heardCount("story0_0_en/narr2_1.mp3") > 0; }, 10)) << "the narration plays";
    EXPECT_EQ(page()->info().number, 2) << "not before the narration is over";
    EXPECT_TRUE(stepUntil([this] { return page() && page()->info().number == 3; }, 15)) << "the story goes on";
}
