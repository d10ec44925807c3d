// Continuous play run after run: ten car games one after another leave nothing behind them (live
// engine objects and cached textures stay level), so a child can play on for as long as she likes.
#include <gtest/gtest.h>

#include "Classes/GameFactory.h"
#include "Classes/Util.h"
#include "engine/assets/assets.h"
#include "engine/base/ref.h"
#include "engine/runtime/stage.h"
#include "tests/app/game_fixture.h"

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
        // Every run plays game 0's content: continuous play goes from the last game to the first.
        Util::getInstance()->gameIndex = GameFactory::kGameCount - 1;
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
