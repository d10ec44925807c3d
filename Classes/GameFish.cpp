/*
 * Runs the fishing game: it draws the sea, the whale with its rider, two friends, the float and
 * the line, and turns the outcomes of the rule object bite into pictures, sounds and actions.
 * gameSchedule starts the run on the first playable frame, then feeds time to bite and follows the
 * float with the line. Taps on the float go to bite.tap and may end in landFish, while a bite that
 * runs out ends in escape. Both lead to makeWave, which resets the figures and casts again, until
 * a won run goes to the ending scene.
 */
#include "Classes/GameFish.h"

#include <cstdio>
#include <string>

#include "Classes/GameSound.h"
#include "Classes/LayerLine.h"
#include "Classes/LayerScene.h"
#include "Classes/Util.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

constexpr int kFaceCount = 5;
constexpr float kWhaleY = 190;
constexpr float kNuvikY = 194, kDobekY = 163;
// The rod's tip, from the whale's middle: the line starts there whatever the whale does.
constexpr Vec2 kRodTip{-270, 275};
constexpr float kDartSeconds = 0.2f;
constexpr const char* kWaveAction = "WaveAction";
constexpr const char* kSpoutAction = "fishSpout";

Assets* assets() { return Stage::get().assets(); }

std::string faceFrameName(int n) { return "face" + std::to_string(n); }

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Gives back an empty sprite instead of null, so the builders can position and attach the result
// without checking it.
Sprite* frameOrEmpty(const std::string& frame) {
    if (Sprite* sprite = Sprite::createWithFrameName(frame)) return sprite;
    logLine("GameFish: frame %s is missing; left out", frame.c_str());
    return Sprite::create();
}

template <class Array>
void shuffle(Array& values) {
    // A Fisher-Yates shuffle: going down from the last index, each value swaps with one at index 0
    // to i. With five values the first step picks from 0 to 4, the next from 0 to 3. It relies on
    // randomInt never being negative.
    for (int i = int(values.size()) - 1; i > 0; --i) std::swap(values[i], values[randomInt() % (i + 1)]);
}

// Jumping in place: down or up by `height` once in `seconds`.
IntervalAction* hop(float seconds, float height) { return JumpBy::create(seconds, {0, 0}, height, 1); }

// A negative height makes the first jump go down, the second goes up, and both end where they
// started, so the node does not drift however long this repeats.
RepeatForever* bobbing(float seconds, float height) {
    return RepeatForever::create(Sequence::create({hop(seconds, -height), hop(seconds, height)}));
}

// Tilts by `degrees` at once and back after a moment, for ever (a nervous sway).
RepeatForever* twitching(float degrees) {
    return RepeatForever::create(Sequence::create(
        {RotateBy::create(0, degrees), Delay::create(0.2f), RotateBy::create(0, -degrees), Delay::create(0.2f)}));
}

Audio* audio() { return GameSound::audio(); }

}  // namespace

Scene* GameFish::createScene() { return createSceneWithLayer<GameFish>(); }

GameFish* GameFish::create() { return makeAutoreleased<GameFish>(); }

// ---------------------------------------------------------------- construction

