/*
 * Runs the fruit game: waves of fruit are thrown up from below the screen, and the player taps the
 * wanted kind and leaves the decoys. The rule object waves holds the counts, while setFruit throws
 * a wave and onTouchBegan sends a tap to catchFruit or tapDecoy. Whether missed, caught or wrongly
 * tapped, a fruit ends in countFruit, which starts the next wave or leads to the ending scene. A
 * sprite's tag tells whether it is wanted, a decoy or no longer tappable.
 */
#include "Classes/GameFruit.h"

#include <cstdio>
#include <string>

#include "Classes/GameSound.h"
#include "Classes/LayerScene.h"
#include "Classes/Util.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

constexpr int kFaceCount = 2;
constexpr float kFallHeight = 1000;
constexpr const char* kFennoPlay = "fenno_anim1";
constexpr const char* kFennoCheer = "fenno_anim2";

Assets* assets() { return Stage::get().assets(); }

std::string faceFrameName(int n) { return "face" + std::to_string(n); }

// "%02d.png": a fruit kind (1..14) or a decoy (15..17).
std::string fruitFrame(int picture) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.png", picture);
    return name;
}

std::string cardFrame(int kind) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d_1.png", kind);
    return name;
}

Sprite* frameOrEmpty(const std::string& frame) {
    if (Sprite* sprite = Sprite::createWithFrameName(frame)) return sprite;
    logLine("GameFruit: frame %s is missing; left out", frame.c_str());
    return Sprite::create();
}

Sprite* pictureOrEmpty(const std::string& file) {
    if (Sprite* sprite = Sprite::create(file)) return sprite;
    logLine("GameFruit: picture %s is missing; left out", file.c_str());
    return Sprite::create();
}

template <class Array>
void shuffle(Array& values, int count) {
    // Mixes only the first `count` values, since a wave may use fewer entries than the array
    // holds; the rest keep their places.
    for (int i = count - 1; i > 0; --i) std::swap(values[i], values[randomInt() % (i + 1)]);
}

// The gentle breathing of the figures: squashed a little and back, for ever.
RepeatForever* swaying() {
    return RepeatForever::create(Sequence::create({ScaleTo::create(0.25f, 1, 0.98f), ScaleTo::create(0.25f, 1, 1)}));
}

void runLoop(Sprite* sprite, const char* animationName) {
    Animation* animation = assets() ? assets()->animations().animation(animationName) : nullptr;
    // A missing animation starts nothing and leaves the sprite with its present picture.
    if (Animate* animate = animation ? Animate::create(animation) : nullptr) sprite->runAction(RepeatForever::create(animate));
}

}  // namespace

Scene* GameFruit::createScene() { return createSceneWithLayer<GameFruit>(); }

GameFruit* GameFruit::create() { return makeAutoreleased<GameFruit>(); }

// ---------------------------------------------------------------- construction

bool GameFruit::init() {
    cardStyle = 1;
    cardSlotCount = 10;
    if (!GameScene::init()) return false;
    registerTouchListener();

    if (Assets* a = assets()) {
        // The sheets go in first, since both animations and all the pictures built below find
        // their frames by name.
        for (const char* sheet : {"data_item", "data_other"})
            a->sheets().addSheet(gamePath + sheet + ".plist", gamePath + sheet + ".png");
        a->animations().addAnimation(
            Animation::createWithFrameNames(a->sheets(), {"fenno2.png", "fenno3.png"}, 0.35f, 1), kFennoPlay);
        a->animations().addAnimation(
            Animation::createWithFrameNames(a->sheets(), {"fenno4.png", "fenno5.png"}, 0.3f, 1), kFennoCheer);
    }
    registerFaceFrames();
    buildPictures();
    buildKid();

    // Kinds are numbered from 1 to match their picture names, so the first entry is 1 and not 0.
    for (int i = 0; i < FruitWaves::kDeckSize; ++i) kindDeck[i] = i + 1;
    shuffle(kindDeck, FruitWaves::kDeckSize);
    for (int i = 0; i < FruitWaves::kPlaceCount; ++i) slotOrder[i] = i;

    for (const char* effect : {"sound/game_base_5.mp3", "sound/game_base_6.mp3"}) GameSound::preloadEffect(effect);
    GameSound::preloadEffect(gamePath + "game_fruit_1.mp3");

    initOpeningScene(nullptr);
    schedule([this](float dt) { gameSchedule(dt); }, 0, "gameSchedule");
    return true;
}

