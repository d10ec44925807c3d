// Every game built into the game table, through the whole frame as a child meets it: it opens with
// its picture, starts, takes a tap, reaches its ending (through the frame's test hook, so no game's
// rules are needed here) and goes home. A game added to the table is covered from its first line.
#include <gtest/gtest.h>

#include "Classes/frame/GameFactory.h"
#include "Classes/menu/MainScene.h"
#include "engine/runtime/stage.h"
#include "tests/app/game_fixture.h"

using app_testing::GameFixture;
using app_testing::ProbeTexts;

class EveryGame : public GameFixture {};

TEST_F(EveryGame, OpensStartsTakesATapReachesItsEndingAndGoesHome) {
    int built = 0;
    for (int index = 0; index < GameFactory::gameCount(); ++index) {
        if (!GameFactory::isBuilt(index)) continue;
        ++built;
        SCOPED_TRACE("game " + std::to_string(index));
        const std::string folder = "game0_" + std::to_string(index) + "_en/";
        if (built == 1) {
            launchPastLogo();
            useFixedGameStrings();
        }
        audio().clearHeardLog();
        showGame(index);
        GameScene* g = game();
        ASSERT_NE(g, nullptr);
        stepSeconds(1.2f);
        EXPECT_NE(findShowing(folder + "op.jpg"), nullptr) << "its opening picture";
        startRunPastCountdown();
        EXPECT_TRUE(g->isPlaying());
        if (!g->setup().playsOwnMusic) {
            EXPECT_NE(lastHeard("sound/play0.mp3"), nullptr) << "the run's music";
        }

        tap({512, 300});
        stepSeconds(0.5f);
        ASSERT_EQ(game(), g) << "still playing after a tap";

        g->endRunForTesting();
        stepSeconds(1.6f);
        EXPECT_TRUE(g->isEnding());
        EXPECT_NE(findShowing(folder + "ed.jpg"), nullptr) << "its ending picture";
        EXPECT_EQ(heardCount(folder + "narr_ed.mp3"), 1) << "its ending narration";

        ASSERT_TRUE(tapPicture("home.png"));
        stepFrames(1);
        ASSERT_TRUE(tapText(ProbeTexts::kYes));
        ASSERT_TRUE(stepUntil([this] { return layer<MainScene>() != nullptr && !stage::Stage::get().isInTransition(); }, 4));
    }
    EXPECT_GE(built, 1) << "the table has at least the car";
}
