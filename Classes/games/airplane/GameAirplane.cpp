/*
 * Builds the sky, clouds, items and plane and plays the flight, leaving the rules to
 * AirplaneFlight. Clouds and items stand at world x inside layers shifted by -flight.distance,
 * while the plane moves in screen coordinates, so the distance has to be subtracted before the two
 * are compared. gameStep advances the distance, scrolls, then tests hits; an item's tag tells what
 * it is and becomes kUsedUpTag once a hit takes effect. Stun, boost and shield are timed by
 * actions on plane and planeBox whose callbacks end them, so stopping those actions also drops the
 * callbacks.
 */
#include "Classes/games/airplane/GameAirplane.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "Classes/frame/RandomSource.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

// Resting face height: base minus this factor times the face file's trailing byte.
constexpr float kFaceBaseY = 93;
constexpr float kFaceOffsetFactor = 0.4f;
// Below the screen, where the plane waits until startEntryFlight moves it to kEntryStart.
constexpr Vec2 kPlaneParkedAt{135, -500};
constexpr Vec2 kEntryStart{100, -100};
constexpr Vec2 kEntryLevel{300, 307};
constexpr Vec2 kSmogAt{0, 50};
constexpr float kFlameY = 80;
// Where the pilot's face sits in the plane picture (its y is the face's own faceY).
constexpr float kPilotX = 119;
constexpr int kBackClouds = 20;
constexpr float kCloudGoneX = -300;
constexpr float kItemGoneX = -500;
// Out of sight below the screen, and at world x 0, which is far behind by the time an item can be
// hit, so collideItems soon removes it as passed.
constexpr Vec2 kUsedUpAt{0, -1000};
constexpr float kStunSeconds = 2;
constexpr float kFeverSeconds = 3.6f;
// Added to kFeverSeconds this makes a boost of 4 s; the flame fades over the same stretch in which
// the plane shrinks.
constexpr float kFeverShrinkSeconds = 0.4f;
constexpr Color3B kSooty{100, 100, 100};
// Items put out once the route has run out start at least this far ahead of the distance flown
// (100 past the screen's right edge), so they fly in rather than appear.
constexpr float kRefillAhead = 1124;
// Loops of an animation that plays without end.
constexpr unsigned kForever = UINT_MAX;


// "%02d.png" of `number` (the items and their cards share the two-digit name).
std::string numberFrame(int number, const char* suffix = "") {
    char name[16];
    std::snprintf(name, sizeof name, "%02d%s.png", number, suffix);
    return name;
}

using GameKit::faceFrameName;
using GameKit::frameSpriteOrEmpty;
using GameKit::spriteOrEmpty;

GameSetup airplaneSetup() {
    GameSetup setup;
    setup.sheets = {"data_item", "data_other", "data_cloud"};
    setup.sharedEffects = {"sound/game_base_2.mp3"};
    for (int i = 1; i <= 5; ++i) setup.gameEffects.push_back("game_fly_" + std::to_string(i) + ".mp3");
    return setup;
}

void runAnimation(Sprite* target, const std::string& name) { GameKit::playAnimation(target, GameKit::cachedAnimation(name)); }

// Bobbing in place: up `height` and back, then down and back, each over `seconds`.
IntervalAction* bob(float seconds, float height) {
    return Sequence::create({JumpBy::create(seconds, {0, 0}, height, 1), JumpBy::create(seconds, {0, 0}, -height, 1)});
}

// The 2-second blink after a stun or a boost: ten dips to opacity 100.
IntervalAction* blink() {
    return Sequence::create({Repeat::create(Sequence::create({FadeTo::create(0.1f, 100), FadeTo::create(0.1f, 255)}), 10),
                             FadeTo::create(0, 255)});
}

}  // namespace

GameAirplane::GameAirplane() : GameScene(airplaneSetup()), flight(engineRandom()) {}

// ---------------------------------------------------------------- construction

bool GameAirplane::buildPlayField() {
    // Comes first because buildPlane looks its animation up by name and gets it only once it is
    // registered.
    loadContent();
    GameKit::registerFaceFrames({0, 1}, kFaceBaseY, kFaceOffsetFactor, faceY);
    buildSky();
    buildPlane();
    // Slots 0 to 9 hold the numbers 1 to 10, each once. The shuffle only swaps them, so every
    // number keeps exactly one slot.
    for (int s = 0; s < AirplaneFlight::kSlotCount; ++s) itemOrder[size_t(s)] = s + 1;
    shuffleWith(engineRandom(), itemOrder);
    return true;
}