void GameFruit::registerFaceFrames() {
    Assets* a = assets();
    if (!a) return;
    for (int n = 0; n < kFaceCount; ++n) {
        std::string path = Util::getFacePath(n);
        // The offset is scaled by 0.7 like the face itself in buildKid: an offset of 10 gives 78 -
        // 7 = 71. It is set before the picture is loaded, so a missing picture still has a height.
        faceY[n] = 78 - 0.7f * float(Util::getFaceOffset(path));
        Texture* texture = a->textures().addImage(path);
        if (!texture) {
            logLine("GameFruit: face picture %s is missing", path.c_str());
            continue;
        }
        a->sheets().addFrame(SpriteFrame::createWithTexture(texture, {0, 0, 256, 256}), faceFrameName(n));
    }
}

void GameFruit::buildPictures() {
    backgroundSprite = pictureOrEmpty(gamePath + "bg.jpg");
    backgroundSprite->setAnchorPoint({0, 0});
    backgroundSprite->setPosition(0, 0);
    backgroundSprite->setBlendMode(BlendMode::Opaque);
    addChild(backgroundSprite, 0);
    Sprite* front = pictureOrEmpty(gamePath + "bg2.png");
    front->setAnchorPoint({0, 0});
    front->setPosition(0, 0);
    addChild(front, 2);

    fruitLayer = Node::create();
    fruitLayer->setName(kFruitLayerName);
    addChild(fruitLayer, 1);
    // The loop variable refers to the array's pointers, so the assignment fills the array itself.
    // The sprites are made once and setFruit uses them again for each wave.
    for (Sprite*& fruit : fruits) {
        fruit = frameOrEmpty(fruitFrame(1));
        // Out of sight until a wave throws it.
        fruit->setPosition(0, -kFallHeight);
        // Marks the fruit as not tappable until setFruit gives it a real role.
        fruit->setTag(kTappedTag);
        fruitLayer->addChild(fruit);
    }

    fennoSprite = Sprite::create();
    fennoSprite->setAnchorPoint({0.5f, 0});
    fennoSprite->setPosition(100, 0);
    addChild(fennoSprite, 2);
}

void GameFruit::buildKid() {
    kidSprite = frameOrEmpty("kid_body.png");
    kidSprite->setAnchorPoint({0.5f, 0});
    kidSprite->setPosition(916, 0);
    addChild(kidSprite, 2);
    kidSprite->runAction(swaying());

    faceSprite = Sprite::createWithFrameName(faceFrameName(0));
    if (!faceSprite) faceSprite = Sprite::create();
    faceSprite->setAnchorPoint({0.5f, 0});
    faceSprite->setScale(0.7f);
    faceSprite->setPosition(87, faceY[0]);
    kidSprite->addChild(faceSprite);

    float w = kidSprite->getContentSize().width;
    basketFruit = frameOrEmpty(fruitFrame(1));
    basketFruit->setName(kBasketFruitName);
    basketFruit->setPosition(w / 2 - 20, 10);
    basketFruit->setScale(0.5f);
    // Invisible until a kind is complete, when completeKind lets it hop in the basket. Until then
    // it also serves flyToBasket as the target point.
    basketFruit->setOpacity(0);
    basketFruit->setAnchorPoint({0.5f, 0});
    kidSprite->addChild(basketFruit);
    Sprite* basket = frameOrEmpty("kid_basket.png");
    basket->setPosition(w / 2 + 3, 30);
    kidSprite->addChild(basket);
}

// ---------------------------------------------------------------- the run

void GameFruit::gameSchedule(float) {
    // Acts once, on the first frame that is neither paused nor blocked; after that the run is
    // driven by the fruits' own callbacks.
    if (isPaused || isNotPlaying || isStarted) return;
    isStarted = true;
    initGame();
}

void GameFruit::initGame() {
    waves.startRun(kindDeck);
    restFenno();
    // The first fruit also waits 4 seconds, so the figure starts to move just as it is thrown.
    runAction(Sequence::create({Delay::create(4), CallBack::create([this] { setFennoAnimation(); })}));
    setFruit(true);
    GameSound::playEffect(gamePath + "voice.mp3");
}

void GameFruit::restFenno() {
    fennoSprite->stopAllActions();
    // Stopping the swaying may leave the sprite squashed, so the scale is reset before a new sway
    // starts.
    fennoSprite->setScale(1);
    fennoSprite->setSpriteFrame("fenno1.png");
    fennoSprite->runAction(swaying());
}

void GameFruit::setFennoAnimation() {
    fennoSprite->stopAllActions();
    fennoSprite->setScale(1);
    runLoop(fennoSprite, kFennoPlay);
}