bool GameFish::init() {
    cardStyle = 1;
    cardSlotCount = 10;
    if (!GameScene::init()) return false;
    registerTouchListener();

    // The sheets are loaded before anything is built, because the animations and frameOrEmpty look
    // their frames up by name.
    if (Assets* a = assets()) {
        for (const char* sheet : {"bg", "card", "wave"}) a->sheets().addSheet(gamePath + sheet + ".plist", gamePath + sheet + ".png");
        a->sheets().addSheet("img_box.plist", "img_box.png");
        Animation* wave = Animation::createWithFrameNames(
            a->sheets(), {"fishing_fish1.png", "fishing_fish2.png", "fishing_fish3.png"}, 0.35f, 1);
        a->animations().addAnimation(wave, kWaveAction);
    }
    // Must come before buildWhale, which uses the frame and the height of face 0.
    registerFaceFrames();
    buildSea();
    buildWhale();
    buildFriends();
    buildFloatLineAndBar();

    // Fills the order with 0, 1, 2 and so on before shuffling, so each kind appears exactly once.
    // gameBegin hands the result to bite.
    for (int i = 0; i < FishBite::kFishKinds; ++i) fishOrder[i] = i;
    shuffle(fishOrder);

    for (const char* effect : {"sound/game_base_5.mp3", "sound/game_base_6.mp3", "sound/game_base_7.mp3"})
        GameSound::preloadEffect(effect);
    GameSound::preloadEffect(gamePath + "game_fishing_2.mp3");

    initOpeningScene(nullptr);
    schedule([this](float dt) { gameSchedule(dt); }, 0, "gameSchedule");
    return true;
}

void GameFish::registerFaceFrames() {
    Assets* a = assets();
    if (!a) return;
    for (int n = 0; n < kFaceCount; ++n) {
        std::string path = Util::getFacePath(n);
        // The height is set even when the picture turns out to be missing, so showFace has a value
        // for each face. The offset counts half because buildWhale shows the face at half size: an
        // offset of 20 gives 57 - 10 = 47.
        faceY[n] = 57 - 0.5f * float(Util::getFaceOffset(path));
        Texture* texture = a->textures().addImage(path);
        if (!texture) {
            logLine("GameFish: face picture %s is missing", path.c_str());
            continue;
        }
        a->sheets().addFrame(SpriteFrame::createWithTexture(texture, {0, 0, 256, 256}), faceFrameName(n));
    }
}

void GameFish::buildSea() {
    float w = visibleSize.width, h = visibleSize.height;
    Sprite* back = Sprite::create(gamePath + "fishing_bg.jpg");
    if (!back) {
        logLine("GameFish: picture %sfishing_bg.jpg is missing; left out", gamePath.c_str());
        back = Sprite::create();
    }
    back->setPosition(w / 2, h / 2);
    if (back->getContentSize().width > 0) back->setScaleX(w / back->getContentSize().width);
    back->setBlendMode(BlendMode::Opaque);
    addChild(back, 0);

    Sprite* farWave = frameOrEmpty("fishing_wave2.png");
    farWave->setPosition(w / 2, 0.15f * h);
    MoveBy* drift = MoveBy::create(1.5f, {-10, 0});
    // The reversed move brings the wave back to its start, so it swings 10 units to the left and
    // back every 3 seconds without wandering off.
    farWave->runAction(RepeatForever::create(Sequence::create({drift, drift->reverse()})));
    addChild(farWave, 1);

    Sprite* nearWave = frameOrEmpty("fishing_wave1.png");
    nearWave->setAnchorPoint({0.5f, 0});
    nearWave->setPosition(512, 0);
    MoveBy* sway = MoveBy::create(1.5f, {10, 0});
    nearWave->runAction(RepeatForever::create(Sequence::create({sway, sway->reverse()})));
    addChild(nearWave, 7);

    for (Vec2 at : {Vec2{83, 202}, Vec2{239, 195}, Vec2{305, 164}}) {
        Sprite* shadow = frameOrEmpty("fishing_shadow.png");
        shadow->setPosition(at);
        addChild(shadow, 4);
    }
}

