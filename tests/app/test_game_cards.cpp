// Reward cards with the car's card pictures: the popup that grows each card, its flight into the
// next slot, the music under the popup, and the ending's row of cards that pulse and can be shown
// again.
#include <gtest/gtest.h>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/CardScale.h"
#include "Classes/frame/GameFactory.h"
#include "Classes/shell/PlaySettings.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"

using app_testing::GameFixture;
using stage::Node;
using stage::Sprite;
using stage::SpriteFrame;

// Follows a reward card from its popup to its slot and on to the ending's row. The fixture opens a
// probe game and starts its run; each test then hands showGetItemPopup a picture and a value,
// steps the clock, and finds the resulting nodes by name or tag. A card counts as won once its
// popup has ended, so how long a test steps before endRun decides which cards reach the row.
class GameCards : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The car's cards on a probe game: no letter on a road wins a card on its own here.
        GameFactory::setMakerForTesting([](int i) { return GameScene::createGameScene<app_testing::CardProbe>(i); });
        openGame(0);
        startRunPastCountdown();
    }

    SpriteFrame* letterFrame(char letter) const {
        return stage::Stage::get().assets()->sheets().frame(std::string(1, letter) + ".png");
    }
    // Counts by name because several popups can be up at once under the same name.
    int popupCount() const {
        int count = 0;
        for (Node* child : game()->getChildren()) count += child->getName() == RewardCards::kCardPopupName ? 1 : 0;
        return count;
    }
    // The argument is the slot's place, not the card's value; the result is null while that slot
    // holds no card.
    Sprite* wonCard(int slot) const {
        return dynamic_cast<Sprite*>(game()->cards().layer()->getChildByTag(RewardCards::kWonCardTagBase + slot));
    }
    stage::Menu* cardRow() const {
        return dynamic_cast<stage::Menu*>(game()->coverLayer->getChildByTag(RewardCards::kCardMenuTag));
    }
};

TEST_F(GameCards, ACardGrowsInItsPopupThenFliesIntoTheFirstSlot) {
    GameScene* g = game();
    const CardScale& scale = CardScale::forStyle(0);
    g->showGetItemPopup(letterFrame('c'), 2);
    stepFrames(1);
    EXPECT_EQ(popupCount(), 1);
    EXPECT_EQ(heardCount("game0_0_en/card_2.mp3"), 1);
    EXPECT_EQ(heardCount("sound/game_base_3.mp3"), 1);
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), AppSound::kMusicVolumeUnderPopup);
    stepSeconds(0.9f);
    screenshot("car-card-popup");

    // After 0.9 s and another 0.2 s the card has left its popup and is already counted, though its
    // flight to the slot is not over.
    stepSeconds(0.2f);
    EXPECT_EQ(popupCount(), 0) << "the popup goes once the card has grown";
    ASSERT_NE(wonCard(0), nullptr);
    ASSERT_EQ(g->cards().count(), 1);
    EXPECT_EQ(g->cards().won()[0].value, 2);

    stepSeconds(1.1f);
    Sprite* card = wonCard(0);
    // The slot carries its bare index as tag and the card kWonCardTagBase plus that index, so both
    // can be found in one layer.
    Node* slot = g->cards().layer()->getChildByTag(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_NEAR(card->getPositionX(), slot->getPositionX(), 0.5f);
    EXPECT_NEAR(card->getPositionY(), slot->getPositionY(), 0.5f);
    EXPECT_NEAR(card->getScaleX(), scale.slot, 1e-3);
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), PlaySettings::kMusicVolume);
}

TEST_F(GameCards, TwoQuickCardsShowTwoPopupsAndTakeSlotsInTheOrderTheirPopupsEnd) {
    GameScene* g = game();
    g->showGetItemPopup(letterFrame('a'), 0);
    // 0.3 s is less than the growing time, so the second popup opens while the first is still up.
    stepSeconds(0.3f);
    g->showGetItemPopup(letterFrame('b'), 1);
    stepFrames(1);
    EXPECT_EQ(popupCount(), 2);
    stepSeconds(3);
    ASSERT_EQ(g->cards().count(), 2);
    EXPECT_EQ(g->cards().won()[0].value, 0);
    EXPECT_EQ(g->cards().won()[1].value, 1);
    ASSERT_NE(wonCard(0), nullptr);
    ASSERT_NE(wonCard(1), nullptr);
    EXPECT_TRUE(wonCard(0)->isFrameDisplayed(letterFrame('a')));
    EXPECT_TRUE(wonCard(1)->isFrameDisplayed(letterFrame('b')));
    EXPECT_NEAR(wonCard(1)->getPositionX(), 40 + 75, 0.5f);
}

