#include "Classes/frame/GameFactory.h"

#include <vector>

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

struct Game {
    std::string name;
    GameFactory::SceneMaker make = nullptr;
};

// The games in menu order, one line per game: its index is its place here.
std::vector<Game>& games() {
    static std::vector<Game> table = {
        {"car", &GameScene::createGameScene<GameCar>},
        {"band", &GameScene::createGameScene<GameBand>},
        {"fish", &GameScene::createGameScene<GameFish>},
        {"rabbit", &GameScene::createGameScene<GameRabbit>},
        {"cooking", &GameScene::createGameScene<GameCooking>},
        {"puzzle", &GameScene::createGameScene<GamePuzzle>},
        {"fruit", &GameScene::createGameScene<GameFruit>},
        {"airplane", &GameScene::createGameScene<GameAirplane>},
        {"jump", &GameScene::createGameScene<GameJump>},
        {"magic", &GameScene::createGameScene<GameMagic>},
    };
    return table;
}

bool inTable(int index) { return index >= 0 && index < GameFactory::gameCount(); }

GameFactory::Maker& testMaker() {
    static GameFactory::Maker maker;
    return maker;
}

}  // namespace

int GameFactory::gameCount() { return int(games().size()); }

std::string GameFactory::gameName(int index) { return inTable(index) ? games()[size_t(index)].name : std::string(); }

stage::Scene* GameFactory::createScene(int index) {
    return testMaker() ? testMaker()(index) : createBuiltScene(index);
}

stage::Scene* GameFactory::createBuiltScene(int index) {
    if (!isBuilt(index)) {
        stage::logLine("GameFactory: no game with index %d", index);
        return nullptr;
    }
    return games()[size_t(index)].make(index);
}

int GameFactory::nextIndex(int index) {
    int next = index + 1;
    return next >= gameCount() || next < 0 ? 0 : next;
}

bool GameFactory::isBuilt(int index) { return inTable(index) && games()[size_t(index)].make != nullptr; }

int GameFactory::addGame(std::string name, SceneMaker maker) {
    games().push_back({std::move(name), maker});
    return gameCount() - 1;
}

void GameFactory::setMakerForTesting(Maker maker) { testMaker() = std::move(maker); }