void GameFish::buildWhale() {
    whaleSprite = frameOrEmpty("fishing_whale.png");
    whaleSprite->setName(kWhaleName);
    whaleSprite->setPosition(843, kWhaleY);
    addChild(whaleSprite, 3);
    bobWhale();

    Sprite* human = frameOrEmpty("human.png");
    human->setPosition(13, 300);
    // The rider hangs on the whale and the face on the rider, so each bob, tilt and jump of the
    // whale carries them along without actions of their own.
    whaleSprite->addChild(human, 8);
    faceSprite = Sprite::createWithFrameName(faceFrameName(0));
    if (!faceSprite) faceSprite = Sprite::create();
    faceSprite->setAnchorPoint({0.5f, 0});
    faceSprite->setScale(0.5f);
    faceSprite->setPosition(172, faceY[0]);
    human->addChild(faceSprite, 0, 0);

    // The water spout: the whole spout picture, animated through its frames, rising once.
    if (Assets* a = assets()) {
        a->sheets().addSheet(gamePath + "whaleWave.plist", gamePath + "whaleWave.png");
        Animation* spout = Animation::createWithFrameNames(
            a->sheets(), {"fishing_whalewater1.png", "fishing_whalewater2.png", "fishing_whalewater3.png"}, 0.25f, 1);
        a->animations().addAnimation(spout, kSpoutAction);
    }
    Sprite* spout = Sprite::create(gamePath + "whaleWave.png");
    if (!spout) spout = Sprite::create();
    spout->setPosition(826, 428);
    addChild(spout, 0);
    Animation* spoutFrames = assets() ? assets()->animations().animation(kSpoutAction) : nullptr;
    // Without assets or without the animation the spout simply stays a still picture.
    if (Animate* animate = spoutFrames ? Animate::create(spoutFrames) : nullptr) spout->runAction(RepeatForever::create(animate));
    MoveBy* rise = MoveBy::create(2.5f, {0, 0.02f * visibleSize.height});
    // Unlike the frame animation this is not repeated: on a view 768 high the spout rises about 15
    // units in 2.5 seconds, sinks back and then stays.
    spout->runAction(Sequence::create({rise, rise->reverse()}));
}

void GameFish::buildFriends() {
    nuvikSprite = frameOrEmpty("fishing_nuvik1.png");
    nuvikSprite->setAnchorPoint({0.5f, 0});
    nuvikSprite->setPosition(239, kNuvikY);
    addChild(nuvikSprite, 5);
    dobekSprite = frameOrEmpty("fishing_dobek1.png");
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
    // Both ends are only starting values; during the run gameSchedule overwrites them from the rod
    // and the float.
    lineLayer->start = {571, 464};
    lineLayer->end = {558, 45};
    lineLayer->lineWidth = 2;
    addChild(lineLayer, 9);

    barFrame = frameOrEmpty("bar_2.png");
    barFrame->setPosition(50, 390);
    barFrame->setRotation(-90);
    // The frame and the bar both start invisible and are faded separately, by startBite to show
    // them and by hideBar to hide them.
    barFrame->setOpacity(0);
    addChild(barFrame, 12);
    Sprite* fill = frameOrEmpty("bar_1.png");
    powerBar = ProgressBar::create(fill);
    powerBar->setName(kPowerBarName);
    powerBar->setType(ProgressType::Bar);
    powerBar->setMidpoint({0, 0});
    powerBar->setBarChangeRate({1, 0});
    powerBar->setAnchorPoint({0, 0});
    // Centred in the frame.
    Size frameSize = barFrame->getContentSize(), fillSize = fill->getContentSize();
    // Half the difference in size on each side centres the fill: a frame 200 wide with a fill 180
    // wide puts it at x 10. The position is in the frame's space, so the bar turns with it.
    powerBar->setPosition((frameSize.width - fillSize.width) / 2, (frameSize.height - fillSize.height) / 2);
    powerBar->setPercentage(0);
    powerBar->setOpacity(0);
    barFrame->addChild(powerBar);
}

// ---------------------------------------------------------------- the run

void GameFish::gameBegin() {
    // This effect loops and is started on the audio directly, so the sound switch has to be
    // checked here.
    if (Audio* a = audio(); a && Util::getInstance()->isBackSound) a->playEffect(gamePath + "game_fishing_1.mp3", true);
    GameSound::playEffect(gamePath + "voice.mp3");
    bite.startRun(fishOrder, randomInt());
    lineLayer->setVisible(true);
    castFloat(1.0f);
    faceSprite->stopAllActions();
    swayFace();
    hopFriends();
}

