// GameMagic (game 9): water drops carrying magic wands float from right to left; the magician Mizzo
// stands in the middle, his thought bubble showing the wand he wants. The child figure, with the
// child's face, throws a ball at the tapped point; a ball landing on a drop hits it and the third hit
// bursts it. Bursting the wanted wand's drop wins its card, Mizzo changes his look and wants the next
// one 2 s later. Ten wands, his closing animation and the ending. The drop kinds, hits and wanted
// order are MagicRules; the frame around the run is GameScene's.
#pragma once

#include "Classes/frame/GameScene.h"
#include "Classes/games/magic/MagicRules.h"

namespace stage {
class Layer;
class Sprite;
}  // namespace stage

class GameMagic : public GameScene {
public:
    // A ball lands on a drop whose centre is closer than this.
    static constexpr float kHitRadius = 90;
    // Node names, for finding the play field's parts in the scene graph.
    static constexpr const char* kDropLayerName = "drops";
    static constexpr const char* kBallName = "ball";

    // Use create: the frame builds the game through initWithIndex.
    GameMagic();
    static GameMagic* create(int gameIndex) { return createGame<GameMagic>(gameIndex); }

protected:
    // ---- the frame's hooks
    bool buildPlayField() override;
    void gameBegin() override { initGame(); }
    void gameStep(float dt) override;
    // A throw may start 0.3 s after the last one, until the tenth wand is found.
    bool acceptsTouch(const stage::Touch& touch) const override;
    void onPlayTouchBegan(stage::Touch* touch) override;

public:
    // ---- play
    void initGame();
    // A ball has landed: the first drop within reach takes the hit.
    void checkWand(stage::Node* ball);
    void resetThrow();
    void resumeBodyAnimation();
    void nextMizzoItem();
    void resumeMizzoAnimation(stage::Node* node);
    // A new drop comes in at the right, carrying the rules' next wand kind.
    void makeDrop();

    // ---- state (names as the game's rules speak of them)
    stage::Sprite* kidSprite = nullptr;
    stage::Sprite* wantedWandSprite = nullptr;
    stage::Sprite* mizzoSprite = nullptr;
    stage::Sprite* mizzoShadow = nullptr;
    stage::Sprite* thinkSprite = nullptr;
    stage::Layer* dropLayer = nullptr;
    bool isFinished = false;
    bool canThrow = false;
    MagicRules rules{engineRandom()};

private:
    void registerAnimations();
    void buildMizzo();
    void buildKid();
    void swayKid(float rotation);
    void showFace(int n);
    void showLook(int look);
    void breathe(stage::Node* node);
    void throwBall(stage::Vec2 to);
    void foundWand(int kind, bool last);
    void wrongBurst();
    void burst(stage::Sprite* drop);
    void flash(stage::Vec2 at, float delay, float scale, bool fadeInFirst);
    void playAnimation(stage::Sprite* sprite, const char* name);
};
