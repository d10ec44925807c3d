/*
 * Keeps a short history of where the fish was and taps at its oldest entry, so the tap lags behind
 * the fish. Each call to play adds one position or, when no fish shows, clears the history; the
 * tap pause is counted only while the history is long enough.
 */
#include "tests/children/fish_child.h"

#include "Classes/games/fish/GameFish.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace children {

bool showsFrame(const stage::Sprite* sprite, const std::string& frame) {
    stage::Assets* assets = stage::Stage::get().assets();
    stage::SpriteFrame* wanted = assets ? assets->sheets().frame(frame) : nullptr;
    return wanted && sprite->isFrameDisplayed(wanted);
}

bool showsAFish(const stage::Sprite* floatOrFish) {
    for (const char* frame : {"fishing_fish1.png", "fishing_fish2.png", "fishing_fish3.png"})
        if (showsFrame(floatOrFish, frame)) return true;
    return false;
}

stage::Vec2 middleOf(const stage::Node* node) {
    stage::Rect box = node->getBoundingBox();
    return {box.midX(), box.midY()};
}

FishChild::FishChild(GameFish* game)
    : game_(game), float_(dynamic_cast<stage::Sprite*>(findNamed(game, GameFish::kFloatName))) {}

// A fish still fading in or out does not count; without a float node the child only watches.
bool FishChild::seesAFish() const { return float_ && showsAFish(float_) && float_->getOpacity() == 255; }

float FishChild::play(stage::TestDriver& driver) {
    if (game_->isPlaying() && seesAFish()) seen_.push_back(middleOf(float_));
    else seen_.clear();
    float seconds;
    // The thirteenth position in a row makes the front one twelve frames old. The counter starts
    // at 20, so the first tap need not wait, and a later one comes on the twentieth such call.
    if (seen_.size() > size_t(kReactionFrames) && ++sinceTap_ >= kTapFrames) {
        driver.tap(seen_.front());
        sinceTap_ = 0;
        seconds = kFrameSeconds + wait(driver, 1);
    } else {
        seconds = wait(driver, 1);
    }
    while (seen_.size() > size_t(kReactionFrames)) seen_.pop_front();
    return seconds;
}

}  // namespace children
