/*
 * Builds the slots and keys once in init and afterwards only changes what the slots show. A tapped
 * key goes straight to the callback given to create; nothing is stored or judged here, so the
 * owner has to call showAnswer and shakeSlots in return.
 */
#include "Classes/gate/GateKeypad.h"

#include "Classes/popups/PopupLayer.h"
#include "Classes/ui/ScaleMenuItem.h"
#include "engine/actions/actions.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"

namespace {

const stage::Color4B kInk{72, 42, 20, 255};
constexpr float kKeyTextSize = 34;
constexpr float kSlotTextSize = 34;
constexpr float kKeySpacing = 104;
constexpr float kUpperRowY = 168;
constexpr float kLowerRowY = 84;
constexpr float kSlotSpacing = 84;
constexpr float kSlotRowY = 248;
constexpr int kKeysPerRow = 5;
constexpr float kShakeDistance = 12;
constexpr float kShakeSeconds = 0.05f;

}  // namespace

GateKeypad* GateKeypad::create(stage::Size area, DigitPressed onDigit) {
    return stage::makeAutoreleased<GateKeypad>(area, std::move(onDigit));
}

bool GateKeypad::init(stage::Size area, DigitPressed onDigit) {
    if (!Node::init()) return false;
    onDigit_ = std::move(onDigit);
    setContentSize(area);
    // Only the width shapes the layout, as everything is centred on this line; the row heights are
    // fixed.
    const float middle = area.width / 2;

    // Slots and digits share this node, so that shakeSlots can move them together by moving it
    // alone.
    slotRow_ = stage::Node::create();
    slotRow_->setPosition(0, 0);
    addChild(slotRow_);
    for (int i = 0; i < GateChallenge::kDigits; ++i) {
        const stage::Vec2 centre{middle + (i - 1) * kSlotSpacing, kSlotRowY};
        // Without the picture the slot's label is still made, and showAnswer can rely on all three
        // labels.
        if (stage::Sprite* slot = stage::Sprite::create(std::string(kFolder) + "slot.png")) {
            slot->setPosition(centre);
            slotRow_->addChild(slot);
        }
        slotLabels_[i] = PopupLayer::makeLabel("", kSlotTextSize, kInk);
        slotLabels_[i]->setPosition(centre);
        slotRow_->addChild(slotLabels_[i], 1);
    }

    stage::Menu* keys = stage::Menu::create();
    keys->setPosition(0, 0);
    addChild(keys, 1);
    // 1 to 5 above, 6 to 9 and 0 below, as on a phone's keypad read in two lines.
    for (int k = 0; k < 2 * kKeysPerRow; ++k) {
        // k = 0 gives 1, k = 8 gives 9 and k = 9 wraps to 0. Columns run from -2 to 2, so x lies
        // at most 208 from the middle.
        const int digit = (k + 1) % 10;
        const float x = middle + (k % kKeysPerRow - kKeysPerRow / 2) * kKeySpacing;
        addKey(keys, digit, {x, k < kKeysPerRow ? kUpperRowY : kLowerRowY});
    }
    return true;
}

void GateKeypad::addKey(stage::Menu* menu, int digit, stage::Vec2 centre) {
    auto* key = ScaleMenuItem::create(std::string(kFolder) + "key.png", [this, digit](stage::Ref*) {
        // An empty callback is allowed and makes the key do nothing; calling an empty
        // std::function would throw.
        if (onDigit_) onDigit_(digit);
    });
    key->setTag(kTagKeyBase + digit);
    key->setAnchorPoint({0.5f, 0.5f});
    key->setPosition(centre);
    stage::Label* label = PopupLayer::makeLabel(std::to_string(digit), kKeyTextSize, kInk);
    const stage::Size size = key->getContentSize();
    // A child is placed from its parent's lower left corner, so half the key's size centres the
    // digit.
    label->setPosition(size.width / 2, size.height / 2);
    key->addChild(label);
    menu->addItem(key);
}

void GateKeypad::showAnswer(const GateChallenge::Digits& answer, int count) {
    for (int i = 0; i < GateChallenge::kDigits; ++i) {
        // Digits past count may be left over from an earlier answer, so they are blanked; a count
        // of 0 clears the whole row.
        slotLabels_[i]->setString(i < count ? std::to_string(answer[i]) : std::string());
    }
}

void GateKeypad::shakeSlots() {
    slotRow_->stopAllActions();
    // The moves are relative, so a shake interrupted halfway would otherwise leave the row
    // displaced for good. One round goes -12, +12, +12, -12 and ends where it began; two rounds
    // take 0.4 seconds.
    slotRow_->setPosition(0, 0);
    auto* left = stage::MoveBy::create(kShakeSeconds, {-kShakeDistance, 0});
    auto* right = stage::MoveBy::create(kShakeSeconds, {kShakeDistance, 0});
    slotRow_->runAction(stage::Repeat::create(
        stage::Sequence::create({left, right, stage::MoveBy::create(kShakeSeconds, {kShakeDistance, 0}),
                                 stage::MoveBy::create(kShakeSeconds, {-kShakeDistance, 0})}),
        2));
}
