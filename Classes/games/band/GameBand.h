// GameBand (game 1): six band members play in a loop over the band's own music while the child
// figure, with the child's face, sways beside them. Every 7 to 11 s one member stops and plays a
// solo (its instrument loops, the music drops, the child's corner bounces, the face is surprised);
// tapping that member within 15 s wins its card, and it jumps and plays a closing phrase. Ten solos
// won end the run. The solo clock and the order of soloists are BandRules; the game steps once a
// second; the frame around the run is GameScene's.
#pragma once

#include <array>

#include "Classes/games/band/BandRules.h"
#include "Classes/frame/GameScene.h"

namespace stage {
class Layer;
class Sprite;
}  // namespace stage

class GameBand : public GameScene {
public:
    static constexpr int kMembers = BandRules::kMembers;
    // Where the members stand.
    static constexpr std::array<stage::Vec2, kMembers> kMemberPlaces = {
        stage::Vec2{658, 340}, stage::Vec2{350, 328}, stage::Vec2{893, 350},
        stage::Vec2{855, 151}, stage::Vec2{415, 130}, stage::Vec2{635, 133}};
    static constexpr float kFaceX = 121;
    // Node name of the child figure's layer, which bounces during a solo.
    static constexpr const char* kBandLayerName = "band";

    // Use create: the frame builds the game through initWithIndex.
    GameBand();
    static GameBand* create(int gameIndex) { return createGame<GameBand>(gameIndex); }

protected:
    // ---- the frame's hooks
    bool buildPlayField() override;
    void gameBegin() override;
    // One tick of the solo clock (once a second).
    void gameStep(float dt) override;
    void onPlayTouchBegan(stage::Touch* touch) override;

public:
    // ---- play
    // The solo of `member` is won: its card, its jump and its closing phrase.
    void winSolo(int member);
    // Switches `member` between playing with the band (false) and its solo (true).
    void setSoloing(bool solo, int member);

    // ---- state (names as the game's rules speak of them)
    std::array<stage::Sprite*, kMembers> members{};
    std::array<stage::Sprite*, kMembers> memberCards{};  // invisible; their frames go to the card popup
    stage::Layer* bandLayer = nullptr;
    stage::Sprite* kidSprite = nullptr;
    BandRules rules{engineRandom()};

private:
    void registerAnimations();
    void startFaceSway();
    void showFace(int n);
    // The child's corner calms down after a solo: swaying again, no bounce.
    void calmBand();
    void stopSoloSound();
    void playAnimation(stage::Sprite* sprite, const std::string& name);
};
