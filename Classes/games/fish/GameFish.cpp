/*
 * Shows the rules of FishBite as a scene and feeds them: gameStep passes in time, touches on the
 * float pass in taps, and the results start the matching pictures, sounds and actions. A cast runs
 * from castFloat through startBite to escape or landFish. Both of these leave a timed action on
 * the whale that calls makeWave for the next cast, except after the last catch, when landFish
 * calls finishRun. Sprites are moved by relative, endless actions, so a change of state stops the
 * old actions and resets position or rotation before new ones start.
 */
#include "Classes/games/fish/GameFish.h"

#include <cstdio>
#include <string>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "Classes/frame/RandomSource.h"
#include "Classes/ui/LayerLine.h"
#include "Classes/shell/PlaySettings.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

// Resting heights. A hop or shiver stopped part way leaves its sprite off these, so the code that
// stops one sets the height again.
constexpr float kWhaleY = 190;
constexpr float kNuvikY = 194, kDobekY = 163;
// The rod's tip, from the whale's middle: the line starts there whatever the whale does.
constexpr Vec2 kRodTip{-270, 275};
constexpr float kDartSeconds = 0.2f;
constexpr const char* kWaveAction = "WaveAction";
constexpr const char* kSpoutAction = "fishSpout";


using GameKit::faceFrameName;
using GameKit::frameSpriteOrEmpty;
using GameKit::numbered;

GameSetup fishSetup() {
    GameSetup setup;
    setup.sheets = {"bg", "card", "wave", "whaleWave"};
    setup.gameEffects = {"game_fishing_2.mp3"};
    setup.sharedEffects = {"sound/game_base_5.mp3", "sound/game_base_6.mp3", "sound/game_base_7.mp3"};
    return setup;
}

// Jumping in place: down or up by `height` once in `seconds`.
IntervalAction* hop(float seconds, float height) { return JumpBy::create(seconds, {0, 0}, height, 1); }

// Both hops end where they began, so the bob does not drift however long it runs, and it works
// from whatever height the sprite has.
RepeatForever* bobbing(float seconds, float height) {
    return RepeatForever::create(Sequence::create({hop(seconds, -height), hop(seconds, height)}));
}

// Tilts by `degrees` at once and back after a moment, for ever (a nervous sway).
RepeatForever* twitching(float degrees) {
    return RepeatForever::create(Sequence::create(
        {RotateBy::create(0, degrees), Delay::create(0.2f), RotateBy::create(0, -degrees), Delay::create(0.2f)}));
}

Audio* audio() { return AppSound::audio(); }

}  // namespace

GameFish::GameFish() : GameScene(fishSetup()) {}

// ---------------------------------------------------------------- construction

bool GameFish::buildPlayField() {
    GameKit::addAnimation(kWaveAction, {"fishing_fish1.png", "fishing_fish2.png", "fishing_fish3.png"}, 0.35f, 1);
    GameKit::addAnimation(kSpoutAction, {"fishing_whalewater1.png", "fishing_whalewater2.png", "fishing_whalewater3.png"}, 0.25f, 1);
    // Has to run before buildWhale, which places the face by faceY[0].
    GameKit::registerFaceFrames({0, 1, 2, 3, 4}, 57, 0.5f, faceY);
    buildSea();
    buildWhale();
    buildFriends();
    buildFloatLineAndBar();
    // Holds the kinds 0 to 13 once each. gameBegin hands the shuffled order to startRun, which
    // takes the first ten, so no kind comes twice in a run.
    for (int i = 0; i < FishBite::kFishKinds; ++i) fishOrder[size_t(i)] = i;
    shuffleWith(engineRandom(), fishOrder);
    return true;
}

