// The fish, fruit and puzzle games (and the band, jump and magic games) with bad content: without their content folder, or with broken
// sheets, each still opens, starts its run and takes taps for a while without crashing, logging
// what it left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/frame/GameFactory.h"
#include "Classes/shell/Selection.h"
#include "engine/runtime/stage.h"
#include "tests/app/game_fixture.h"

using app_testing::GameFixture;

namespace {

struct GameContent {
    int index;
    std::vector<std::string> sheets;
};

const std::vector<GameContent> kGames = {
    {2, {"bg", "card", "wave", "whaleWave"}},
    {5, {"data_other", "data_fenny", "data_nuvik", "data_card"}},
    {6, {"data_item", "data_other"}},
    {1, {"data_other", "card"}},
    {8, {"data_item", "data_jurn"}},
    {9, {"data_item", "data_other"}},
};

}  // namespace

class GameContentTrouble : public GameFixture {};

TEST_F(GameContentTrouble, WithoutTheirContentFolderTheGamesStillRun) {
    launchPastLogo();
    // Subject 7 has no content folder at all.
    Selection::current().gameSubject = 7;
    for (const GameContent& g : kGames) {
        SCOPED_TRACE("game " + std::to_string(g.index));
        showGame(g.index);
        EXPECT_EQ(game()->gamePath, "game7_" + std::to_string(g.index) + "_en/");
        EXPECT_TRUE(game()->opText.empty());
        playBlindly(20);
    }
    Selection::current().gameSubject = 0;
}

TEST_F(GameContentTrouble, WithBrokenSheetsTheGamesStillRun) {
    launchPastLogo();
    for (const GameContent& g : kGames) {
        SCOPED_TRACE("game " + std::to_string(g.index));
        std::string folder = "game0_" + std::to_string(g.index) + "_en/";
        for (const std::string& sheet : g.sheets) {
            overlayFile(folder + sheet + ".plist", "<plist><dict><key>frames</key><array>");
            overlayFile(folder + sheet + ".png", "not a picture");
        }
        showGame(g.index);
        playBlindly(20);
        EXPECT_TRUE(logged("missing; left out"));
    }
}