void GameAirplane::loadContent() {
    GameKit::loadTexture(gamePath + "cloud.png");
    GameKit::loadTexture(gamePath + "smog.png");
    struct Registered {
        const char* name;
        std::vector<std::string> frames;
        float delay;
        unsigned loops;
        bool restore;
    };
    // Two frames of 0.0625 s make a loop of 0.125 s: cloud_anim flashes for 0.5 s and light_anim
    // for 1 s. Only cloud_anim puts the original frame back, as its cloud goes on bobbing
    // afterwards; a zapped cloud fades out instead.
    const Registered animations[] = {
        {"boost_anim", {"booster1.png", "booster2.png"}, 0.0625f, kForever, false},
        {"cloud_anim", {"cloud1.png", "cloud2.png"}, 0.0625f, 4, true},
        {"light_anim", {"cloud_light1.png", "cloud_light2.png"}, 0.0625f, 8, false},
        {"human_anim1", {"plane1-1.png", "plane1-2.png", "plane1-3.png"}, 1.0f / 24, kForever, false},
        {"human_anim2", {"plane2-1.png", "plane2-2.png", "plane2-3.png"}, 1.0f / 24, kForever, false},
    };
    for (const Registered& r : animations) {
        if (Animation* animation = GameKit::addAnimation(r.name, r.frames, r.delay, r.loops)) {
            animation->setRestoreOriginalFrame(r.restore);
        }
    }
}

void GameAirplane::buildSky() {
    backLeft = spriteOrEmpty(gamePath + "bg.jpg");
    backRight = spriteOrEmpty(gamePath + "bg.jpg");
    float x = 0;
    for (Sprite* half : {backLeft, backRight}) {
        // Both sprites load the same picture and each shows a window 1024 wide, the first from x
        // 0, the second from x 1024.
        if (half->getTexture()) half->setTextureRect({x, 0, 1024, 614});
        half->setAnchorPoint({0, 0});
        half->setPosition(x, 0);
        // An opaque photograph: drawn without blending.
        half->setBlendMode(BlendMode::Opaque);
        addChild(half, 0);
        x += 1024;
    }
    rainbow = Sprite::createWithFrameName("rainbow.png");
    if (!rainbow) rainbow = Sprite::create();
    rainbow->setTag(0);
    rainbow->setPosition(300, float(250 + randomInt() % 200));
    // As a child of the left half, the rainbow scrolls and leapfrogs with it and needs no moving
    // of its own.
    backLeft->addChild(rainbow);

    cloudLayer = Node::create();
    addChild(cloudLayer, 1);
    addBackClouds(0);
    itemLayer = Node::create();
    itemLayer->setName(kItemLayerName);
    addChild(itemLayer, 1);
}

void GameAirplane::addBackClouds(float firstX) {
    Texture* texture = GameKit::loadTexture(gamePath + "cloud.png");
    if (!texture) return;
    for (int i = 0; i < kBackClouds; ++i) {
        Sprite* cloud = Sprite::createWithTexture(texture);
        // The scale is 0.4, 0.6, 0.8 or 1.
        cloud->setScale(0.4f + 0.2f * float(randomInt() % 4));
        // Spreads the batch over the 1900 units from firstX on. The heights below step down by 30
        // per cloud, from about 490 to about -80, with up to 20 of scatter.
        float x = firstX + float(200 * (randomInt() % 10) + randomInt() % 100);
        cloud->setPosition(x, float(490 - 30 * i + randomInt() % 21));
        cloudLayer->addChild(cloud);
    }
}

void GameAirplane::buildPlane() {
    // planeBox carries the position and the boost's scale, while the picture inside it shakes,
    // spins and is animated. Keeping the two apart lets steering set the box's position without
    // fighting the shake.
    planeBox = Sprite::create();
    planeBox->setName(kPlaneBoxName);
    planeBox->setPosition(kPlaneParkedAt);
    addChild(planeBox, 2);
    smogLayer = Node::create();
    smogLayer->setPosition(kSmogAt);
    planeBox->addChild(smogLayer);

    plane = frameSpriteOrEmpty("plane1-1.png");
    Size size = plane->getContentSize();
    // The box has no picture, so it takes the plane's size; collideItems works from its bounding
    // box and endStuck places the plane by it.
    planeBox->setContentSize(size);
    plane->setAnchorPoint({0.5f, 1});
    plane->setPosition(size.width / 2, size.height);
    planeBox->addChild(plane);
    runAnimation(plane, "human_anim1");
    startPlaneShake(2);

    faceSprite = Sprite::create();
    faceSprite->setAnchorPoint({0.5f, 0});
    // The negative x scale mirrors the face.
    faceSprite->setScale(-0.4f, 0.4f);
    faceSprite->setRotation(-3);
    plane->addChild(faceSprite);
    startFaceNod();
}

