// GameFruit (game 6): fruits fly up into the orchard in waves while Fenno plays along on the left.
// Each wave holds a few fruits of one kind and a few decoys; they rise to their places, hover and
// drop out of sight. A tapped fruit of the wave's kind spins into the basket of the child figure on
// the right; every one of them caught in a wave completes the kind, wins its card and makes later
// waves bigger; a tapped decoy shakes the picture and shows a cross. Ten kinds complete end the run.
// The wave rules live in FruitWaves.
#pragma once

#include <array>

#include "Classes/games/fruit/FruitWaves.h"
#include "Classes/frame/GameScene.h"

namespace stage {
class Sprite;
}  // namespace stage

class GameFruit : public GameScene {
public:
    // Tags of the fruit sprites.
    static constexpr int kWantedTag = 0;
    static constexpr int kDecoyTag = 1;
    static constexpr int kTappedTag = 2;
    // Taps this close to the bottom edge never count.
    static constexpr float kBottomDeadZone = 100;
    // Node names, for finding the play field's parts in the scene graph.
    static constexpr const char* kFruitLayerName = "fruits";
    static constexpr const char* kCrossName = "cross";
    static constexpr const char* kBasketFruitName = "basketFruit";

    // Use create: the frame builds the game through initWithIndex.
    GameFruit();
    static GameFruit* create(int gameIndex) { return createGame<GameFruit>(gameIndex); }

protected:
    // ---- the frame's hooks (the waves run on their own actions: there is no per-frame step)
    bool buildPlayField() override;
    void gameBegin() override { initGame(); }
    // Taps count above the bottom edge until every kind is complete.
    bool acceptsTouch(const stage::Touch& touch) const override;
    void onPlayTouchBegan(stage::Touch* touch) override;

public:
    // ---- play
    // Resets and starts a run (its first running frame).
    void initGame();
    // Throws one wave; the first of a run waits longer below the picture.
    void setFruit(bool first);
    // A fruit of the wave is finished (fell, was caught or was a decoy tapped).
    void countFruit();
    void setFennoAnimation();

    // ---- state (names as the game's rules speak of them)
    FruitWaves waves;
    std::array<int, FruitWaves::kDeckSize> kindDeck{};
    std::array<int, FruitWaves::kPlaceCount> slotOrder{};
    std::array<int, FruitWaves::kPlaceCount> decoyFlags{};
    std::array<stage::Sprite*, FruitWaves::kPlaceCount> fruits{};
    stage::Sprite* fennoSprite = nullptr;
    stage::Sprite* backgroundSprite = nullptr;
    stage::Sprite* kidSprite = nullptr;
    stage::Sprite* basketFruit = nullptr;
    stage::Node* fruitLayer = nullptr;

private:
    void buildPictures();
    void buildKid();
    // Fenno at rest, swaying.
    void restFenno();
    void tapDecoy(stage::Sprite* fruit);
    void catchFruit(stage::Sprite* fruit);
    void completeKind(stage::Sprite* fruit);
    void flyToBasket(stage::Sprite* fruit);
};
