/*
 * Plays the cooking rules of CookieBatches on screen. gameBegin and the end of a batch call
 * startBatch, which sends out one flying sprite per cookie; on landing, makeCookiePan swaps it for
 * a sprite that lives on the pan and serves later batches too. From there nextCookieStatus ages
 * the cookie by timed actions, with kind and stage held in its tag, until a tap or burning ends
 * it. batches decides when a batch is over, and isPanTurning tells gameStep whether to turn the
 * pan, which has to stand still while cookies are in flight.
 */
#include "Classes/games/cooking/GameCooking.h"

#include <climits>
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
constexpr float kFaceBaseY = 345;
constexpr float kFaceOffsetFactor = 0.5f;
constexpr float kFrameSeconds = 0.35f;
constexpr unsigned kForever = UINT_MAX;
constexpr int kFlyingZ = 3;
constexpr int kSmokeZ = 10;
constexpr float kDoneSeconds = 3.0f;
constexpr float kEndingDelay = 3.0f;

GameSetup cookingSetup() {
    GameSetup setup;
    setup.sheets = {"data_other", "data_card"};
    setup.gameEffects = {"voice.mp3", "game_cookie_1.mp3", "game_cookie_3.mp3", "game_cookie_4.mp3", "game_cookie_6.mp3",
                         "game_cookie_7.mp3"};
    setup.sharedEffects = {"sound/ui_base_5.mp3", "sound/game_base_5.mp3", "sound/game_base_6.mp3"};
    return setup;
}

// Kind 2 at stage 3 gives cookie2-3.png, and with the suffix s, which tapBurnt passes,
// cookie2-3s.png.
std::string cookieFrame(int kind, int stage, const char* suffix = "") {
    char name[32];
    std::snprintf(name, sizeof name, "cookie%d-%d%s.png", kind, stage, suffix);
    return name;
}

const char* const kEaterNames[] = {"nuvik", "dobek"};
const char* const kSuccessVoices[] = {"game_cookie_6.mp3", "game_cookie_7.mp3"};

// Turning by -6 and back every second.
Action* wobble(Node* node) {
    // Turns of zero seconds jump, and the two cancel out: a sprite set to 3 degrees beforehand, as
    // in buildKitchen, switches between 3 and -3.
    return node->runAction(RepeatForever::create(
        Sequence::create({RotateBy::create(0, -6), Delay::create(0.5f), RotateBy::create(0, 6), Delay::create(0.5f)})));
}

}  // namespace

GameCooking::GameCooking() : GameScene(cookingSetup()), batches(engineRandom()) {}

// ---------------------------------------------------------------- construction

bool GameCooking::buildPlayField() {
    // The order matters: buildKitchen fetches the effect animation by name and reads faceY[0], and
    // the slot loop needs the size of the pan sprite that buildKitchen makes.
    registerAnimations();
    GameKit::registerFaceFrames({0}, kFaceBaseY, kFaceOffsetFactor, faceY);
    buildKitchen();
    for (int k = 0; k < CookieBatches::kSlotCount; ++k) {
        slots[size_t(k)] = CookieBatches::slotPolar(panSprite->getContentSize(), k);
    }
    return true;
}

void GameCooking::registerAnimations() {
    auto add = [](const std::string& name, const std::vector<std::string>& frames, unsigned loops) {
        GameKit::addAnimation(name, frames, kFrameSeconds, loops);
    };
    for (const char* who : kEaterNames) {
        std::string w = who;
        std::vector<std::string> frames;
        // Eight frames of 0.35 s make 2.8 s of eating. Picture 1 is left out, being the resting
        // one that resetZOrder puts back.
        for (int f : {2, 3, 4, 5, 6, 7, 6, 7}) frames.push_back(w + std::to_string(f) + ".png");
        add(w + "_anim", frames, 1);
    }
    add("effect", {"effect1.png", "effect2.png"}, kForever);
    add("black_smog", {"smog1.png", "smog2.png"}, kForever);
}

