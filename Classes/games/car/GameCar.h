// GameCar (game 0): an endless drive along a lettered road. The car, with the child's face, stays at
// one screen x while the road, a far background and a row of houses scroll past; letters, boost
// stars and two kinds of hurdles come along. A tap jumps. Five of one letter in a row win its card;
// ten cards and the car drives off to the ending. The letter rules live in CarLetters; the frame
// around the run (opening, countdown, cards, pause, ending) is GameScene's.
#pragma once

#include <array>
#include <vector>

#include "Classes/games/car/CarLetters.h"
#include "Classes/frame/GameScene.h"

namespace stage {
class Texture;
class Sprite;
}  // namespace stage

class GameCar : public GameScene {
public:
    // What lies on the road at one obstacle place.
    enum ObstacleType {
        kObstacleNone = 1,      // used up or passed: not drawn, no collision
        kObstacleStar = 2,      // boost star
        kObstacleLetter = 3,    // letter; its sprite's tag is its letter slot
        kObstacleSkid = 4,      // skid hurdle
        kObstacleBlock = 5,     // blocking hurdle; its sprite's tag is its picture number 2..4
        kObstacleBlockHit = 6,  // a blocking hurdle already hit: drawn, no collisions
    };
    struct ObstacleState {
        int x = 0, y = 0;
        int type = kObstacleNone;
    };

    static constexpr int kObstacleCount = 20;
    static constexpr int kHouseCount = 7;
    static constexpr float kCarX = 135;
    static constexpr float kCarGroundY = 122;
    static constexpr float kStartDistance = 10000;
    // World speeds in design units per second.
    static constexpr float kDriveSpeed = 500;
    static constexpr float kSlideSpeed = 625;
    static constexpr float kFeverSpeed = 1125;
    // Action tags on the car.
    static constexpr int kJumpActionTag = 1;
    static constexpr int kSlideActionTag = 2;
    // Node names of the road's parts, for finding them in the scene graph.
    static constexpr const char* kRoadLayerName = "road";
    static constexpr const char* kCarName = "car";

    // The house pictures of the road, in the order before the run's shuffle.
    static constexpr std::array<int, kHouseCount> kHouseNumbers = {10, 2, 3, 4, 5, 7, 8};

    // Use create: the frame builds the game through initWithIndex.
    GameCar();
    static GameCar* create(int gameIndex) { return createGame<GameCar>(gameIndex); }

protected:
    // ---- the frame's hooks
    bool buildPlayField() override;
    void gameBegin() override { initGame(); }
    void gameStep(float dt) override;
    // No jump once the tenth card is won.
    bool acceptsTouch(const stage::Touch& touch) const override;
    void onPlayTouchBegan(stage::Touch* touch) override;

public:
    // ---- play
    // Resets the run (its first running frame).
    void initGame();
    // The letter slot of the next letter put on the road.
    int getNextItem();

    // ---- state steps
    void setJump();
    void endJump();
    void endSlide();
    void stuckAnimation();
    void endStuck();
    void endFever();
    // The tenth card's run is over: the car drives off the screen, then the ending.
    void driveOff();

    // World speed now (0 while stuck).
    float currentSpeed() const;
    // Letter number (0 = "a") of letter slot `slot` in this run.
    int letterOfSlot(int slot) const { return letters.letterOf(slot); }
    // Cards won in this run.
    int cardsWon() const { return letters.cardsWon(); }

    // ---- state (names as the game's rules speak of them)
    stage::Sprite* farBack = nullptr;
    stage::Sprite* road = nullptr;
    stage::Sprite* car = nullptr;
    stage::Sprite* carShadow = nullptr;
    stage::Node* obstacleLayer = nullptr;
    std::vector<stage::Sprite*> obstacles;
    std::array<ObstacleState, kObstacleCount> obstacleState{};
    float distance = kStartDistance;
    bool isStuck = false, isSliding = false, isFever = false, isJumping = false, isGameOver = false;
    bool groupToggle = false;
    int knockStep = 0;
    std::array<int, CarLetters::kAlphabetSize> letterOrder{};
    CarLetters letters;
    std::array<int, kHouseCount> houseOrder{};
    int houseCount = 0;
    stage::Sprite* house = nullptr;

private:
    void buildBackgrounds();
    void buildCar();
    void buildObstacles();
    void buildHouse();
    void startFaceNod();
    void startCarSprings();
    void showFace(int n);
    void fillHouseOrder();
    void startHouse(int houseNumber);

    // Lays out obstacles [first, last) from world x `x`; new kinds are drawn only when `drawKinds`.
    // Returns the x after the last one.
    int layOutObstacles(int first, int last, int x, bool drawKinds);
    void setUpObstacle(int i);
    stage::Sprite* addShadow();
    stage::Sprite* shadowOf(int i) const;
    void scrollWorld(float g);
    void rebuildHalfIfDue();
    void collide(float dt);

    void hitLetter(int i);
    void hitStar(int i);
    void hitSkid(int i);
    void hitBlock(int i, float sx);
    void kickAway(int i);
    void showCollectedCopy(int i);
    void endRun();

    // The shadows share one picture ("car_shadow.png"); without it they are empty sprites.
    stage::Node* shadowLayer_ = nullptr;
    stage::Texture* shadowTexture_ = nullptr;
    // The obstacles' shadows by obstacle number (the same sprites as their user data, without a cast).
    std::vector<stage::Sprite*> shadows_;
};
