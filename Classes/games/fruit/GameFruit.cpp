/*
 * Throws fruit sprites up from below the picture in waves and answers the taps on them, while
 * FruitWaves decides the numbers, the kinds and the end. The nine sprites are built once and
 * reused: setFruit gives the chosen ones a picture, a tag and a flight. Whichever way a fruit
 * finishes, by falling, being caught or being tapped as a decoy, its last action calls countFruit,
 * and the count that closes a wave throws the next one or finishes the run. The fruit tags decide
 * what a tap means.
 */
#include "Classes/games/fruit/GameFruit.h"

#include <cstdio>
#include <span>
#include <string>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "Classes/frame/RandomSource.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

// A fruit starts this far below its place, rises by the same amount and later drops by it, so the
// rise ends exactly at the place and the drop ends out of sight.
constexpr float kFallHeight = 1000;
constexpr const char* kFennoPlay = "fenno_anim1";
constexpr const char* kFennoCheer = "fenno_anim2";


using GameKit::faceFrameName;
using GameKit::frameSpriteOrEmpty;
using GameKit::spriteOrEmpty;

GameSetup fruitSetup() {
    GameSetup setup;
    setup.sheets = {"data_item", "data_other"};
    setup.gameEffects = {"game_fruit_1.mp3"};
    setup.sharedEffects = {"sound/game_base_5.mp3", "sound/game_base_6.mp3"};
    return setup;
}

// "%02d.png": a fruit kind (1..14) or a decoy (15..17); "%02d_1.png" the card of a kind.
std::string fruitFrame(int picture) { return GameKit::numbered("%02d.png", picture); }
std::string cardFrame(int kind) { return GameKit::numbered("%02d_1.png", kind); }

// The gentle breathing of the figures: squashed a little and back, for ever.
RepeatForever* swaying() {
    return RepeatForever::create(Sequence::create({ScaleTo::create(0.25f, 1, 0.98f), ScaleTo::create(0.25f, 1, 1)}));
}

}  // namespace

GameFruit::GameFruit() : GameScene(fruitSetup()) {}

// ---------------------------------------------------------------- construction

bool GameFruit::buildPlayField() {
    GameKit::addAnimation(kFennoPlay, {"fenno2.png", "fenno3.png"}, 0.35f, 1);
    GameKit::addAnimation(kFennoCheer, {"fenno4.png", "fenno5.png"}, 0.3f, 1);
    // Has to come before buildKid, which places the face by faceY[0].
    GameKit::registerFaceFrames({0, 1}, 78, 0.7f, faceY);
    buildPictures();
    buildKid();
    for (int i = 0; i < FruitWaves::kDeckSize; ++i) kindDeck[size_t(i)] = i + 1;
    // The shuffle is done here and not in initGame, so calling initGame again replays the same
    // kinds in the same order.
    shuffleWith(engineRandom(), kindDeck);
    for (int i = 0; i < FruitWaves::kPlaceCount; ++i) slotOrder[size_t(i)] = i;
    return true;
}

void GameFruit::buildPictures() {
    backgroundSprite = spriteOrEmpty(gamePath + "bg.jpg");
    backgroundSprite->setAnchorPoint({0, 0});
    backgroundSprite->setPosition(0, 0);
    backgroundSprite->setBlendMode(BlendMode::Opaque);
    addChild(backgroundSprite, 0);
    Sprite* front = spriteOrEmpty(gamePath + "bg2.png");
    front->setAnchorPoint({0, 0});
    front->setPosition(0, 0);
    addChild(front, 2);

    fruitLayer = Node::create();
    fruitLayer->setName(kFruitLayerName);
    addChild(fruitLayer, 1);
    // fruits[k] belongs to kPlaces[k]. The tapped tag keeps a sprite from answering taps until
    // setFruit has thrown it.
    for (Sprite*& fruit : fruits) {
        fruit = frameSpriteOrEmpty(fruitFrame(1));
        // Out of sight until a wave throws it.
        fruit->setPosition(0, -kFallHeight);
        fruit->setTag(kTappedTag);
        fruitLayer->addChild(fruit);
    }

    fennoSprite = Sprite::create();
    fennoSprite->setAnchorPoint({0.5f, 0});
    fennoSprite->setPosition(100, 0);
    addChild(fennoSprite, 2);
}

void GameFruit::buildKid() {
    kidSprite = frameSpriteOrEmpty("kid_body.png");
    kidSprite->setAnchorPoint({0.5f, 0});
    kidSprite->setPosition(916, 0);
    addChild(kidSprite, 2);
    kidSprite->runAction(swaying());

    faceSprite = Sprite::createWithFrameName(faceFrameName(0));
    // An empty sprite stands in when the face frame is not found, so the later calls on faceSprite
    // still have a node to work on.
    if (!faceSprite) faceSprite = Sprite::create();
    faceSprite->setAnchorPoint({0.5f, 0});
    faceSprite->setScale(0.7f);
    faceSprite->setPosition(87, faceY[0]);
    kidSprite->addChild(faceSprite);

    float w = kidSprite->getContentSize().width;
    // Added before the basket so that it is drawn behind it; it stays invisible until completeKind
    // lets it hop.
    basketFruit = frameSpriteOrEmpty(fruitFrame(1));
    basketFruit->setName(kBasketFruitName);
    basketFruit->setPosition(w / 2 - 20, 10);
    basketFruit->setScale(0.5f);
    basketFruit->setOpacity(0);
    basketFruit->setAnchorPoint({0.5f, 0});
    kidSprite->addChild(basketFruit);
    Sprite* basket = frameSpriteOrEmpty("kid_basket.png");
    basket->setPosition(w / 2 + 3, 30);
    kidSprite->addChild(basket);
}