void GameFish::castFloat(float bobSeconds) {
    // The float may still carry the bite animation and the chain of darts from the last fish,
    // which would pull it away from the new place. Opacity and rotation are reset for the same
    // reason, since landFish and escape leave it invisible.
    floatSprite->stopAllActions();
    floatSprite->setPosition(FishBite::castX(randomInt()), FishBite::kFloatY);
    floatSprite->setOpacity(255);
    floatSprite->setRotation(0);
    floatSprite->setSpriteFrame("fishing_float.png");
    // Rocking and bobbing run side by side, as one changes only the rotation and the other only
    // the position.
    floatSprite->runAction(RepeatForever::create(Sequence::create(
        {RotateTo::create(0.1f, 3), RotateTo::create(0.1f, -3), RotateTo::create(0.1f, 0), Delay::create(1.5f)})));
    floatSprite->runAction(bobbing(bobSeconds, 2));
}

void GameFish::swayFace() {
    showFace(0);
    // Starting at -1, the twitch of 2 degrees swings the face between 1 and -1. The face's earlier
    // actions must be stopped before this is called, or two twitches would add up.
    faceSprite->setRotation(-1);
    faceSprite->runAction(twitching(2));
}

void GameFish::hopFriends() {
    showFriends(1);
    for (Sprite* friendSprite : {nuvikSprite, dobekSprite}) {
        friendSprite->stopAllActions();
        friendSprite->runAction(RepeatForever::create(hop(0.3f, 2)));
    }
    // Stopping a hop halfway leaves a friend at some height in between. The height is put right
    // here before the new hop first moves, so errors do not pile up.
    nuvikSprite->setPositionY(kNuvikY);
    dobekSprite->setPositionY(kDobekY);
}

void GameFish::showFriends(int picture) {
    nuvikSprite->setSpriteFrame(numbered("fishing_nuvik%d.png", picture));
    dobekSprite->setSpriteFrame(numbered("fishing_dobek%d.png", picture));
}

void GameFish::bobWhale() { whaleSprite->runAction(bobbing(1.0f, 2)); }

void GameFish::showFace(int n) {
    faceSprite->setSpriteFrame(faceFrameName(n));
    // Each face picture has its own height, so picture and position have to change together. n
    // must be one of the registered faces, 0 to 4.
    faceSprite->setPositionY(faceY[n]);
}

void GameFish::gameSchedule(float dt) {
    if (isPaused || isNotPlaying) return;
    if (!isStarted) {
        // The first frame that is neither paused nor blocked only starts the run; bite receives
        // its first time step on the next one.
        isStarted = true;
        gameBegin();
        return;
    }
    if (bite.isOver) return;
    // Converting from the whale's own space makes the rod's tip follow the whale's bobbing and
    // tilting, so the line stays attached to it.
    lineLayer->start = whaleSprite->convertToWorldSpace(whaleSprite->getAnchorPointInPoints() + kRodTip);
    switch (bite.update(dt)) {
        case FishBite::Tick::BiteStarted: startBite(); break;
        case FishBite::Tick::Splash: playBiteSound(); break;
        case FishBite::Tick::Escaped: escape(); break;
        case FishBite::Tick::Nothing: break;
    }
    if (bite.isBiting) powerBar->setPercentage(bite.barPercent());
    lineLayer->end = floatSprite->getPosition() + Vec2{0, 10};
}

void GameFish::playBiteSound() {
    EffectId id = GameSound::playEffect(gamePath + "game_fishing_2.mp3");
    // The id is kept so that escape and landFish can cut the sound off. With -1 stored they have
    // nothing to stop.
    narrationId = id == kNoEffect ? -1 : int(id);
}

