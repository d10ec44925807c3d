/*
 * Moves a road past a car that keeps near one screen x. Each step adds speed times dt to distance,
 * and an obstacle's screen x is its world x minus distance. Twenty obstacle places are reused in
 * two halves: while one is driven through, the other is laid out beyond it. A hit changes the
 * obstacle's type and the state flags, and timed car actions clear those flags later through
 * callbacks. Code that stops such an action must therefore reset by hand what its callback would
 * have reset.
 */
#include "Classes/games/car/GameCar.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "Classes/frame/RandomSource.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/batch_group.h"
#include "engine/scene/particles.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

// Used here as 0 at rest, 1 for a win or fever, 2 while stuck and 4 while sliding.
const std::vector<int> kFacePictures = {0, 1, 2, 4};
// Resting face height: base minus this factor times the face file's trailing byte.
constexpr float kFaceBaseY = 78;
constexpr float kFaceOffsetFactor = 0.4f;
constexpr float kScrollWrap = 2048;
constexpr float kFarScrollRatio = 0.2f;
constexpr float kHouseScrollRatio = 0.8f;
constexpr float kHouseStartX = 3000;
// From 3000 to -1000 the house covers 4000 screen units. At 0.8 of the road's speed that takes
// 5000 units of road, or 10 s of normal driving.
constexpr float kHouseResetX = -1000;
constexpr float kHouseY = 130;
constexpr float kLetterLowY = 150;
constexpr float kLetterHighY = 340;
constexpr float kHurdleY = 120;
constexpr float kFeverSeconds = 5;
constexpr float kAttractRadius = 400;
constexpr float kAttractSpeed = 600;
// Doubles as a flag: a letter at 254 has been caught by the fever's pull and keeps flying to the
// car even after the fever ends. Laying its place out again sets 255 and clears the mark.
constexpr uint8_t kMarkedOpacity = 254;
constexpr float kGoneY = -1000;
// Ahead of the car (world units) at which the half of the road behind is laid out again.
constexpr float kRebuildLookAhead = 2400;
constexpr int kRebuildGap = 700;
constexpr int kFirstObstacleAhead = 3800;


using GameKit::faceFrameName;
using GameKit::spriteOrEmpty;

GameSetup carSetup() {
    GameSetup setup;
    setup.cardStyle = 0;
    setup.sheets = {"data_item", "img_house"};
    setup.sharedEffects = {"sound/game_base_2.mp3", "sound/game_base_3.mp3"};
    for (int i = 1; i <= 6; ++i) setup.gameEffects.push_back("game_car_" + std::to_string(i) + ".mp3");
    return setup;
}

// Wraps a scrolling texture x into [0, 2048).
float wrapScroll(float x) {
    while (x >= kScrollWrap) x -= kScrollWrap;
    while (x < 0) x += kScrollWrap;
    return x;
}

// A negative `by` scrolls back, which the knock-back uses.
void scrollTexture(Sprite* sprite, float by) {
    Rect rect = sprite->getTextureRect();
    rect.origin.x = wrapScroll(rect.origin.x + by);
    sprite->setTextureRect(rect);
}

const char* obstacleName(int type) {
    switch (type) {
        case GameCar::kObstacleStar: return "star";
        case GameCar::kObstacleLetter: return "letter";
        case GameCar::kObstacleSkid: return "skid";
        case GameCar::kObstacleBlock: return "block";
        default: return "";
    }
}

}  // namespace

GameCar::GameCar() : GameScene(carSetup()) {}

// ---------------------------------------------------------------- construction

bool GameCar::buildPlayField() {
    buildBackgrounds();
    // Comes before buildCar, which reads faceY[0] and the frame of face 0.
    GameKit::registerFaceFrames(kFacePictures, kFaceBaseY, kFaceOffsetFactor, faceY);
    buildCar();
    buildObstacles();

    for (int i = 0; i < CarLetters::kAlphabetSize; ++i) letterOrder[i] = i;
    // Shuffled here and not in initGame, so starting the run again on this field keeps the same
    // letters.
    shuffleWith(engineRandom(), letterOrder);

    buildHouse();
    return true;
}

