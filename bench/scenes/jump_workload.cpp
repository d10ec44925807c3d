/*
 * Surrounds the jumper with things to collect, placed relative to where it is now because it keeps
 * climbing. Letters and stars share one helper that adds them to the game's item layer, where the
 * tag tells them apart. Letter progress is cleared with each scattering, and earlier items are
 * left in place.
 */
#include "bench/scenes/jump_workload.h"

#include <string>

#include "Classes/games/jump/GameJump.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace bench {

namespace {
constexpr int kLetterFrames = 60;
constexpr int kRocketFrames = 270;
constexpr int kPopupFrames = 30;
constexpr int kBurstFrames = 6;
constexpr int kLetters = 12;

stage::Sprite* addItem(GameJump& j, const std::string& frame, int tag, stage::Vec2 at) {
    stage::Sprite* item = stage::Sprite::createWithFrameName(frame);
    // A missing frame still gives an item, only without a picture.
    if (!item) item = stage::Sprite::create();
    item->setTag(tag);
    item->setAnchorPoint({0.5f, 0});
    item->setPosition(at);
    // The cast matters: a bare nullptr would be stored as nullptr_t, and an any_cast to a Sprite
    // pointer would then throw.
    item->setUserData(static_cast<stage::Sprite*>(nullptr));
    j.itemLayer->addChild(item);
    return item;
}
}  // namespace

void JumpWorkload::prepareFrame(int frame) {
    if (frame % kRocketFrames == 0) startRocket();
    if (frame % kLetterFrames == 0) scatterLetters();
    if (frame % kPopupFrames == 0) {
        if (game_->cards().count() >= game_->cards().slotCount()) game_->cards().forgetWonCards();
        game_->showGetItemPopup(stage::Stage::get().assets()->sheets().frame("m.png"), 12);
    }
    if (frame % kBurstFrames == 0) game_->showEffect({600.0f + float(frame % 60) * 4, 300});
}

void JumpWorkload::scatterLetters() {
    GameJump& j = *game_;
    j.rules.letters.collectedTotal = 0;
    j.rules.letters.slotDone.assign(j.rules.letters.slotDone.size(), false);
    stage::Vec2 at = j.jumperBox->getPosition();
    for (int i = 0; i < kLetters; ++i) {
        int slot = i % 3;
        // letterOf gives an offset from 'a', so 12 becomes "m.png".
        std::string frame = std::string(1, char('a' + j.rules.letters.letterOf(slot))) + ".png";
        // Tags 1 to 3 name the slot, four letters each; x runs from 80 to 905 and y from 120 to
        // 168 above the jumper.
        addItem(j, frame, slot + 1, {80.0f + 75.0f * float(i), at.y + 120 + 12.0f * float(i % 5)});
    }
}

void JumpWorkload::startRocket() {
    // A star at the character's feet: it is caught on the next frame and the rocket starts.
    GameJump& j = *game_;
    addItem(j, "item.png", JumpRules::kStarTag, j.jumperBox->getPosition());
}

}  // namespace bench
