/*
 * Runs a throwing game: drops carrying wands drift leftward, a thought bubble shows the wanted
 * wand, and a tap throws a ball at the tapped point. gameStep creates the drops; a touch leads
 * through throwBall to checkWand, where MagicRules judges the hit and the scene plays the outcome.
 * A drop's state lives in its node tag, which the rules read and the scene writes back. canThrow
 * spaces out the throws, and isFinished ends both throwing and new drops. Most timing hangs on
 * action sequences, so stopping a node's actions also cancels the callbacks queued on it.
 */
#include "Classes/games/magic/GameMagic.h"

#include <climits>
#include <string>
#include <vector>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

// Resting face height: base minus this factor times the face file's trailing byte; the throwing
// face sits a little higher.
constexpr float kFaceBaseY = 68;
constexpr float kThrowFaceBaseY = 70;
constexpr float kFaceOffsetFactor = 0.5f;
constexpr float kFaceX = 62;
// The values are the face numbers given to GameKit and also the indexes into faceY, so they can't
// be renumbered on their own.
enum Face { kRestingFace = 0, kFoundFace = 1, kThrowingFace = 3 };

constexpr const char* kRestAnimation = "human_anim1";
constexpr const char* kThrowAnimation = "human_anim2";
constexpr const char* kClosingAnimation = "mizzo_anim";
constexpr const char* kThrowSound = "sound/ui_base_5.mp3";
constexpr const char* kHitSound = "game_magic_2.mp3";
constexpr const char* kWrongSound = "game_magic_3.mp3";
constexpr const char* kFoundSound = "game_magic_4.mp3";
// The ball's run-up before it flies to the tapped point.
constexpr Vec2 kBallStart{100, 30};
constexpr Vec2 kBallTop{140, 100};
constexpr Vec2 kBallLaunch{250, 120};
constexpr float kFlightSecondsPerUnit = 0.0003f;
// Heights a drop floats at: its top, bobbing 25 up, stays below the card slots.
constexpr int kLowestDropY = 260;
constexpr int kHighestDropY = 435;
// Shadow pictures are 206 wide; each shadow is scaled to what stands on it.
constexpr float kShadowWidth = 206;

GameSetup magicSetup() {
    GameSetup setup;
    setup.sheets = {"data_item", "data_other"};
    // These are played with gamePath in front, the shared throw sound by its bare name; moving a
    // sound between the lists means changing its playEffect call too.
    setup.gameEffects = {"voice.mp3", kHitSound, kWrongSound, kFoundSound};
    setup.sharedEffects = {kThrowSound};
    return setup;
}


// Kinds count from 0 and pictures from 1: kind 0 is wand1.png and card1.png.
std::string wandFrame(int kind) { return "wand" + std::to_string(kind + 1) + ".png"; }
std::string cardFrame(int kind) { return "card" + std::to_string(kind + 1) + ".png"; }

}  // namespace

GameMagic::GameMagic() : GameScene(magicSetup()) {}

// ---------------------------------------------------------------- construction

bool GameMagic::buildPlayField() {
    registerAnimations();
    // Fills faceY, which showFace and resumeBodyAnimation read, so it has to run before the first
    // face is shown.
    GameKit::registerFaceFrames({kRestingFace, kFoundFace}, kFaceBaseY, kFaceOffsetFactor, faceY);
    GameKit::registerFaceFrames({kThrowingFace}, kThrowFaceBaseY, kFaceOffsetFactor, faceY);
    Sprite* back = GameKit::spriteOrEmpty(gamePath + "bg.jpg");
    back->setAnchorPoint({0, 0});
    back->setPosition(0, 0);
    addChild(back, 0);
    buildMizzo();
    buildKid();
    dropLayer = Layer::create();
    dropLayer->setName(kDropLayerName);
    // Layer 2 puts the drops in front of both figures (1) and behind the flashes (3), the ball
    // (10) and the pocket (11).
    addChild(dropLayer, 2);
    return true;
}

