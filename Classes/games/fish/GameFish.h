// GameFish (game 2): the child figure, with the child's face, sits on a whale and fishes while two
// friends watch from the shore. A line runs from the rod to a float; after a few seconds a fish
// bites, the float becomes a struggling fish that darts about and a power bar shows. Each tap on
// the fish pulls (the bar fills), the bar drains by itself; full lands the fish and wins its kind's
// card, empty lets it go. Ten catches end the run. The fishing rules live in FishBite.
#pragma once

#include <array>
#include <functional>

#include "Classes/games/fish/FishBite.h"
#include "Classes/frame/GameScene.h"

class LayerLine;

namespace stage {
class ProgressBar;
class Sprite;
}  // namespace stage

class GameFish : public GameScene {
public:
    // Node names, for finding the play field's parts in the scene graph.
    static constexpr const char* kFloatName = "float";
    static constexpr const char* kWhaleName = "whale";
    static constexpr const char* kPowerBarName = "powerBar";
    static constexpr const char* kLineName = "line";
    // Tag of the float (and of the fish it becomes), so a script can tap it wherever it darts.
    static constexpr int kFloatTag = 201;
    // Action tag of the whale's tilt at a tap.
    static constexpr int kTiltActionTag = 0;

    // Use create: the frame builds the game through initWithIndex.
    GameFish();
    static GameFish* create(int gameIndex) { return createGame<GameFish>(gameIndex); }

protected:
    // ---- the frame's hooks
    bool buildPlayField() override;
    // Starts a run: the sea sound, the voice, the first cast.
    void gameBegin() override;
    // The line follows the rod and the fish; the wait for a bite, or the struggle.
    void gameStep(float dt) override;
    // Taps count only on the float (or the fish it became), and not once the cast is decided.
    bool acceptsTouch(const stage::Touch& touch) const override;
    void onPlayTouchBegan(stage::Touch* touch) override;

public:
    // ---- play
    // The next cast, after a catch or an escape.
    void makeWave();
    // One dart of the biting fish; chains itself until the float's actions stop.
    void nextPosition(stage::Node* fish);
    // The face after a tap: the biting or the resting one.
    void setFace();
    void restoreNuvikFace();

    // ---- state (names as the game's rules speak of them)
    FishBite bite;
    std::array<int, FishBite::kFishKinds> fishOrder{};
    LayerLine* lineLayer = nullptr;
    stage::Sprite* whaleSprite = nullptr;
    stage::Sprite* floatSprite = nullptr;
    stage::Sprite* nuvikSprite = nullptr;
    stage::Sprite* dobekSprite = nullptr;
    stage::Sprite* barFrame = nullptr;
    stage::ProgressBar* powerBar = nullptr;

private:
    void buildSea();
    void buildWhale();
    void buildFriends();
    void buildFloatLineAndBar();

    void startBite();
    void escape();
    void landFish();
    void hideBar();
    // The face's endless sway while waiting, and the friends' hopping.
    void swayFace();
    void hopFriends();
    void bobWhale();
    void showFriends(int picture);
    // The float at a new place along the water, tilting and bobbing (one bob takes 2 x `bobSeconds`).
    void castFloat(float bobSeconds);
    // Sways `node` `times` times by 6 degrees about -3 (cheering); `then` runs after the last sway.
    void cheer(stage::Node* node, int times, std::function<void()> then = {});
    void playBiteSound();
};
