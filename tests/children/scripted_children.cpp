/*
 * Maps a game index to a function that makes its child, and runs that child until the game ends or
 * time runs out. The table's order must match the game indices, since the index picks the entry
 * directly. A run goes from the start button, if the opening is still on, through repeated looks
 * to lifting the finger.
 */
#include "tests/children/scripted_children.h"

#include <iterator>

#include "engine/scene/menu_item.h"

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
#include "tests/children/airplane_child.h"
#include "tests/children/band_child.h"
#include "tests/children/car_child.h"
#include "tests/children/cooking_child.h"
#include "tests/children/fish_child.h"
#include "tests/children/fruit_child.h"
#include "tests/children/jump_child.h"
#include "tests/children/magic_child.h"
#include "tests/children/puzzle_child.h"
#include "tests/children/rabbit_child.h"

namespace children {

namespace {

using ChildMaker = std::unique_ptr<ScriptedChild> (*)(GameScene* game);

// The cast checks that the scene really is the game this child plays; another game gives null
// instead of a child holding a wrong pointer.
template <class GameT, class ChildT>
std::unique_ptr<ScriptedChild> makeChild(GameScene* game) {
    auto* typed = dynamic_cast<GameT*>(game);
    return typed ? std::make_unique<ChildT>(typed) : nullptr;
}

// Game index to its child, one line per game, in the order of the game table.
constexpr ChildMaker kChildren[] = {
    &makeChild<GameCar, CarChild>,            // 0 car
    &makeChild<GameBand, BandChild>,          // 1 band
    &makeChild<GameFish, FishChild>,          // 2 fish
    &makeChild<GameRabbit, RabbitChild>,      // 3 rabbit
    &makeChild<GameCooking, CookingChild>,    // 4 cooking
    &makeChild<GamePuzzle, PuzzleChild>,      // 5 puzzle
    &makeChild<GameFruit, FruitChild>,        // 6 fruit
    &makeChild<GameAirplane, AirplaneChild>,  // 7 airplane
    &makeChild<GameJump, JumpChild>,          // 8 jump
    &makeChild<GameMagic, MagicChild>,        // 9 magic
};

}  // namespace

// `hasChild` comes first, as it keeps the index inside the table.
std::unique_ptr<ScriptedChild> ScriptedChildren::forGame(int index, GameScene* game) {
    return hasChild(index) && game ? kChildren[index](game) : nullptr;
}

// The child keeps a plain pointer to the game, so the scene must stay alive for the whole call.
bool ScriptedChildren::playToEnding(stage::TestDriver& driver, GameScene* game, float maxSeconds, float* secondsPlayed) {
    // Seconds the opening may take to offer its start button, and the start fade to begin the run.
    constexpr float kStartPatience = 4;
    std::unique_ptr<ScriptedChild> child = game ? forGame(game->gameIndex(), game) : nullptr;
    if (!child) return false;
    // A game already past its opening is taken up where it is, without a tap on start.
    if (game->phase() == GameScene::Phase::Opening) {
        // The button must be enabled before the tap.
        if (!driver.stepUntil([game] { return game->startButton && game->startButton->isEnabled(); }, kStartPatience)) return false;
        driver.tap({512, 307});
        if (!driver.stepUntil([game] { return game->isPlaying(); }, kStartPatience)) return false;
    }
    // Counts only the child's own play, not the waits for the start. The limit is checked between
    // looks, so the last look may pass it: at 599.95 seconds, a nine-frame look ends at 600.1.
    float played = 0;
    while (!game->isEnding() && played < maxSeconds) played += child->play(driver);
    // Runs after a timeout too, so no finger stays down for whatever comes next.
    child->end(driver);
    // The early returns above leave the caller's value untouched.
    if (secondsPlayed) *secondsPlayed = played;
    return game->isEnding();
}

// With ten entries, -1 and 10 are both refused before the table is read; a null entry would also
// count as no child.
bool ScriptedChildren::hasChild(int index) { return index >= 0 && index < int(std::size(kChildren)) && kChildren[index]; }

}  // namespace children