void GameFish::startBite() {
    powerBar->setPercentage(bite.barPercent());
    barFrame->runAction(FadeTo::create(0.3f, 200));
    powerBar->runAction(FadeIn::create(0.3f));
    playBiteSound();
    if (Audio* a = audio()) a->pauseMusic();

    // The rocking and bobbing of the cast must end here, or they would mix with the darts that
    // nextPosition starts.
    floatSprite->stopAllActions();
    floatSprite->setRotation(0);
    Animation* wave = assets() ? assets()->animations().animation(kWaveAction) : nullptr;
    if (Animate* animate = wave ? Animate::create(wave) : nullptr) floatSprite->runAction(RepeatForever::create(animate));
    whaleSprite->runAction(twitching(-1));
    nextPosition(floatSprite);

    faceSprite->stopAllActions();
    showFace(4);
    for (Sprite* friendSprite : {nuvikSprite, dobekSprite}) friendSprite->stopAllActions();
    nuvikSprite->setPositionY(kNuvikY);
    dobekSprite->setPositionY(kDobekY);
    showFriends(2);
}

void GameFish::nextPosition(Node* fish) {
    // The rules draw the height first, then the side.
    int drawY = randomInt();
    int drawX = randomInt();
    FishBite::Dart dart = FishBite::dartFrom(fish->getPositionX(), fish->getPositionY(), drawX, drawY);
    // Each dart ends by calling this method again from the fish's new place, so the darts follow
    // one another every 0.2 seconds. The chain has no end of its own and lasts until the fish's
    // actions are stopped, as castFloat does.
    fish->runAction(Sequence::create(
        {MoveBy::create(kDartSeconds, {dart.dx, dart.dy}), CallBack::create([this, fish] { nextPosition(fish); })}));
}

void GameFish::hideBar() {
    for (Node* bar : {static_cast<Node*>(barFrame), static_cast<Node*>(powerBar)}) {
        // A fish can be lost or landed while the bar is still fading in; without the stop both
        // fades would work on the same opacity.
        bar->stopAllActions();
        bar->runAction(FadeTo::create(0.3f, 0));
    }
}

void GameFish::escape() {
    if (Audio* a = audio()) {
        if (narrationId > 0) a->stopEffect(EffectId(narrationId));
        a->resumeMusic();
    }
    GameSound::playEffect("sound/game_base_6.mp3");
    showFace(2);
    showFriends(1);
    hideBar();
    lineLayer->setVisible(false);
    floatSprite->runAction(FadeOut::create(1.0f));

    // The twitching of the bite is endless and may stop at any angle or height, so the whale is
    // put back before it shivers.
    whaleSprite->stopAllActions();
    whaleSprite->setPositionY(kWhaleY);
    whaleSprite->setRotation(0);
    FiniteTimeAction* shiver = Sequence::create({MoveBy::create(0.05f, {0, -2}), MoveBy::create(0.05f, {0, 2})});
    // Ten shivers of 0.1 seconds and a pause of 0.5 bring makeWave after 1.5 seconds. The float's
    // fade takes 1 second, so it is over before castFloat makes the float visible again.
    whaleSprite->runAction(
        Sequence::create({Repeat::create(shiver, 10), Delay::create(0.5f), CallBack::create([this] { makeWave(); })}));
}

