// GameRabbit (game 3): nine holes in three rows behind layered scenery. In each wave a few rabbits
// carrying the wave's item peek, rest, or come fully out for three seconds; a tap on a rabbit fully
// out hits it, and every tap in the field swings the hammer of a child figure with the child's face.
// Hitting every rabbit of a wave wins its item's card; ten cards end the game. The rules live in
// RabbitWaves.
#pragma once

#include <array>

#include "Classes/frame/GameScene.h"
#include "Classes/games/rabbit/RabbitWaves.h"

namespace stage {
class Sprite;
class Texture;
}  // namespace stage

class GameRabbit : public GameScene {
public:
    // Where a rabbit of column c / row r stands fully out (its feet); hidden it is 200 lower.
    static constexpr std::array<float, 3> kColumnX{233, 509, 784};
    static constexpr std::array<float, 3> kRowY{334.5f, 194.5f, 56.5f};
    static constexpr float kHiddenDepth = 200;

    // Use create: the frame builds the game through initWithIndex.
    GameRabbit();
    static GameRabbit* create(int gameIndex) { return createGame<GameRabbit>(gameIndex); }

protected:
    // ---- the frame's hooks
    bool buildPlayField() override;
    void gameBegin() override { initGame(); }
    // Taps inside the field only, until the last card is won.
    bool acceptsTouch(const stage::Touch& touch) const override;
    void onPlayTouchBegan(stage::Touch* touch) override;

public:
    // ---- play
    void initGame();
    // Starts a wave; the first of a game waits longer.
    void setRabbit(bool first);
    void nextRabbitAnimation(stage::Sprite* rabbit);
    void setRabbitDisable(stage::Sprite* rabbit);
    void countRabbit();

    // ---- state (names as the game's rules speak of them)
    std::array<stage::Sprite*, RabbitWaves::kHoleCount> rabbits{};
    stage::Texture* effectTexture = nullptr;
    stage::Sprite* kidSprite = nullptr;
    bool isGameOver = false;
    RabbitWaves waves;

private:
    void buildScenery();
    void buildKid();
    void comeFullyOut(stage::Sprite* rabbit);
    void hit(stage::Sprite* rabbit, stage::Vec2 at);
    void swingHammer(stage::Vec2 at);
};