void GameAirplane::startPlaneShake(float height) {
    plane->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.05f, {0, -height}), MoveBy::create(0.05f, {0, height})})));
}

void GameAirplane::startFaceNod() {
    // Turns of zero duration snap the head by 6 degrees and back, holding each pose for 0.3 s.
    faceSprite->runAction(RepeatForever::create(
        Sequence::create({RotateBy::create(0, 6), Delay::create(0.3f), RotateBy::create(0, -6), Delay::create(0.3f)})));
}

void GameAirplane::showFace(int n) {
    faceSprite->setSpriteFrame(faceFrameName(n));
    // faceY is filled by registerFaceFrames, which buildPlayField calls for faces 0 and 1 only, so
    // n must be one of these.
    faceSprite->setPosition(kPilotX, faceY[n]);
}

// ---------------------------------------------------------------- the run

void GameAirplane::initGame() {
    // The engine drone loops through the run; the frame stops every sound at the ending.
    AppSound::playLoopingEffect(gamePath + "game_fly_1.mp3");
    AppSound::playEffect(gamePath + "game_fly_4.mp3");
    AppSound::playEffect(gamePath + "voice.mp3");
    // Must come before startRun, which copies the order, and startRun before makeItem, which needs
    // the route back at its start and the new numbers.
    shuffleWith(engineRandom(), itemOrder);
    flight.startRun(itemOrder);
    cloudLayer->removeAllChildren();
    itemLayer->removeAllChildren();
    makeItem(AirplaneFlight::kFirstItems);
    startEntryFlight();
    showFace(0);
}

void GameAirplane::startEntryFlight() {
    // An action left over from before, such as the boost's delayed shrink, would otherwise disturb
    // the entry flight.
    planeBox->stopAllActions();
    planeBox->setScale(1);
    planeBox->setPosition(kEntryStart);
    plane->setAnchorPoint({0.5f, 1});
    // The one-second wait matches the climb to kEntryLevel, so the full turn falls together with
    // the 1.5 s loop that planeBox flies.
    plane->runAction(Sequence::create({Delay::create(1), RotateBy::create(1.5f, -360)}));
    std::vector<Vec2> loop;
    // Points every 18 degrees on a circle of radius 150, relative to where the loop begins: k = 0
    // gives (0, 0), k = 5 (-150, 150) and k = 10 (-300, 0). The last, k = 19, stops one step short
    // of closing the circle.
    for (int k = 0; k < 20; ++k) {
        float a = float(k) * 18 * 3.14159265f / 180;
        loop.push_back({150 * std::cos(a) - 150, 150 * std::sin(a)});
    }
    // Steering opens when the whole sequence is over, 3 s after it starts.
    planeBox->runAction(Sequence::create({MoveTo::create(1, kEntryLevel), CardinalSplineBy::create(1.5f, loop, 0),
                                          MoveBy::create(0.5f, {-100, 0}), CallBack::create([this] { setStart(); })}));
}

void GameAirplane::setStart() {
    flight.endIntro();
    makeSmog();
}

// Each call makes one puff and books the next call on smogLayer, so a single call from setStart
// keeps the trail going. The booking stands outside the texture test and goes on without a
// picture.
void GameAirplane::makeSmog() {
    Texture* texture = GameKit::loadTexture(gamePath + "smog.png");
    if (texture) {
        Sprite* puff = Sprite::createWithTexture(texture);
        puff->setScale(0.5f + 0.1f * float(randomInt() % 6));
        smogLayer->addChild(puff);
        puff->runAction(Spawn::create({Sequence::create({MoveBy::create(0.5f, {-60, float(randomInt() % 41 - 20)}),
                                                         CallBack::createWithNode([this](Node* n) { removeSprite(n); })}),
                                       FadeOut::create(0.5f)}));
    }
    // The gap is drawn anew for each puff: 0.2, 0.3 or 0.4 s, and a steady 0.1 s while boosted.
    float next = flight.isFever ? 0.1f : 0.2f + 0.1f * float(randomInt() % 3);
    smogLayer->runAction(Sequence::create({Delay::create(next), CallBack::create([this] { makeSmog(); })}));
}

