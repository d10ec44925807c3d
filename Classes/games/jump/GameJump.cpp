/*
 * Runs the jumping game: the character bounces from cloud to cloud, picks up letters and stars,
 * and rides a rocket after a star. The rules object holds the heights and the letters, while this
 * code turns its answers into sprites, scrolling and sound. Each frame steers, then bounces or
 * flies, then either adds clouds or checks the clouds and items there are. Clouds, items and
 * character live in worldLayer, which scrolls vertically, while the buttons stay fixed on the
 * scene. A cloud and its item hold raw pointers to each other, so a link must be cut before either
 * node is removed.
 */
#include "Classes/games/jump/GameJump.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "Classes/frame/RandomSource.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

const std::vector<int> kFacePictures = {0, 1};
// Resting face height on the character: base minus this factor times the face file's trailing byte.
constexpr float kFaceBaseY = 100;
constexpr float kFaceOffsetFactor = 0.35f;
constexpr float kFaceX = 140;
// The face's place in the rocket's window.
constexpr float kRocketFaceX = 75;
constexpr float kRocketFaceDrop = 15;
constexpr int kMinPlatformClouds = 25;
constexpr int kMinBackClouds = 50;
constexpr int kBackCloudsPerCall = 100;
constexpr float kPullWidth = 1000, kPullHeight = 300, kPullSpeed = 2000;
// Marks an item that is being pulled to the character: one step below full opacity, so it can be
// told apart from 255 without a visible change.
constexpr uint8_t kPulledOpacity = 254;
// Tag of the delayed end of the rocket on the game layer, so the win can drop it alone.
constexpr int kEndFeverActionTag = 81;
constexpr const char* kFeverAnimation = "fever_anim";
constexpr const char* kBounceSound = "game_jump_1.mp3";
constexpr const char* kRocketSound = "game_jump_2.mp3";

GameSetup jumpSetup() {
    GameSetup setup;
    setup.cardStyle = 0;
    setup.sheets = {"data_item", "data_jurn"};
    setup.gameEffects = {kBounceSound, kRocketSound, "voice.mp3"};
    setup.sharedEffects = {"sound/game_base_2.mp3", "sound/game_base_3.mp3"};
    return setup;
}


// A cloud and the item on it point at each other through their user data.
Sprite* linkOf(const Node* node) {
    // The pointer form of any_cast gives null for an empty value or another type, so just a value
    // stored as exactly Sprite* counts as a link.
    const std::any& data = node->getUserData();
    const auto* linked = std::any_cast<Sprite*>(&data);
    return linked ? *linked : nullptr;
}

void link(Sprite* cloud, Sprite* item) {
    cloud->setUserData(item);
    item->setUserData(cloud);
}

// Clears both ends, so the partner does not keep a pointer to a node that is about to go.
void unlink(Sprite* node) {
    if (Sprite* other = linkOf(node)) other->setUserData(static_cast<Sprite*>(nullptr));
    node->setUserData(static_cast<Sprite*>(nullptr));
}

// The feet of the character: 60 wide and 10 high at the bottom of its box (world space).
Rect feetOf(const Node* jumperBox) {
    // For a character at x 300 this covers 270 to 330. The box uses worldLayer coordinates, as the
    // boxes of clouds and items do, so scrolling does not affect the overlap tests.
    Vec2 p = jumperBox->getPosition();
    return {p.x - 30, p.y, 60, 10};
}

// Letter 0 gives "a.png" and letter 2 gives "c.png".
std::string letterFrame(int letter) { return std::string(1, char('a' + letter)) + ".png"; }

// A copy of the children, so a loop may remove the one it is at.
std::vector<Node*> childrenOf(const Node* node) { return node->getChildren(); }

}  // namespace

GameJump::GameJump() : GameScene(jumpSetup()) {}

// ---------------------------------------------------------------- construction

