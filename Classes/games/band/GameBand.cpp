/*
 * Puts the band on stage and turns the results of the solo clock into pictures, movement and
 * sound. The rules object decides when a solo starts, is lost or is won; gameStep and
 * onPlayTouchBegan ask it and then change the scene through setSoloing, calmBand and winSolo. One
 * stored sound id serves both the looping solo and the closing phrase, so the loop has to be
 * stopped before the phrase replaces it. The child and its face share a layer that bounces during
 * a solo, while the members stand directly in the scene.
 */
#include "Classes/games/band/GameBand.h"

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

const std::vector<int> kFacePictures = {0, 1, 2};
// Resting face height: base minus this factor times the face file's trailing byte.
constexpr float kFaceBaseY = 268;
constexpr float kFaceOffsetFactor = 0.5f;
constexpr const char* kKidAnimation = "human_anim";
constexpr const char* kMusic = "sound/music.mp3";
constexpr float kEndDelay = 3.0f;

// These values pick both the face picture and its height in faceY, so they must stay in step with
// kFacePictures.
enum Face { kRestingFace = 0, kPleasedFace = 1, kSurprisedFace = 2 };

// "ch%02d-%d.png": member `member` (0..5, numbered from 1 in the file names), picture `picture`.
std::string memberFrame(int member, int picture) {
    // Member 0 with picture 1 gives ch01-1.png.
    char name[24];
    std::snprintf(name, sizeof name, "ch%02d-%d.png", member + 1, picture);
    return name;
}

std::string playingAnimation(int member) { return "anim_" + std::to_string(member); }
std::string soloAnimation(int member) { return "anim_" + std::to_string(member) + "s"; }
// A member's looping solo, and its closing phrase after a won solo.
std::string soloSound(int member) { return "game_classic_" + std::to_string(2 * member) + ".mp3"; }
// Each member owns an even and odd pair: member 2 loops game_classic_4.mp3 and closes with
// game_classic_5.mp3.
std::string phraseSound(int member) { return "game_classic_" + std::to_string(2 * member + 1) + ".mp3"; }

GameSetup bandSetup() {
    GameSetup setup;
    // BandRules counts in whole seconds, so its waits and solo lengths are meant for one step a
    // second; a step of 0.5 would still take a full second off.
    setup.scheduleInterval = 1.0f;
    setup.playsOwnMusic = true;
    setup.sheets = {"data_other", "card"};
    setup.gameEffects = {"voice.mp3"};
    for (int k = 0; k < 2 * BandRules::kMembers; ++k) setup.gameEffects.push_back("game_classic_" + std::to_string(k) + ".mp3");
    return setup;
}

// The looping comes from the repeat count given here, which is why playAnimation needs no
// RepeatForever.
void addAnimation(const std::string& name, const std::vector<std::string>& frames, float seconds) {
    GameKit::addAnimation(name, frames, seconds, UINT_MAX);
}

}  // namespace

GameBand::GameBand() : GameScene(bandSetup()) {}

// ---------------------------------------------------------------- construction

bool GameBand::buildPlayField() {
    GameKit::registerFaceFrames(kFacePictures, kFaceBaseY, kFaceOffsetFactor, faceY);
    // Playing an unregistered name does nothing, so the animations must exist before the members
    // start playing below.
    registerAnimations();
    for (int k = 0; k < kMembers; ++k) {
        memberCards[k] = GameKit::frameSpriteOrEmpty("card_" + std::to_string(k) + ".png");
        memberCards[k]->setTag(k);
        memberCards[k]->setVisible(false);
        addChild(memberCards[k], 4);
    }
    Sprite* back = GameKit::spriteOrEmpty(gamePath + "bg.jpg");
    back->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(back, 0);

    bandLayer = Layer::create();
    bandLayer->setName(kBandLayerName);
    addChild(bandLayer, 2);
    faceSprite = Sprite::createWithFrameName(GameKit::faceFrameName(kRestingFace));
    // An empty sprite stands in for a missing frame, so later code can use faceSprite without a
    // null check.
    if (!faceSprite) faceSprite = Sprite::create();
    // Anchored at the bottom middle, so faceY gives the height of the lower edge and the sway
    // turns about that point.
    faceSprite->setAnchorPoint({0.5f, 0});
    faceSprite->setScale(0.5f);
    faceSprite->setPosition(kFaceX, faceY[kRestingFace]);
    bandLayer->addChild(faceSprite, 1);

    Sprite* title = GameKit::frameSpriteOrEmpty("light_word.png");
    title->setPosition(566, 526);
    title->runAction(RepeatForever::create(Sequence::create({FadeOut::create(0.7f), FadeIn::create(0.7f)})));
    addChild(title, 0);

    kidSprite = GameKit::frameSpriteOrEmpty("kid1.png");
    kidSprite->setPosition(103, 260);
    bandLayer->addChild(kidSprite, 0);

    for (int k = 0; k < kMembers; ++k) {
        members[k] = GameKit::frameSpriteOrEmpty(memberFrame(k, 1));
        members[k]->setPosition(kMemberPlaces[k]);
        playAnimation(members[k], playingAnimation(k));
        addChild(members[k], 1);
    }
    return true;
}

void GameBand::registerAnimations() {
    addAnimation(kKidAnimation, {"kid1.png", "kid2.png", "kid3.png", "kid2.png"}, 0.35f);
    for (int k = 0; k < kMembers; ++k) {
        // Returning through picture 2 lets the loop swing back instead of jumping from 3 to 1.
        addAnimation(playingAnimation(k), {memberFrame(k, 1), memberFrame(k, 2), memberFrame(k, 3), memberFrame(k, 2)}, 0.3f);
        addAnimation(soloAnimation(k), {memberFrame(k, 4), memberFrame(k, 5)}, 1.0f);
    }
}