void GameFruit::setFruit(bool first) {
    int targets = waves.targetsPerWave, count = waves.fruitsPerWave();
    // Sets up the right number of each before mixing: 3 targets among 5 fruits give 0, 0, 0, 1, 1,
    // which the shuffle then spreads over the throwing order.
    for (int i = 0; i < count; ++i) decoyFlags[i] = i < targets ? 0 : 1;
    shuffle(decoyFlags, count);
    shuffle(slotOrder, FruitWaves::kPlaceCount);
    float t = first ? 4 : 1;
    for (int i = 0; i < count; ++i) {
        FruitWaves::Place place = FruitWaves::kPlaces[size_t(slotOrder[i])];
        // The same shuffled entry picks both the place and the sprite, so no two fruits of a wave
        // share either one.
        Sprite* fruit = fruits[size_t(slotOrder[i])];
        fruit->stopAllActions();
        int r1 = randomInt();
        int r2 = randomInt();
        // The remainder 0 to 8 becomes a shift of -20 to 20 in steps of 5: a draw of 11 leaves 2
        // and gives 10 - 20 = -10. The fruit starts a full kFallHeight below its place, which the
        // jump then makes up.
        fruit->setPosition(place.x + float(5 * (r1 % 9) - 20), place.y + float(5 * (r2 % 9)) - 20 - kFallHeight);
        fruit->setOpacity(255);
        fruit->setScale(1);
        if (decoyFlags[i]) {
            fruit->setSpriteFrame(fruitFrame(FruitWaves::kFirstDecoyPicture + randomInt() % FruitWaves::kDecoyPictures));
            fruit->setTag(kDecoyTag);
        } else {
            fruit->setSpriteFrame(fruitFrame(waves.currentKindNumber()));
            fruit->setTag(kWantedTag);
        }
        fruit->runAction(RotateBy::create(t, 1440));
        // After its delay the fruit rises for 1 second, hovers for 1 and falls for 1, so an
        // untouched fruit is counted 3 seconds after its throw. The upward and downward moves
        // cancel out.
        fruit->runAction(Sequence::create({Delay::create(t), JumpBy::create(1, {0, kFallHeight}, 200, 1),
                                           MoveBy::create(0.5f, {0, 20}), MoveBy::create(0.5f, {0, -20}),
                                           EaseExponentialIn::create(MoveBy::create(1, {0, -kFallHeight})),
                                           CallBack::create([this] { countFruit(); })}));
        // Spaces the throws 0.4, 0.5 or 0.6 seconds apart, so the second fruit of the first wave
        // leaves between 4.4 and 4.6 seconds.
        t += 0.4f + 0.1f * float(randomInt() % 3);
    }
}

// The end of a wave is found by counting, so each fruit thrown has to arrive here exactly once.
// One missing call would leave the wave open, and one too many would end it early.
void GameFruit::countFruit() {
    switch (waves.countFruit()) {
        case FruitWaves::FruitEnd::WaveGoesOn: return;
        case FruitWaves::FruitEnd::RunOver:
            runAction(Sequence::create({Delay::create(2), CallBack::create([this] { initEndingScene(); })}));
            return;
        case FruitWaves::FruitEnd::NextWave:
            restFenno();
            // The pause of 1 second matches the delay of the first fruit in any later wave.
            runAction(Sequence::create({Delay::create(1), CallBack::create([this] { setFennoAnimation(); })}));
            setFruit(false);
            return;
    }
}

bool GameFruit::onTouchBegan(Touch* touch, Event*) {
    if (isPaused || isNotPlaying || waves.isGameOver) return false;
    if (touch->getId() != 0) return false;
    if (!touchStart()) return false;
    Vec2 at = convertToNodeSpace(touch->getLocation());
    if (at.y < kBottomDeadZone) return false;
    showEffect(at);
    Sprite* hit = nullptr;
    for (Sprite* fruit : fruits) {
        // Fruits already tapped are passed over, so a second tap can neither score again nor count
        // the fruit twice.
        if (fruit->getTag() != kTappedTag && fruit->getBoundingBox().containsPoint(at)) {
            hit = fruit;
            break;
        }
    }
    if (!hit) {
        GameSound::playEffect("sound/game_base_5.mp3");
        return false;
    }
    // Freezes the fruit where it was hit and also drops the countFruit at the end of its flight.
    // tapDecoy and catchFruit therefore each schedule a new one.
    hit->stopAllActions();
    if (hit->getTag() == kDecoyTag) tapDecoy(hit);
    else catchFruit(hit);
    // Set last, because the choice above still needs the old tag.
    hit->setTag(kTappedTag);
    return false;
}

