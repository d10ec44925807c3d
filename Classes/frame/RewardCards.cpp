/*
 * Grows each card won in a popup, flies it to the next slot at the top, and on the ending lets a
 * tap replay it. addSlots comes first, since it stores the game node, card style and slot count
 * that the rest reads. A win goes through showGetItemPopup and, by a callback, setItemAnimation,
 * which appends to won_. addEndingRow turns won_ into menu items, and a tap leads back into
 * showGetItemPopup with a negative value, this time ending in endItemAnimation.
 */
#include "Classes/frame/RewardCards.h"

#include <algorithm>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/CardScale.h"
#include "Classes/shell/Selection.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

constexpr float kElasticPeriod = 0.3f;
constexpr float kLightTurnSeconds = 4;
constexpr float kPopupGrowSeconds = 1;
constexpr float kCardFlightSeconds = 1;
constexpr float kReplayHoldSeconds = 1;
constexpr float kSlotSpacing = 75;
constexpr float kSlotInset = 40;
constexpr float kRowSlotScale = 1.4f;
constexpr float kRowY = 60;
constexpr float kRowPulseSeconds = 0.3f;
constexpr float kRowPulseStagger = 0.05f;
// Must stay above the largest stagger (card 9 waits 0.45 s), because addEndingRow subtracts the
// stagger from it.
constexpr float kRowPulsePeriod = 2;

// "light.png" at `centre` turning forever, as behind every card shown big.
void addTurningLight(Node* parent, Vec2 centre) {
    Sprite* light = Sprite::createWithFrameName("light.png");
    if (!light) return;
    light->setPosition(centre);
    light->runAction(RepeatForever::create(RotateBy::create(kLightTurnSeconds, 360)));
    parent->addChild(light);
}

// Elastic growth overshoots `scale` and springs back; `then` runs only after it has settled, one
// second in.
Action* growThen(float scale, FiniteTimeAction* then) {
    return Sequence::create({EaseElasticOut::create(ScaleTo::create(kPopupGrowSeconds, scale), kElasticPeriod), then});
}

}  // namespace

Vec2 RewardCards::centre() const {
    Size visible = Stage::get().getVisibleSize();
    return {visible.width / 2, visible.height / 2};
}

void RewardCards::addSlots(Node* game, const std::string& gamePath, int cardStyle, int slotCount) {
    game_ = game;
    gamePath_ = gamePath;
    cardStyle_ = cardStyle;
    // The cap keeps the slot tags at 0 to 9, clear of the won cards' tags, which begin at
    // kWonCardTagBase.
    slotCount_ = std::min(slotCount, kMaxCards);
    won_.clear();
    cardLayer_ = Layer::create();
    game->addChild(cardLayer_, kCardLayerZ);
    float top = Stage::get().getVisibleSize().height - kSlotInset;
    for (int i = 0; i < slotCount_; ++i) {
        Sprite* slot = Sprite::createWithFrameName("item_slot.png");
        // A missing picture leaves a gap, not a shift: the places come from i, so slot 2 stands at
        // x 190 either way.
        if (!slot) continue;
        slot->setPosition(kSlotInset + kSlotSpacing * float(i), top);
        cardLayer_->addChild(slot, 0, i);
    }
}

// Needs addSlots to have run, as it uses game_ and cardStyle_. One layer and one card sprite serve
// every replay, whereas each win builds a popup of its own.
void RewardCards::addItemPopupLayer() {
    Layer* popup = Layer::create();
    popup->setVisible(false);
    game_->addChild(popup, kPopupZ, kItemPopupTag);
    addTurningLight(popup, centre());
    itemPopupCard_ = Sprite::create();
    itemPopupCard_->setPosition(centre());
    itemPopupCard_->setScale(CardScale::forStyle(cardStyle_).popup / 2);
    popup->addChild(itemPopupCard_);
}

// Null until both addSlots and addItemPopupLayer have run, so callers test the result.
Node* RewardCards::itemPopupLayer() const { return game_ ? game_->getChildByTag(kItemPopupTag) : nullptr; }