void GameFish::buildSea() {
    float w = visibleSize.width, h = visibleSize.height;
    Sprite* back = GameKit::spriteOrEmpty(gamePath + "fishing_bg.jpg");
    back->setPosition(w / 2, h / 2);
    // A sprite without a picture has width 0, and dividing by it would spoil the scale.
    if (back->getContentSize().width > 0) back->setScaleX(w / back->getContentSize().width);
    back->setBlendMode(BlendMode::Opaque);
    addChild(back, 0);

    Sprite* farWave = frameSpriteOrEmpty("fishing_wave2.png");
    farWave->setPosition(w / 2, 0.15f * h);
    MoveBy* drift = MoveBy::create(1.5f, {-10, 0});
    farWave->runAction(RepeatForever::create(Sequence::create({drift, drift->reverse()})));
    addChild(farWave, 1);

    Sprite* nearWave = frameSpriteOrEmpty("fishing_wave1.png");
    nearWave->setAnchorPoint({0.5f, 0});
    nearWave->setPosition(512, 0);
    MoveBy* sway = MoveBy::create(1.5f, {10, 0});
    nearWave->runAction(RepeatForever::create(Sequence::create({sway, sway->reverse()})));
    addChild(nearWave, 7);

    for (Vec2 at : {Vec2{83, 202}, Vec2{239, 195}, Vec2{305, 164}}) {
        Sprite* shadow = frameSpriteOrEmpty("fishing_shadow.png");
        shadow->setPosition(at);
        addChild(shadow, 4);
    }
}

void GameFish::buildWhale() {
    whaleSprite = frameSpriteOrEmpty("fishing_whale.png");
    whaleSprite->setName(kWhaleName);
    whaleSprite->setPosition(843, kWhaleY);
    addChild(whaleSprite, 3);
    bobWhale();

    Sprite* human = frameSpriteOrEmpty("human.png");
    // The figure is a child of the whale and the face a child of the figure, so both follow the
    // whale's bob and tilt without actions of their own.
    human->setPosition(13, 300);
    whaleSprite->addChild(human, 8);
    faceSprite = Sprite::createWithFrameName(faceFrameName(0));
    if (!faceSprite) faceSprite = Sprite::create();
    faceSprite->setAnchorPoint({0.5f, 0});
    faceSprite->setScale(0.5f);
    faceSprite->setPosition(172, faceY[0]);
    human->addChild(faceSprite, 0, 0);

    // The water spout: the whole spout picture, animated through its frames, rising once.
    Sprite* spout = GameKit::spriteOrEmpty(gamePath + "whaleWave.png");
    spout->setPosition(826, 428);
    addChild(spout, 0);
    GameKit::runAnimationForever(spout, kSpoutAction);
    MoveBy* rise = MoveBy::create(2.5f, {0, 0.02f * visibleSize.height});
    spout->runAction(Sequence::create({rise, rise->reverse()}));
}

void GameFish::buildFriends() {
    nuvikSprite = frameSpriteOrEmpty("fishing_nuvik1.png");
    nuvikSprite->setAnchorPoint({0.5f, 0});
    nuvikSprite->setPosition(239, kNuvikY);
    addChild(nuvikSprite, 5);
    dobekSprite = frameSpriteOrEmpty("fishing_dobek1.png");
    dobekSprite->setAnchorPoint({0.5f, 0});
    dobekSprite->setPosition(305, kDobekY);
    addChild(dobekSprite, 6);
}

void GameFish::buildFloatLineAndBar() {
    floatSprite = Sprite::create();
    floatSprite->setName(kFloatName);
    floatSprite->setTag(kFloatTag);
    floatSprite->setAnchorPoint({0.5f, 0});
    floatSprite->setPosition(558, FishBite::kFloatY);
    addChild(floatSprite, 11);

    lineLayer = LayerLine::create();
    lineLayer->setName(kLineName);
    // Starting values that gameStep replaces; the end already lies 10 above the float's place at
    // (558, 35), as it does there.
    lineLayer->start = {571, 464};
    lineLayer->end = {558, 45};
    lineLayer->lineWidth = 2;
    addChild(lineLayer, 9);

    barFrame = frameSpriteOrEmpty("bar_2.png");
    barFrame->setPosition(50, 390);
    barFrame->setRotation(-90);
    // The frame and the bar inside it both start invisible and are faded separately, in startBite
    // and hideBar.
    barFrame->setOpacity(0);
    addChild(barFrame, 12);
    Sprite* fill = frameSpriteOrEmpty("bar_1.png");
    powerBar = ProgressBar::create(fill);
    powerBar->setName(kPowerBarName);
    powerBar->setType(ProgressType::Bar);
    // The bar grows along its width from the left edge, and the frame's quarter turn makes it
    // stand upright.
    powerBar->setMidpoint({0, 0});
    powerBar->setBarChangeRate({1, 0});
    powerBar->setAnchorPoint({0, 0});
    // Centred in the frame.
    Size frameSize = barFrame->getContentSize(), fillSize = fill->getContentSize();
    powerBar->setPosition((frameSize.width - fillSize.width) / 2, (frameSize.height - fillSize.height) / 2);
    powerBar->setPercentage(0);
    powerBar->setOpacity(0);
    barFrame->addChild(powerBar);
}

