// The jump, band and magic games with bad content: without their content folder, or with broken
// sheets, each still opens, starts its run and takes taps and a held finger for a while without
// crashing, logging what it left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Util.h"
#include "tests/app/game_fixture.h"

using app_testing::GameFixture;

namespace {

struct GameContent {
    int index;
    std::vector<std::string> sheets;
};

const std::vector<GameContent> kGames = {
    {1, {"data_other", "card"}},
    {8, {"data_item", "data_jurn"}},
    {9, {"data_item", "data_other"}},
};

}  // namespace

class JumpBandMagicContent : public GameFixture {};

TEST_F(JumpBandMagicContent, WithoutTheirContentFolderTheGamesStillRun) {
    launchPastLogo();
    // Subject 7 has no content folder at all.
    Util::getInstance()->gameSubject = 7;
    for (const GameContent& g : kGames) {
        SCOPED_TRACE("game " + std::to_string(g.index));
        showGame(g.index);
        EXPECT_EQ(game()->gamePath, "game7_" + std::to_string(g.index) + "_en/");
        EXPECT_TRUE(game()->opText.empty());
        playBlindly(20);
        driver().press({800, 300});
        stepSeconds(2);
        driver().release({800, 300});
        stepSeconds(1);
        ASSERT_NE(game(), nullptr);
    }
    Util::getInstance()->gameSubject = 0;
}

TEST_F(JumpBandMagicContent, WithBrokenSheetsTheGamesStillRun) {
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