bool GameJump::buildPlayField() {
    cloudTexture = GameKit::loadTexture(gamePath + "cloud.png");
    backCloudTexture = GameKit::loadTexture(gamePath + "bg_cloud.png");
    if (!cloudTexture) logLine("GameJump: no cloud.png; the clouds are empty sprites");
    registerFeverAnimation();
    GameKit::registerFaceFrames(kFacePictures, kFaceBaseY, kFaceOffsetFactor, faceY);
    buildWorld();
    buildJumper();
    buildButtons();
    // Starts from the identity so that each letter occurs once. Each call of initGame hands this
    // same order to the rules.
    for (int i = 0; i < CarLetters::kAlphabetSize; ++i) letterOrder[i] = i;
    shuffleWith(engineRandom(), letterOrder);
    return true;
}

void GameJump::registerFeverAnimation() {
    // The loop count is practically endless, so the flame flickers until endFever or winRun stops
    // the actions of `jumper`.
    GameKit::addAnimation(kFeverAnimation, {"jurn_rocket1.png", "jurn_rocket2.png"}, 1.0f / 24, UINT_MAX);
}

void GameJump::buildWorld() {
    addChild(ColorLayer::create({7, 77, 198, 255}), 0);
    worldLayer = Layer::create();
    worldLayer->setName(kWorldName);
    addChild(worldLayer, 1);
    Sprite* ground = GameKit::spriteOrEmpty(gamePath + "bg1.jpg");
    ground->setAnchorPoint({0, 0});
    ground->setPosition(0, 0);
    worldLayer->addChild(ground, 0);
    backCloudLayer = Layer::create();
    platformLayer = Layer::create();
    platformLayer->setName(kCloudLayerName);
    itemLayer = Layer::create();
    itemLayer->setName(kItemLayerName);
    // All three share one z order, so the order of adding decides: back clouds first, then the
    // platform clouds, then the items on top.
    for (Node* layer : {backCloudLayer, platformLayer, itemLayer}) worldLayer->addChild(layer, 1);
    finishBack = GameKit::spriteOrEmpty(gamePath + "bg2.jpg");
    finishBack->setAnchorPoint({0, 0});
    finishBack->setVisible(false);
    worldLayer->addChild(finishBack, 0);
}

void GameJump::buildJumper() {
    // Two nodes share the work: jumperBox carries the position and the squash of a landing, while
    // its child `jumper` carries the picture, the facing and the rocket's shaking. This way the
    // actions of one do not fight those of the other.
    jumperBox = Sprite::create();
    jumperBox->setName(kJumperName);
    jumperBox->setAnchorPoint({0.5f, 0});
    jumperBox->setPosition(40, JumpRules::kGroundY);
    worldLayer->addChild(jumperBox, 2);
    jumper = GameKit::frameSpriteOrEmpty("jurn.png");
    jumper->setAnchorPoint({0.5f, 0});
    jumper->setPosition(0, 0);
    jumperBox->addChild(jumper);
    faceSprite = Sprite::create();
    faceSprite->setAnchorPoint({0.5f, 0});
    faceSprite->setScale(0.35f);
    faceSprite->setPosition(kFaceX, 100);
    jumper->addChild(faceSprite);
    // The face flips by 6 degrees every 0.3 seconds and returns to its starting angle after each
    // pair.
    faceSprite->runAction(RepeatForever::create(Sequence::create(
        {RotateBy::create(0, 6), Delay::create(0.3f), RotateBy::create(0, -6), Delay::create(0.3f)})));
}

void GameJump::buildButtons() {
    leftButton = GameKit::frameSpriteOrEmpty("button_left.png");
    leftButton->setPosition(50, 50);
    // The right button is the left one's picture mirrored.
    rightButton = GameKit::frameSpriteOrEmpty("button_left.png");
    rightButton->setFlippedX(true);
    rightButton->setPosition(visibleSize.width - 50, 50);
    for (Sprite* button : {leftButton, rightButton}) {
        button->setScale(1.2f);
        addChild(button, 2);
    }
}

// ---------------------------------------------------------------- the run