void GameCooking::buildKitchen() {
    Sprite* back = GameKit::spriteOrEmpty(gamePath + "bg.jpg");
    back->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    back->setBlendMode(BlendMode::Opaque);
    addChild(back, 0);

    faceSprite = GameKit::frameSpriteOrEmpty(GameKit::faceFrameName(0));
    faceSprite->setScale(0.5f);
    faceSprite->setAnchorPoint({0.5f, 0});
    faceSprite->setPosition(261, faceY[0]);
    faceSprite->setRotation(3);
    addChild(faceSprite, 1);
    wobble(faceSprite);

    Sprite* bunnyHead = GameKit::frameSpriteOrEmpty("lusha head.png");
    bunnyHead->setAnchorPoint({0.5f, 0});
    bunnyHead->setPosition(115, 348);
    bunnyHead->setRotation(3);
    addChild(bunnyHead, 1);
    wobble(bunnyHead);

    struct Placed {
        const char* frame;
        Vec2 at;
        int z;
    };
    for (Placed p : {Placed{"lusha kid.png", {186, 306}, 1}, Placed{"dobek nuvik.png", {186, 85}, 1}}) {
        Sprite* sprite = GameKit::frameSpriteOrEmpty(p.frame);
        sprite->setPosition(p.at);
        addChild(sprite, p.z);
    }
    panSprite = GameKit::frameSpriteOrEmpty("pan.png");
    panSprite->setPosition(kPanAt);
    addChild(panSprite, 2);

    const Vec2 effectAt[] = {{110, 115}, {260, 115}};
    for (int n = 0; n < CookieBatches::kEaterCount; ++n) {
        Sprite* who = GameKit::frameSpriteOrEmpty(std::string(kEaterNames[n]) + "1.png");
        who->setPosition(kEaterAt[size_t(n)]);
        addChild(who, 2);
        (n == 0 ? nuvikSprite : dobekSprite) = who;
        Sprite* effect = Sprite::create();
        effect->setPosition(effectAt[n]);
        addChild(effect, 3);
        GameKit::playAnimation(effect, GameKit::cachedAnimation("effect"));
        eaterEffects_[size_t(n)] = effect;
    }

    // The two stirring hands, each between its two pictures without end.
    struct Hand {
        std::vector<std::string> frames;
        Vec2 at;
    };
    for (const Hand& hand : {Hand{{"lusha hand1.png", "lusha hand2.png"}, {109, 321}}, Hand{{"kid hand2.png", "kid hand1.png"}, {263, 321}}}) {
        Sprite* sprite = Sprite::create();
        sprite->setPosition(hand.at);
        addChild(sprite, 2);
        if (Assets* a = GameKit::assets()) GameKit::playAnimation(sprite, Animation::createWithFrameNames(a->sheets(), hand.frames, kFrameSeconds, kForever));
    }
}

// ---------------------------------------------------------------- the run

void GameCooking::gameBegin() {
    isPanTurning = false;
    batches.startGame();
    for (int n = 0; n < CookieBatches::kEaterCount; ++n) {
        Sprite* who = eater(n);
        who->stopAllActions();
        who->setSpriteFrame(std::string(kEaterNames[n]) + "1.png");
        who->setPosition(kEaterAt[size_t(n)]);
        who->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.35f, {0, -2}), MoveBy::create(0.35f, {0, 2})})));
    }
    // Has to come before startBatch, because makeCookies aims by the pan's rotation at launch.
    panSprite->setRotation(0);
    startBatch();
    AppSound::playEffect(gamePath + "voice.mp3");
}

void GameCooking::startBatch() {
    for (int k = 0; k < batches.batchSize; ++k) makeCookies();
}

void GameCooking::gameStep(float dt) {
    // The sound follows the edges of isPanTurning: the loop starts on the first turning frame and
    // stops on the first frame after. isPanSoundRecorded is kept apart from panSoundId because the
    // id may be kNoEffect even after a start, and testing it would start the loop again on the
    // next frame.
    if (isPanTurning) {
        if (!isPanSoundRecorded) {
            panSoundId = AppSound::playLoopingEffect(gamePath + "game_cookie_1.mp3");
            isPanSoundRecorded = true;
        }
        panSprite->setRotation(panSprite->getRotation() + kPanTurnSpeed * dt);
    } else if (isPanSoundRecorded) {
        AppSound::stopEffect(panSoundId);
        panSoundId = kNoEffect;
        isPanSoundRecorded = false;
    }
}

void GameCooking::makeCookies() {
    int n = batches.launchCookie();
    int kind = batches.batchKind();
    Vec2 mouth = CookieBatches::kMouthPoints[size_t(n % 2)];
    Sprite* cookie = GameKit::frameSpriteOrEmpty(cookieFrame(kind, CookieBatches::kRaw));
    cookie->setPosition(mouth.x, mouth.y + 200);
    cookie->setScale(0);
    addChild(cookie, kFlyingZ);
    // The aim is fixed at launch and holds only if the pan keeps its rotation until landing. That
    // is why the end of a batch clears isPanTurning before startBatch.
    float turn = CookieBatches::turnFor(panSprite->getRotation());
    Vec2 landing = CookieBatches::landingPoint(kPanAt, slots[size_t(batches.slotOrder[size_t(n)])], turn);
    // Cookie n waits 2.0 + 0.3n seconds and flies for one, so a batch of three lands at 3.0, 3.3
    // and 3.6 s, in order of n. makeCookiePan runs before the flying sprite is removed, which
    // leaves no gap between the two pictures.
    cookie->runAction(Sequence::create(
        {Delay::create(2.0f + 0.3f * float(n)), CallBack::create([] { AppSound::playEffect("sound/ui_base_5.mp3"); }),
         Spawn::create({ScaleTo::create(1, 1), RotateTo::create(1, turn), MoveTo::create(1, landing)}),
         CallBack::create([this, kind, n] { makeCookiePan(kind, n); }),
         CallBack::createWithNode([this](Node* node) { removeSprite(node); })}));
}