// ---------------------------------------------------------------- the run

void GameFish::gameBegin() {
    if (Audio* a = audio(); a && PlaySettings::soundOn()) a->playEffect(gamePath + "game_fishing_1.mp3", true);
    AppSound::playEffect(gamePath + "voice.mp3");
    bite.startRun(fishOrder, randomInt());
    lineLayer->setVisible(true);
    castFloat(1.0f);
    faceSprite->stopAllActions();
    swayFace();
    hopFriends();
}

void GameFish::castFloat(float bobSeconds) {
    // Also ends the darting from nextPosition and the wave animation, which escape and landFish
    // leave running on the faded float. Without this the new float would go on darting before a
    // bite.
    floatSprite->stopAllActions();
    // castX gives 150 to 874. The opacity is set again because the last cast left the float
    // invisible.
    floatSprite->setPosition(FishBite::castX(randomInt()), FishBite::kFloatY);
    floatSprite->setOpacity(255);
    floatSprite->setRotation(0);
    floatSprite->setSpriteFrame("fishing_float.png");
    floatSprite->runAction(RepeatForever::create(Sequence::create(
        {RotateTo::create(0.1f, 3), RotateTo::create(0.1f, -3), RotateTo::create(0.1f, 0), Delay::create(1.5f)})));
    floatSprite->runAction(bobbing(bobSeconds, 2));
}

// From -1 the twitch of 2 degrees switches the face between -1 and 1. Callers stop the face's
// actions first, or the new twitch would add to the old one.
void GameFish::swayFace() {
    GameKit::showFace(faceSprite, 0, faceY);
    faceSprite->setRotation(-1);
    faceSprite->runAction(twitching(2));
}

void GameFish::hopFriends() {
    showFriends(1);
    for (Sprite* friendSprite : {nuvikSprite, dobekSprite}) {
        friendSprite->stopAllActions();
        friendSprite->runAction(RepeatForever::create(hop(0.3f, 2)));
    }
    // The hop just stopped may have left the sprite in mid-air.
    nuvikSprite->setPositionY(kNuvikY);
    dobekSprite->setPositionY(kDobekY);
}

void GameFish::showFriends(int picture) {
    nuvikSprite->setSpriteFrame(numbered("fishing_nuvik%d.png", picture));
    dobekSprite->setSpriteFrame(numbered("fishing_dobek%d.png", picture));
}

void GameFish::bobWhale() { whaleSprite->runAction(bobbing(1.0f, 2)); }

void GameFish::gameStep(float dt) {
    if (bite.isOver) return;
    // Converted anew each frame, so the line stays on the rod while the whale bobs and tilts.
    lineLayer->start = whaleSprite->convertToWorldSpace(whaleSprite->getAnchorPointInPoints() + kRodTip);
    switch (bite.update(dt)) {
        case FishBite::Tick::BiteStarted: startBite(); break;
        case FishBite::Tick::Splash: playBiteSound(); break;
        case FishBite::Tick::Escaped: escape(); break;
        case FishBite::Tick::Nothing: break;
    }
    // Asked after update, which may just have ended the bite: on an escape the bar keeps its last
    // fill while hideBar fades it out.
    if (bite.isBiting) powerBar->setPercentage(bite.barPercent());
    lineLayer->end = floatSprite->getPosition() + Vec2{0, 10};
}

void GameFish::playBiteSound() {
    EffectId id = AppSound::playEffect(gamePath + "game_fishing_2.mp3");
    // Kept so that escape and landFish can stop the sound; -1 means there is none to stop.
    narrationId = id == kNoEffect ? -1 : int(id);
}