void GameCar::buildBackgrounds() {
    farBack = spriteOrEmpty(gamePath + "back1.jpg");
    farBack->setAnchorPoint({0, 1});
    farBack->setPosition(0, visibleSize.height);
    road = spriteOrEmpty(gamePath + "back2.jpg");
    road->setAnchorPoint({0, 0});
    road->setPosition(0, 0);
    road->setScaleY(1.02f);
    for (Sprite* back : {farBack, road}) {
        float height = back->getTexture() ? float(back->getTexture()->height()) : 0;
        back->setTextureRepeat(true);
        // Both are opaque photographs: drawing them without blending saves a full-screen blend.
        back->setBlendMode(BlendMode::Opaque);
        // The rect is one screen wide and slides along the texture; past the right edge, repeat
        // mode shows the picture's start again.
        if (back->getTexture()) back->setTextureRect({0, 0, visibleSize.width, height});
        addChild(back, 0);
    }
}

void GameCar::buildCar() {
    obstacleLayer = Node::create();
    obstacleLayer->setName(kRoadLayerName);
    addChild(obstacleLayer, 3);
    // Room for the obstacles' shadows and the car's own. If the batch can't be made,
    // shadowTexture_ stays null and addShadow returns empty sprites.
    if (BatchGroup* batch = BatchGroup::create(gamePath + "car_shadow.png", kObstacleCount + 1)) {
        shadowLayer_ = batch;
        shadowTexture_ = batch->getTexture();
    } else {
        shadowLayer_ = Node::create();
    }
    addChild(shadowLayer_, 2);

    carShadow = addShadow();
    carShadow->setPosition(kCarX, 130);
    car = spriteOrEmpty(gamePath + "car.png");
    car->setName(kCarName);
    car->setAnchorPoint({0.5f, 0});
    car->setPosition(kCarX, kCarGroundY);
    addChild(car, 4);
    startCarSprings();

    faceSprite = Sprite::createWithFrameName(faceFrameName(0));
    if (!faceSprite) faceSprite = Sprite::create();
    faceSprite->setAnchorPoint({0.5f, 0});
    faceSprite->setScale(-0.4f, 0.4f);
    faceSprite->setPosition(87, faceY[0]);
    faceSprite->setRotation(-3);
    // As a child of the car, the face shares its squash, tilt and jumps.
    car->addChild(faceSprite);
    startFaceNod();
}

void GameCar::startCarSprings() {
    car->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.3f, 1, 0.9f), EaseBackOut::create(ScaleTo::create(0.5f, 1, 1))})));
}

// The turns are relative, so the rotation at the start sets the range: from -3 the face flips
// between -3 and 3. Stopping halfway leaves the extra 6 degrees in place.
void GameCar::startFaceNod() {
    faceSprite->runAction(RepeatForever::create(Sequence::create(
        {RotateBy::create(0, 6), Delay::create(0.3f), RotateBy::create(0, -6), Delay::create(0.3f)})));
}

// One index ties together an obstacle's sprite, shadow and state. The sprites wait off screen and
// invisible; "a.png" is only a first frame until setUpObstacle picks the real one.
void GameCar::buildObstacles() {
    obstacles.clear();
    shadows_.clear();
    for (int i = 0; i < kObstacleCount; ++i) {
        Sprite* obstacle = Sprite::createWithFrameName("a.png");
        if (!obstacle) obstacle = Sprite::create();
        obstacle->setAnchorPoint({0, 0});
        obstacle->setPosition(-1000, -1000);
        obstacle->setOpacity(0);
        obstacleLayer->addChild(obstacle);
        Sprite* shadow = addShadow();
        shadow->setAnchorPoint({0, 0.5f});
        shadow->setOpacity(0);
        obstacle->setUserData(shadow);
        obstacles.push_back(obstacle);
        shadows_.push_back(shadow);
        obstacleState[i] = {};
    }
}

void GameCar::buildHouse() {
    for (int h : kHouseNumbers) {
        std::string n = std::to_string(h);
        GameKit::addAnimation("house_" + n, {"1_" + n + ".png", "1_" + n + "_2.png"}, 0.5f, 1);
    }
    fillHouseOrder();
    house = Sprite::create();
    house->setName("house");
    // Anchored at the right edge, so the whole picture is past the left of the screen when it
    // reaches the reset point.
    house->setAnchorPoint({1, 0});
    house->setPosition(kHouseStartX, kHouseY);
    addChild(house, 2);
}