void GameAirplane::makeItem(int count) {
    for (int i = 0; i < count; ++i) addItem(flight.nextItem());
}

Sprite* GameAirplane::addItem(const AirplaneFlight::RouteItem& next) {
    Sprite* item = nullptr;
    switch (next.kind) {
        case AirplaneFlight::ItemKind::Booster:
            item = frameSpriteOrEmpty("11.png");
            item->setTag(kBoosterTag);
            item->runAction(RepeatForever::create(bob(0.7f, 5)));
            break;
        case AirplaneFlight::ItemKind::StormCloud:
            item = frameSpriteOrEmpty("cloud1.png");
            item->setTag(kStormCloudTag);
            nextCloudAnimation(item);
            break;
        case AirplaneFlight::ItemKind::Number:
            item = frameSpriteOrEmpty(numberFrame(flight.numberOf(next.slot)));
            // The tag is the slot, not the number shown: with 7 in slot 3 the item shows 07.png
            // and has tag 3, which hitNumber hands to flight.collect.
            item->setTag(next.slot);
            item->runAction(RepeatForever::create(bob(0.7f, 5)));
            break;
    }
    item->setPosition(next.at);
    itemLayer->addChild(item);
    return item;
}

// Plays one round and then calls itself, so the number of bobs is drawn again each time. A round
// lasts 2.9 s with one bob and 4.3 s with two. It runs until hitStormCloud stops the cloud's
// actions or the cloud is removed.
void GameAirplane::nextCloudAnimation(Node* cloud) {
    std::vector<FiniteTimeAction*> steps;
    int bobs = 1 + randomInt() % 2;
    for (int k = 0; k < bobs; ++k) steps.push_back(bob(0.7f, 3));
    Animation* animation = GameKit::cachedAnimation("cloud_anim");
    if (Animate* flash = animation ? Animate::create(animation) : nullptr) steps.push_back(flash);
    steps.push_back(Delay::create(1));
    steps.push_back(CallBack::createWithNode([this](Node* n) { nextCloudAnimation(n); }));
    cloud->runAction(Sequence::create(steps));
}

// Starts the new batch 300 units past the right edge of a screen 1024 wide, so that the clouds
// drift in.
void GameAirplane::makeBackCloud() { addBackClouds(flight.distance + 1324); }

void GameAirplane::gameStep(float dt) {
    // First due at distance 1024, just after the left half has jumped to the right edge; the
    // rainbow then stands near x 1322 and changes height out of sight.
    if (flight.advance(dt)) rainbow->setPositionY(float(250 + randomInt() % 200));
    scrollWorld();
    dropPassedClouds();
    // Runs after the distance has advanced and the layers have moved, so hits are judged by the
    // positions this frame shows.
    collideItems();
}

void GameAirplane::scrollWorld() {
    AirplaneFlight::SkyHalves halves = flight.skyHalves();
    backLeft->setPositionX(halves.left);
    backRight->setPositionX(halves.right);
    cloudLayer->setPositionX(-flight.distance);
    itemLayer->setPositionX(-flight.distance);
}

void GameAirplane::dropPassedClouds() {
    // Clouds come in batches: a new one is made only when the last cloud of the old one has gone.
    if (cloudLayer->getChildren().empty()) {
        makeBackCloud();
        return;
    }
    // Gathered first and removed afterwards, because removing a child while walking the list would
    // change it underfoot.
    std::vector<Node*> passed;
    for (Node* cloud : cloudLayer->getChildren()) {
        if (cloud->getPositionX() - flight.distance < kCloudGoneX) passed.push_back(cloud);
    }
    for (Node* cloud : passed) cloud->removeFromParent();
}