// ---------------------------------------------------------------- the run

void GameFruit::initGame() {
    waves.startRun(kindDeck);
    restFenno();
    // Fenno rests for the same 4 seconds that the first wave waits below the picture.
    runAction(Sequence::create({Delay::create(4), CallBack::create([this] { setFennoAnimation(); })}));
    setFruit(true);
    AppSound::playEffect(gamePath + "voice.mp3");
}

void GameFruit::restFenno() {
    fennoSprite->stopAllActions();
    fennoSprite->setScale(1);
    fennoSprite->setSpriteFrame("fenno1.png");
    fennoSprite->runAction(swaying());
}

void GameFruit::setFennoAnimation() {
    fennoSprite->stopAllActions();
    fennoSprite->setScale(1);
    GameKit::runAnimationForever(fennoSprite, kFennoPlay);
}

void GameFruit::setFruit(bool first) {
    int targets = waves.targetsPerWave, count = waves.fruitsPerWave();
    for (int i = 0; i < count; ++i) decoyFlags[i] = i < targets ? 0 : 1;
    // Only the flags in use are shuffled, so the number of decoys stays right. With 3 targets and
    // 1 decoy the first four flags are 0, 0, 0, 1 in some order, and entries beyond them are not
    // read.
    std::span<int> flags(decoyFlags.data(), size_t(count));
    shuffleWith(engineRandom(), flags);
    // The first `count` entries of the shuffled order pick the places, so no place is used twice
    // in a wave.
    shuffleWith(engineRandom(), slotOrder);
    float t = first ? 4 : 1;
    for (int i = 0; i < count; ++i) {
        FruitWaves::Place place = FruitWaves::kPlaces[size_t(slotOrder[i])];
        Sprite* fruit = fruits[size_t(slotOrder[i])];
        fruit->stopAllActions();
        int r1 = randomInt();
        int r2 = randomInt();
        // A remainder of 0 to 8 shifts the fruit by -20 to 20 units in steps of 5, so a place does
        // not look the same in each wave.
        fruit->setPosition(place.x + float(5 * (r1 % 9) - 20), place.y + float(5 * (r2 % 9)) - 20 - kFallHeight);
        // Opacity and scale are put back because a tap in an earlier wave may have faded this
        // sprite out.
        fruit->setOpacity(255);
        fruit->setScale(1);
        if (decoyFlags[i]) {
            fruit->setSpriteFrame(fruitFrame(FruitWaves::kFirstDecoyPicture + randomInt() % FruitWaves::kDecoyPictures));
            fruit->setTag(kDecoyTag);
        } else {
            fruit->setSpriteFrame(fruitFrame(waves.currentKindNumber()));
            fruit->setTag(kWantedTag);
        }
        // The spin lasts just as long as the wait below the picture, and 1440 degrees is four
        // whole turns, so the fruit rises with the angle it had before.
        fruit->runAction(RotateBy::create(t, 1440));
        // After the wait the fruit rises for 1 second, hovers for 1 second and falls for 1 second;
        // countFruit runs only if no tap has stopped the sequence.
        fruit->runAction(Sequence::create({Delay::create(t), JumpBy::create(1, {0, kFallHeight}, 200, 1),
                                           MoveBy::create(0.5f, {0, 20}), MoveBy::create(0.5f, {0, -20}),
                                           EaseExponentialIn::create(MoveBy::create(1, {0, -kFallHeight})),
                                           CallBack::create([this] { countFruit(); })}));
        t += 0.4f + 0.1f * float(randomInt() % 3);
    }
}

void GameFruit::countFruit() {
    switch (waves.countFruit()) {
        case FruitWaves::FruitEnd::WaveGoesOn: return;
        case FruitWaves::FruitEnd::RunOver:
            finishRun(2);
            return;
        case FruitWaves::FruitEnd::NextWave:
            restFenno();
            runAction(Sequence::create({Delay::create(1), CallBack::create([this] { setFennoAnimation(); })}));
            // waves has already moved on to the next kind and wave size, so setFruit throws the
            // new ones.
            setFruit(false);
            return;
    }
}

bool GameFruit::acceptsTouch(const Touch& touch) const {
    return !waves.isGameOver && convertToNodeSpace(touch.getLocation()).y >= kBottomDeadZone;
}