void GameJump::initGame() {
    // isReady stays false during the hop-in, and acceptsTouch refuses touches until then.
    isReady = isFever = isGameOver = false;
    cloudsRemoved = false;
    nextBackCloudY = 400;
    moveDir = kNoSteer;
    // Cleared before platformLayer is emptied below, as it may point to one of those clouds.
    landingCloud = nullptr;
    rules.startRun(letterOrder);

    jumperBox->stopAllActions();
    jumperBox->setScale(1);
    // Starts left of the screen; the 300 units of the hop-in end at x 140.
    jumperBox->setPosition(-160, JumpRules::kGroundY);
    // The character hops in from the left; steering opens once it is in.
    jumperBox->runAction(Sequence::create({MoveBy::create(3, {300, 0}), CallBack::create([this] { setTmpStart(); })}));
    jumper->stopAllActions();
    jumper->setSpriteFrame("jurn.png");
    jumper->setScale(-1, 1);
    jumper->setOpacity(255);
    showFace(0, kFaceX, faceY[0]);
    faceSprite->setOpacity(255);

    worldLayer->setPositionY(0);
    finishBack->setVisible(false);
    platformLayer->removeAllChildren();
    backCloudLayer->removeAllChildren();
    makeBackCloud();
    makeCloud(1);
    AppSound::playEffect(gamePath + "voice.mp3");
}

void GameJump::makeBackCloud() {
    for (int k = 0; k < kBackCloudsPerCall; ++k) {
        Sprite* cloud = backCloudTexture ? Sprite::createWithTexture(backCloudTexture) : Sprite::create();
        float x = float(90 * (randomInt() % 10) + randomInt() % 100);
        // Steps of 50 to 149 keep the clouds climbing without gaps of 150 or more. The height is
        // kept between calls, so the next batch goes on above the last one.
        nextBackCloudY += 50 + randomInt() % 100;
        cloud->setPosition(x, float(nextBackCloudY));
        cloud->setScale(0.4f + 0.1f * float(randomInt() % 7));
        backCloudLayer->addChild(cloud);
    }
}

Sprite* GameJump::newCloud(float x, float y) {
    Sprite* cloud = cloudTexture ? Sprite::createWithTexture(cloudTexture) : Sprite::create();
    cloud->setPosition(x, y);
    // A new cloud starts without an item; makeCloud links one when the plan asks for it.
    cloud->setUserData(static_cast<Sprite*>(nullptr));
    platformLayer->addChild(cloud);
    return cloud;
}

void GameJump::makeCloud(int first) {
    for (const JumpRules::PlannedCloud& plan : rules.makeClouds(first)) {
        Sprite* cloud = newCloud(plan.x, plan.y);
        if (plan.itemTag != 0) {
            bool star = plan.itemTag == JumpRules::kStarTag;
            // A letter's tag is its slot plus one, because 0 means no item here and a collected
            // one in checkItems. Tag 3 stands for slot 2.
            Sprite* item = GameKit::frameSpriteOrEmpty(star ? "item.png" : letterFrame(rules.letters.letterOf(plan.itemTag - 1)));
            item->setTag(plan.itemTag);
            item->setAnchorPoint({0.5f, 0});
            item->setPosition(plan.x, plan.y);
            link(cloud, item);
            itemLayer->addChild(item);
        }
        // Called after the link is made, so the item already takes part in the cloud's first bob.
        nextCloudAnimation(cloud);
    }
}

// Bobs a cloud and its item 1 to 4 times and then calls itself again through the cloud's callback.
// The item has no callback of its own: it gets the same delay and count each round, which keeps it
// in step with the cloud. The chain ends when the game is over or not playing.
void GameJump::nextCloudAnimation(Sprite* cloud) {
    if (!isPlaying() || isGameOver) return;
    float delay = 0.02f * float(randomInt() % 10);
    int bobs = 1 + randomInt() % 4;
    // Builds a fresh action on each call, since cloud and item each need their own.
    auto bobbing = [&] {
        return Repeat::create(Sequence::create({JumpBy::create(0.7f, {0, 0}, 3, 1), JumpBy::create(0.7f, {0, 0}, -3, 1)}),
                              unsigned(bobs));
    };
    cloud->runAction(Sequence::create(
        {Delay::create(delay), bobbing(), CallBack::createWithNode([this](Node* n) { nextCloudAnimation(static_cast<Sprite*>(n)); })}));
    if (Sprite* item = linkOf(cloud)) item->runAction(Sequence::create({Delay::create(delay), bobbing()}));
}

