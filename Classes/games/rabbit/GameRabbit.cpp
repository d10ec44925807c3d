/*
 * Puts the rules of RabbitWaves on screen, turning moves into sprite actions and taps into hits.
 * setRabbit schedules a wave, nextRabbitAnimation repeats for each rabbit until comeFullyOut, and
 * countRabbit then waits for the others, starts the next wave or ends the run. Control passes
 * between these steps through callbacks in action sequences, and a rabbit's state sits in its node
 * tag. Each rabbit of a wave must reach countRabbit exactly once, or the wave ends too early or
 * not at all.
 */
#include "Classes/games/rabbit/GameRabbit.h"

#include <cstdio>
#include <string>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "Classes/frame/RandomSource.h"
#include "Classes/shell/FacePictures.h"
#include "Classes/shell/Selection.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

// Resting face height on the child figure: base minus this factor times the face file's trailing byte.
constexpr float kFaceBaseY = 111;
constexpr float kFaceOffsetFactor = 0.5f;
constexpr int kFacePicture = 3;
// Far below the field: the child figure is parked here between swings instead of being made
// invisible.
constexpr Vec2 kKidAway{0, -1000};
constexpr int kFlashZ = 8;
constexpr int kKidZ = 9;
constexpr float kFirstWaveDelay = 4.0f;
constexpr float kWaveDelay = 1.0f;
constexpr float kRabbitStagger = 0.4f;
constexpr float kPeekHeight = 100;
constexpr float kOutSeconds = 3.0f;
constexpr float kGameOverDelay = 2.0f;

GameSetup rabbitSetup() {
    GameSetup setup;
    setup.sheets = {"data_item"};
    setup.gameEffects = {"voice.mp3", "game_rabbit_1.mp3", "game_rabbit_3.mp3", "game_rabbit_4.mp3"};
    return setup;
}

// "%02d-<look>.png": a rabbit of `item`, normal (look 1) or hit (look 2).
std::string rabbitFrame(int item, int look) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d-%d.png", item, look);
    return name;
}

std::string cardFrame(int item) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.png", item);
    return name;
}

}  // namespace

GameRabbit::GameRabbit() : GameScene(rabbitSetup()), waves(engineRandom()) {}

// ---------------------------------------------------------------- construction

bool GameRabbit::buildPlayField() {
    effectTexture = GameKit::loadTexture(gamePath + "effect.png");
    // Fills the rabbits array, which setRabbit uses without a null check, so this has to run
    // before initGame.
    buildScenery();
    buildKid();
    return true;
}

void GameRabbit::buildScenery() {
    // Each row of rabbits stands between two layers of scenery, so a hidden rabbit is behind the next.
    const char* layers[] = {"bg1.jpg", "bg2.png", "bg3.png", "bg4.png", "bg5.png"};
    const int layerZ[] = {0, 2, 4, 6, 7};
    for (int k = 0; k < 5; ++k) {
        Sprite* layer = GameKit::spriteOrEmpty(gamePath + layers[k]);
        layer->setAnchorPoint({0, 0});
        layer->setPosition(0, 0);
        addChild(layer, layerZ[k]);
    }
    for (int i = 0; i < RabbitWaves::kHoleCount; ++i) {
        // Holes are numbered row by row, as RabbitWaves::holeAt numbers them. Hole 5 is column 2,
        // row 1: x 784, y 194.5 - 200 = -5.5, depth 3, between the layers at 2 and 4.
        int column = i % 3, row = i / 3;
        Sprite* rabbit = GameKit::frameSpriteOrEmpty(rabbitFrame(1, 1));
        rabbit->setAnchorPoint({0.5f, 0});
        rabbit->setPosition(kColumnX[size_t(column)], kRowY[size_t(row)] - kHiddenDepth);
        rabbit->setTag(RabbitWaves::kWaiting);
        addChild(rabbit, 2 * row + 1);
        rabbits[size_t(i)] = rabbit;
    }
}