void GameFruit::onPlayTouchBegan(Touch* touch) {
    Vec2 at = convertToNodeSpace(touch->getLocation());
    Sprite* hit = nullptr;
    for (Sprite* fruit : fruits) {
        if (fruit->getTag() != kTappedTag && fruit->getBoundingBox().containsPoint(at)) {
            hit = fruit;
            break;
        }
    }
    if (!hit) {
        AppSound::playEffect("sound/game_base_5.mp3");
        return;
    }
    // Drops the rest of the flight together with its countFruit call. The tap handlers start their
    // own, so the fruit is counted once; a second count would end the wave too early.
    hit->stopAllActions();
    if (hit->getTag() == kDecoyTag) tapDecoy(hit);
    else catchFruit(hit);
    // Set last, because the choice above still reads the old tag; from here on the fading fruit
    // ignores further taps.
    hit->setTag(kTappedTag);
}

void GameFruit::tapDecoy(Sprite* fruit) {
    AppSound::playEffect("sound/game_base_6.mp3");
    fruit->runAction(Sequence::create({ScaleTo::create(0, 1.2f), Delay::create(0.2f), ScaleTo::create(0, 1)}));
    fruit->runAction(Sequence::create(
        {Delay::create(0.5f), FadeOut::create(0.5f), CallBack::create([this] { countFruit(); })}));

    // A second decoy may be tapped during a shake. Going back to the origin first keeps a
    // half-done step from leaving the background shifted.
    backgroundSprite->stopAllActions();
    backgroundSprite->setPosition(0, 0);
    FiniteTimeAction* shake = Sequence::create({MoveBy::create(0.03f, {0, -4}), MoveBy::create(0.03f, {0, 4}),
                                                MoveBy::create(0.03f, {-4, 0}), MoveBy::create(0.03f, {4, 0})});
    backgroundSprite->runAction(Repeat::create(shake, 8));

    Sprite* cross = frameSpriteOrEmpty("x.png");
    cross->setName(kCrossName);
    cross->setPosition(fruit->getPosition());
    addChild(cross, 10);
    cross->runAction(Sequence::create({FadeOut::create(0.5f), RemoveSelf::create()}));
}

void GameFruit::catchFruit(Sprite* fruit) {
    AppSound::playEffect(gamePath + "game_fruit_1.mp3");
    // The real fruit vanishes at once while a copy flies. The count waits 0.7 seconds, so
    // waves.catchFruit below has recorded the catch before the wave can close; the other order
    // would reset a kind that was just completed.
    fruit->runAction(Sequence::create(
        {FadeOut::create(0), Delay::create(0.7f), CallBack::create([this] { countFruit(); })}));
    flyToBasket(fruit);
    if (waves.catchFruit() == FruitWaves::Catch::KindComplete) completeKind(fruit);
}

void GameFruit::flyToBasket(Sprite* fruit) {
    Sprite* copy = Sprite::createWithFrame(fruit->getSpriteFrame());
    if (!copy) return;
    copy->setPosition(fruit->getPosition());
    addChild(copy, 10);
    copy->runAction(RotateBy::create(0.7f, 360));
    // The copy starts to shrink at 0.4 seconds, is at half size at 0.9 and is gone at 1.2; the
    // move below brings it to the basket at 0.7, when its turn also ends.
    copy->runAction(Sequence::create({ScaleTo::create(0.2f, 1.2f), Delay::create(0.2f), ScaleTo::create(0, 1),
                                      ScaleTo::create(0.5f, 0.5f), FadeOut::create(0.3f), RemoveSelf::create()}));
    // basketFruit is a child of the swaying figure, so the target is converted through world space
    // into the coordinates of this scene, where the copy lives.
    Vec2 basket = convertToNodeSpace(basketFruit->convertToWorldSpace({0, 100}));
    copy->runAction(Sequence::create({Delay::create(0.2f), MoveTo::create(0.5f, basket)}));
}

void GameFruit::completeKind(Sprite* fruit) {
    fennoSprite->stopAllActions();
    GameKit::runAnimationForever(fennoSprite, kFennoCheer);

    // Still the kind just caught: the current kind changes only in countFruit, which runs later.
    int kind = waves.currentKindNumber();
    SpriteFrame* card = GameKit::sheetFrame(cardFrame(kind));
    showGetItemPopup(card, kind - 1);

    faceSprite->stopAllActions();
    GameKit::showFace(faceSprite, 1, faceY);
    faceSprite->setRotation(-3);
    FiniteTimeAction* nod = Sequence::create(
        {RotateBy::create(0, 6), Delay::create(0.3f), RotateBy::create(0, -6), Delay::create(0.3f)});
    // Starting at -3 degrees, the nod flips between 3 and -3. Three nods of 0.6 seconds take 1.8,
    // which is when the face is restored below.
    faceSprite->runAction(Sequence::create({Repeat::create(nod, 3), RotateTo::create(0, 0)}));
    faceSprite->runAction(Sequence::create({Delay::create(1.8f), CallBack::create([this] { restoreFace(); })}));

    basketFruit->stopAllActions();
    basketFruit->setSpriteFrame(fruit->getSpriteFrame());
    basketFruit->runAction(Sequence::create({FadeIn::create(0), JumpBy::create(0.5f, {0, 0}, 50, 1), Delay::create(0.5f),
                                             FadeOut::create(0.5f)}));
}