void GameCooking::makeCookiePan(int kind, int n) {
    // A reference into panCookies, so a sprite made here is kept for later batches. As a child of
    // the pan it turns along and takes kSlotPoints as its position.
    Sprite*& cookie = panCookies[size_t(n)];
    if (!cookie) {
        cookie = GameKit::frameSpriteOrEmpty(cookieFrame(kind, CookieBatches::kRaw));
        panSprite->addChild(cookie, 3);
    } else {
        cookie->setSpriteFrame(cookieFrame(kind, CookieBatches::kRaw));
        cookie->setOpacity(255);
    }
    // Drops timers and fades still running from an earlier batch; an old timer would push the new
    // cookie on too early.
    cookie->stopAllActions();
    cookie->setScale(1);
    cookie->setPosition(CookieBatches::kSlotPoints[size_t(batches.slotOrder[size_t(n)])]);
    cookie->setTag(CookieBatches::tagOf(kind, CookieBatches::kRaw));
    // The highest n also lands last, so from here on nothing in flight depends on the pan standing
    // still.
    if (batches.isLastOfBatch(n)) isPanTurning = true;
    Sprite* landed = cookie;
    cookie->runAction(Sequence::create({Delay::create(1.0f + 0.1f * float(randomInt() % 11)),
                                        CallBack::create([this, landed] { nextCookieStatus(landed); })}));
}

// Moves the cookie on by one stage and, short of burnt, sets the timer that calls this again. Kind
// 2 goes through the tags 2, 12, 22 and 32. The timer runs on the cookie itself, so stopAllActions
// on it halts the ageing.
void GameCooking::nextCookieStatus(Sprite* cookie) {
    int kind = CookieBatches::kindOf(cookie->getTag());
    int stage = CookieBatches::stageOf(cookie->getTag()) + 1;
    cookie->setSpriteFrame(cookieFrame(kind, stage));
    cookie->setTag(CookieBatches::tagOf(kind, stage));
    auto again = [this, cookie] { nextCookieStatus(cookie); };
    switch (stage) {
        case CookieBatches::kBaking:
            cookie->runAction(Sequence::create({Delay::create(float(randomInt() % 6) + 0.9f), CallBack::create(again)}));
            break;
        case CookieBatches::kDone:
            // Five throbs of 0.6 s fill the 3 s of kDoneSeconds, so the throb lasts as long as the
            // cookie can be served.
            cookie->runAction(Repeat::create(Sequence::create({ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f)}), 5));
            cookie->runAction(Sequence::create({Delay::create(kDoneSeconds), CallBack::create(again)}));
            break;
        default: burn(cookie); break;
    }
}

