// The reward cards of a game: the row of empty slots along the top of the play screen, the popup
// that grows each card won over a turning light and flies it into the next free slot, and on the
// ending screen the row of cards won, pulsing one after another, each of which can be tapped to see
// it big again. A game only says when a card is won, which picture it shows and which sound number
// goes with it (GameScene::showGetItemPopup). The cards won are kept as a list of their frames and
// values, in the order their flights began.
#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/assets/sprite_frame.h"
#include "engine/base/ref.h"

namespace stage {
class Layer;
class Menu;
class Node;
class Sprite;
}  // namespace stage

class RewardCards {
public:
    // Tags and z-orders of what the cards put on the game layer and the ending's cover layer.
    static constexpr int kItemPopupTag = -128;
    static constexpr int kCardMenuTag = 0;
    static constexpr int kCardSlotLayerTag = 1;
    // Won cards sit in the card layer with this tag plus their slot number; slots have tag 0 to 9.
    static constexpr int kWonCardTagBase = 10;
    static constexpr int kMaxCards = 10;
    static constexpr int kCardLayerZ = 12;
    static constexpr int kPopupZ = 100;
    static constexpr const char* kCardPopupName = "cardPopup";

    struct WonCard {
        stage::RefPtr<stage::SpriteFrame> frame;
        int value = 0;
        // The card in its slot, held by the card layer until the ending takes it into its row.
        stage::Sprite* sprite = nullptr;
    };

    // ---- building (the frame calls these)
    // The card layer (z 12) with `slotCount` slots "item_slot.png" on `game`; card sounds are
    // "<gamePath>card_<value>.mp3"; `cardStyle` picks the row of the card scale table.
    void addSlots(stage::Node* game, const std::string& gamePath, int cardStyle, int slotCount);
    // The hidden item popup layer (tag -128) that shows a card of the ending again.
    void addItemPopupLayer();
    // The ending's row (card menu, tag 0, z 3; slot layer, tag 1, z 0) on `coverLayer`: one pulsing
    // card for each card whose flight began.
    void addEndingRow(stage::Node* coverLayer);
    // The ending is left for the next game: the replay popup stops, the row hides.
    void hideForRestart(stage::Node* coverLayer);

    // ---- the cards (names as the games speak of them)
    // A card won (`value` >= 0: its sound number) or shown again from the ending (`value` < 0).
    void showGetItemPopup(stage::SpriteFrame* card, int value);
    // End of a card's popup: the card flies into the next free slot.
    void setItemAnimation(stage::Node* card, int value);
    // End of a card shown again from the ending.
    void endItemAnimation(stage::Node* card);
    // A card of the ending row was tapped.
    void menuItemClickCallback(stage::Ref* item);

    // ---- looking
    int count() const { return int(won_.size()); }
    const std::vector<WonCard>& won() const { return won_; }
    stage::Layer* layer() const { return cardLayer_; }
    stage::Sprite* itemPopupCard() const { return itemPopupCard_; }
    int slotCount() const { return slotCount_; }
    // Empties the slots again (benchmarks that keep a run going past ten cards).
    void forgetWonCards();

private:
    stage::Node* itemPopupLayer() const;
    stage::Vec2 centre() const;

    stage::Node* game_ = nullptr;
    std::string gamePath_;
    int cardStyle_ = 1;
    int slotCount_ = 0;
    stage::Layer* cardLayer_ = nullptr;
    stage::Sprite* itemPopupCard_ = nullptr;
    stage::Menu* cardRow_ = nullptr;
    std::vector<WonCard> won_;
};
