// GameJump (game 8): the character with the child's face bounces by itself from cloud to cloud up a
// zig-zag staircase while the view follows; a finger held left or right of it steers it. Letters
// stand on some clouds (five of one in a row win its card), a star makes it a rocket for 4 s that
// shoots up and pulls nearby letters in. Ten cards and it rockets off into the final picture. The
// staircase, bounce and rocket are JumpRules; the frame around the run is GameScene's.
#pragma once

#include <array>

#include "Classes/frame/GameScene.h"
#include "Classes/games/jump/JumpRules.h"

namespace stage {
class Layer;
class Texture;
class Sprite;
}  // namespace stage

class GameJump : public GameScene {
public:
    // Node names, for finding the play field's parts in the scene graph.
    static constexpr const char* kWorldName = "world";
    static constexpr const char* kJumperName = "jumper";
    static constexpr const char* kCloudLayerName = "clouds";
    static constexpr const char* kItemLayerName = "items";
    // World y below which nothing stays: clouds this far under the last landing are removed.
    static constexpr float kKeepBelow = 1228;
    // Screen x limits of the character.
    static constexpr float kMinX = 40, kMaxX = 984;
    static constexpr float kSteerSpeed = 600;
    static constexpr float kFeverSeconds = 4;

    enum MoveDir { kNoSteer = 0, kSteerLeft = 1, kSteerRight = 2 };

    // Use create: the frame builds the game through initWithIndex.
    GameJump();
    static GameJump* create(int gameIndex) { return createGame<GameJump>(gameIndex); }

protected:
    // ---- the frame's hooks
    bool buildPlayField() override;
    void gameBegin() override { initGame(); }
    void gameStep(float dt) override;
    // Steering opens after the entry walk and closes once the tenth card is won.
    bool acceptsTouch(const stage::Touch& touch) const override;
    void onPlayTouchBegan(stage::Touch* touch) override;
    void onPlayTouchEnded(stage::Touch* touch) override;
    void onPlayTouchCancelled(stage::Touch* touch) override { onPlayTouchEnded(touch); }

public:
    // ---- play
    // Resets the run (its first running frame): the entry walk, a fresh staircase.
    void initGame();
    // End of the entry walk: steering opens.
    void setTmpStart() { isReady = true; }
    void makeBackCloud();
    // Platform clouds for rows `first` to 49 above the last one.
    void makeCloud(int first);
    void checkCloud(stage::Sprite* cloud);
    void checkItem(stage::Sprite* item);
    void nextCloudAnimation(stage::Sprite* cloud);
    void endFever();

    int cardsWon() const { return rules.letters.cardsWon(); }
    // Where a fall that meets no cloud stops: the ground, or once the clouds under it are gone, the
    // lowest cloud left.
    float floorY() const;

    // ---- state (names as the game's rules speak of them)
    stage::Layer* worldLayer = nullptr;
    stage::Sprite* finishBack = nullptr;
    stage::Sprite* jumperBox = nullptr;
    stage::Sprite* jumper = nullptr;
    stage::Sprite* leftButton = nullptr;
    stage::Sprite* rightButton = nullptr;
    stage::Node* backCloudLayer = nullptr;
    stage::Node* platformLayer = nullptr;
    stage::Node* itemLayer = nullptr;
    stage::Texture* cloudTexture = nullptr;
    stage::Texture* backCloudTexture = nullptr;
    stage::Sprite* landingCloud = nullptr;
    int moveDir = kNoSteer;
    bool isReady = false, isFever = false, isGameOver = false;
    int nextBackCloudY = 400;
    bool cloudsRemoved = false;
    std::array<int, CarLetters::kAlphabetSize> letterOrder{};
    JumpRules rules{engineRandom()};

private:
    void buildWorld();
    void buildJumper();
    void buildButtons();
    void registerFeverAnimation();

    void steer(float dt);
    void bounce(float dt);
    void land();
    void fly(float dt);
    void checkClouds();
    void checkItems(float dt);
    void trimBackClouds();

    void collectStar(stage::Sprite* star);
    void collectLetter(stage::Sprite* letter, int slot);
    void showCollectedCopy(stage::Sprite* item);
    // The rocket's start: squash, stretch, shake and the rocket frames; the face to the window.
    void startRocket(float squashSeconds, int shakes);
    void winRun(stage::Sprite* letter);
    void showFace(int n, float x, float y);
    void moveViewTo(float y);
    stage::Sprite* newCloud(float x, float y);
};