// ---------------------------------------------------------------- one frame

void GameJump::gameStep(float dt) {
    if (isGameOver) return;
    steer(dt);
    if (isFever) fly(dt);
    else bounce(dt);
    if (int(platformLayer->getChildrenCount()) < kMinPlatformClouds) {
        // A frame that adds clouds skips the cloud and item checks; they resume as soon as enough
        // clouds are there.
        makeCloud(0);
    } else {
        checkClouds();
        checkItems(dt);
        // A win inside checkItems has already set up the closing scene, so nothing more may be
        // trimmed or added.
        if (isGameOver) return;
    }
    trimBackClouds();
}

void GameJump::steer(float dt) {
    float x = jumperBox->getPositionX();
    if (moveDir == kSteerRight) jumperBox->setPositionX(std::min(kMaxX, x + kSteerSpeed * dt));
    if (moveDir == kSteerLeft) jumperBox->setPositionX(std::max(kMinX, x - kSteerSpeed * dt));
}

// While no cloud has been removed, the ground is the floor. Afterwards it is the lowest cloud
// left, but not lower than the ground; with no clouds at all, -1 loses against kGroundY.
float GameJump::floorY() const {
    if (!cloudsRemoved) return JumpRules::kGroundY;
    float lowest = -1;
    for (Node* cloud : platformLayer->getChildren())
        if (lowest < 0 || cloud->getPositionY() < lowest) lowest = cloud->getPositionY();
    return std::max(JumpRules::kGroundY, lowest);
}

void GameJump::bounce(float dt) {
    float floor = floorY();
    JumpRules::BounceStep step = rules.stepBounce(dt, floor);
    if (step.reachedFloor) {
        // Forgets the cloud aimed at earlier, so that a fall to the ground does not make it
        // wobble.
        landingCloud = nullptr;
        AppSound::playEffect(gamePath + kBounceSound);
        // High above the ground the lowest cloud left catches the fall: the character drops onto it.
        if (floor > JumpRules::kGroundY) {
            for (Node* cloud : platformLayer->getChildren()) {
                // Exact comparison works here because floorY returned the unchanged height of one
                // of these clouds in this same frame.
                if (cloud->getPositionY() != floor) continue;
                landingCloud = static_cast<Sprite*>(cloud);
                jumperBox->runAction(MoveTo::create(0.3f, {cloud->getPositionX(), floor}));
                break;
            }
        }
    }
    // Comes after the search above because land uses landingCloud.
    if (step.landed) land();
    jumperBox->setPositionY(step.y);
}

void GameJump::land() {
    jumperBox->setScaleY(0.85f);
    jumperBox->runAction(EaseElasticOut::create(ScaleTo::create(1, 1), 0.3f));
    // Puts the landing height 100 units above the bottom edge: a base of 500 moves the world to
    // -400. A base of 60 would give 40, and the limit of 0 keeps the view from showing anything
    // below the ground.
    moveViewTo(std::min(0.f, 100 - rules.baseY));
    AppSound::playEffect(gamePath + kBounceSound);
    if (landingCloud) {
        landingCloud->runAction(Sequence::create(
            {JumpBy::create(0.2f, {0, 0}, -15, 1),
             Repeat::create(Sequence::create({ScaleTo::create(0.1f, 0.95f), ScaleTo::create(0.1f, 1)}), 3)}));
    }
}

void GameJump::moveViewTo(float y) {
    // Drops a scroll still under way, so that two moves do not pull the view to different heights.
    worldLayer->stopAllActions();
    worldLayer->runAction(MoveTo::create(0.4f, {0, y}));
}

