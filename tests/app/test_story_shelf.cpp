// The way into the stories from the main menu: the book button beside the grid, the shelf with a
// cover per story in the content, its automatic-play switch, the back key, and the fade into the
// chosen story's first page.
#include <gtest/gtest.h>

#include "Classes/menu/MainScene.h"
#include "Classes/story/StoryScene.h"
#include "Classes/story/StoryShelf.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/shell/Selection.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu.h"
#include "tests/app/story_fixture.h"

namespace {

using app_testing::StoryFixture;

class StoryShelfFlow : public StoryFixture {
protected:
    // Window position of the book button; the tests tap this point and do not look the button up.
    static constexpr stage::Vec2 kBook{935, 419};
    // Looks the shelf up by tag on every call and keeps no pointer, so it gives null before a menu
    // exists and again once the shelf is closed.
    stage::Node* shelf() const { return menu_ ? menu_->getChildByTag(MainScene::kTagStoryShelf) : nullptr; }
    // The menu has to be stored before shelf() can find anything, and the tutorial is marked as
    // shown before the book is tapped. The method returns void because the ASSERT macros require
    // it.
    void openShelf() {
        menu_ = launchToMenu();
        ASSERT_NE(menu_, nullptr);
        tutorialAlreadyShown();
        tap(kBook);
        stepSeconds(0.2f);
        ASSERT_NE(shelf(), nullptr) << "the book opens the shelf";
    }
    MainScene* menu_ = nullptr;
};

}  // namespace

TEST_F(StoryShelfFlow, TheShelfHoldsACoverForEachStoryAndTheBackKeyClosesIt) {
    // Needs no running app: the list comes from the content, and its two stories must match the
    // two covers counted below.
    EXPECT_EQ(StoryShelf::findStories(), (std::vector<int>{0, 1}));
    openShelf();
    EXPECT_EQ(heardCount("sound/ui_base_1.mp3"), 1);
    auto* books = dynamic_cast<StoryShelf*>(shelf());
    ASSERT_NE(books, nullptr);
    EXPECT_EQ(books->coverCount(), 2);
    screenshot("story-shelf");
    pressBack();
    EXPECT_EQ(shelf(), nullptr);
    EXPECT_EQ(findByTag(MainScene::kTagQuitDialog), nullptr) << "the back key closed only the shelf";
}

TEST_F(StoryShelfFlow, ChoosingACoverFadesIntoThatStorysFirstPage) {
    openShelf();
    Selection::current().storySubject = 3;
    tap({622, 327});
    EXPECT_EQ(Selection::current().storySubject, 0);
    stepSeconds(3.2f);
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(stage::Stage::get().isInTransition());
    EXPECT_EQ(page()->info().number, 1);
    EXPECT_EQ(page()->info().storyDir, "story0_1_en/");
    EXPECT_TRUE(page()->navigation().nextPage());
}

TEST_F(StoryShelfFlow, TheAutoPlaySwitchStoresTheSetting) {
    openShelf();
    EXPECT_FALSE(PlaySettings::autoPlay());
    tap({512, 177});
    stepSeconds(0.2f);
    EXPECT_TRUE(PlaySettings::autoPlay());
    EXPECT_TRUE(savedSettings()->getBool("isAutoPlay", false));
    tap({512, 177});
    stepSeconds(0.2f);
    EXPECT_FALSE(savedSettings()->getBool("isAutoPlay", true));
}

TEST_F(StoryShelfFlow, TheBookIsDisabledWhileAGameIsBeingChosen) {
    menu_ = launchToMenu();
    ASSERT_NE(menu_, nullptr);
    ASSERT_NE(menu_->storyMenu, nullptr);
    EXPECT_TRUE(menu_->storyMenu->isEnabled());
    tap({122, 614 - 386});
    // Checked without stepping any time: the book must be locked by the tap itself, or a quick
    // second tap could still open the shelf.
    EXPECT_FALSE(menu_->storyMenu->isEnabled());
    tap(kBook);
    stepSeconds(0.2f);
    EXPECT_EQ(shelf(), nullptr);
}

TEST_F(StoryShelfFlow, WithoutASuccessfulStartUpThereIsNoBook) {
    // Has to be set before the launch, as the start-up is what it makes fail.
    serverScenario = "broken-json";
    launchPastLogo();
    stepSeconds(3);
    MainScene* menu = layer<MainScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->storyMenu, nullptr);
}