void GameRabbit::buildKid() {
    kidSprite = GameKit::spriteOrEmpty(gamePath + "kid.png");
    kidSprite->setAnchorPoint({0.8f, 0});
    kidSprite->setPosition(kKidAway);
    addChild(kidSprite, kKidZ);

    std::string face = FacePictures::path(Selection::current().faceId, kFacePicture);
    // A larger offset hangs the face lower: an offset of 10 gives 111 - 5 = 106.
    faceY[kFacePicture] = kFaceBaseY - kFaceOffsetFactor * float(FacePictures::offset(face));
    faceSprite = GameKit::spriteOrEmpty(face);
    faceSprite->setAnchorPoint({0.5f, 0});
    faceSprite->setScale(0.5f);
    faceSprite->setRotation(-15);
    faceSprite->setPosition(135, faceY[kFacePicture]);
    kidSprite->addChild(faceSprite);
}

// ---------------------------------------------------------------- the waves

void GameRabbit::initGame() {
    isGameOver = false;
    // Must come before setRabbit, which reads the item and the wave size set here.
    waves.startGame();
    setRabbit(true);
    AppSound::playEffect(gamePath + "voice.mp3");
}

void GameRabbit::setRabbit(bool first) {
    std::string frame = rabbitFrame(waves.waveItem(), 1);
    waves.startWave();
    float base = first ? kFirstWaveDelay : kWaveDelay;
    for (int k = 0; k < waves.rabbitsPerWave; ++k) {
        Sprite* rabbit = rabbits[size_t(waves.waveHole(k))];
        rabbit->setTag(RabbitWaves::kWaiting);
        rabbit->setSpriteFrame(frame);
        // Rabbits make their first move 0.4 seconds apart: at 4.0, 4.4 and 4.8 seconds in the
        // first wave, and from 1.0 second on in later ones.
        rabbit->runAction(Sequence::create({Delay::create(base + kRabbitStagger * float(k)),
                                            CallBack::create([this, rabbit] { nextRabbitAnimation(rabbit); })}));
    }
}

void GameRabbit::nextRabbitAnimation(Sprite* rabbit) {
    switch (waves.nextMove(rabbit->getTag())) {
        case RabbitWaves::Move::ComeOut: comeFullyOut(rabbit); return;
        case RabbitWaves::Move::Rest:
            // Resting forgets earlier peeks: a rabbit that peeks, rests and peeks again is only at
            // kPeekedOnce, so its next move is still drawn by chance.
            rabbit->setTag(RabbitWaves::kDown);
            rabbit->runAction(Sequence::create({Delay::create(0.3f + 0.1f * float(randomInt() % 6)),
                                                CallBack::create([this, rabbit] { nextRabbitAnimation(rabbit); })}));
            return;
        case RabbitWaves::Move::Peek: {
            rabbit->setPositionY(rabbit->getPositionY() + kPeekHeight);
            rabbit->setTag(RabbitWaves::stateAfterPeek(rabbit->getTag()));
            // Three to six shakes of 0.16 seconds each. A shake ends where it began and the peek's
            // 100 is taken back afterwards, so the rabbit is at its hidden height again when
            // comeFullyOut adds 200.
            int shakes = 3 + randomInt() % 4;
            IntervalAction* shake = Sequence::create(
                {MoveBy::create(0, {0, 5}), Delay::create(0.08f), MoveBy::create(0, {0, -5}), Delay::create(0.08f)});
            rabbit->runAction(Sequence::create({Repeat::create(shake, unsigned(shakes)), MoveBy::create(0.5f, {0, -kPeekHeight}),
                                                CallBack::create([this, rabbit] { nextRabbitAnimation(rabbit); })}));
            return;
        }
    }
}