void GameFish::startBite() {
    // Filled before it fades in: the starting power of 6 shows as 60 percent, not as the rest of
    // the last cast.
    powerBar->setPercentage(bite.barPercent());
    barFrame->runAction(FadeTo::create(0.3f, 200));
    powerBar->runAction(FadeIn::create(0.3f));
    playBiteSound();
    if (Audio* a = audio()) a->pauseMusic();

    floatSprite->stopAllActions();
    floatSprite->setRotation(0);
    GameKit::runAnimationForever(floatSprite, kWaveAction);
    whaleSprite->runAction(twitching(-1));
    nextPosition(floatSprite);

    faceSprite->stopAllActions();
    GameKit::showFace(faceSprite, 4, faceY);
    for (Sprite* friendSprite : {nuvikSprite, dobekSprite}) friendSprite->stopAllActions();
    nuvikSprite->setPositionY(kNuvikY);
    dobekSprite->setPositionY(kDobekY);
    showFriends(2);
}

// Darts once, then calls itself when the 0.2 s are over, so each dart is chosen from where the
// last one ended. At x = 980 the next dart goes 200 to the left. Stopping the sprite's actions
// breaks the chain.
void GameFish::nextPosition(Node* fish) {
    // The rules draw the height first, then the side.
    int drawY = randomInt();
    // Drawn in two statements, since C++ leaves the order of evaluating call arguments open.
    int drawX = randomInt();
    FishBite::Dart dart = FishBite::dartFrom(fish->getPositionX(), fish->getPositionY(), drawX, drawY);
    fish->runAction(Sequence::create(
        {MoveBy::create(kDartSeconds, {dart.dx, dart.dy}), CallBack::create([this, fish] { nextPosition(fish); })}));
}

void GameFish::hideBar() {
    for (Node* bar : {static_cast<Node*>(barFrame), static_cast<Node*>(powerBar)}) {
        // A fade-in from startBite may still be running and would work against the fade-out.
        bar->stopAllActions();
        bar->runAction(FadeTo::create(0.3f, 0));
    }
}

void GameFish::escape() {
    if (Audio* a = audio()) {
        if (narrationId > 0) a->stopEffect(EffectId(narrationId));
        a->resumeMusic();
    }
    AppSound::playEffect("sound/game_base_6.mp3");
    GameKit::showFace(faceSprite, 2, faceY);
    showFriends(1);
    hideBar();
    lineLayer->setVisible(false);
    floatSprite->runAction(FadeOut::create(1.0f));

    whaleSprite->stopAllActions();
    whaleSprite->setPositionY(kWhaleY);
    whaleSprite->setRotation(0);
    FiniteTimeAction* shiver = Sequence::create({MoveBy::create(0.05f, {0, -2}), MoveBy::create(0.05f, {0, 2})});
    // Ten shivers of 0.1 s and the pause bring makeWave after 1.5 s, when the float's fade of 1 s
    // is over. The next cast hangs on this action: stopping the whale's actions before then would
    // leave the game without one.
    whaleSprite->runAction(
        Sequence::create({Repeat::create(shiver, 10), Delay::create(0.5f), CallBack::create([this] { makeWave(); })}));
}

// Refusing touches once the cast is decided keeps taps from disturbing the whale and the face
// while makeWave is pending.
bool GameFish::acceptsTouch(const Touch& touch) const {
    return !bite.isOver && floatSprite->getBoundingBox().containsPoint(convertToNodeSpace(touch.getLocation()));
}