// Adds to whatever the sprite is already running, so a switch of animation must stop the old
// actions first; a solo relies on this to pulse and animate at once.
void GameBand::playAnimation(Sprite* sprite, const std::string& name) {
    if (Animation* animation = GameKit::animation(name)) sprite->runAction(Animate::create(animation));
}

// ---------------------------------------------------------------- the run

void GameBand::gameBegin() {
    rules.begin();
    narrationId = 0;
    kidSprite->stopAllActions();
    playAnimation(kidSprite, kKidAnimation);
    startFaceSway();
    AppSound::playMusic(kMusic);
    AppSound::playEffect(gamePath + "voice.mp3");
}

void GameBand::startFaceSway() {
    faceSprite->stopAllActions();
    showFace(kRestingFace);
    faceSprite->setPositionX(kFaceX);
    // RotateBy is relative, so the start angle fixes the whole sway: from 3 to -3 degrees and
    // back.
    faceSprite->setRotation(3);
    float y = faceY[kRestingFace];
    faceSprite->runAction(RepeatForever::create(Sequence::create(
        {RotateBy::create(0, -6), Delay::create(0.35f), RotateBy::create(0, 6), Delay::create(0.35f)})));
    // This loop lasts 1.4 s against 0.7 s for the tilt, so the face steps 5 to the left on every
    // second swing to -3 degrees.
    faceSprite->runAction(RepeatForever::create(Sequence::create({Delay::create(0.7f), Place::create({kFaceX - 5, y}),
                                                                  Delay::create(0.35f), Place::create({kFaceX, y}),
                                                                  Delay::create(0.35f)})));
}

void GameBand::showFace(int n) {
    faceSprite->setSpriteFrame(GameKit::faceFrameName(n));
    faceSprite->setPositionY(faceY[n]);
}

void GameBand::gameStep(float dt) {
    // Read before the tick, because a lost solo moves rules.soloist on to the next member, and it
    // is the old one who must go back to playing.
    int soloist = rules.soloist;
    switch (rules.tick(dt)) {
        case BandRules::Tick::RunWon:
            finishRun(kEndDelay);
            break;
        case BandRules::Tick::SoloStarted: setSoloing(true, soloist); break;
        case BandRules::Tick::SoloLost:
            // The music stays low until the next card's flight ends.
            stopSoloSound();
            setSoloing(false, soloist);
            showFace(kRestingFace);
            calmBand();
            break;
        case BandRules::Tick::Nothing: break;
    }
}

void GameBand::setSoloing(bool solo, int member) {
    Sprite* m = members[member];
    m->stopAllActions();
    if (!solo) {
        // Stopping the pulse can leave the scale anywhere between 1 and 1.04.
        m->setScale(1);
        playAnimation(m, playingAnimation(member));
        return;
    }
    m->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 1.04f), ScaleTo::create(0.5f, 1)})));
    playAnimation(m, soloAnimation(member));
    // The sway's Place steps carry the resting height, so if they kept running they would undo the
    // height showFace sets for the surprised face.
    faceSprite->pause();
    kidSprite->pause();
    showFace(kSurprisedFace);
    bandLayer->runAction(RepeatForever::create(JumpBy::create(0.3f, {0, 0}, 5, 1)));
    stage::EffectId id = AppSound::playLoopingEffect(gamePath + soloSound(member));
    narrationId = id == kNoEffect ? -1 : int(id);
    AppSound::setMusicVolumeIfSoundOn(AppSound::kMusicVolumeUnderPopup);
}

void GameBand::calmBand() {
    faceSprite->resume();
    kidSprite->resume();
    bandLayer->stopAllActions();
    // A bounce stopped in mid jump leaves the layer up to 5 too high.
    bandLayer->setPosition(0, 0);
}

void GameBand::stopSoloSound() {
    // Skips 0, set at the start of a run, and -1, stored when a sound did not start.
    if (narrationId > 0) AppSound::stopEffect(stage::EffectId(narrationId));
}

// ---------------------------------------------------------------- taps

void GameBand::onPlayTouchBegan(Touch* touch) {
    Vec2 at = touch->getLocation();
    std::array<bool, kMembers> touched{};
    for (int k = 0; k < kMembers; ++k) touched[k] = members[k]->getBoundingBox().containsPoint(at);
    int won = rules.soloistTapped(touched);
    if (won >= 0) winSolo(won);
}

void GameBand::winSolo(int member) {
    showFace(kPleasedFace);
    // The face is still paused from the solo here; calmBand below resumes it.
    faceSprite->runAction(Sequence::create({Delay::create(1), CallBack::create([this] { restoreFace(); })}));
    showGetItemPopup(memberCards[member]->getSpriteFrame(), member);
    // Stops all the member's actions, so the jump at the end has to be added after this.
    setSoloing(false, member);
    rules.winSolo(member);
    calmBand();
    // narrationId still names the looping solo here; once the phrase's id overwrites it, the loop
    // could no longer be stopped.
    stopSoloSound();
    stage::EffectId id = AppSound::playEffect(gamePath + phraseSound(member));
    narrationId = id == kNoEffect ? -1 : int(id);
    members[member]->runAction(Sequence::create({JumpBy::create(0.4f, {0, 0}, 30, 1), JumpBy::create(0.2f, {0, 0}, 15, 1)}));
}
