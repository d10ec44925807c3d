// GameAirplane (game 7): a side-scrolling flight with a numbers theme. The plane, flown by a pilot
// with the child's face, follows the movement of one finger while the sky, a rainbow and clouds
// scroll past; numbers 1 to 10, storm clouds and boosters come along. Five of one number in a row
// win its card; a storm cloud stuns the plane for 2 s; a booster makes it big and fast for 4 s. After
// ten cards the plane flies off to the ending. The rules live in AirplaneFlight.
#pragma once

#include <array>

#include "Classes/games/airplane/AirplaneFlight.h"
#include "Classes/frame/GameScene.h"

namespace stage {
class Sprite;
}  // namespace stage

class GameAirplane : public GameScene {
public:
    // Item tags: 0..9 the number slot, then these.
    static constexpr int kStormCloudTag = 20;
    static constexpr int kBoosterTag = 21;
    static constexpr int kUsedUpTag = -1;
    // Node names, for finding the play field in the scene graph.
    static constexpr const char* kItemLayerName = "items";
    static constexpr const char* kPlaneBoxName = "planeBox";

    // Use create: the frame builds the game through initWithIndex.
    GameAirplane();
    static GameAirplane* create(int gameIndex) { return createGame<GameAirplane>(gameIndex); }

protected:
    // ---- the frame's hooks
    bool buildPlayField() override;
    void gameBegin() override { initGame(); }
    void gameStep(float dt) override;
    // A finger takes hold of the plane only once it has levelled out, while not stunned, before the end.
    bool acceptsTouch(const stage::Touch& touch) const override;
    void onPlayTouchBegan(stage::Touch* touch) override;
    void onPlayTouchMoved(stage::Touch* touch) override;

public:
    // ---- play
    // Resets the run (its first running frame).
    void initGame();
    // Puts `count` items on the route ahead.
    void makeItem(int count);
    // Puts one item on the route (world x).
    stage::Sprite* addItem(const AirplaneFlight::RouteItem& item);

    // ---- state steps
    void makeBackCloud();
    void makeSmog();
    void nextCloudAnimation(stage::Node* cloud);
    void setStart();
    void endReady();
    void endStuck();
    void endFever();
    // The tenth card's run is over: the plane flies off the screen, then the ending.
    void flyOff();

    // ---- state (names as the game's rules speak of them)
    stage::Sprite* backLeft = nullptr;
    stage::Sprite* backRight = nullptr;
    stage::Sprite* rainbow = nullptr;
    stage::Node* cloudLayer = nullptr;
    stage::Node* itemLayer = nullptr;
    stage::Sprite* planeBox = nullptr;
    stage::Sprite* plane = nullptr;
    stage::Node* smogLayer = nullptr;
    AirplaneFlight flight;
    std::array<int, AirplaneFlight::kSlotCount> itemOrder{};
    stage::Vec2 dragOrigin, dragTouch;

private:
    void loadContent();
    void buildSky();
    void addBackClouds(float firstX);
    void buildPlane();
    void startPlaneShake(float height);
    void startFaceNod();
    void showFace(int n);
    void startEntryFlight();
    void blinkThenReady();

    void scrollWorld();
    void dropPassedClouds();
    void collideItems();
    void hitNumber(stage::Sprite* item);
    void hitBooster(stage::Sprite* item);
    void hitStormCloud(stage::Sprite* item);
    void showCollectedCopy(stage::Sprite* item);
    void endRun();
};