void GameFish::onPlayTouchBegan(Touch*) {
    // Removes the tilt of a quick earlier tap by its tag; stopAllActions would end the bob too.
    whaleSprite->stopActionByTag(kTiltActionTag);
    whaleSprite->setRotation(0);
    GameKit::showFace(faceSprite, 3, faceY);
    faceSprite->stopAllActions();
    faceSprite->runAction(Sequence::create({Delay::create(0.5f), CallBack::create([this] { setFace(); })}));
    Action* tilt = whaleSprite->runAction(
        Sequence::create({RotateTo::create(0, 5), Delay::create(0.3f), RotateTo::create(0.2f, 0)}));
    tilt->setTag(kTiltActionTag);

    // Judged after the tilt and the face timer are started, because on a catch landFish stops
    // both. The other way round, setFace would replace the cheering face after half a second.
    switch (bite.tap()) {
        case FishBite::Pull::Missed: AppSound::playEffect("sound/game_base_6.mp3"); break;
        case FishBite::Pull::Pulled:
            AppSound::playEffect("sound/game_base_5.mp3");
            powerBar->setPercentage(bite.barPercent());
            break;
        case FishBite::Pull::Caught:
            AppSound::playEffect("sound/game_base_5.mp3");
            powerBar->setPercentage(bite.barPercent());
            landFish();
            break;
        case FishBite::Pull::Ignored: break;
    }
}

// Sways between -3 and 3 degrees, 0.4 s a time: 4 times take 1.6 s, within the 2 s before
// makeWave, and 10 take 4 s, as long as the delay given to finishRun. The node is left at -3, so
// `then` or a later call has to level it.
void GameFish::cheer(Node* node, int times, std::function<void()> then) {
    node->setRotation(-3);
    FiniteTimeAction* sway = Sequence::create(
        {RotateBy::create(0, 6), Delay::create(0.2f), RotateBy::create(0, -6), Delay::create(0.2f)});
    if (then) node->runAction(Sequence::create({Repeat::create(sway, unsigned(times)), CallBack::create(std::move(then))}));
    else node->runAction(Repeat::create(sway, unsigned(times)));
}

void GameFish::landFish() {
    AppSound::playEffect("sound/game_base_7.mp3");
    if (Audio* a = audio()) {
        if (narrationId > 0) a->stopEffect(EffectId(narrationId));
        a->resumeMusic();
    }
    hideBar();
    lineLayer->setVisible(false);
    floatSprite->setOpacity(0);

    whaleSprite->stopAllActions();
    whaleSprite->setPositionY(kWhaleY);
    whaleSprite->setRotation(0);
    whaleSprite->runAction(JumpBy::create(1.0f, {0, 0}, 20, 2));

    showFriends(3);
    int times = bite.isRunWon() ? 10 : 4;
    faceSprite->stopAllActions();
    GameKit::showFace(faceSprite, 1, faceY);
    for (Sprite* friendSprite : {nuvikSprite, dobekSprite}) friendSprite->stopAllActions();
    cheer(faceSprite, times);
    cheer(nuvikSprite, times);
    // One callback is enough for both friends, as their cheers are equally long and
    // restoreNuvikFace levels both.
    cheer(dobekSprite, times, [this] { restoreNuvikFace(); });

    int kind = bite.lastCaughtKind();
    SpriteFrame* card = GameKit::sheetFrame(numbered("card_%d.png", kind));
    showGetItemPopup(card, kind);

    if (!bite.isRunWon()) {
        // Runs beside the jump started above and has to come after stopAllActions, which would
        // drop it.
        whaleSprite->runAction(Sequence::create({Delay::create(2.0f), CallBack::create([this] { makeWave(); })}));
        return;
    }
    finishRun(4.0f);
}

// Starts the next cast, called from the whale's action after a catch or an escape. startCast
// clears isOver, which lets gameStep and acceptsTouch work again. The whale is stopped and set to
// rest before bobWhale, since the bob takes its height from where the whale stands.
void GameFish::makeWave() {
    faceSprite->stopAllActions();
    swayFace();
    hopFriends();
    bite.startCast(randomInt());
    whaleSprite->stopAllActions();
    whaleSprite->setPositionY(kWhaleY);
    whaleSprite->setRotation(0);
    bobWhale();
    castFloat(0.5f);
    lineLayer->setVisible(true);
}

// Runs half a second after a tap, when a bite may have begun or not, so the state is asked now and
// not at the tap.
void GameFish::setFace() { GameKit::showFace(faceSprite, bite.isBiting ? 4 : 0, faceY); }

void GameFish::restoreNuvikFace() {
    for (Sprite* friendSprite : {nuvikSprite, dobekSprite}) friendSprite->setRotation(0);
    showFriends(1);
}
