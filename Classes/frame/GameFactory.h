// Maps a game index (0..9) to a new game scene, as the main menu and continuous play need it:
// 0 car, 1 band, 2 fish, 3 rabbit, 4 cooking, 5 puzzle, 6 fruit, 7 airplane, 8 jump, 9 magic.
// A game that is not built yet, or an index outside 0..9, gives null with a log line; callers then
// keep the scene they have. Tests can swap the whole mapping for their own.
#pragma once

#include <functional>

namespace stage {
class Scene;
}

class GameFactory {
public:
    // Number of games in continuous play.
    static constexpr int kGameCount = 10;

    using Maker = std::function<stage::Scene*(int index)>;

    // A new autoreleased scene for game `index`, or null when there is none (logged).
    static stage::Scene* createScene(int index);
    // The same from the table itself, whatever maker is set (the web build's maker fetches the game's
    // folder first, then asks this).
    static stage::Scene* createBuiltScene(int index);
    // The game continuous play opens after `index`: the next one, and 0 after the last.
    static int nextIndex(int index);
    // True when game `index` has a scene to open.
    static bool isBuilt(int index);

    // ---- test hook
    // Replaces the mapping (e.g. with fakes that count calls, or the web build's fetching maker); an
    // empty maker restores the real one.
    static void setMakerForTesting(Maker maker);
};