void GameCar::fillHouseOrder() { houseOrder = kHouseNumbers; }

// The old loop is stopped first, or two endless animations would compete for the picture. If the
// animation is missing, the house keeps the picture it had.
void GameCar::startHouse(int houseNumber) {
    house->stopAllActions();
    Animation* animation = GameKit::animation("house_" + std::to_string(houseNumber));
    if (Animate* animate = animation ? Animate::create(animation) : nullptr) house->runAction(RepeatForever::create(animate));
}

// ---------------------------------------------------------------- the run

void GameCar::initGame() {
    isGameOver = groupToggle = isStuck = isSliding = isFever = isJumping = false;
    distance = kStartDistance;
    knockStep = 0;
    // Has to precede the layout, because each letter laid out asks these rules for its slot.
    letters.startRun(letterOrder);

    int x = int(distance + kFirstObstacleAhead);
    x = layOutObstacles(0, kObstacleCount / 2, x, true);
    // On a fresh field this half stays empty and only gets positions. rebuildHalfIfDue gives it
    // kinds and new positions before the car gets there.
    layOutObstacles(kObstacleCount / 2, kObstacleCount, x, false);

    AppSound::playEffect(gamePath + "voice.mp3");

    shuffleWith(engineRandom(), houseOrder);
    houseCount = 0;
    house->setPosition(kHouseStartX, kHouseY);
    startHouse(houseOrder[0]);
}

int GameCar::getNextItem() { return letters.getNextItem(); }

int GameCar::layOutObstacles(int first, int last, int x, bool drawKinds) {
    for (int i = first; i < last; ++i) {
        int r1 = randomInt();
        ObstacleState& state = obstacleState[i];
        state.x = x;
        if (drawKinds) {
            int r = randomInt() % 50;
            // Of the 50 values, 0 to 30 give a letter (62%), 31 to 33 a skid (6%), 34 to 40 a
            // block (14%) and 41 to 49 a star (18%).
            state.type = r <= 30 ? kObstacleLetter : r <= 33 ? kObstacleSkid : r <= 40 ? kObstacleBlock : kObstacleStar;
            bool floating = state.type == kObstacleLetter || state.type == kObstacleStar;
            // The car's box spans y 90 to 190 on the ground. A low item's box spans 100 to 200 and
            // is met by driving; a high one starts at 290 and needs a jump.
            state.y = int(floating ? (r1 % 2 ? kLetterHighY : kLetterLowY) : kHurdleY);
        }
        // Before the position is set, since it may still lower state.y.
        setUpObstacle(i);
        obstacles[i]->setPosition(float(state.x), float(state.y));
        x += 500 + 20 * (randomInt() % 10);
    }
    return x;
}

// Dresses a reused place for its new kind, first ending any spin, flight or fade left from its
// last use. Letters take their slots in the order they are laid out, so calling this for a letter
// moves the letter rules on.
void GameCar::setUpObstacle(int i) {
    ObstacleState& state = obstacleState[i];
    Sprite* sprite = obstacles[i];
    Sprite* shadow = shadowOf(i);
    sprite->stopAllActions();
    sprite->setRotation(0);
    sprite->setName(obstacleName(state.type));
    sprite->setOpacity(state.type == kObstacleNone ? 0 : 255);
    // Only hurdles cast a shadow on the road.
    shadow->setOpacity(0);
    switch (state.type) {
        case kObstacleStar: sprite->setSpriteFrame("item.png"); break;
        case kObstacleLetter: {
            int slot = getNextItem();
            char name[8];
            std::snprintf(name, sizeof name, "%c.png", 'a' + letters.letterOf(slot));
            sprite->setSpriteFrame(name);
            // hitLetter reads the slot back from this tag.
            sprite->setTag(slot);
            break;
        }
        case kObstacleSkid:
        case kObstacleBlock: {
            if (state.type == kObstacleSkid) {
                sprite->setSpriteFrame("hurdle1.png");
            } else {
                int k = 2 + randomInt() % 3;
                sprite->setSpriteFrame("hurdle" + std::to_string(k) + ".png");
                // hitBlock works out the landing height from this tag.
                sprite->setTag(k);
                if (k == 4) state.y -= 5;
            }
            // An empty shadow sprite has width 0; 209 then stands in to avoid dividing by zero.
            // With that width, a hurdle 199 wide gives scale 1.
            float shadowWidth = shadow->getContentSize().width > 0 ? shadow->getContentSize().width : 209;
            shadow->stopAllActions();
            shadow->setPosition(shadow->getPositionX(), float(state.y + 10));
            shadow->setScale((sprite->getContentSize().width + 10) / shadowWidth, 1.6f);
            shadow->setOpacity(255);
            break;
        }
        default: break;
    }
}