void GameMagic::registerAnimations() {
    // The 0.25 s frame time matches the delays in swayKid, so picture and tilt change at the same
    // pace. UINT_MAX loops keep an animation going until its sprite's actions are stopped; the
    // throw plays once.
    GameKit::addAnimation(kRestAnimation, {"kid1-1.png", "kid1-2.png"}, 0.25f, UINT_MAX);
    GameKit::addAnimation(kThrowAnimation, {"kid2-1.png", "kid2-2.png", "kid2-3.png"}, 0.15f, 1);
    GameKit::addAnimation(kClosingAnimation, {"change5-1.png", "change5-2.png"}, 0.15f, UINT_MAX);
}

void GameMagic::buildMizzo() {
    mizzoShadow = GameKit::frameSpriteOrEmpty("shadow.png");
    mizzoShadow->setPosition(512, 40);
    addChild(mizzoShadow, 1);
    mizzoSprite = GameKit::frameSpriteOrEmpty("change1.png");
    mizzoSprite->setAnchorPoint({0.5f, 0});
    mizzoSprite->setPosition(512, 30);
    addChild(mizzoSprite, 1);

    thinkSprite = GameKit::frameSpriteOrEmpty("think.png");
    thinkSprite->setPosition(708, 130);
    thinkSprite->runAction(RepeatForever::create(
        Sequence::create({JumpBy::create(1, {0, 0}, -3, 1), JumpBy::create(1, {0, 0}, 3, 1)})));
    addChild(thinkSprite, 1);
    wantedWandSprite = Sprite::create();
    wantedWandSprite->setPosition(130, 100);
    // As a child of the bubble, the wand hides, bobs and pops up together with it.
    thinkSprite->addChild(wantedWandSprite);
}

void GameMagic::buildKid() {
    Sprite* shadow = GameKit::frameSpriteOrEmpty("shadow.png");
    shadow->setPosition(200, 40);
    shadow->setScale(0.5f);
    addChild(shadow, 1);
    kidSprite = Sprite::create();
    kidSprite->setAnchorPoint({0.5f, 0});
    kidSprite->setPosition(200, 40);
    addChild(kidSprite, 1);
    swayKid(3);

    faceSprite = Sprite::create();
    faceSprite->setAnchorPoint({0.5f, 0});
    // Mirrored: the child looks toward the drops.
    faceSprite->setScale(-0.5f, 0.5f);
    faceSprite->setPosition(kFaceX, 65);
    kidSprite->addChild(faceSprite);

    Sprite* pocketShadow = GameKit::frameSpriteOrEmpty("shadow.png");
    pocketShadow->setPosition(100, 25);
    pocketShadow->setScale(0.4f);
    addChild(pocketShadow, 11);
    Sprite* pocket = GameKit::frameSpriteOrEmpty("ball_pocket.png");
    pocket->setAnchorPoint({0.5f, 0});
    pocket->setPosition(100, 20);
    // The pocket is drawn over the ball, which therefore seems to come out of it at kBallStart.
    addChild(pocket, 11);
}

void GameMagic::swayKid(float rotation) {
    kidSprite->setRotation(rotation);
    // The zero-length turns snap rather than glide: starting at 3, the body flips between 3 and -3
    // every quarter second. The turns are relative and the loop is endless, so an older sway has
    // to be stopped before a new one starts.
    kidSprite->runAction(RepeatForever::create(Sequence::create(
        {Delay::create(0.25f), RotateBy::create(0, -6), Delay::create(0.25f), RotateBy::create(0, 6)})));
    playAnimation(kidSprite, kRestAnimation);
}

void GameMagic::playAnimation(Sprite* sprite, const char* name) {
    Animation* animation = GameKit::animation(name);
    // An animation that isn't registered is skipped, and the sprite keeps its current picture.
    if (animation) sprite->runAction(Animate::create(animation));
}

void GameMagic::breathe(Node* node) {
    // ScaleTo sets absolute sizes, so this loop also pulls a sprite left at another scale back to
    // 1. It would fight with any other scaling on the same node.
    node->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.25f, 1, 0.98f), ScaleTo::create(0.25f, 1, 1)})));
}