TEST_F(GameCards, EndingRowHoldsTheCardsWonButNotOneStillGrowing) {
    GameScene* g = game();
    for (int i = 0; i < 3; ++i) g->showGetItemPopup(letterFrame(char('a' + i)), i);
    stepSeconds(2.5f);
    g->showGetItemPopup(letterFrame('z'), 25);
    // Half a second is too short for this card to finish growing, while the 2.5 s before let the
    // first three reach their slots.
    stepSeconds(0.5f);
    endRun();
    stage::Menu* row = cardRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getChildrenCount(), 3u);
    const float endingScale = CardScale::forStyle(0).endingRow;
    for (int i = 0; i < 3; ++i) {
        Node* item = row->getChildByTag(i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_NEAR(item->getPositionX(), 53 + 102 * i, 0.01f);
        EXPECT_NEAR(item->getPositionY(), 60, 0.01f);
        EXPECT_EQ(wonCard(i), nullptr) << "the card moved from its slot into the row";
    }
    EXPECT_EQ(row->getChildByTag(3), nullptr) << "the card still growing did not make it into the row";

    // Pulses run left to right, 0.05 s apart.
    stepSeconds(0.06f);
    // With starts 0.05 s apart, at 0.06 s the first card has pulsed for 0.06 s, the second for
    // 0.01 s, and the third waits until 0.10 s. The second has barely begun, so its comparison
    // with the third allows them to be equal.
    EXPECT_GT(row->getChildByTag(0)->getScaleX(), endingScale);
    EXPECT_GT(row->getChildByTag(0)->getScaleX(), row->getChildByTag(1)->getScaleX());
    EXPECT_GE(row->getChildByTag(1)->getScaleX(), row->getChildByTag(2)->getScaleX());
    stepSeconds(1.5f);
    screenshot("car-ending-cards");
}

TEST_F(GameCards, TappingACardOfTheRowShowsItAgainAndStopsThePulsing) {
    GameScene* g = game();
    for (int i = 0; i < 2; ++i) g->showGetItemPopup(letterFrame(char('k' + i)), 10 + i);
    stepSeconds(2.5f);
    endRun();
    // After this wait a tap elsewhere on the ending could move on to the next game, which gives
    // the transition check below its meaning.
    stepSeconds(3.2f);
    stage::Menu* row = cardRow();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(tapNode(row->getChildByTag(1)));
    stepFrames(1);
    EXPECT_EQ(heardCount("sound/ui_base_4.mp3"), 1);
    Node* popup = g->getChildByTag(RewardCards::kItemPopupTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(g->cards().itemPopupCard()->isFrameDisplayed(letterFrame('l')));
    const float endingScale = CardScale::forStyle(0).endingRow;
    // The untapped card is checked too: one tap ends the pulsing of the whole row and leaves each
    // card at its resting scale.
    for (Node* item : row->getChildren()) {
        EXPECT_FLOAT_EQ(item->getScaleX(), endingScale);
        EXPECT_EQ(item->getNumberOfRunningActions(), 0u) << "pulsing stopped for good";
    }
    EXPECT_FALSE(stage::Stage::get().isInTransition()) << "the card took the tap, not the restart";
    stepSeconds(2.1f);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), PlaySettings::kMusicVolume);
}

TEST_F(GameCards, WithSoundOffNoCardSoundAndTheMusicVolumeIsLeftAlone) {
    PlaySettings::setSoundOn(false);
    // Emptied once the sound is off, so sounds from opening the game do not count.
    audio().clearHeardLog();
    game()->showGetItemPopup(letterFrame('q'), 16);
    stepSeconds(2.5f);
    EXPECT_EQ(heardCount("game0_0_en/card_16.mp3"), 0);
    EXPECT_EQ(heardCount("sound/game_base_3.mp3"), 0);
    // Zero after the popup has come and gone shows that it neither set its own music level nor
    // brought back the usual one.
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0);
    EXPECT_EQ(game()->cards().count(), 1);
}