Sprite* GameCar::addShadow() {
    Sprite* shadow = shadowTexture_ ? Sprite::createWithTexture(shadowTexture_) : Sprite::create();
    shadowLayer_->addChild(shadow);
    return shadow;
}

Sprite* GameCar::shadowOf(int i) const {
    return shadows_[size_t(i)];
}

// The order is the priority: being stuck beats a slide, and a slide beats a fever.
float GameCar::currentSpeed() const {
    if (isStuck) return 0;
    if (isSliding) return kSlideSpeed;
    if (isFever) return kFeverSpeed;
    return kDriveSpeed;
}

// At 500 units per second a step of 0.016 s moves the road 8 units. collide comes last because it
// also places the sprites, using the new distance and any obstacles just laid out.
void GameCar::gameStep(float dt) {
    float g = dt * currentSpeed();
    distance += g;
    scrollWorld(g);
    rebuildHalfIfDue();
    collide(dt);
}

void GameCar::scrollWorld(float g) {
    scrollTexture(farBack, kFarScrollRatio * g);
    scrollTexture(road, g);
    house->setPositionX(house->getPositionX() - kHouseScrollRatio * g);
    if (house->getPositionX() <= kHouseResetX) {
        ++houseCount;
        // The count keeps growing; the modulo brings the shuffled houses round again in the same
        // order.
        startHouse(houseOrder[houseCount % kHouseCount]);
        house->setPositionX(kHouseStartX);
    }
}

// groupToggle is false while the first half is being driven through. Once that half's last
// obstacle is within 2400 units, the other half is laid out from 700 beyond it. Nine gaps of at
// least 500 put the near half's first obstacle 2100 or more behind by then, so the half being
// reused is further back still.
void GameCar::rebuildHalfIfDue() {
    int half = kObstacleCount / 2;
    if (!groupToggle && distance + kRebuildLookAhead >= float(obstacleState[half - 1].x)) {
        groupToggle = true;
        layOutObstacles(half, kObstacleCount, obstacleState[half - 1].x + kRebuildGap, true);
    } else if (groupToggle && distance + kRebuildLookAhead >= float(obstacleState[kObstacleCount - 1].x)) {
        groupToggle = false;
        layOutObstacles(0, half, obstacleState[kObstacleCount - 1].x + kRebuildGap, true);
    }
}

// Places the active obstacles on screen and tests them against one car box taken at the start, so
// a hit that moves the car doesn't change the later tests of this step.
void GameCar::collide(float dt) {
    Vec2 carPos = car->getPosition();
    Rect carBox{carPos.x - 32, carPos.y - 32, 64, 100};
    Vec2 attraction{carPos.x, carPos.y + 70};
    for (int i = 0; i < kObstacleCount; ++i) {
        ObstacleState& state = obstacleState[i];
        // Used-up obstacles aren't placed any more, which leaves a kicked hurdle free to follow
        // its flight action.
        if (state.type == kObstacleNone) continue;
        Sprite* sprite = obstacles[i];
        if (state.type == kObstacleLetter) {
            Vec2 at{float(state.x) - distance, float(state.y)};
            if (isFever && sprite->getOpacity() == 255 && at.distance(attraction) < kAttractRadius) {
                sprite->setOpacity(kMarkedOpacity);
            }
            if (sprite->getOpacity() == kMarkedOpacity) {
                Vec2 toward = attraction - at;
                float length = toward.length();
                // A letter exactly at the target has no direction, and dividing by its length
                // would fail.
                if (length > 0) {
                    // The pull works on the world position, on top of the road's own movement: 600
                    // units per second is about 10 units in a step of 1/60 s.
                    state.x += int(std::lround(kAttractSpeed * dt * toward.x / length));
                    state.y += int(std::lround(kAttractSpeed * dt * toward.y / length));
                }
            }
        }
        float sx = float(state.x) - distance;
        sprite->setPosition(sx, float(state.y));
        if (state.type >= kObstacleSkid) shadowOf(i)->setPositionX(sx - 5);
        // A block already hit still scrolls with its shadow but can't be hit again.
        if (state.type > kObstacleBlock) continue;
        Rect box{sx, float(state.y) - 50, 100, 100};
        if (!carBox.intersectsRect(box)) continue;
        switch (state.type) {
            // If this ends the run, endRun empties every place and the rest of the loop finds
            // nothing to test.
            case kObstacleLetter: hitLetter(i); break;
            case kObstacleStar: hitStar(i); break;
            case kObstacleSkid: hitSkid(i); break;
            case kObstacleBlock: hitBlock(i, sx); break;
            default: break;
        }
    }
}