// The tag becomes kOut at once, so the rabbit can be hit while it is still growing: about four
// seconds, one of growth and three of waiting. setRabbitDisable comes before the slide so that a
// sinking rabbit cannot be hit, and the count comes last, when the rabbit is hidden and its hole
// can be used by a new wave.
void GameRabbit::comeFullyOut(Sprite* rabbit) {
    AppSound::playEffect(gamePath + "game_rabbit_1.mp3");
    rabbit->setPositionY(rabbit->getPositionY() + kHiddenDepth);
    rabbit->setTag(RabbitWaves::kOut);
    rabbit->runAction(Sequence::create({ScaleTo::create(0, 1, 0), EaseElasticOut::create(ScaleTo::create(1.0f, 1, 1), 0.3f),
                                        Delay::create(kOutSeconds), CallBack::create([this, rabbit] { setRabbitDisable(rabbit); }),
                                        MoveBy::create(0.5f, {0, -kHiddenDepth}), CallBack::create([this] { countRabbit(); })}));
}

void GameRabbit::setRabbitDisable(Sprite* rabbit) { rabbit->setTag(RabbitWaves::kDown); }

void GameRabbit::countRabbit() {
    switch (waves.countRabbit()) {
        case RabbitWaves::WaveStep::Continue: return;
        case RabbitWaves::WaveStep::NextWave: setRabbit(false); return;
        case RabbitWaves::WaveStep::GameOver:
            // Set before the two-second delay, so that acceptsTouch refuses taps while the run is
            // finishing.
            isGameOver = true;
            finishRun(kGameOverDelay);
            return;
    }
}

// ---------------------------------------------------------------- taps

bool GameRabbit::acceptsTouch(const Touch& touch) const {
    return !isGameOver && RabbitWaves::holeAt(convertToNodeSpace(touch.getLocation())) >= 0;
}

void GameRabbit::onPlayTouchBegan(Touch* touch) {
    Vec2 at = convertToNodeSpace(touch->getLocation());
    int hole = RabbitWaves::holeAt(at);
    if (hole < 0) return;
    Sprite* rabbit = rabbits[size_t(hole)];
    // A waiting, resting or peeking rabbit is not hit, but the hammer still swings.
    if (rabbit->getTag() == RabbitWaves::kOut) hit(rabbit, at);
    swingHammer(at);
}

void GameRabbit::hit(Sprite* rabbit, Vec2 at) {
    int item = waves.waveItem();
    AppSound::playEffect(gamePath + "game_rabbit_3.mp3");
    rabbit->setTag(RabbitWaves::kDown);
    rabbit->setSpriteFrame(rabbitFrame(item, 2));
    // Drops the rest of comeFullyOut's sequence with its countRabbit, so that the sequence started
    // below is the only one to count this rabbit. The growth may be cut off halfway, hence the
    // vertical scale is put back to 1.
    rabbit->stopAllActions();
    rabbit->setScaleY(1);
    rabbit->runAction(Sequence::create({ScaleTo::create(0, 1.2f), Delay::create(0.2f), ScaleTo::create(0, 1.0f)}));
    rabbit->runAction(Sequence::create(
        {Delay::create(0.5f), MoveBy::create(0.5f, {0, -kHiddenDepth}), CallBack::create([this] { countRabbit(); })}));
    // Recorded at once, a second before countRabbit runs, so the hit is in the tally when the wave
    // closes. Item numbers start at 1, and item - 1 turns them into 0 to 9.
    if (waves.hit()) {
        SpriteFrame* card = GameKit::sheetFrame(cardFrame(item));
        showGetItemPopup(card, item - 1);
    }
    if (effectTexture) {
        Sprite* flash = Sprite::createWithTexture(effectTexture);
        flash->setPosition(at);
        addChild(flash, kFlashZ);
        flash->runAction(Sequence::create({FadeOut::create(0.5f), CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
    }
}

void GameRabbit::swingHammer(Vec2 at) {
    AppSound::playEffect(gamePath + "game_rabbit_4.mp3");
    // A quick second tap cuts the earlier swing short. RotateBy is relative, so the rotation is
    // set afresh; a full swing goes from -30 to 10 degrees.
    kidSprite->stopAllActions();
    kidSprite->setRotation(-30);
    kidSprite->runAction(Sequence::create(
        {Place::create({at.x + 150, at.y - 30}), EaseBackOut::create(RotateBy::create(0.4f, 40)), Place::create(kKidAway)}));
}