void GameJump::fly(float dt) {
    float viewY = 0;
    bool follows = false;
    float y = rules.stepFever(dt, viewY, follows);
    if (follows) {
        // A scroll started by moveViewTo would overwrite the height set directly below.
        worldLayer->stopAllActions();
        worldLayer->setPositionY(viewY);
    }
    jumperBox->setPositionY(y);
}

void GameJump::checkClouds() {
    for (Node* node : childrenOf(platformLayer)) {
        auto* cloud = static_cast<Sprite*>(node);
        // Clouds catch the character only on the way down; while rising or in the rocket it passes
        // through them.
        if (!isFever && rules.isFalling()) checkCloud(cloud);
        // Clouds far enough below the base are dropped. The link and landingCloud are cleared
        // first because both would otherwise point to a removed node, and cloudsRemoved then makes
        // floorY stop using the ground alone.
        if (rules.baseY - cloud->getPositionY() > kKeepBelow) {
            unlink(cloud);
            if (landingCloud == cloud) landingCloud = nullptr;
            cloud->removeFromParent();
            cloudsRemoved = true;
        }
    }
}

void GameJump::trimBackClouds() {
    // A refill adds 100 clouds at once, and trimming waits for a later frame.
    if (int(backCloudLayer->getChildrenCount()) < kMinBackClouds) {
        makeBackCloud();
        return;
    }
    for (Node* cloud : childrenOf(backCloudLayer))
        if (rules.baseY - cloud->getPositionY() > kKeepBelow) cloud->removeFromParent();
}

void GameJump::checkCloud(Sprite* cloud) {
    if (!cloud->getBoundingBox().intersectsRect(feetOf(jumperBox))) return;
    // bounce has already run in this frame, so the new aim shows its effect from the next one. If
    // the feet touch several clouds, the last one checked becomes landingCloud.
    rules.aimLanding(int(cloud->getPositionY()));
    landingCloud = cloud;
}

void GameJump::checkItems(float dt) {
    Vec2 at = jumperBox->getPosition();
    for (Node* node : childrenOf(itemLayer)) {
        auto* item = static_cast<Sprite*>(node);
        // May collect the item, which sets its tag to 0, or win the run, which empties itemLayer.
        // In that case the pointers in this copied list are no longer valid, so the loop must stop
        // before touching the item again.
        checkItem(item);
        // The tenth card clears the items away.
        if (isGameOver) return;
        // A collected item is removed here and the loop ends, so at most one item is picked up in
        // a frame; the others wait for the next.
        if (item->getTag() == 0) {
            unlink(item);
            item->removeFromParent();
            return;
        }
        if (item->getTag() >= JumpRules::kStarTag) continue;
        Vec2 p = item->getPosition();
        // During the rocket, letters near the character become pulled ones. Cutting the link keeps
        // the cloud's next bob from moving them as well.
        if (isFever && item->getOpacity() == 255 && std::fabs(p.x - at.x) < kPullWidth && std::fabs(p.y - at.y) < kPullHeight) {
            item->setOpacity(kPulledOpacity);
            unlink(item);
        }
        // Does not ask for isFever, so a letter once pulled keeps coming after the rocket has
        // ended.
        if (item->getOpacity() == kPulledOpacity) {
            Vec2 toward = at - p;
            float length = toward.length();
            // Moves along the unit vector towards the character: at 2000 units a second, a frame
            // of 0.02 seconds covers 40 units. The length test avoids a division by zero.
            if (length > 0) item->setPosition(p + toward * (kPullSpeed * dt / length));
        }
    }
}

void GameJump::checkItem(Sprite* item) {
    if (!item->getBoundingBox().intersectsRect(feetOf(jumperBox))) return;
    int tag = item->getTag();
    bool star = tag == JumpRules::kStarTag;
    // Tags above the slot count are ignored unless they mark a star, and a star cannot be
    // collected during a rocket flight.
    if ((tag > CarLetters::kSlotCount && !star) || (star && isFever)) return;
    item->setTag(0);
    showCollectedCopy(item);
    if (star) collectStar(item);
    else collectLetter(item, tag - 1);
}