// ---------------------------------------------------------------- hits

void GameCar::showCollectedCopy(int i) {
    Sprite* sprite = obstacles[i];
    if (!sprite->getSpriteFrame()) return;
    Sprite* copy = Sprite::createWithFrame(sprite->getSpriteFrame());
    copy->setAnchorPoint({0.5f, 0});
    copy->setPosition(sprite->getPosition());
    addChild(copy, 3);
    copy->runAction(Spawn::create(
        {Sequence::create({JumpBy::create(0.8f, {0, 0}, 200, 1), CallBack::createWithNode([this](Node* n) { removeSprite(n); })}),
         FadeOut::create(0.6f)}));
}

void GameCar::showFace(int n) {
    faceSprite->setSpriteFrame(faceFrameName(n));
    faceSprite->setPositionY(faceY[n]);
}

void GameCar::hitLetter(int i) {
    // Marked used first, so the letter counts once even though the boxes overlap for several
    // steps.
    obstacleState[i].type = kObstacleNone;
    showCollectedCopy(i);
    int slot = obstacles[i]->getTag();
    CarLetters::Pickup pickup = letters.collect(slot);
    if (pickup == CarLetters::Pickup::CardWon || pickup == CarLetters::Pickup::RunWon) {
        showFace(1);
        runAction(Sequence::create({Delay::create(1), CallBack::create([this] { restoreFace(); })}));
        showGetItemPopup(obstacles[i]->getSpriteFrame(), letters.letterOf(slot));
        if (pickup == CarLetters::Pickup::RunWon) {
            // endRun hides all obstacles itself, so the pickup sound and the parking below are
            // skipped.
            endRun();
            return;
        }
    }
    AppSound::playEffect("sound/game_base_2.mp3");
    obstacles[i]->setPosition(0, kGoneY);
}

void GameCar::hitStar(int i) {
    // During a fever a star is left untouched: it doesn't lengthen the fever and scrolls on.
    if (isFever) return;
    if (isSliding) endSlide();
    obstacleState[i].type = kObstacleNone;
    isFever = true;
    AppSound::playEffect(gamePath + "game_car_5.mp3");
    showFace(1);

    Particles* stars = Particles::createFlower();
    if (stars) {
        if (Texture* picture = GameKit::loadTexture("stars.png")) stars->setTexture(picture);
        stars->setTotalParticles(200);
        // At this rate all 200 stars are out after about 0.02 s.
        stars->setEmissionRate(10000);
        stars->setDuration(3);
        stars->setLife(3);
        stars->setSpeed(110);
        stars->setSpeedVar(0);
        stars->setPositionType(ParticlePositionType::Grouped);
        // Each star leaves an emitter behind; it goes once its last particle is gone.
        stars->setAutoRemoveOnFinish(true);
        Size carSize = car->getContentSize();
        stars->setPosition(carSize.width / 2, carSize.height / 2);
        car->addChild(stars);
    }
    // The timer lives on the car. hitBlock's stopAllActions can't cut it off, because that branch
    // is not reached during a fever.
    car->runAction(Sequence::create({Delay::create(kFeverSeconds), CallBack::create([this] { endFever(); })}));
    showCollectedCopy(i);
    obstacles[i]->setPosition(0, kGoneY);
}

