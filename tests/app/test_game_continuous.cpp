// Continuous play run after run: ten car games one after another leave nothing behind them (live
// engine objects and cached textures stay level), and a scripted child who plays round all the
// games, tapping on at every ending, finds each game at its ending holding what it held one round
// earlier, so a child can play on for as long as she likes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "Classes/frame/GameFactory.h"
#include "engine/assets/assets.h"
#include "engine/base/ref.h"
#include "engine/runtime/stage.h"
#include "tests/app/game_fixture.h"
#include "tests/children/continuous_play.h"

using app_testing::GameFixture;

class ContinuousPlay : public GameFixture {};

TEST_F(ContinuousPlay, TenCarRunsInARowLeaveNoGrowthInLiveObjectsOrTextures) {
    GameFactory::setMakerForTesting([](int) { return GameScene::createGameScene<GameCar>(0); });
    openGame(0);
    std::vector<int64_t> liveObjects;
    std::vector<size_t> textures;
    for (int run = 0; run < 10; ++run) {
        GameScene* g = game();
        ASSERT_NE(g, nullptr);
        startRunPastCountdown();
        endRun();
        stepSeconds(3.1f);
        // Every run plays game 0's content: the maker builds it whichever game comes next.
        tap({512, 400});
        ASSERT_TRUE(stepUntil([&] { return game() != g && !stage::Stage::get().isInTransition(); }, 5)) << "run " << run;
        stepSeconds(0.5f);
        stage::ReleasePool::shared().drain();
        liveObjects.push_back(stage::Ref::liveCount());
        textures.push_back(stage::Stage::get().assets()->textures().size());
    }
    // The first arrival may still hold what the menu left; from the second on nothing may grow.
    for (int run = 2; run < 10; ++run) {
        EXPECT_EQ(liveObjects[run], liveObjects[1]) << "live objects after run " << run;
        EXPECT_EQ(textures[run], textures[1]) << "cached textures after run " << run;
    }
}

namespace {

// Rounds of all the games: two, enough to compare each game with itself; PLAYROOM_CONTINUOUS_ROUNDS
// asks for more (the sanitizer run plays ten, a hundred games).
int roundsToPlay() {
    const char* asked = std::getenv("PLAYROOM_CONTINUOUS_ROUNDS");
    int rounds = asked ? std::atoi(asked) : 2;
    return rounds >= 2 ? rounds : 2;
}

}  // namespace

TEST_F(ContinuousPlay, AScriptedChildPlaysRoundEveryGameAndEachEndsHoldingWhatItHeldARoundEarlier) {
    launchPastLogo();
    children::ContinuousPlay play(driver());
    ASSERT_TRUE(play.open(0)) << "no game is played";
    ASSERT_NE(play.game(), nullptr);
    const int first = play.game()->gameIndex();
    const int rounds = roundsToPlay();
    std::map<int, children::LiveCounts> lastRound;
    std::string covered;
    for (int round = 0; round < rounds; ++round) {
        do {
            children::PlayedGame game = play.playToEnding();
            ASSERT_TRUE(game.reachedEnding) << "round " << round << ", game " << game.index << ": no ending after "
                                            << game.secondsPlayed << " s; cards won " << game.cardsWon;
            EXPECT_EQ(game.cardsWon, 10) << "round " << round << ", game " << game.index;
            if (round == 0) covered += " " + std::to_string(game.index);
            auto before = lastRound.find(game.index);
            if (before != lastRound.end()) {
                EXPECT_EQ(game.atEnding, before->second) << "round " << round << ", game " << game.index << " at its ending:\n  now     "
                                                         << game.atEnding.describe() << "\n  a round earlier "
                                                         << before->second.describe();
            }
            lastRound[game.index] = game.atEnding;
            ASSERT_TRUE(play.goOn()) << "round " << round << ": no game after game " << game.index;
        } while (play.game() && play.game()->gameIndex() != first);
    }
    std::string passedOver;
    for (int index = 0; index < GameFactory::gameCount(); ++index)
        if (!children::ContinuousPlay::plays(index)) passedOver += " " + std::to_string(index);
    std::printf("continuous play: %d rounds of games%s; passed over (not built or no child):%s\n", rounds,
                covered.c_str(), passedOver.empty() ? " none" : passedOver.c_str());
    // Every game is played once all are built: a game built without a child fails here.
    for (int index = 0; index < GameFactory::gameCount(); ++index)
        EXPECT_EQ(children::ContinuousPlay::plays(index), GameFactory::isBuilt(index)) << "game " << index << " has no scripted child";
}
