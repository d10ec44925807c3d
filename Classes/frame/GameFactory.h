// The one list of games: game index to a new game scene, as the main menu, continuous play and the
// content check need it. The table in GameFactory.cpp holds the shipped games in menu order (0 car,
// 1 band, 2 fish, 3 rabbit, 4 cooking, 5 puzzle, 6 fruit, 7 airplane, 8 jump, 9 magic); the game
// count, the menu's grid and its thumbnails, and the round of continuous play all follow from it. A
// build may add games after the shipped ones (the test build with an eleventh game does). An index
// with no game gives null with a log line; callers then keep the scene they have.
#pragma once

#include <functional>
#include <string>

namespace stage {
class Scene;
}

class GameFactory {
public:
    // Makes the scene of the game with the index it is given.
    using SceneMaker = stage::Scene* (*)(int gameIndex);
    using Maker = std::function<stage::Scene*(int index)>;

    // Number of games: in the menu and in one round of continuous play.
    static int gameCount();
    // Short name of game `index` ("car"), for log lines and reports; empty when there is none.
    static std::string gameName(int index);
    // A new autoreleased scene for game `index`, or null when there is none (logged).
    static stage::Scene* createScene(int index);
    // The same from the table itself, whatever maker is set (the web build's maker fetches the game's
    // folder first, then asks this).
    static stage::Scene* createBuiltScene(int index);
    // The game continuous play opens after `index`: the next one, and 0 after the last.
    static int nextIndex(int index);
    // True when game `index` has a scene to open.
    static bool isBuilt(int index);
    // Adds game `name` after the last one; its index.
    static int addGame(std::string name, SceneMaker maker);

    // ---- test hook
    // Replaces the mapping (e.g. with fakes that count calls, or the web build's fetching maker); an
    // empty maker restores the real one.
    static void setMakerForTesting(Maker maker);
};