void GameCar::hitSkid(int i) {
    // A second skid during a slide is ignored and stays on the road.
    if (isSliding) return;
    obstacleState[i].type = kObstacleNone;
    if (isFever) {
        kickAway(i);
        return;
    }
    shadowOf(i)->setOpacity(0);
    // Only the jump is stopped, by its tag, so the car's springs keep running.
    car->stopActionByTag(kJumpActionTag);
    car->setRotation(0);
    // The stopped jump no longer reaches its endJump callback, so the flag, tilt and height are
    // reset here.
    isJumping = false;
    car->setPositionY(kCarGroundY);
    carShadow->stopAllActions();
    carShadow->setScale(1);
    AppSound::playEffect(gamePath + "game_car_4.mp3");
    isSliding = true;
    showFace(4);
    // Four swings of 0.4 s make the slide 1.6 s long, about 1000 units of road at slide speed.
    Action* slide = car->runAction(Sequence::create(
        {Repeat::create(Sequence::create({MoveBy::create(0.2f, {20, 0}), MoveBy::create(0.2f, {-20, 0})}), 4),
         CallBack::create([this] { endSlide(); })}));
    slide->setTag(kSlideActionTag);
    faceSprite->stopAllActions();
    faceSprite->setRotation(-10);
    obstacles[i]->setPosition(0, kGoneY);
}

void GameCar::hitBlock(int i, float sx) {
    if (isFever) {
        obstacleState[i].type = kObstacleNone;
        kickAway(i);
        return;
    }
    obstacleState[i].type = kObstacleBlockHit;
    // The boxes can meet with sx up to 167, while the car's x is normally 135. At sx 150 the
    // hurdle is still ahead and stops the car; at sx 90 the car is over it and bounces.
    if (car->getPositionX() < sx) {
        // Ran into its front: stopped, knocked back, shaken.
        obstacles[i]->runAction(FadeOut::create(1));
        shadowOf(i)->runAction(FadeOut::create(1));
        stuckAnimation();
        // Ends the springs, jump and slide together with their callbacks, so scale, tilt, height
        // and flags are all put back by hand.
        car->stopAllActions();
        car->setPosition(kCarX, car->getPositionY());
        car->setScale(1);
        car->setRotation(0);
        faceSprite->stopAllActions();
        faceSprite->setRotation(-10);
        isJumping = isSliding = false;
        car->setPositionY(kCarGroundY);
        carShadow->stopAllActions();
        carShadow->setScale(1);
        isStuck = true;
        AppSound::playEffect(gamePath + "game_car_2.mp3");
        showFace(2);
        // Twenty shakes of 0.1 s hold the car for 2 s before endStuck lets it go.
        car->runAction(Sequence::create(
            {Repeat::create(Sequence::create({MoveBy::create(0.05f, {0, 5}), MoveBy::create(0.05f, {0, -5})}), 20),
             CallBack::create([this] { endStuck(); })}));
        return;
    }
    // Came down onto it: bumps over.
    car->stopActionByTag(kJumpActionTag);
    // Pictures 2, 3 and 4 give landing heights of 180, 200 and 220.
    float top = 140 + 20.0f * float(obstacles[i]->getTag());
    // The endJump step clears the isJumping set below as soon as the sequence runs, so a tap can
    // jump again from the bounce.
    Action* bump = car->runAction(Sequence::create(
        {Place::create({car->getPositionX(), top}), CallBack::create([this] { endJump(); }),
         JumpTo::create(0.3f, {kCarX, kCarGroundY}, 50, 1), JumpTo::create(0.2f, {kCarX, kCarGroundY}, 10, 1)}));
    bump->setTag(kJumpActionTag);
    isJumping = true;
    AppSound::playEffect(gamePath + "game_car_3.mp3");
}

// Callers set the type to kObstacleNone first; otherwise collide would keep putting the hurdle
// back on the road.
void GameCar::kickAway(int i) {
    AppSound::playEffect(gamePath + "game_car_6.mp3");
    Sprite* hurdle = obstacles[i];
    hurdle->runAction(Spawn::create(
        {RotateBy::create(0.5f, 1440), MoveTo::create(0.5f, {1500, float(700 + randomInt() % 100)})}));
    Sprite* shadow = shadowOf(i);
    shadow->runAction(Spawn::create({MoveTo::create(0.5f, {1500, shadow->getPositionY()}), ScaleBy::create(0.5f, 0.5f)}));
}

