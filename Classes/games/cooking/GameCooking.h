// GameCooking (game 4): a batch of cookies of one kind flies onto a frying pan, which then turns;
// each cookie bakes raw -> baking -> done -> burnt. A tap on a done cookie sends it to the mouth of
// one of the two hungry eaters, who take turns and eat. Serving a whole batch before any cookie
// burns wins that kind's card; batches grow from three to six; ten cards end the game. The rules
// live in CookieBatches.
#pragma once

#include <array>

#include "Classes/games/cooking/CookieBatches.h"
#include "Classes/frame/GameScene.h"
#include "engine/audio/audio.h"

namespace stage {
class Sprite;
}  // namespace stage

class GameCooking : public GameScene {
public:
    static constexpr stage::Vec2 kPanAt{704, 272};
    // Where each eater rests.
    static constexpr std::array<stage::Vec2, CookieBatches::kEaterCount> kEaterAt{stage::Vec2{118, 162}, {259, 160}};
    // Degrees a second the pan turns.
    static constexpr float kPanTurnSpeed = 30;
    // The action tag of an eater's eating animation.
    static constexpr int kEatActionTag = 0;

    // Use create: the frame builds the game through initWithIndex.
    GameCooking();
    static GameCooking* create(int gameIndex) { return createGame<GameCooking>(gameIndex); }

protected:
    // ---- the frame's hooks
    bool buildPlayField() override;
    void gameBegin() override;
    void gameStep(float dt) override;
    void onPlayTouchBegan(stage::Touch* touch) override;

public:
    // ---- play
    // Launches the next cookie of the batch.
    void makeCookies();
    // Cookie `n` of the batch lands on its pan slot.
    void makeCookiePan(int kind, int n);
    void nextCookieStatus(stage::Sprite* cookie);
    void makeCharMove(int eater);
    void resetZOrder(int eater);
    void setSuccessSound(int eater);

    // ---- state (names as the game's rules speak of them)
    stage::Sprite* nuvikSprite = nullptr;
    stage::Sprite* dobekSprite = nullptr;
    stage::Sprite* panSprite = nullptr;
    std::array<stage::Sprite*, CookieBatches::kSlotCount> panCookies{};
    std::array<CookieBatches::SlotPolar, CookieBatches::kSlotCount> slots{};
    CookieBatches batches;
    bool isPanTurning = false;
    // The looping pan sound of this turning (kNoEffect when sound was off as it was due).
    bool isPanSoundRecorded = false;
    stage::EffectId panSoundId = stage::kNoEffect;

private:
    void registerAnimations();
    void buildKitchen();
    stage::Sprite* eater(int n) const { return n == 0 ? nuvikSprite : dobekSprite; }
    void startBatch();
    void serve(stage::Sprite* cookie);
    void tapBurnt(stage::Sprite* cookie);
    void burn(stage::Sprite* cookie);

    // The drool drop beside each eater, hidden while it eats.
    std::array<stage::Sprite*, CookieBatches::kEaterCount> eaterEffects_{};
};