void GameFruit::tapDecoy(Sprite* fruit) {
    GameSound::playEffect("sound/game_base_6.mp3");
    fruit->runAction(Sequence::create({ScaleTo::create(0, 1.2f), Delay::create(0.2f), ScaleTo::create(0, 1)}));
    fruit->runAction(Sequence::create(
        {Delay::create(0.5f), FadeOut::create(0.5f), CallBack::create([this] { countFruit(); })}));

    backgroundSprite->stopAllActions();
    // A second decoy can be hit while the picture still shakes. Going back to the origin first
    // keeps a half finished shake from shifting it for good.
    backgroundSprite->setPosition(0, 0);
    // The four moves add up to zero, so the picture ends where it began; eight rounds of 0.12
    // seconds last just under 1 second.
    FiniteTimeAction* shake = Sequence::create({MoveBy::create(0.03f, {0, -4}), MoveBy::create(0.03f, {0, 4}),
                                                MoveBy::create(0.03f, {-4, 0}), MoveBy::create(0.03f, {4, 0})});
    backgroundSprite->runAction(Repeat::create(shake, 8));

    Sprite* cross = frameOrEmpty("x.png");
    cross->setName(kCrossName);
    cross->setPosition(fruit->getPosition());
    addChild(cross, 10);
    cross->runAction(Sequence::create({FadeOut::create(0.5f), RemoveSelf::create()}));
}

void GameFruit::catchFruit(Sprite* fruit) {
    GameSound::playEffect(gamePath + "game_fruit_1.mp3");
    // The fruit itself vanishes at once and a copy made by flyToBasket takes over. The wait of 0.7
    // seconds is the time the copy needs to reach the basket, so the fruit is counted on arrival.
    fruit->runAction(Sequence::create(
        {FadeOut::create(0), Delay::create(0.7f), CallBack::create([this] { countFruit(); })}));
    flyToBasket(fruit);
    if (waves.catchFruit() == FruitWaves::Catch::KindComplete) completeKind(fruit);
}

// Flies a copy, so the fruit's own sprite is free for the next wave. The copy waits 0.2 seconds,
// travels 0.5, and removes itself after its fade, 1.2 seconds in all.
void GameFruit::flyToBasket(Sprite* fruit) {
    Sprite* copy = Sprite::createWithFrame(fruit->getSpriteFrame());
    if (!copy) return;
    copy->setPosition(fruit->getPosition());
    addChild(copy, 10);
    copy->runAction(RotateBy::create(0.7f, 360));
    copy->runAction(Sequence::create({ScaleTo::create(0.2f, 1.2f), Delay::create(0.2f), ScaleTo::create(0, 1),
                                      ScaleTo::create(0.5f, 0.5f), FadeOut::create(0.3f), RemoveSelf::create()}));
    // The target lies in the space of basketFruit, while the copy is a child of this layer, so the
    // point goes through world space to be comparable.
    Vec2 basket = convertToNodeSpace(basketFruit->convertToWorldSpace({0, 100}));
    copy->runAction(Sequence::create({Delay::create(0.2f), MoveTo::create(0.5f, basket)}));
}

void GameFruit::completeKind(Sprite* fruit) {
    fennoSprite->stopAllActions();
    runLoop(fennoSprite, kFennoCheer);

    int kind = waves.currentKindNumber();
    SpriteFrame* card = assets() ? assets()->sheets().frame(cardFrame(kind)) : nullptr;
    // Kinds count from 1 but the popup is given a number from 0: kind 5 shows frame 05_1.png and
    // passes 4.
    showGetItemPopup(card, kind - 1);

    faceSprite->stopAllActions();
    faceSprite->setSpriteFrame(faceFrameName(1));
    faceSprite->setPositionY(faceY[1]);
    faceSprite->setRotation(-3);
    FiniteTimeAction* nod = Sequence::create(
        {RotateBy::create(0, 6), Delay::create(0.3f), RotateBy::create(0, -6), Delay::create(0.3f)});
    // Three nods of 0.6 seconds take 1.8 seconds, the same as the delay before restoreFace, so the
    // face changes back when the nodding ends. The last rotation clears the tilt of -3.
    faceSprite->runAction(Sequence::create({Repeat::create(nod, 3), RotateTo::create(0, 0)}));
    faceSprite->runAction(Sequence::create({Delay::create(1.8f), CallBack::create([this] { restoreFace(); })}));

    basketFruit->stopAllActions();
    // Takes the picture from the caught fruit while it still shows this kind; a later wave gives
    // the sprite a new one.
    basketFruit->setSpriteFrame(fruit->getSpriteFrame());
    basketFruit->runAction(Sequence::create({FadeIn::create(0), JumpBy::create(0.5f, {0, 0}, 50, 1), Delay::create(0.5f),
                                             FadeOut::create(0.5f)}));
}