void GameAirplane::collideItems() {
    if (itemLayer->getChildren().empty()) {
        // After the tenth card nothing new comes: the plane is about to fly off.
        if (flight.isGameOver) return;
        // The last item usually leaves 500 units behind the screen, when nextItemX has been passed
        // too and the refill line counts. If it was picked up near the right edge, nextItemX may
        // lie farther ahead and is kept.
        flight.nextItemX = std::max(flight.nextItemX, flight.distance + kRefillAhead);
        makeItem(AirplaneFlight::kRefillItems);
        return;
    }
    // While boosted the box is 1.5 times as large but the margins cut off stay the same, so the
    // plane's reach grows by more than half.
    Rect hitBox = AirplaneFlight::hitBox(planeBox->getBoundingBox());
    // A copy, since passed items are removed from the layer inside the loop.
    std::vector<Node*> items(itemLayer->getChildren().begin(), itemLayer->getChildren().end());
    for (Node* node : items) {
        auto* item = static_cast<Sprite*>(node);
        Rect box = item->getBoundingBox();
        box.origin.x -= flight.distance;
        // Spent items, and all of them once the run is won, are only checked for having flown
        // past; nothing more can be collected.
        if (item->getTag() < 0 || flight.isGameOver || !hitBox.intersectsRect(box)) {
            if (box.origin.x + box.size.width / 2 < kItemGoneX) item->removeFromParent();
            continue;
        }
        // Number items carry their slot as tag, so this relies on the storm cloud's tag lying
        // above every slot.
        if (item->getTag() < kStormCloudTag) hitNumber(item);
        else if (item->getTag() == kBoosterTag) hitBooster(item);
        else if (item->getTag() == kStormCloudTag) hitStormCloud(item);
    }
}

// ---------------------------------------------------------------- hits

void GameAirplane::showCollectedCopy(Sprite* item) {
    if (!item->getSpriteFrame()) return;
    Sprite* copy = Sprite::createWithFrame(item->getSpriteFrame());
    copy->setAnchorPoint({0.5f, 0});
    // The copy belongs to the game and not to the scrolling layer, so the world x becomes a screen
    // x and the copy rises in place. Callers must show it before they park the item, as its
    // position is read here.
    copy->setPosition(item->getPositionX() - flight.distance, item->getPositionY());
    addChild(copy, 3);
    copy->runAction(Spawn::create({Sequence::create({JumpBy::create(0.8f, {0, 0}, 100, 1),
                                                     CallBack::createWithNode([this](Node* n) { removeSprite(n); })}),
                                   FadeOut::create(0.6f)}));
}

void GameAirplane::hitNumber(Sprite* item) {
    int slot = item->getTag();
    // Marked before anything else so that the item cannot count again in a later frame; the slot
    // has to be read first, as the tag held it.
    item->setTag(kUsedUpTag);
    showCollectedCopy(item);
    FiveInARow::Pickup pickup = flight.collect(slot);
    if (pickup == FiveInARow::Pickup::CardWon || pickup == FiveInARow::Pickup::RunWon) {
        int number = flight.numberOf(slot);
        SpriteFrame* card = GameKit::sheetFrame(numberFrame(number, "_1"));
        // Card sounds count from 0: number 7 shows 07_1.png and passes 6. The value is never
        // negative, so the popup treats it as a win.
        showGetItemPopup(card, number - 1);
        if (pickup == FiveInARow::Pickup::RunWon) endRun();
    } else {
        AppSound::playEffect("sound/game_base_2.mp3");
    }
    item->setPosition(kUsedUpAt);
}

