#include "Classes/frame/GameFactory.h"

#include "Classes/games/airplane/GameAirplane.h"
#include "Classes/games/band/GameBand.h"
#include "Classes/games/car/GameCar.h"
#include "Classes/games/cooking/GameCooking.h"
#include "Classes/games/fish/GameFish.h"
#include "Classes/games/fruit/GameFruit.h"
#include "Classes/games/jump/GameJump.h"
#include "Classes/games/magic/GameMagic.h"
#include "Classes/games/puzzle/GamePuzzle.h"
#include "Classes/games/rabbit/GameRabbit.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace {

using SceneMaker = stage::Scene* (*)(int gameIndex);

// Game index to its scene maker, one line per game; games not built yet have none.
constexpr SceneMaker kGames[GameFactory::kGameCount] = {
    &GameScene::createGameScene<GameCar>,  // 0 car
    &GameScene::createGameScene<GameBand>,  // 1 band
    &GameScene::createGameScene<GameFish>,  // 2 fish
    &GameScene::createGameScene<GameRabbit>,  // 3 rabbit
    &GameScene::createGameScene<GameCooking>,  // 4 cooking
    &GameScene::createGameScene<GamePuzzle>,  // 5 puzzle
    &GameScene::createGameScene<GameFruit>,  // 6 fruit
    &GameScene::createGameScene<GameAirplane>,  // 7 airplane
    &GameScene::createGameScene<GameJump>,  // 8 jump
    &GameScene::createGameScene<GameMagic>,  // 9 magic
};

GameFactory::Maker& testMaker() {
    static GameFactory::Maker maker;
    return maker;
}

}  // namespace

stage::Scene* GameFactory::createScene(int index) {
    return testMaker() ? testMaker()(index) : createBuiltScene(index);
}

stage::Scene* GameFactory::createBuiltScene(int index) {
    if (index < 0 || index >= kGameCount) {
        stage::logLine("GameFactory: no game with index %d", index);
        return nullptr;
    }
    if (!kGames[index]) {
        stage::logLine("GameFactory: game %d is not built yet", index);
        return nullptr;
    }
    return kGames[index](index);
}

int GameFactory::nextIndex(int index) {
    int next = index + 1;
    return next >= kGameCount || next < 0 ? 0 : next;
}

bool GameFactory::isBuilt(int index) { return index >= 0 && index < kGameCount && kGames[index] != nullptr; }

void GameFactory::setMakerForTesting(Maker maker) { testMaker() = std::move(maker); }