void RewardCards::showGetItemPopup(SpriteFrame* card, int value) {
    const CardScale& scale = CardScale::forStyle(cardStyle_);
    AppSound::setMusicVolumeIfSoundOn(AppSound::kMusicVolumeUnderPopup);
    // The sign of `value` picks the path: a win gets a fresh popup that setItemAnimation later
    // removes, a replay reuses the hidden layer.
    if (value >= 0) {
        AppSound::playEffect(gamePath_ + "card_" + std::to_string(value) + ".mp3");
        AppSound::playEffect("sound/game_base_3.mp3");
        Layer* popup = Layer::create();
        popup->setName(kCardPopupName);
        game_->addChild(popup, kPopupZ);
        addTurningLight(popup, centre());
        Sprite* big = card ? Sprite::createWithFrame(card) : Sprite::create();
        big->setPosition(centre());
        big->setScale(0);
        popup->addChild(big);
        big->runAction(growThen(scale.popup, CallBack::createWithNode([this, value](Node* n) { setItemAnimation(n, value); })));
        return;
    }
    logLine("Util::getInstance()->gameSubject === %d", Selection::current().gameSubject);
    AppSound::playEffect("sound/ui_base_4.mp3");
    if (!itemPopupCard_) return;
    // A tap during a running replay starts it over; without this the earlier sequence would go on
    // scaling the card and hide the popup too soon.
    itemPopupCard_->stopAllActions();
    itemPopupCard_->setSpriteFrame(card);
    itemPopupCard_->setScale(0);
    if (Node* popup = itemPopupLayer()) popup->setVisible(true);
    itemPopupCard_->runAction(Sequence::create(
        {EaseElasticOut::create(ScaleTo::create(kPopupGrowSeconds, scale.popup), kElasticPeriod),
         Delay::create(kReplayHoldSeconds), CallBack::createWithNode([this](Node* n) { endItemAnimation(n); })}));
}

void RewardCards::setItemAnimation(Node* card, int value) {
    const CardScale& scale = CardScale::forStyle(cardStyle_);
    auto* big = static_cast<Sprite*>(card);
    // The number of cards kept so far is also the index of the next free slot: with three kept,
    // the new card goes to slot 3 and gets tag 13.
    int slot = count();
    // The slots hold at most slotCount cards; a card beyond them is shown but not kept.
    if (slot < slotCount_) {
        Sprite* flying = big->getSpriteFrame() ? Sprite::createWithFrame(big->getSpriteFrame()) : Sprite::create();
        // Neither the popup nor the card layer is moved here, so the position carries over
        // unchanged and the copy takes over exactly where the big card stood.
        flying->setPosition(big->getPosition());
        flying->setScale(big->getScaleX());
        cardLayer_->addChild(flying, 1, kWonCardTagBase + slot);
        // Recorded before the flight lands, so a second card whose popup ends meanwhile already
        // gets the following slot.
        won_.push_back({big->getSpriteFrame(), value, flying});
        Vec2 target = flying->getPosition();
        // If the slot sprite could not be made, the card shrinks where it is.
        if (Node* slotSprite = cardLayer_->getChildByTag(slot)) target = slotSprite->getPosition();
        flying->runAction(Spawn::create(
            {EaseExponentialIn::create(ScaleTo::create(kCardFlightSeconds, scale.slot)),
             Sequence::create({EaseExponentialIn::create(MoveTo::create(kCardFlightSeconds, target)),
                               CallBack::create([] { AppSound::restoreMusicVolume(); })})}));
    } else {
        logLine("RewardCards: every card slot is filled; card %d not kept", value);
        AppSound::restoreMusicVolume();
    }
    // Comes last because the big card is a child of the popup and goes with it; its frame,
    // position and scale have been read by now.
    if (Node* popup = big->getParent()) popup->removeFromParent(true);
}

void RewardCards::endItemAnimation(Node* card) {
    AppSound::restoreMusicVolume();
    if (card && card->getParent()) card->getParent()->setVisible(false);
}

void RewardCards::forgetWonCards() {
    for (WonCard& card : won_) {
        // The pointer is null for cards that addEndingRow has already taken out of their slots.
        if (card.sprite) card.sprite->removeFromParent(true);
    }
    won_.clear();
}