void GameAirplane::hitBooster(Sprite* item) {
    // A booster met during a boost keeps its tag and flies on; it can still be taken if the boost
    // ends while the plane touches it.
    if (!flight.takeBooster()) return;
    item->setTag(kUsedUpTag);
    showFace(1);
    AppSound::playEffect(gamePath + "game_fly_3.mp3");
    planeBox->runAction(ScaleTo::create(0.5f, 1.5f));
    // Runs beside the growth above, which is long over when the shrink begins after 3.6 s;
    // endFever follows at 4 s.
    planeBox->runAction(Sequence::create({Delay::create(kFeverSeconds), ScaleTo::create(kFeverShrinkSeconds, 1),
                                          CallBack::create([this] { endFever(); })}));
    Sprite* flame = Sprite::create();
    flame->setPosition(0, kFlameY);
    planeBox->addChild(flame);
    runAnimation(flame, "boost_anim");
    flame->runAction(Sequence::create({Delay::create(kFeverSeconds), FadeOut::create(kFeverShrinkSeconds),
                                       CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
    showCollectedCopy(item);
    item->setPosition(kUsedUpAt);
}

void GameAirplane::hitStormCloud(Sprite* item) {
    AirplaneFlight::StormEffect effect = flight.meetStormCloud();
    // Under the shield the cloud keeps its tag, so it can still stun a plane that is touching it
    // when the shield ends.
    if (effect == AirplaneFlight::StormEffect::None) return;
    item->setTag(kUsedUpTag);
    // Ends the cloud's self-renewing round of bobs and flashes, which would otherwise play over
    // the lightning.
    item->stopAllActions();
    runAnimation(item, "light_anim");
    item->runAction(Sequence::create({Delay::create(0.5f), FadeOut::create(1)}));
    if (effect == AirplaneFlight::StormEffect::Zapped) {
        AppSound::playEffect(gamePath + "game_fly_5.mp3");
        return;
    }
    // Has to precede the stronger shake, the other animation and the stun timer below, since all
    // three run on the plane and would be stopped with the rest.
    plane->stopAllActions();
    plane->setScale(1);
    plane->setRotation(0);
    faceSprite->stopAllActions();
    faceSprite->setColor(kSooty);
    faceSprite->setRotation(-10);
    AppSound::playEffect(gamePath + "game_fly_2.mp3");
    AppSound::setMusicVolumeIfSoundOn(AppSound::kMusicVolumeUnderPopup);
    std::vector<FiniteTimeAction*> jolts;
    for (int k = 0; k < 4; ++k) {
        // Each of the four jolts moves the box by -40 to 30 units on either axis within 0.05 s.
        jolts.push_back(MoveBy::create(0.05f, {float(10 * (randomInt() % 8) - 40), float(10 * (randomInt() % 8) - 40)}));
    }
    planeBox->runAction(Sequence::create(jolts));
    startPlaneShake(5);
    runAnimation(plane, "human_anim2");
    plane->runAction(Sequence::create({Delay::create(kStunSeconds), CallBack::create([this] { endStuck(); })}));
}

void GameAirplane::endStuck() {
    flight.endStuck();
    AppSound::restoreMusicVolume();
    // Stops the strong shake, maybe halfway through a move, which is why the picture is set back
    // to its place in the box before the gentle shake starts.
    plane->stopAllActions();
    runAnimation(plane, "human_anim1");
    Size size = planeBox->getContentSize();
    plane->setPosition(size.width / 2, size.height);
    startPlaneShake(2);
    faceSprite->setColor(Color3B::white());
    faceSprite->setRotation(-3);
    // hitStormCloud stopped the nod, so it is started again from the resting angle.
    startFaceNod();
    blinkThenReady();
}

void GameAirplane::endFever() {
    showFace(0);
    flight.endFever();
    blinkThenReady();
}

void GameAirplane::blinkThenReady() {
    // Face and plane blink alike, but only the plane's sequence ends in endReady, so the shield
    // falls once, after 2 s.
    faceSprite->runAction(blink());
    plane->runAction(Sequence::create({blink(), CallBack::create([this] { endReady(); })}));
}

void GameAirplane::endReady() { flight.endReady(); }

// ---------------------------------------------------------------- steering

bool GameAirplane::acceptsTouch(const Touch&) const { return flight.canTakeHold(); }

void GameAirplane::onPlayTouchBegan(Touch* touch) {
    // Both starting points are kept because steering follows the finger's movement: the plane does
    // not jump to the finger, wherever the touch began.
    dragOrigin = planeBox->getPosition();
    dragTouch = convertToNodeSpace(touch->getLocation());
}

void GameAirplane::onPlayTouchMoved(Touch* touch) {
    // The starting points stay as they were, so a move after the stun counts the finger's whole
    // way since the touch began, and the jolts leave no offset.
    if (flight.isStuck) return;
    planeBox->setPosition(AirplaneFlight::steer(dragOrigin, dragTouch, convertToNodeSpace(touch->getLocation())));
}

// ---------------------------------------------------------------- the end

void GameAirplane::endRun() {
    // Parked this far behind, the items are cleared by collideItems as passed, and isGameOver
    // keeps it from refilling the empty layer.
    for (Node* item : itemLayer->getChildren()) {
        item->stopAllActions();
        item->setPosition(kUsedUpAt);
    }
    // The sky goes on under the plane for 3 s before it flies off.
    runAction(Sequence::create({Delay::create(3), CallBack::create([this] { flyOff(); })}));
}

void GameAirplane::flyOff() {
    finishRun(3);
    // The target is absolute, so the plane leaves from wherever steering left it and arrives after
    // 2 s.
    planeBox->runAction(MoveTo::create(2, {1000, 0}));
}