void GameJump::showCollectedCopy(Sprite* item) {
    if (!item->getSpriteFrame()) return;
    Sprite* copy = Sprite::createWithFrame(item->getSpriteFrame());
    copy->setAnchorPoint({0.5f, 0});
    // The copy is a child of the scene and not of the scrolling world, so the scroll is added: an
    // item at 900 with the world at -400 shows at 500.
    copy->setPosition(item->getPositionX(), item->getPositionY() + worldLayer->getPositionY());
    addChild(copy, 3);
    copy->runAction(Spawn::create(
        {Sequence::create({JumpBy::create(0.8f, {0, 0}, 200, 1), CallBack::createWithNode([this](Node* n) { removeSprite(n); })}),
         FadeOut::create(0.6f)}));
}

void GameJump::showFace(int n, float x, float y) {
    faceSprite->setSpriteFrame(GameKit::faceFrameName(n));
    faceSprite->setPosition(x, y);
}

void GameJump::collectStar(Sprite* star) {
    AppSound::playEffect(gamePath + kRocketSound);
    isFever = true;
    rules.startFever(star->getPositionY());
    // Steering stops at takeoff, and a new touch is needed to steer the rocket.
    moveDir = kNoSteer;
    jumper->setScaleX(1);
    moveViewTo(100 - rules.baseY);
    startRocket(0.6f, 30);
    // The tag lets winRun cancel this end; without that, endFever would reset the picture and the
    // view in the middle of the closing flight.
    Action* end = runAction(Sequence::create({Delay::create(kFeverSeconds), CallBack::create([this] { endFever(); })}));
    end->setTag(kEndFeverActionTag);
}

void GameJump::startRocket(float squashSeconds, int shakes) {
    showFace(1, kRocketFaceX, faceY[1] - kRocketFaceDrop);
    // Squashes before takeoff, then collapses to zero height and springs back to full size. The
    // shake and the flame below run beside it on the same node.
    jumper->runAction(Sequence::create({ScaleTo::create(squashSeconds, 1, 0.85f), Delay::create(0.2f), ScaleTo::create(0, 1, 0),
                                        EaseElasticOut::create(ScaleTo::create(0.5f, 1, 1), 0.3f)}));
    jumper->runAction(Repeat::create(Sequence::create({MoveBy::create(0.02f, {0, 5}), MoveBy::create(0.02f, {0, -5})}), unsigned(shakes)));
    Animation* rocket = GameKit::animation(kFeverAnimation);
    if (rocket) jumper->runAction(Animate::create(rocket));
}

void GameJump::endFever() {
    showFace(0, kFaceX, faceY[0]);
    isFever = false;
    // Also stops the endless flame. A shake may be cut halfway, so the position inside jumperBox
    // is reset below.
    jumper->stopAllActions();
    jumper->setSpriteFrame("jurn.png");
    jumper->setPosition(0, 0);
    worldLayer->stopAllActions();
    worldLayer->setPositionY(100 - rules.baseY);
    // The bounce goes on from high in its arc, still rising.
    rules.endFever();
}

void GameJump::collectLetter(Sprite* letter, int slot) {
    AppSound::playEffect("sound/game_base_2.mp3");
    CarLetters::Pickup pickup = rules.letters.collect(slot);
    if (pickup != CarLetters::Pickup::CardWon && pickup != CarLetters::Pickup::RunWon) return;
    // During a flight the rocket face stays, so the happy face and its restoring are left out.
    if (!isFever) {
        showFace(1, kFaceX, faceY[1]);
        faceSprite->runAction(Sequence::create({Delay::create(1), CallBack::create([this] { restoreFace(); })}));
    }
    logLine("scaleIdx === %d", setup().cardStyle);
    showGetItemPopup(letter->getSpriteFrame(), rules.letters.letterOf(slot));
    if (pickup == CarLetters::Pickup::RunWon) winRun(letter);
}