bool GameFish::onTouchBegan(Touch* touch, Event*) {
    if (isPaused || isNotPlaying || bite.isOver) return false;
    if (touch->getId() != 0) return false;
    if (!touchStart()) return false;
    Vec2 at = convertToNodeSpace(touch->getLocation());
    // Only taps on the float count; others return before the effect is shown or bite hears of
    // them.
    if (!floatSprite->getBoundingBox().containsPoint(at)) return false;
    showEffect(at);

    // Only the tilt of an earlier tap is stopped, found by its tag. Stopping every action would
    // also end the whale's endless bobbing.
    whaleSprite->stopActionByTag(kTiltActionTag);
    whaleSprite->setRotation(0);
    showFace(3);
    faceSprite->stopAllActions();
    faceSprite->runAction(Sequence::create({Delay::create(0.5f), CallBack::create([this] { setFace(); })}));
    Action* tilt = whaleSprite->runAction(
        Sequence::create({RotateTo::create(0, 5), Delay::create(0.3f), RotateTo::create(0.2f, 0)}));
    tilt->setTag(kTiltActionTag);

    switch (bite.tap()) {
        case FishBite::Pull::Missed: GameSound::playEffect("sound/game_base_6.mp3"); break;
        case FishBite::Pull::Pulled:
            GameSound::playEffect("sound/game_base_5.mp3");
            powerBar->setPercentage(bite.barPercent());
            break;
        case FishBite::Pull::Caught:
            GameSound::playEffect("sound/game_base_5.mp3");
            powerBar->setPercentage(bite.barPercent());
            // This comes after the tap's own face and tilt actions were started, so that landFish
            // can clear them. Otherwise the delayed setFace would replace the happy face after
            // half a second.
            landFish();
            break;
        case FishBite::Pull::Ignored: break;
    }
    return true;
}

// Swings the node between -3 and 3 degrees, 0.4 seconds a round: 4 rounds take 1.6 seconds and 10
// take 4. It ends at -3, so the caller has to straighten the node afterwards, for example through
// `then`, which runs after the last round.
void GameFish::cheer(Node* node, int times, std::function<void()> then) {
    node->setRotation(-3);
    FiniteTimeAction* sway = Sequence::create(
        {RotateBy::create(0, 6), Delay::create(0.2f), RotateBy::create(0, -6), Delay::create(0.2f)});
    if (then) node->runAction(Sequence::create({Repeat::create(sway, unsigned(times)), CallBack::create(std::move(then))}));
    else node->runAction(Repeat::create(sway, unsigned(times)));
}

void GameFish::landFish() {
    GameSound::playEffect("sound/game_base_7.mp3");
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
    // The length fits what follows: 4 rounds end at 1.6 seconds, before makeWave comes at 2, and
    // 10 rounds fill the 4 seconds before the ending scene.
    int times = bite.isRunWon() ? 10 : 4;
    faceSprite->stopAllActions();
    showFace(1);
    for (Sprite* friendSprite : {nuvikSprite, dobekSprite}) friendSprite->stopAllActions();
    cheer(faceSprite, times);
    cheer(nuvikSprite, times);
    // All three start together with the same number of rounds, so one callback at the end is
    // enough to reset both friends.
    cheer(dobekSprite, times, [this] { restoreNuvikFace(); });

    int kind = bite.lastCaughtKind();
    SpriteFrame* card = assets() ? assets()->sheets().frame(numbered("card_%d.png", kind)) : nullptr;
    showGetItemPopup(card, kind);

    if (!bite.isRunWon()) {
        whaleSprite->runAction(Sequence::create({Delay::create(2.0f), CallBack::create([this] { makeWave(); })}));
        return;
    }
    // Blocks gameSchedule and further taps while the cheering runs, so nothing can start another
    // cast before the ending scene.
    isNotPlaying = true;
    runAction(Sequence::create({Delay::create(4.0f), CallBack::create([this] { initEndingScene(); })}));
}

// Brings everyone back to the resting state and starts the next cast. Both ways a bite can end
// meet here, so it must undo what escape and landFish leave behind: the stopped friends, the
// whale's pose and the hidden line.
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

// The tap's face lasts half a second, in which the bite may have begun or ended, so the face to
// return to is chosen only now.
void GameFish::setFace() { showFace(bite.isBiting ? 4 : 0); }

void GameFish::restoreNuvikFace() {
    for (Sprite* friendSprite : {nuvikSprite, dobekSprite}) friendSprite->setRotation(0);
    showFriends(1);
}
