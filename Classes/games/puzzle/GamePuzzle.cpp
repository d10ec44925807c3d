/*
 * Plays the search on the frame's hooks. gameBegin rebuilds the scene and has the board deal;
 * gameStep then starts a turn whenever isBusy is false. A tap on the wanted item runs its pop,
 * which calls callCard and then selfRemover, and after a pause nextNumber moves questIndex on and
 * clears isBusy, so the next gameStep brings in another character. Items 0 to 9 are the wanted
 * ones, and questIndex serves as both the item's slot and the board's index.
 */
#include "Classes/games/puzzle/GamePuzzle.h"

#include <cstdio>
#include <string>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/layer.h"
#include "engine/scene/particles.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

constexpr float kHopSeconds = 1.5f;
constexpr float kJoySeconds = 1.0f;
// The hint clocks start before the character arrives. In a first turn the bubble's picture shows
// after about 4.3 s, which leaves some 6.7 s of searching before the pulse.
constexpr float kFirstHintSeconds = 11;
constexpr float kLaterHintSeconds = 7;
// As long as the character's leaving in callCard: 1 s of joy and a 1.5 s hop out.
constexpr float kNextTurnSeconds = 2.5f;
constexpr float kEndingDelay = 3;


using GameKit::faceFrameName;
using GameKit::frameSpriteOrEmpty;
using GameKit::numbered;

// gameEffects holds bare names, which are played with gamePath in front; sharedEffects holds whole
// paths.
GameSetup puzzleSetup() {
    GameSetup setup;
    setup.sheets = {"data_other", "data_fenny", "data_nuvik", "data_card"};
    setup.gameEffects = {"game_find_1.mp3", "game_find_2.mp3"};
    setup.sharedEffects = {"sound/game_base_5.mp3", "sound/game_base_7.mp3"};
    return setup;
}

// A hop of three little jumps by `by` in 1.5 s (a character walking in or out).
IntervalAction* hopBy(Vec2 by) { return JumpBy::create(kHopSeconds, by, 8, 3); }
// Jumping for joy on the spot.
IntervalAction* joy() { return JumpBy::create(kJoySeconds, {0, 0}, 30, 3); }

CallBack* callLater(std::function<void()> call) { return CallBack::create(std::move(call)); }

}  // namespace

GamePuzzle::GamePuzzle() : GameScene(puzzleSetup()) {}

// ---------------------------------------------------------------- construction

bool GamePuzzle::buildPlayField() {
    GameKit::registerFaceFrames({0, 1}, 65, 0.5f, faceY);
    playLayer = Layer::create();
    playLayer->setName(kPlayLayerName);
    addChild(playLayer, 0);
    // gameBegin switches the theme before using it, so this random pick decides the opposite
    // scenery for the first run.
    sceneryTheme = randomInt() % PuzzleScenery::kThemeCount;
    return true;
}

// ---------------------------------------------------------------- the run

void GamePuzzle::gameStep(float) {
    if (isBusy) return;
    if (foundCount < PuzzleBoard::kFindCount) {
        makeCharacters();
        return;
    }
    finishRun(kEndingDelay);
}

// The order matters: the theme is switched before the scenery and the board both read it, and
// startRun must deal before makeItems asks for pictures and places. The first item's hint is
// queued here because nextNumber queues hints only for the later ones.
void GamePuzzle::gameBegin() {
    playLayer->removeAllChildren();
    sceneryTheme = sceneryTheme == PuzzleScenery::kNuvik ? PuzzleScenery::kFenny : PuzzleScenery::kNuvik;
    buildScenery();
    buildKidCharactersAndBubble();
    isBusy = false;
    questIndex = foundCount = turnIndex = 0;
    board.startRun(sceneryTheme);
    makeItems();
    items[0]->runAction(Sequence::create({Delay::create(kFirstHintSeconds), callLater([this] { setHint(items[0]); })}));
    AppSound::playEffect(gamePath + "voice.mp3");
}

void GamePuzzle::buildScenery() {
    for (const PuzzleScenery::Layer& layer : PuzzleScenery::layers(sceneryTheme)) {
        Sprite* picture = frameSpriteOrEmpty(layer.frame);
        PuzzleScenery::Point at = PuzzleScenery::centreOf(layer, visibleSize.width, visibleSize.height);
        picture->setPosition(at.x, at.y);
        playLayer->addChild(picture, layer.z);
    }
}