void GameCooking::burn(Sprite* cookie) {
    Sprite* smoke = Sprite::create();
    // Taken through world coordinates because the cookie sits on the turned pan, while the smoke
    // belongs to the scene and rises straight up.
    smoke->setPosition(convertToNodeSpace(cookie->convertToWorldSpace({70, 70})));
    addChild(smoke, kSmokeZ);
    GameKit::playAnimation(smoke, GameKit::cachedAnimation("black_smog"));
    smoke->runAction(Sequence::create({Spawn::create({MoveBy::create(1, {0, 100}), FadeOut::create(1)}),
                                       CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
    // A new batch takes this sprite again after 3 s at the earliest, 2 waiting and 1 in flight, so
    // the 0.5 s fade below has ended by then.
    if (batches.burn()) {
        isPanTurning = false;
        startBatch();
    }
    cookie->runAction(FadeOut::create(0.5f));
    AppSound::playEffect(gamePath + "game_cookie_4.mp3");
}

// ---------------------------------------------------------------- taps

void GameCooking::onPlayTouchBegan(Touch* touch) {
    // Bounding boxes of pan cookies are in the pan's coordinates, so converting the touch also
    // accounts for the pan's rotation.
    Vec2 onPan = panSprite->convertToNodeSpace(touch->getLocation());
    // The batch size is read again at each step: a serve that wins the batch makes it grow.
    for (int k = 0; k < batches.batchSize && k < CookieBatches::kSlotCount; ++k) {
        Sprite* cookie = panCookies[size_t(k)];
        // An entry is null until a cookie first lands under that number; a negative tag marks a
        // finished cookie whose sprite waits for reuse.
        if (!cookie || cookie->getTag() < 0 || !cookie->getBoundingBox().containsPoint(onPan)) continue;
        // Here continue goes on with the next cookie, while break leaves just the switch and
        // reaches the lines that finish this one.
        switch (CookieBatches::tapOn(cookie->getTag())) {
            case CookieBatches::Tap::TooEarly: AppSound::playEffect("sound/game_base_6.mp3"); continue;
            case CookieBatches::Tap::Serve: serve(cookie); break;
            case CookieBatches::Tap::Burnt: tapBurnt(cookie); break;
            case CookieBatches::Tap::Nothing: continue;
        }
        // Set after serve and tapBurnt, which still read the kind from the tag.
        cookie->setTag(CookieBatches::kFinishedTag);
        if (batches.startNextBatchIfDone()) {
            isPanTurning = false;
            startBatch();
        }
    }
}

void GameCooking::serve(Sprite* cookie) {
    int kind = CookieBatches::kindOf(cookie->getTag());
    // Ends the throb and the timer that would burn the cookie. The sprite is then hidden, not
    // removed, because makeCookiePan uses it again.
    cookie->stopAllActions();
    cookie->setScale(1);
    AppSound::playEffect("sound/game_base_5.mp3");
    cookie->setOpacity(0);

    CookieBatches::Serve served = batches.serve();
    Vec2 mouth = CookieBatches::kMouthPoints[size_t(served.eater)];
    // Spreads the bites: for the mouth at (110, 95), x runs from 90 to 130 and y from 85 to 105.
    Vec2 bite{mouth.x + float(randomInt() % 41 - 20), mouth.y + float(randomInt() % 21 - 10)};
    Sprite* flying = GameKit::frameSpriteOrEmpty(cookieFrame(kind, CookieBatches::kDone));
    flying->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(flying, kFlyingZ);
    int eaterIndex = served.eater;
    flying->runAction(Sequence::create({ScaleTo::create(0.1f, 1.5f), Spawn::create({MoveTo::create(1, bite), ScaleTo::create(1, 0.2f)}),
                                        CallBack::create([this, eaterIndex] { makeCharMove(eaterIndex); }), Delay::create(0.5f),
                                        FadeOut::create(0.45f), CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
    eaterEffects_[size_t(served.eater)]->setVisible(false);

    if (!served.batchWon) return;
    showGetItemPopup(GameKit::sheetFrame(std::to_string(kind) + ".png"), kind);
    if (served.gameWon) {
        finishRun(kEndingDelay);
    }
}

void GameCooking::tapBurnt(Sprite* cookie) {
    cookie->stopAllActions();
    cookie->setScale(1);
    AppSound::playEffect(gamePath + "game_cookie_3.mp3");
    cookie->setSpriteFrame(cookieFrame(CookieBatches::kindOf(cookie->getTag()), CookieBatches::kBurnt, "s"));
    cookie->runAction(FadeOut::create(0.5f));
}

// ---------------------------------------------------------------- the eaters

void GameCooking::makeCharMove(int eater) {
    Sprite* who = this->eater(eater);
    // A second cookie may arrive while the eater still chews: the old sequence goes, its
    // resetZOrder with it, and a new one starts. stopAllActions would end the bob from gameBegin
    // as well.
    who->stopActionByTag(kEatActionTag);
    Animation* eating = GameKit::cachedAnimation(std::string(kEaterNames[eater]) + "_anim");
    Animate* animate = eating ? Animate::create(eating) : nullptr;
    std::vector<FiniteTimeAction*> steps;
    // With no animation found the sequence holds just the callback, so the eater still returns to
    // rest.
    if (animate) steps.push_back(animate);
    steps.push_back(CallBack::create([this, eater] { resetZOrder(eater); }));
    who->runAction(Sequence::create(steps))->setTag(kEatActionTag);
    if (batches.claimVoice(eater)) {
        // Runs on the scene, so a further bite that restarts the eater's own sequence does not cut
        // off the voice.
        runAction(Sequence::create({Delay::create(0.7f), CallBack::create([this, eater] { setSuccessSound(eater); })}));
    }
}

void GameCooking::resetZOrder(int eater) {
    eaterEffects_[size_t(eater)]->setVisible(true);
    this->eater(eater)->setSpriteFrame(std::string(kEaterNames[eater]) + "1.png");
}

void GameCooking::setSuccessSound(int eater) { AppSound::playEffect(gamePath + kSuccessVoices[eater == 0 ? 0 : 1]); }
