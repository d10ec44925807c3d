// The app with an eleventh game (the probe game of the app tests, added to the game table here):
// its thumbnail takes a place of its own on the menu's grid and opens it, continuous play goes from
// the tenth game to it and from it back to the first, and content-check asks for its thumbnail.
#include <gtest/gtest.h>

#include "Classes/frame/GameFactory.h"
#include "Classes/games/car/GameCar.h"
#include "Classes/games/magic/GameMagic.h"
#include "Classes/menu/MainScene.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "tests/app/game_fixture.h"
#include "tools/content-check/check/tree_check.h"
#include "tools/content/manifest.h"

using app_testing::GameFixture;
using app_testing::GameProbe;

namespace {

const int kProbeIndex = GameFactory::addGame("probe", &GameScene::createGameScene<GameProbe>);
constexpr const char* kProbeThumbnail = "english_g_11-1.png";

class EleventhGame : public GameFixture {
protected:
    // The probe's thumbnail: a corner of the car's opening picture, in the sheet store as the menu
    // sheet's frames are.
    void addProbeThumbnail() {
        stage::Assets* assets = stage::Stage::get().assets();
        stage::Texture* picture = assets->textures().addImage("game0_0_en/op.jpg");
        ASSERT_NE(picture, nullptr);
        assets->sheets().addFrame(stage::SpriteFrame::createWithTexture(picture, {300, 200, 180, 116}), kProbeThumbnail);
    }
    // Taps the restart screen of the ending on show and waits for game `GameT` to be shown.
    template <class GameT>
    GameT* goOnFromTheEnding() {
        stepSeconds(GameScene::kRestartEnableDelay + 0.1f);
        tap(screenCentre());
        stepUntil([this] { return layer<GameT>() != nullptr && !stage::Stage::get().isInTransition(); }, 6);
        return layer<GameT>();
    }
};

TEST_F(EleventhGame, TheTableHoldsTheProbeAfterTheTenShippedGames) {
    EXPECT_EQ(kProbeIndex, 10);
    EXPECT_EQ(GameFactory::gameCount(), 11);
    EXPECT_EQ(GameFactory::gameName(9), "magic");
    EXPECT_EQ(GameFactory::nextIndex(9), kProbeIndex);
    EXPECT_EQ(GameFactory::nextIndex(kProbeIndex), 0);
}

TEST_F(EleventhGame, ItsThumbnailStandsOnTheGridBesideTheOthersAndOpensIt) {
    MainScene* menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    addProbeThumbnail();
    menu->makeMenu();
    ASSERT_NE(menu->gameMenu, nullptr);
    ASSERT_EQ(menu->gameMenu->getChildrenCount(), 11u);
    stepFrames(1);
    screenshot("eleven-games-menu");

    // Every thumbnail whole on the screen, and none over another.
    std::vector<stage::Rect> boxes;
    for (int i = 0; i < 11; ++i) {
        auto* item = dynamic_cast<stage::MenuItem*>(menu->gameMenu->getChildByTag(i));
        ASSERT_NE(item, nullptr) << "thumbnail " << i;
        stage::Vec2 low = item->convertToWorldSpace({0, 0});
        stage::Vec2 high = item->convertToWorldSpace({item->getContentSize().width, item->getContentSize().height});
        boxes.push_back({low.x, low.y, high.x - low.x, high.y - low.y});
        EXPECT_GE(low.x, 0) << i;
        EXPECT_GE(low.y, 0) << i;
        EXPECT_LE(high.x, 1024) << i;
        EXPECT_LE(high.y, 614) << i;
    }
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].intersectsRect(boxes[b])) << "thumbnails " << a << " and " << b << " overlap";
    EXPECT_NE(findShowing(kProbeThumbnail), nullptr) << "the eleventh thumbnail shows its picture";

    ASSERT_TRUE(tapNode(menu->gameMenu->getChildByTag(kProbeIndex)));
    ASSERT_TRUE(stepUntil([this] { return layer<GameProbe>() != nullptr && !stage::Stage::get().isInTransition(); }, 6));
    EXPECT_EQ(layer<GameProbe>()->gameIndex(), kProbeIndex);
    EXPECT_EQ(layer<GameProbe>()->gamePath, "game0_10_en/");
}

TEST_F(EleventhGame, ContinuousPlayGoesFromTheTenthGameToTheEleventhAndOnToTheFirst) {
    launchPastLogo();
    showGame(9);
    ASSERT_NE(layer<GameMagic>(), nullptr);
    endRun();
    GameProbe* probeGame = goOnFromTheEnding<GameProbe>();
    ASSERT_NE(probeGame, nullptr) << "after the tenth game comes the eleventh";
    EXPECT_EQ(probeGame->gameIndex(), kProbeIndex);
    startRun();
    endRun();
    GameCar* car = goOnFromTheEnding<GameCar>();
    ASSERT_NE(car, nullptr) << "after the last game comes the first";
    EXPECT_EQ(car->gameIndex(), 0);
}

TEST_F(EleventhGame, ContentCheckAsksForTheEleventhThumbnailOnly) {
    content::Catalogue catalogue;
    ASSERT_TRUE(catalogue.loadDirectory(CONTENT_MANIFEST_DIR));
    contentcheck::TreeScope scope;
    scope.only = {"data_main.plist"};
    std::vector<contentcheck::Problem> problems = contentcheck::checkTree(catalogue, PLAYROOM_TEST_ASSETS_DIR, scope);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, "data_main.plist");
    EXPECT_EQ(problems[0].message, "no thumbnail english_g_11-1.png for game 10 (probe)");
}

}  // namespace