void GamePuzzle::buildKidCharactersAndBubble() {
    PuzzleScenery::Point kidAt = PuzzleScenery::kidAt(sceneryTheme);
    kidSprite = frameSpriteOrEmpty("kid.png");
    kidSprite->setName(kKidName);
    // Anchored at the bottom edge, so the endless 2% squash below moves the head while the feet
    // stay put.
    kidSprite->setAnchorPoint({0.5f, 0});
    kidSprite->setPosition(kidAt.x, kidAt.y);
    playLayer->addChild(kidSprite, PuzzleScenery::kKidZ);
    kidSprite->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.25f, 1, 0.98f), ScaleTo::create(0.25f, 1, 1)})));

    faceSprite = Sprite::createWithFrameName(faceFrameName(0));
    // An empty sprite stands in when the face frame is missing, since the face is used without
    // null checks from here on.
    if (!faceSprite) faceSprite = Sprite::create();
    faceSprite->setAnchorPoint({0.5f, 0});
    faceSprite->setScale(0.5f);
    faceSprite->setPosition(kidSprite->getContentSize().width / 2, faceY[0]);
    kidSprite->addChild(faceSprite, 0, 0);

    PuzzleScenery::Point waitAt = PuzzleScenery::characterWaitAt(sceneryTheme);
    for (int c = 0; c < PuzzleBoard::kCharacterCount; ++c) {
        characters[size_t(c)] = frameSpriteOrEmpty(numbered("ch%d.png", c + 1));
        characters[size_t(c)]->setPosition(waitAt.x, waitAt.y);
        playLayer->addChild(characters[size_t(c)], PuzzleScenery::kCharacterZ);
    }

    PuzzleScenery::Point bubbleAt = PuzzleScenery::bubbleAt(sceneryTheme);
    thinkBubble = frameSpriteOrEmpty("think.png");
    thinkBubble->setName(kBubbleName);
    thinkBubble->setVisible(false);
    thinkBubble->setPosition(bubbleAt.x, bubbleAt.y);
    playLayer->addChild(thinkBubble, PuzzleScenery::kBubbleZ);
    bubbleItem = Sprite::create();
    bubbleItem->setName(kBubbleItemName);
    bubbleItem->setPosition(70, 110);
    thinkBubble->addChild(bubbleItem, 4);
    // Dips 3 down and then 3 up, a second each, and returns to its start, so the endless loop does
    // not drift.
    thinkBubble->runAction(RepeatForever::create(Sequence::create(
        {JumpBy::create(1, {0, 0}, -3, 1), JumpBy::create(1, {0, 0}, 3, 1)})));
}

void GamePuzzle::makeItems() {
    for (int i = 0; i < PuzzleBoard::kItemCount; ++i) {
        items[size_t(i)] = frameSpriteOrEmpty(numbered("item_%d.png", board.pictureOf(i)));
        playLayer->addChild(items[size_t(i)], PuzzleScenery::kItemZ);
    }
    makePositions();
}

void GamePuzzle::makePositions() {
    for (int i = 0; i < PuzzleBoard::kItemCount; ++i) {
        const PuzzleBoard::Placement& placement = board.placements[size_t(i)];
        items[size_t(i)]->setPosition(placement.at.x, placement.at.y);
        items[size_t(i)]->setScale(placement.scale);
    }
}

// ---------------------------------------------------------------- a turn

void GamePuzzle::makeCharacters() {
    // Set first, so that the following gameStep calls leave the turn alone until callCard or
    // nextNumber clears it.
    isBusy = true;
    currentCharacter = board.characterOrder[size_t(turnIndex)];
    ++turnIndex;
    // The first character of a run takes its time; later ones come at once.
    if (foundCount == 0) bringCharacterIn(2, 4, 2.45f);
    else bringCharacterIn(0, 1.5f, 0.45f);
    // The growth queued in bringCharacterIn waits at least 1.5 s, so it starts from this zero
    // scale.
    thinkBubble->setScale(0);
    thinkBubble->setVisible(true);
}

// Three sequences start together on three nodes. In the first turn the hop lasts from 2 to 3.5 s,
// the sound comes at 2.45 s and the bubble grows from 4 to 4.3 s; later turns hop from 0 to 1.5 s,
// ask at 0.45 s and grow the bubble from 1.5 to 1.8 s. The picture appears only once the bubble is
// full size.
void GamePuzzle::bringCharacterIn(float characterDelay, float bubbleDelay, float askDelay) {
    Sprite* character = characters[size_t(currentCharacter)];
    character->runAction(Sequence::create(
        {Delay::create(characterDelay), hopBy({PuzzleScenery::kCharacterHop, 0})}));
    thinkBubble->runAction(Sequence::create({Delay::create(bubbleDelay), EaseBackOut::create(ScaleTo::create(0.3f, 1)),
                                             callLater([this] { questItems(); })}));
    runAction(Sequence::create({Delay::create(askDelay), callLater([this] { playAskSound(); })}));
}