// ---------------------------------------------------------------- touch and state steps

bool GameCar::acceptsTouch(const Touch&) const { return !isGameOver; }

void GameCar::onPlayTouchBegan(Touch*) {
    // Ignored taps are not remembered for later.
    if (isJumping || isStuck || isSliding) return;
    isJumping = true;
    setJump();
}

void GameCar::setJump() {
    AppSound::playEffect(gamePath + "game_car_1.mp3");
    // A jump from higher up goes higher: from the ground at 122 this adds 36 for a height of 236,
    // from a bounce at 180 it adds 65 for 265.
    float h = (car->getPositionY() - 50) / 2;
    car->setRotation(-20);
    car->stopActionByTag(kJumpActionTag);
    // endJump sits before the two small bounces, so the next tap is accepted during them; the tag
    // lets that new jump replace what is left.
    Action* jump = car->runAction(Sequence::create(
        {JumpTo::create(0.7f, {kCarX, kCarGroundY}, h + 200, 1), CallBack::create([this] { endJump(); }),
         JumpTo::create(0.3f, {kCarX, kCarGroundY}, 50, 1), JumpTo::create(0.2f, {kCarX, kCarGroundY}, 10, 1)}));
    jump->setTag(kJumpActionTag);
    // Shrinks and grows back in 0.7 s, matching the main arc.
    carShadow->runAction(Sequence::create(
        {EaseExponentialOut::create(ScaleTo::create(0.35f, 0.9f)), EaseExponentialIn::create(ScaleTo::create(0.35f, 1))}));
}

void GameCar::endJump() {
    isJumping = false;
    car->setRotation(0);
}

void GameCar::endSlide() {
    isSliding = false;
    showFace(0);
    faceSprite->setRotation(-3);
    // Clears any running nod before a new one starts, or the two would add up.
    faceSprite->stopAllActions();
    startFaceNod();
}

// Pushes the world back in eight calls of 20, 19, down to 13 units, 132 in all. It moves the
// backgrounds and house itself because the speed is 0 while stuck; obstacles follow through
// distance in the next collide.
void GameCar::stuckAnimation() {
    int k = knockStep;
    float back = float(20 - k);
    distance -= back;
    knockStep = k + 1;
    scrollTexture(farBack, -kFarScrollRatio * back);
    scrollTexture(road, -back);
    house->setPositionX(house->getPositionX() + kHouseScrollRatio * back);
    if (k <= 6) {
        // Runs on the scene, so stopping the car's actions doesn't interrupt the knock-back.
        runAction(Sequence::create({Delay::create(0.016f), CallBack::create([this] { stuckAnimation(); })}));
    } else {
        knockStep = 0;
    }
}

// Restarts the springs and the nod, which hitBlock had stopped.
void GameCar::endStuck() {
    showFace(0);
    isStuck = false;
    startCarSprings();
    startFaceNod();
}

void GameCar::endFever() {
    isFever = false;
    showFace(0);
}

// Ends the fever, bars further taps and clears the places currently laid out, while distance and
// the scrolling go on.
void GameCar::endRun() {
    isGameOver = true;
    isFever = false;
    for (int i = 0; i < kObstacleCount; ++i) {
        obstacleState[i].type = kObstacleNone;
        obstacles[i]->stopAllActions();
        obstacles[i]->setRotation(0);
        obstacles[i]->setOpacity(0);
        shadowOf(i)->stopAllActions();
        shadowOf(i)->setOpacity(0);
    }
    // The road rolls on under the car for 3 s before it drives off.
    runAction(Sequence::create({Delay::create(3), CallBack::create([this] { driveOff(); })}));
}

void GameCar::driveOff() {
    finishRun(3);
    car->runAction(MoveBy::create(2, {1000, 0}));
    // The shadow is not a child of the car and needs the same move of its own.
    carShadow->runAction(MoveBy::create(2, {1000, 0}));
}