void RewardCards::addEndingRow(Node* coverLayer) {
    const CardScale& scale = CardScale::forStyle(cardStyle_);
    cardRow_ = Menu::create();
    cardRow_->setPosition(0, 0);
    coverLayer->addChild(cardRow_, 3, kCardMenuTag);
    Layer* slots = Layer::create();
    coverLayer->addChild(slots, 0, kCardSlotLayerTag);

    for (int i = 0; i < slotCount_; ++i) {
        // Centres the row on x 512 for any slot count: five slots stand at 308, 410, 512, 614 and
        // 716, ten run from 53 to 971.
        Vec2 at{563 - 51.0f * float(slotCount_) + 102.0f * float(i), kRowY};
        if (Sprite* slot = Sprite::createWithFrameName("item_slot.png")) {
            slot->setScale(kRowSlotScale);
            slot->setPosition(at);
            slots->addChild(slot);
        }
        if (i >= count()) continue;
        WonCard& card = won_[size_t(i)];
        if (card.sprite) card.sprite->removeFromParent(true);
        // The card layer held the sprite, so the pointer must not outlive the removal;
        // forgetWonCards relies on finding null here.
        card.sprite = nullptr;
        if (!card.frame) continue;
        Sprite* normal = Sprite::createWithFrame(card.frame.get());
        Sprite* selected = Sprite::createWithFrame(card.frame.get());
        ImageMenuItem* item = ImageMenuItem::createWithNodes(normal, selected, nullptr,
                                                             [this](Ref* sender) { menuItemClickCallback(sender); });
        Size size = item->getContentSize();
        // Scaled by 1.1 about its own middle, the normal picture grows evenly past the item's
        // edges instead of towards one corner.
        normal->setAnchorPoint({0.5f, 0.5f});
        normal->setPosition(size.width / 2, size.height / 2);
        normal->setScale(1.1f);
        item->setScale(scale.endingRow);
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(at);
        cardRow_->addItem(item, 0, i);
        float stagger = kRowPulseStagger * float(i);
        // Every card's cycle lasts 2.6 s whatever its stagger: card 3 waits 0.15 s, pulses for 0.6
        // s and waits 1.85 s. The wave along the row therefore never drifts apart.
        item->runAction(RepeatForever::create(Sequence::create(
            {Delay::create(stagger), ScaleTo::create(kRowPulseSeconds, 1.3f * scale.endingRow),
             ScaleTo::create(kRowPulseSeconds, scale.endingRow), Delay::create(kRowPulsePeriod - stagger)})));
    }
}

void RewardCards::menuItemClickCallback(Ref* sender) {
    const CardScale& scale = CardScale::forStyle(cardStyle_);
    auto* item = static_cast<ImageMenuItem*>(sender);
    if (cardRow_) {
        // The first tap ends the pulsing of the whole row. The scale is set back because an action
        // can be stopped halfway through a pulse.
        for (Node* other : cardRow_->getChildren()) {
            other->stopAllActions();
            other->setScale(scale.endingRow);
        }
    }
    auto* normal = dynamic_cast<Sprite*>(item->getNormalImage());
    // The complement makes any tag from 0 up negative (0 gives -1, 3 gives -4), which sends
    // showGetItemPopup down its replay path; a plain minus would leave card 0 at 0, a win.
    showGetItemPopup(normal ? normal->getSpriteFrame() : nullptr, ~item->getTag());
}

void RewardCards::hideForRestart(Node* coverLayer) {
    if (itemPopupCard_) itemPopupCard_->stopAllActions();
    // Hidden by hand, since stopping the card's actions also drops the endItemAnimation callback
    // that would have done it.
    if (Node* popup = itemPopupLayer()) popup->setVisible(false);
    if (cardRow_) {
        cardRow_->setEnabled(false);
        cardRow_->setVisible(false);
    }
    if (Node* slots = coverLayer ? coverLayer->getChildByTag(kCardSlotLayerTag) : nullptr) slots->setVisible(false);
}