void GameMagic::showFace(int n) {
    faceSprite->setSpriteFrame(GameKit::faceFrameName(n));
    // Each face has its own resting height, so picture and height change together.
    faceSprite->setPositionY(faceY[n]);
}

void GameMagic::showLook(int look) {
    mizzoSprite->setSpriteFrame("change" + std::to_string(look + 1) + ".png");
    mizzoShadow->setScale(mizzoSprite->getContentSize().width / kShadowWidth);
    // The tag remembers the current look: foundWand passes it to otherLook to pick a different
    // one, and wrongBurst uses it to restore the height.
    mizzoSprite->setTag(look);
    // The third look stands lower.
    mizzoSprite->setPositionY(look == 2 ? 10 : 30);
}

// ---------------------------------------------------------------- the run

void GameMagic::initGame() {
    isFinished = false;
    canThrow = true;
    rules.begin();
    showFace(kRestingFace);
    mizzoSprite->stopAllActions();
    showLook(randomInt() % MagicRules::kLooks);
    breathe(mizzoSprite);
    thinkSprite->setVisible(false);
    // The wait runs on the scene, not on mizzoSprite, whose actions are stopped on hits; otherwise
    // an early hit would cancel the first wish.
    runAction(Sequence::create({Delay::create(4), CallBack::create([this] { nextMizzoItem(); })}));
    AppSound::playEffect(gamePath + "voice.mp3");
}

void GameMagic::gameStep(float dt) {
    if (isFinished) return;
    if (rules.stepDropClock(dt)) makeDrop();
}

void GameMagic::makeDrop() {
    int kind = rules.nextDropKind();
    Sprite* drop = GameKit::frameSpriteOrEmpty("water_drop.png");
    // The tag packs the kind with the hits left; checkWand gets the kind back as tag / 10.
    drop->setTag(MagicRules::dropTag(kind));
    // Both limits are included, so y runs from 260 to 435 in whole units.
    drop->setPosition(1124, float(randomInt() % (kHighestDropY - kLowestDropY + 1) + kLowestDropY));
    dropLayer->addChild(drop, 2);
    drop->runAction(RepeatForever::create(
        Sequence::create({JumpBy::create(1, {0, 0}, -25, 1), JumpBy::create(1, {0, 0}, 25, 1)})));
    // Drifts from x 1124 to -100 in 15 s, about 82 units a second, and then removes itself if
    // nothing has burst it.
    drop->runAction(Sequence::create({MoveBy::create(15, {-1224, 0}), CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
    Sprite* wand = GameKit::frameSpriteOrEmpty(wandFrame(kind));
    Size size = drop->getContentSize();
    wand->setPosition(size.width / 2, size.height / 2);
    wand->setScale(0.9f);
    // burst and foundWand find the wand by this tag.
    wand->setTag(0);
    drop->addChild(wand);
}

void GameMagic::nextMizzoItem() {
    // Has to come before the picture is set, since wantedKind is read right after it.
    rules.wantNext();
    wantedWandSprite->setSpriteFrame(wandFrame(rules.wantedKind));
    thinkSprite->setVisible(true);
    thinkSprite->setScale(0.8f);
    thinkSprite->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1)));
}

// ---------------------------------------------------------------- throws

bool GameMagic::acceptsTouch(const Touch&) const { return canThrow && !isFinished; }