void GamePuzzle::questItems() {
    // The slot is already null if the item was found before its bubble opened, as taps do not wait
    // for the bubble.
    if (Sprite* wanted = items[size_t(questIndex)]) bubbleItem->setSpriteFrame(wanted->getSpriteFrame());
    bubbleItem->setVisible(true);
}

void GamePuzzle::playAskSound() { AppSound::playEffect(gamePath + "game_find_1.mp3"); }

void GamePuzzle::playFoundSound() { AppSound::playEffect(gamePath + "game_find_2.mp3"); }

void GamePuzzle::setHint(Node* item) {
    Action* pulse = item->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1)})));
    pulse->setTag(kHintActionTag);
}

// Null from selfRemover until nextNumber moves questIndex on, which makes acceptsTouch refuse taps
// between turns.
Sprite* GamePuzzle::wantedItem() const {
    return questIndex >= 0 && questIndex < PuzzleBoard::kFindCount ? items[size_t(questIndex)] : nullptr;
}

bool GamePuzzle::acceptsTouch(const Touch&) const { return wantedItem() != nullptr; }

// Relies on wantedItem being non-null, the very condition acceptsTouch reports.
void GamePuzzle::onPlayTouchBegan(Touch* touch) {
    Sprite* wanted = wantedItem();
    // Two coordinate spaces are in play: the stars are children of the game itself, while the
    // items' boxes are measured in playLayer.
    Vec2 at = convertToNodeSpace(touch->getLocation());
    AppSound::playEffect("sound/game_base_5.mp3");
    // Only the wanted item counts, once: a second tap while it pops changes nothing.
    if (!wanted->getBoundingBox().containsPoint(playLayer->convertToNodeSpace(touch->getLocation())) ||
        wanted->getActionByTag(kPopActionTag))
        return;
    burstStarsAt(at);
    // The pulse also sets the scale and never ends, so it has to stop before the pop takes over.
    wanted->stopActionByTag(kHintActionTag);
    // The card comes 0.3 s after the tap. callCard and selfRemover both use questIndex, which
    // holds still until nextNumber runs 2.5 s later.
    Action* pop = wanted->runAction(Sequence::create({ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 0.2f),
                                                      callLater([this] { callCard(); }),
                                                      CallBack::createWithNode([this](Node* item) { selfRemover(item); })}));
    pop->setTag(kPopActionTag);
}

void GamePuzzle::burstStarsAt(Vec2 at) {
    Particles* stars = Particles::createFlower();
    if (!stars) return;
    if (Texture* picture = GameKit::loadTexture(gamePath + "stars.png")) stars->setTexture(picture);
    stars->setDuration(0.1f);
    stars->setScale(0.5f);
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(at);
    addChild(stars, kBurstZ);
}

void GamePuzzle::selfRemover(Node* item) {
    item->removeFromParent();
    items[size_t(questIndex)] = nullptr;
}

void GamePuzzle::callCard() {
    AppSound::playEffect("sound/game_base_7.mp3");
    // Items 0 to 9 take their values directly, so this equals pictureOf(questIndex).
    int picture = board.itemValues[size_t(questIndex)];
    SpriteFrame* card = GameKit::sheetFrame(numbered("card_%d.png", picture));
    showGetItemPopup(card, picture);

    GameKit::showFace(faceSprite, 1, faceY);
    kidSprite->runAction(joy());
    // The hop in and the hop out add up to two hops to one side; the instant move back by two
    // returns the character to its waiting place. Two of the eight characters need that, as they
    // come again in turns nine and ten.
    characters[size_t(currentCharacter)]->runAction(
        Sequence::create({joy(), callLater([this] { playFoundSound(); }), hopBy({PuzzleScenery::kCharacterHop, 0}),
                          MoveBy::create(0, {-2 * PuzzleScenery::kCharacterHop, 0})}));
    thinkBubble->setVisible(false);
    bubbleItem->setVisible(false);

    // After the tenth find no nextNumber follows: isBusy is released at once so that gameStep
    // reaches finishRun, and questIndex stays on the emptied last slot.
    if (++foundCount == PuzzleBoard::kFindCount) {
        isBusy = false;
        return;
    }
    runAction(Sequence::create({Delay::create(kNextTurnSeconds), callLater([this] { nextNumber(); })}));
}

void GamePuzzle::nextNumber() {
    GameKit::showFace(faceSprite, 0, faceY);
    isBusy = false;
    ++questIndex;
    if (Sprite* next = wantedItem())
        next->runAction(Sequence::create(
            {Delay::create(kLaterHintSeconds), CallBack::createWithNode([this](Node* item) { setHint(item); })}));
}