void GameJump::winRun(Sprite* letter) {
    AppSound::playEffect(gamePath + kRocketSound);
    stopActionByTag(kEndFeverActionTag);
    isFever = false;
    isGameOver = true;
    moveDir = kNoSteer;
    // The rules are moved to the letter's height first, because the view and the cloud limit below
    // are taken from baseY.
    rules.startFever(letter->getPositionY());
    rules.feverTime = 0;

    jumper->stopAllActions();
    jumper->setScale(1, 1);
    // This scroll takes 0.4 seconds and the closing move on the same layer waits 1.2, so the two
    // do not overlap.
    moveViewTo(100 - rules.baseY);
    // The final picture waits above the screen and comes down into it while the rocket flies off.
    float finishY = 1228 - worldLayer->getPositionY();
    // With the world at -1000, finishY is 2228 and the picture's lower edge appears at 1228 on
    // screen. Moving the world to -2228 brings that edge to 0.
    finishBack->setPosition(0, finishY);
    finishBack->setVisible(true);
    worldLayer->runAction(Sequence::create({Delay::create(1.2f), MoveTo::create(2.2f, {0, -finishY})}));
    jumperBox->stopAllActions();
    // Ends at 836, 450 on screen once the world has moved. The wait, the flight and the pause add
    // up to 5 seconds before finishRun.
    jumperBox->runAction(Sequence::create({Delay::create(1.2f), MoveTo::create(2.8f, {836, finishY + 450}), Delay::create(1),
                                           CallBack::create([this] { finishRun(0); })}));
    jumperBox->runAction(Sequence::create({Delay::create(1.2f), ScaleTo::create(2.8f, 0.1f)}));
    for (Node* fading : {static_cast<Node*>(jumper), static_cast<Node*>(faceSprite)}) {
        // Also drops the delayed restoreFace that collectLetter has just started, so the rocket
        // face stays to the end.
        fading->stopAllActions();
        fading->runAction(Sequence::create({Delay::create(1.2f), FadeOut::create(2.8f)}));
    }
    // Comes after the loop above, whose stopAllActions would otherwise remove the rocket's actions
    // at once.
    startRocket(1.0f, 40);

    // Clouds are drawn in front of the final picture, so those higher up, where it will come down,
    // are taken away.
    float top = rules.baseY + 614;
    for (Node* layer : {platformLayer, backCloudLayer})
        for (Node* cloud : childrenOf(layer))
            if (cloud->getPositionY() > top) cloud->removeFromParent();
    // The remaining clouds outlive their items, so their links are emptied before itemLayer is
    // cleared.
    for (Node* cloud : platformLayer->getChildren()) cloud->setUserData(static_cast<Sprite*>(nullptr));
    landingCloud = nullptr;
    itemLayer->removeAllChildren();
}

// ---------------------------------------------------------------- steering

bool GameJump::acceptsTouch(const Touch&) const { return isReady && !isGameOver; }

void GameJump::onPlayTouchBegan(Touch* touch) {
    // The side is judged from the character and not from the middle of the screen: at x 200, a
    // touch at 300 steers right.
    bool right = touch->getLocation().x >= jumperBox->getPositionX();
    moveDir = right ? kSteerRight : kSteerLeft;
    (right ? rightButton : leftButton)->setScale(1.3f);
    // The character turns to the side it goes (a negative X scale faces right); a rocket does not turn.
    float sx = jumper->getScaleX();
    // Flips the sign only when the character faces the wrong way, so repeated touches on one side
    // do not turn it back and forth.
    if (!isFever && (right ? sx > 0 : sx < 0)) jumper->setScaleX(-sx);
}

void GameJump::onPlayTouchEnded(Touch*) {
    moveDir = kNoSteer;
    // Both buttons are reset, so the side of the touch need not be remembered.
    leftButton->setScale(1.2f);
    rightButton->setScale(1.2f);
}