void GameMagic::onPlayTouchBegan(Touch* touch) {
    // Stays closed until resetThrow, 0.3 s later at the end of the face's sequence below.
    canThrow = false;
    AppSound::playEffect(kThrowSound);
    // Also cancels a resumeBodyAnimation still waiting from the previous throw. If that ran now,
    // it would stop the face's sequence, resetThrow would never be called and throwing would stay
    // closed.
    kidSprite->stopAllActions();
    faceSprite->stopAllActions();
    showFace(kThrowingFace);
    // The face steps from x 50 to 60 to 70 at the same 0.15 s pace as the throw pictures.
    faceSprite->setPositionX(50);
    faceSprite->runAction(Sequence::create({Delay::create(0.15f), MoveBy::create(0, {10, 0}), Delay::create(0.15f),
                                            MoveBy::create(0, {10, 0}), CallBack::create([this] { resetThrow(); })}));
    kidSprite->setRotation(-5);
    kidSprite->runAction(Sequence::create({Delay::create(0.15f), RotateBy::create(0, 5)}));
    playAnimation(kidSprite, kThrowAnimation);
    throwBall(touch->getLocation());
}

void GameMagic::throwBall(Vec2 to) {
    Sprite* ball = GameKit::frameSpriteOrEmpty("ball.png");
    ball->setName(kBallName);
    ball->setPosition(kBallStart);
    addChild(ball, 10);
    // Flight time grows with distance to keep the speed constant: a point 500 units from
    // kBallLaunch takes 0.15 s, on top of 0.3 s of run-up. Since throwing reopens after 0.3 s,
    // more than one ball can be in the air.
    float flight = kBallLaunch.distance(to) * kFlightSecondsPerUnit;
    // checkWand reads the ball's position, so it has to come before the removal.
    ball->runAction(Sequence::create({JumpTo::create(0.1f, kBallTop, 100, 1), Delay::create(0.05f), MoveTo::create(0.15f, kBallLaunch),
                                      MoveTo::create(flight, to), CallBack::createWithNode([this](Node* n) { checkWand(n); }),
                                      CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
}

void GameMagic::resetThrow() {
    canThrow = true;
    showFace(kRestingFace);
    // Queued on kidSprite so that a new throw within the half second cancels it.
    kidSprite->runAction(Sequence::create({Delay::create(0.5f), CallBack::create([this] { resumeBodyAnimation(); })}));
}

void GameMagic::resumeBodyAnimation() {
    kidSprite->stopAllActions();
    faceSprite->stopAllActions();
    // The face keeps its picture (a found wand's happy face stays until the next throw).
    faceSprite->setPosition(kFaceX, faceY[kRestingFace]);
    swayKid(-3);
}

// ---------------------------------------------------------------- hits

void GameMagic::checkWand(Node* ball) {
    // Only the point where the ball ends counts; drops it passes on the way aren't hit. Ball and
    // drop positions can be compared directly because dropLayer stays at the scene's origin.
    Vec2 p = ball->getPosition();
    Sprite* drop = nullptr;
    for (Node* child : dropLayer->getChildren()) {
        if (child->getPosition().distance(p) < kHitRadius) {
            drop = static_cast<Sprite*>(child);
            // Where drops overlap, the first in child order takes the hit, not the nearest.
            break;
        }
    }
    if (!drop) return;
    drop->setScale(0.9f);
    int tag = drop->getTag();
    int hits = MagicRules::hitsLeft(tag);
    // Uses the count from before this hit: 3 left gives 185, 2 gives 115, 1 gives 45.
    if (hits >= 1) drop->setOpacity(uint8_t(255 - (4 - hits) * 70));
    // Taken before rules.hit, after which the tag may no longer hold the kind.
    int kind = tag / 10;
    MagicRules::Hit hit = rules.hit(tag);
    drop->setTag(tag);
    switch (hit) {
        // Already fading from an earlier burst and about to be removed, so it must not score
        // twice.
        case MagicRules::Hit::Bursting: return;
        case MagicRules::Hit::Fainter:
            AppSound::playEffect(gamePath + kHitSound);
            drop->runAction(EaseElasticOut::create(ScaleTo::create(0.5f, 1), 0.3f));
            return;
        case MagicRules::Hit::Found:
        // On a won run foundWand has already started fading every drop, this one included; burst
        // then replaces that fade, leaving a single removal.
        case MagicRules::Hit::RunWon: foundWand(kind, hit == MagicRules::Hit::RunWon); break;
        case MagicRules::Hit::BurstWrong: wrongBurst(); break;
    }
    burst(drop);
}

void GameMagic::foundWand(int kind, bool last) {
    AppSound::playEffect(gamePath + kFoundSound);
    showGetItemPopup(GameKit::sheetFrame(cardFrame(kind)), kind);
    showFace(kFoundFace);
    mizzoSprite->stopAllActions();
    mizzoSprite->setScale(0.9f);
    if (!last) {
        showLook(rules.otherLook(mizzoSprite->getTag()));
        // Breathing starts only once the elastic growth is over, as both set the scale.
        mizzoSprite->runAction(Sequence::create({EaseElasticOut::create(ScaleTo::create(0.5f, 1), 0.3f),
                                                 CallBack::createWithNode([this](Node* n) { resumeMizzoAnimation(n); })}));
        // The bubble, hidden below, comes back with a new wish after 2 s; after the last wand it
        // stays hidden.
        runAction(Sequence::create({Delay::create(2), CallBack::create([this] { nextMizzoItem(); })}));
    } else {
        playAnimation(mizzoSprite, kClosingAnimation);
        finishRun(4);
        isFinished = true;
        for (Node* other : dropLayer->getChildren()) {
            // Marks the drops as spent, so a ball still in flight can't score on them while they
            // fade.
            other->setTag(MagicRules::kBursting);
            other->stopAllActions();
            if (Node* wand = other->getChildByTag(0)) wand->runAction(FadeOut::create(0.3f));
            other->runAction(Sequence::create({FadeOut::create(0.3f), CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
        }
    }
    thinkSprite->setVisible(false);
    flash({512, 130}, 0, 1, false);
}

void GameMagic::wrongBurst() {
    AppSound::playEffect(gamePath + kWrongSound);
    mizzoSprite->stopAllActions();
    // A shake cut short may have left the picture up to 5 units low, and the relative moves below
    // would keep that error.
    mizzoSprite->setPositionY(mizzoSprite->getTag() == 2 ? 10 : 30);
    mizzoSprite->runAction(
        Repeat::create(Sequence::create({MoveBy::create(0.05f, {0, -5}), MoveBy::create(0.05f, {0, 5})}), 10));
    // Needed because stopAllActions ended the breathing, or the growth from foundWand that was to
    // lead into it. It runs alongside the one-second shake, which only moves the position.
    breathe(mizzoSprite);
    for (int i = 0; i < 2; ++i) {
        // Two sparks, 0.2 s apart, at x 482 to 541 and y 80 to 179.
        float x = float(randomInt() % 60 + 482);
        float y = float(randomInt() % 100 + 80);
        flash({x, y}, 0.2f * float(i), 0.5f, true);
    }
}

void GameMagic::flash(Vec2 at, float delay, float scale, bool fadeInFirst) {
    Sprite* effect = GameKit::frameSpriteOrEmpty("effect.png");
    effect->setPosition(at);
    effect->setScale(scale);
    addChild(effect, 3);
    // The delay counts only in this branch: the spark stays invisible until then, snaps to full
    // and fades. The other branch shows it at once.
    if (fadeInFirst) {
        effect->setOpacity(0);
        effect->runAction(Sequence::create({Delay::create(delay), FadeIn::create(0), FadeOut::create(0.6f),
                                            CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
    } else {
        effect->runAction(Sequence::create({FadeOut::create(1), CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
    }
}

void GameMagic::burst(Sprite* drop) {
    drop->setTag(MagicRules::kBursting);
    // Ends the drift and bobbing, and with them the removal queued in makeDrop; the sequence below
    // takes over removing the drop.
    drop->stopAllActions();
    if (Node* wand = drop->getChildByTag(0)) wand->runAction(Spawn::create({ScaleTo::create(0.3f, 5), FadeOut::create(0.3f)}));
    drop->runAction(Sequence::create({FadeOut::create(0.3f), CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
}

void GameMagic::resumeMizzoAnimation(Node* node) { breathe(node); }
