/*
 * Runs the shared course of one mini-game: opening picture, countdown, play, reward cards and
 * ending, then the next game or the main menu. init() sets up paths, texts, card slots and the
 * pause button; initOpeningScene(), startGame() and initEndingScene() then move from phase to
 * phase, largely through timed actions that end in a callback. The flags isNotPlaying, isPaused,
 * isEnding and isExitAsked tell the back key, the buttons and late callbacks which phase they are
 * in. Won cards stay on cardLayer under index-based tags, and the ending finds them there by the
 * same tags.
 */
#include "Classes/GameScene.h"

#include <cstdio>
#include <ctime>

#include "Classes/CardScale.h"
#include "Classes/GameFactory.h"
#include "Classes/GameSound.h"
#include "Classes/GameTexts.h"
#include "Classes/HostBridge.h"
#include "Classes/LayerScene.h"
#include "Classes/MainScene.h"
#include "Classes/MyMenuItem.h"
#include "Classes/ToastBox.h"
#include "Classes/Util.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/net/http_client.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/touch_listener.h"
#include "engine/runtime/fade_transition.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

// init() stores the star animation under this key and showEffect() looks it up by it.
constexpr const char* kEffectAnimation = "effect_anim";
constexpr const char* kCaptionFont = "myfont.ttf";
constexpr float kCaptionSize = 36;
constexpr float kCaptionLineHeight = 45;
constexpr float kElasticPeriod = 0.3f;
constexpr float kLightTurnSeconds = 4;
constexpr float kPopupGrowSeconds = 1;
constexpr float kCardFlightSeconds = 1;
constexpr int kStarFrames = 10;
// Ten frames of 0.05 s make one star burst last half a second.
constexpr float kStarFrameSeconds = 0.05f;
constexpr float kTouchDebounceSeconds = 0.1f;

// Can be null, so each user in this scene tests the result before touching it.
Assets* assets() { return Stage::get().assets(); }

// Every sheet the shell loads lives in the app's common assets.
void addSheet(const char* stem) {
    if (Assets* a = assets()) a->sheets().addSheet(std::string(stem) + ".plist", std::string(stem) + ".png");
}

// A caption under the opening picture or on the ending picture.
Label* makeCaption(const std::string& text) {
    Label* label = Label::create(text, kCaptionFont, kCaptionSize, {}, TextHAlignment::Center);
    label->enableOutline({0, 0, 0, 255}, 2);
    label->enableShadow({0, 0, 0, 255}, {0, -3}, 0);
    label->setLineHeight(kCaptionLineHeight);
    return label;
}

// "light.png" at `centre` turning forever, as behind every card shown big.
void addTurningLight(Node* parent, Vec2 centre) {
    Sprite* light = Sprite::createWithFrameName("light.png");
    if (!light) return;
    light->setPosition(centre);
    // One step is a full circle, so each repeat starts at the angle where the last one ended and
    // no jump shows.
    light->runAction(RepeatForever::create(RotateBy::create(kLightTurnSeconds, 360)));
    parent->addChild(light);
}

// A face picture placed on an opening or ending picture; null (logged) when the file is missing.
Sprite* makeFaceSprite(const std::string& path, const FacePlacement& placement) {
    Sprite* face = Sprite::create(path);
    if (!face) {
        logLine("GameScene: face picture %s is missing; no face shown", path.c_str());
        return nullptr;
    }
    // The scale has to be set before the position, because seatedPosition() works from the scale
    // the sprite has by then.
    face->setRotation(float(placement.angle));
    Vec2 scale = placement.scaleFor(face->getContentSize());
    face->setScale(scale.x, scale.y);
    // Only face indexes below kFirstUnshiftedFace ask Util for an offset; the others are seated
    // with 0.
    int offset = placement.faceIndex < FacePlacement::kFirstUnshiftedFace ? Util::getFaceOffset(path) : 0;
    face->setPosition(placement.seatedPosition(face->getScaleX(), offset));
    return face;
}

// Puts `node` with its centre at (x, y).
void centreAt(Node* node, float x, float y) {
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(x, y);
}

// A black layer at the given opacity covering the visible area. Its colour and opacity are its own
// (colour layers do not cascade them): the pictures on it keep theirs.
ColorLayer* makeBlackLayer(uint8_t opacity) { return ColorLayer::create({0, 0, 0, opacity}); }

}  // namespace

GameScene::~GameScene() {
    // Cleared only while it still points here: a later scene may have registered itself before
    // this one is destroyed, and its entry must survive.
    if (Util::getInstance()->currentGame == this) Util::getInstance()->currentGame = nullptr;
    // A game dropped with its pause box open must not leave the whole engine paused behind it.
    if (!pausedTargets_.empty()) Stage::get().scheduler().resumeTargets(pausedTargets_);
}

// ---------------------------------------------------------------- construction

bool GameScene::init() {
    if (!Layer::init()) return false;

    // The key listener added below is live at once, but with isBackKeyEnabled false
    // onKeyReleased() ignores the back key until initOpeningScene() has waited out kBackKeyDelay.
    isBackKeyEnabled = isTouchLocked = isStarted = isPaused = isNotPlaying = isEnding = isExitAsked = false;
    cardCount = 0;
    narrationId = 0;
    for (float& y : faceY) y = 0;
    for (int& v : cardValues) v = 0;

    KeyboardListener* keys = KeyboardListener::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    Stage::get().eventDispatcher().addListener(keys, this);
    seedRandomFromClock();

    // Fixed once per scene and used as the prefix for strings, pictures and sounds, so it must be
    // set before loadStringsJson() runs.
    gamePath = "game" + gameLabel() + "/";
    logLine("gamePath === %s", gamePath.c_str());

    // Sheets go in before the star animation, since its frames are looked up by name in the same
    // sheet store.
    addSheet("img_box");
    addSheet("img_effect");
    if (Assets* a = assets()) {
        std::vector<std::string> stars;
        for (int i = 0; i < kStarFrames; ++i) stars.push_back("effectStar" + std::to_string(i) + ".png");
        a->animations().addAnimation(Animation::createWithFrameNames(a->sheets(), stars, kStarFrameSeconds, 1),
                                     kEffectAnimation);
    }

    // Needed before the steps below: the text parser takes the height, and the slots and the pause
    // button are placed from the top and right edges.
    visibleSize = Stage::get().getVisibleSize();
    gameStrings = StringTable::load(StringTable::gameTableName(Util::getInstance()->languageSuffix));
    loadStringsJson();
    addSheet("img_icon");
    addSheet("data_game");
    addCardSlots();
    addPauseButton();
    return true;
}

// Without assets the parser is given an empty text, so all five fields are still assigned from
// whatever it returns for that.
void GameScene::loadStringsJson() {
    std::string json;
    if (Assets* a = assets()) json = a->files().getStringFromFile(gamePath + "strings.json");
    GameTexts texts = GameTexts::parse(json, visibleSize.height);
    opText = texts.opText;
    edText = texts.edText;
    opFace = texts.opFace;
    opSubFace = texts.opSubFace;
    edFace = texts.edFace;
}

// Builds the row of empty slots in which won cards land. Each slot carries its index as its tag,
// which setItemAnimation() uses to find the landing place. The layer is made even when
// cardSlotCount is 0, because the ending code uses cardLayer without a null test.
void GameScene::addCardSlots() {
    cardLayer = Layer::create();
    addChild(cardLayer, kCardLayerZ);
    for (int i = 0; i < cardSlotCount; ++i) {
        Sprite* slot = Sprite::createWithFrameName("item_slot.png");
        if (!slot) continue;
        // Slots run rightwards 75 apart, so the first three stand at x = 40, 115 and 190, all 40
        // below the top edge.
        slot->setPosition(40 + 75.0f * i, visibleSize.height - 40);
        cardLayer->addChild(slot, 0, i);
    }
}

// The button opens the pause box. It is switched off during the opening, while the box is up and
// on the ending, and startGame() switches it on for play.
void GameScene::addPauseButton() {
    auto* pause = new MyMenuItem("option.png", [this](Ref* sender) { menuStopCallback(sender); });
    centreAt(pause, visibleSize.width - 40, visibleSize.height - 40);
    optionMenu = Menu::create({pause});
    optionMenu->setPosition(0, 0);
    addChild(optionMenu, kOptionMenuZ);
}

// Routes the four touch events to this object's onTouch methods. init() registers only keys, so
// touches are a separate step; running it twice would add a second listener and deliver touches
// twice.
void GameScene::registerTouchListener() {
    TouchListener* touches = TouchListener::create();
    touches->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Stage::get().eventDispatcher().addListener(touches, this);
}

// Subject 2 and index 3 give "2_3" followed by the language suffix. The values are read from Util
// at each call, so once restartGame() has moved gameIndex on, the label names the next game while
// gamePath still names this one. The buffer keeps at most 63 characters and cuts off the rest.
std::string GameScene::gameLabel() {
    const Util* util = Util::getInstance();
    char label[64];
    std::snprintf(label, sizeof label, "%d_%d%s", util->gameSubject, util->gameIndex, util->languageSuffix.c_str());
    return label;
}

void GameScene::reportGameEvent(const char* action) const {
    // Analytics are not collected; the line shows what would be reported.
    logLine("analytics: category game, action %s, label %s", action, gameLabel().c_str());
}

void GameScene::seedRandomFromClock() {
    // Headless runs count virtual time and keep what the program was seeded with (--seed), so a
    // scripted run repeats; a window run takes the wall clock.
    Clock& clock = Stage::get().clock();
    if (clock.isVirtual()) {
        // Adding 0.5 rounds to the nearest frame at 60 per second: 2 s gives 120.5, cut to 120.
        uint64_t frames = uint64_t(clock.elapsedSeconds() * 60.0 + 0.5);
        // The random draw is shifted up by 20 bits so the frame count fills the low bits without
        // overlap up to 1,048,575 frames. The draw comes from the generator's present state, so
        // the new seed still follows from the old one.
        randomSeed((uint64_t(randomInt()) << 20) ^ frames);
    } else {
        // Whole seconds, so two scenes set up within the same second get the same seed.
        randomSeed(uint64_t(std::time(nullptr)));
    }
}

// ---------------------------------------------------------------- default hooks

bool GameScene::onTouchBegan(Touch*, Event*) { return false; }
// Empty defaults that go with an onTouchBegan() returning false: the base scene itself does
// nothing with touches.
void GameScene::onTouchMoved(Touch*, Event*) {}
void GameScene::onTouchEnded(Touch*, Event*) {}
void GameScene::onTouchCancelled(Touch*, Event*) {}
void GameScene::directPlay() {}
void GameScene::gameBegin() {}

// ---------------------------------------------------------------- opening and start

void GameScene::initOpeningScene(Node*) {
    runAction(Sequence::create({Delay::create(kBackKeyDelay), CallBack::create([this] { isBackKeyEnabled = true; })}));
    Util::getInstance()->currentGame = this;
    GameSound::playMusic("sound/game_intro.mp3");
    // The callback runs on a later tick, so it sees the isNotPlaying value set a few lines below.
    runAction(Sequence::create({Delay::create(kNarrationDelay), CallBack::create([this] { startNarration(); })}));

    optionMenu->setEnabled(false);
    isEnding = isPaused = false;
    // Marks the time before play; startNarration() speaks only while this holds.
    isNotPlaying = true;
    cardCount = 0;

    ColorLayer* opening = makeBlackLayer(255);
    opening->setName(kOpeningLayerName);
    addChild(opening, kCoverZ);
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    opening->addChild(menu);

    std::string picture = gamePath + "op.jpg";
    auto onStart = [this](Ref* sender) { menuStartCallback(sender); };
    // The whole opening picture is the start button, with the same image for the normal and
    // pressed looks. It sits in a menu that sits in the opening layer, and menuStartCallback()
    // climbs exactly that chain.
    MenuItem* button = ImageMenuItem::create(picture, picture, onStart);
    if (!button) {
        logLine("GameScene: opening picture %s is missing; a bare start button stands in", picture.c_str());
        button = MenuItem::create(onStart);
        button->setContentSize(visibleSize);
    }
    // Stays off until the delayed menuEnableCallback() at the end of this method switches it on.
    button->setEnabled(false);
    if (opFace.hasFace()) {
        // Faces are children of the button, so their positions are measured within the picture and
        // not on the screen.
        if (Sprite* face = makeFaceSprite(Util::getFacePath(opFace.faceIndex), opFace)) button->addChild(face);
    }
    if (opSubFace.hasFace()) {
        char name[48];
        // With faceId 1 and face index 5 this asks for "face1_5.png".
        std::snprintf(name, sizeof name, "face%d_%d.png", Util::getInstance()->faceId, opSubFace.faceIndex);
        if (Sprite* face = makeFaceSprite(name, opSubFace)) button->addChild(face);
    }

    Label* caption = makeCaption(opText);
    caption->setPosition(visibleSize.width / 2, 80);
    opening->addChild(caption, 1, kCaptionTag);

    centreAt(button, visibleSize.width / 2, visibleSize.height / 2);
    menu->addItem(button);
    menu->setOpacity(0);
    menu->runAction(FadeIn::create(1));

    logLine("enableDelay === %f", double(kStartEnableDelay));
    button->runAction(Sequence::create(
        {Delay::create(kStartEnableDelay), CallBack::createWithNode([this](Node* n) { menuEnableCallback(n); })}));

    addItemPopupLayer();
}

// Builds the hidden popup that shows an already won card again from the ending row. It is made
// once, then shown and hidden, whereas a newly won card gets a layer of its own.
// menuReStartCallback() uses itemPopupCard without a null test, so this must have run before the
// ending.
void GameScene::addItemPopupLayer() {
    Layer* popup = Layer::create();
    popup->setVisible(false);
    addChild(popup, kPopupZ, kItemPopupTag);
    Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
    addTurningLight(popup, centre);
    itemPopupCard = Sprite::create();
    itemPopupCard->setPosition(centre);
    itemPopupCard->setScale(CardScale::forStyle(cardStyle).popup / 2);
    popup->addChild(itemPopupCard);
}

Node* GameScene::itemPopupLayer() const { return getChildByTag(kItemPopupTag); }

// If the delay ends after startGame() has cleared isNotPlaying, the opening narration is skipped
// instead of talking over the game.
void GameScene::startNarration() {
    if (isNotPlaying) playNarration(gamePath + "narr_op.mp3");
}

void GameScene::menuEnableCallback(Node* node) {
    startButton = static_cast<MenuItem*>(node);
    startButton->setEnabled(true);
}

// Climbs from the button to its menu and on to the opening layer; if either is missing it does
// nothing. The game itself starts a second later, when the black fade is complete.
void GameScene::menuStartCallback(Ref* sender) {
    auto* item = static_cast<MenuItem*>(sender);
    auto* menu = item ? dynamic_cast<Menu*>(item->getParent()) : nullptr;
    Node* opening = menu ? menu->getParent() : nullptr;
    if (!opening) return;
    GameSound::playEffect("sound/game_base_5.mp3");
    // Keeps a second tap during the fade from starting another fade, and with it a second
    // startGame().
    menu->setEnabled(false);
    if (Node* caption = opening->getChildByTag(kCaptionTag)) caption->setVisible(false);

    ColorLayer* fade = makeBlackLayer(0);
    // Layer 2 puts the fade above the picture's menu at 0 and the caption at 1. The fade's parent
    // is the opening layer, which is how startGame() finds what to remove.
    opening->addChild(fade, 2);
    fade->runAction(Sequence::create({FadeIn::create(1), CallBack::createWithNode([this](Node* n) { startGame(n); })}));
    HostBridge::stopMusicJni();
}

void GameScene::startGame(Node* node) {
    if (isEnding) return;
    // This goes through GameSound::stopAll(), so it has to come before the new music starts, not
    // after.
    stopEffect();
    if (Util::getInstance()->gameIndex != 1) GameSound::playMusic("sound/play0.mp3");
    GameSound::setMusicVolumeIfSoundOn(GameSound::kMusicVolume);

    isNotPlaying = false;
    isStarted = false;
    optionMenu->setEnabled(true);
    // The node is the black fade, so removing its parent takes away the whole opening: picture,
    // caption, menu and the fade itself.
    if (node && node->getParent()) node->getParent()->removeFromParent(true);

    // An opaque black layer replaces the one just removed, so the screen stays black and then
    // opens onto the game over half a second.
    ColorLayer* reveal = makeBlackLayer(255);
    addChild(reveal, kCoverZ);
    reveal->runAction(Sequence::create({FadeOut::create(0.5f), CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
    runCountdown();
}

// Shows 3, 2, 1 and a final picture on one fixed schedule. All the sprites are added at once,
// invisible, and each waits its own delay, so a missing frame leaves a gap in the count without
// shifting the others.
void GameScene::runCountdown() {
    GameSound::playEffect("sound/game_base_1.mp3");
    Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
    for (int k = 0; k < 3; ++k) {
        Sprite* digit = Sprite::createWithFrameName("icon_start_" + std::to_string(3 - k) + ".png");
        if (!digit) continue;
        digit->setPosition(centre);
        digit->setOpacity(0);
        addChild(digit, kEffectZ);
        // The 3 appears at 0.5 s, when the black reveal has gone, the 2 at 1.5 s and the 1 at 2.5
        // s.
        float delay = 0.5f + float(k);
        // Two chains wait for the same moment: one shrinks the digit from double to normal size
        // and then removes it, while the other fades it out over the same second.
        digit->runAction(Spawn::create(
            {Sequence::create({Delay::create(delay), ScaleTo::create(0, 2), FadeIn::create(0), ScaleTo::create(1, 1),
                               RemoveSelf::create()}),
             Sequence::create({Delay::create(delay), FadeOut::create(1)})}));
    }
    if (Sprite* go = Sprite::createWithFrameName("icon_start_4.png")) {
        go->setPosition(centre);
        go->setOpacity(0);
        addChild(go, kEffectZ);
        // Appears at 3.5 s as the last digit ends, springs to 1.2 times its size in 0.5 s, holds
        // for 1.5 s and is gone at 5.5 s.
        go->runAction(Sequence::create({Delay::create(3.5f), FadeIn::create(0),
                                        EaseElasticOut::create(ScaleTo::create(0.5f, 1.2f), kElasticPeriod),
                                        Delay::create(1.5f), RemoveSelf::create()}));
    }
}

// ---------------------------------------------------------------- pause box

void GameScene::menuStopCallback(Ref*) {
    // One pause box at a time: a second one would overwrite pausedTargets_ and lose the list of
    // what the first had stopped.
    if (isPaused) return;
    GameSound::playEffect("sound/ui_base_1.mp3");
    isPaused = true;
    optionMenu->setEnabled(false);

    ColorLayer* dim = makeBlackLayer(150);
    // menuResumeCallback() finds the box by this name and removes it with everything on it.
    dim->setName(kPauseBoxName);
    addChild(dim, kPauseBoxZ);
    Sprite* box = Sprite::createWithFrameName("edit_box.png");
    // If the frame is missing, an empty sprite still carries the three buttons.
    if (!box) box = Sprite::create();
    box->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    dim->addChild(box);
    float h = box->getContentSize().height;

    auto* home = new MyMenuItem("home.png", [this](Ref* sender) { menuExitCallback(sender); });
    centreAt(home, 59.5f, h / 2);
    bool soundOn = Util::getInstance()->isBackSound;
    auto* sound = new MyMenuItem(soundOn ? "edit_1.png" : "edit_1_1.png", [this](Ref* sender) { menuSoundCallback(sender); });
    centreAt(sound, 150.5f, h / 2 - 11.5f);
    sound->setScale(1.3f);
    auto* cancel = new MyMenuItem("cancel.png", [this](Ref* sender) { menuResumeCallback(sender); });
    centreAt(cancel, 243.5f, h / 2);
    // Lets the back key act as this button. menuResumeCallback() clears it once the box is gone.
    pauseCancelItem = cancel;
    Menu* menu = Menu::create({home, sound, cancel});
    menu->setPosition(0, 0);
    box->addChild(menu);

    GameSound::pauseAll();
    // The returned list is what must be started again. Resuming, exitGame() and the destructor
    // each hand it back to the scheduler, whichever comes first.
    pausedTargets_ = Stage::get().scheduler().pauseAllTargets();
    HostBridge::pauseMusicJni();
}

void GameScene::menuSoundCallback(Ref* sender) {
    Util* util = Util::getInstance();
    GameSound::playEffect("sound/ui_base_1.mp3");
    util->setIsBackground(!util->isBackSound);
    // The picture is chosen from the setting as it stands after the call, and goes on both images
    // so the pressed look agrees with the normal one.
    const char* look = util->isBackSound ? "edit_1.png" : "edit_1_1.png";
    auto* item = static_cast<ImageMenuItem*>(sender);
    if (auto* normal = dynamic_cast<Sprite*>(item->getNormalImage())) normal->setSpriteFrame(look);
    if (auto* selected = dynamic_cast<Sprite*>(item->getSelectedImage())) selected->setSpriteFrame(look);
}

// Undoes menuStopCallback(): sound, pause button, box and scheduler targets. It is reached from
// the cancel button and from the back key.
void GameScene::menuResumeCallback(Ref*) {
    GameSound::playEffect("sound/ui_base_2.mp3");
    isPaused = false;
    GameSound::resumeAll();
    optionMenu->setEnabled(true);
    if (Node* box = getChildByName(kPauseBoxName)) box->removeFromParent(true);
    pauseCancelItem = nullptr;
    Stage::get().scheduler().resumeTargets(pausedTargets_);
    // Emptied so that exitGame() or the destructor does not resume the same targets again.
    pausedTargets_.clear();
    HostBridge::resumeMusicJni();
}

// ---------------------------------------------------------------- back key and exit question

void GameScene::onKeyReleased(KeyCode key, Event*) {
    // The topmost thing on screen gets the key: an open toast is answered with 0 and closed, the
    // ending asks whether to leave, an open pause box resumes, and otherwise the pause box opens.
    if (key != KeyCode::Back || !isBackKeyEnabled) return;
    Util* util = Util::getInstance();
    if (ToastBox* toast = util->currentToast) {
        clickedButtonAtIndex(toast, 0);
        toast->removeFromParent(true);
        util->currentToast = nullptr;
    } else if (isEnding) {
        if (!isExitAsked) menuConfirmExitCallback(nullptr);
    } else if (isPaused) {
        if (pauseCancelItem) menuResumeCallback(pauseCancelItem);
    } else {
        menuStopCallback(nullptr);
    }
}

void GameScene::menuConfirmExitCallback(Ref*) {
    // Keeps a second question from being stacked on the first. The flag stays set until an answer
    // other than 1 clears it, and it also blocks the restart button on the ending.
    if (isExitAsked) return;
    isExitAsked = true;
    GameSound::playEffect("sound/ui_base_2.mp3");
    auto* box = new ToastBox(gameStrings.get("ask_exit"), gameStrings.get("no"), gameStrings.get("yes"), true);
    box->delegate = this;
    addChild(box, kPopupZ);
    // The scene tree holds the box after addChild(), so the reference from new is given up here.
    box->release();
}

void GameScene::clickedButtonAtIndex(ToastBox*, int index) {
    if (index == 1) {
        // On the ending isPaused serves as a latch: the first yes sets it, so another one cannot
        // run exitGame() again.
        if (!isPaused) {
            isPaused = true;
            exitGame();
        }
    } else {
        isExitAsked = false;
    }
}

void GameScene::menuExitCallback(Ref* sender) {
    // The ending has already reported "success", so a game left from there is not counted as an
    // exit too.
    if (!isEnding) reportGameEvent("exit");
    // The back-key and menu paths may pass no item, hence the test; disabling it stops a second
    // tap during the scene change.
    if (auto* item = static_cast<MenuItem*>(sender)) item->setEnabled(false);
    exitGame();
}

// Leaves for the main menu in a fixed order: restart the scheduler, stop this scene's actions,
// drop network requests and sound, empty the caches, and only then build the new scene, so that
// what it loads is not thrown away again.
void GameScene::exitGame() {
    Util::getInstance()->currentGame = nullptr;
    Stage& stage = Stage::get();
    // The pause reaches beyond this scene, so what it stopped must run again before the next scene
    // takes over.
    stage.scheduler().resumeTargets(pausedTargets_);
    pausedTargets_.clear();
    stopAllActions();
    // Three levels down reaches the start button, which hangs under the opening layer and its
    // menu. Stopping it and the fades keeps their callbacks from firing while the scenes change.
    for (Node* child : getChildren()) {
        child->stopAllActions();
        for (Node* grandchild : child->getChildren()) {
            grandchild->stopAllActions();
            for (Node* greatGrandchild : grandchild->getChildren()) greatGrandchild->stopAllActions();
        }
    }
    // Requests still out belong to screens that are gone; the new menu asks afresh.
    if (HttpClient* http = stage.http()) http->cancelAll();
    stopEffect();
    if (Assets* a = assets()) a->removeAllCached();
    stage.replaceScene(FadeTransition::create(kSceneFadeSeconds, MainScene::createScene(), Color3B::black()));
    if (stage::Audio* audio = GameSound::audio()) audio->stopAllEffects();
}

// ---------------------------------------------------------------- ending and continuous play

void GameScene::initEndingScene() {
    reportGameEvent("success");
    Util::getInstance()->currentGame = nullptr;
    // Silences the game before the ending's own effect and music begin.
    GameSound::stopAll();
    GameSound::playEffect("sound/game_base_4.mp3");
    GameSound::playMusic("sound/end.mp3");
    runAction(Sequence::create({Delay::create(1.5f), CallBack::create([this] { endingNarration(); })}));

    isNotPlaying = true;
    // From here the back key asks whether to leave instead of pausing, and a startGame() still
    // waiting behind a fade returns at once.
    isEnding = true;
    optionMenu->setEnabled(false);

    coverLayer = makeBlackLayer(255);
    coverLayer->setName(kEndingLayerName);
    addChild(coverLayer, kCoverZ);

    Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
    if (Sprite* picture = Sprite::create(gamePath + "ed.jpg")) {
        picture->setPosition(centre);
        picture->setOpacity(0);
        picture->runAction(FadeIn::create(1));
        coverLayer->addChild(picture, 0);
        if (edFace.hasFace()) {
            if (Sprite* face = makeFaceSprite(Util::getFacePath(edFace.faceIndex), edFace)) {
                // The face gets the same one-second fade as the picture beneath it, so the two
                // appear together.
                face->setOpacity(0);
                face->runAction(FadeIn::create(1));
                picture->addChild(face);
            }
        }
    } else {
        logLine("GameScene: ending picture %sed.jpg is missing", gamePath.c_str());
    }

    Label* caption = makeCaption(edText);
    caption->setAnchorPoint({0.5f, 0});
    // With card slots the caption moves up from 20 to 120 to clear the card row centred at y = 60.
    caption->setPosition(visibleSize.width / 2, cardSlotCount == 0 ? 20.0f : 120.0f);
    coverLayer->addChild(caption, 1, kEndingCaptionTag);

    MenuItem* restart = MenuItem::create([this](Ref* sender) { menuReStartCallback(sender); });
    // An invisible button over everything but the lowest 100 units, which stay free for the card
    // row. At a visible height of 640 it is 540 high with its centre at 370, so it covers 100 to
    // 640.
    restart->setContentSize({visibleSize.width, visibleSize.height - 100});
    centreAt(restart, visibleSize.width / 2, visibleSize.height / 2 + 50);
    restart->setEnabled(false);
    auto* home = new MyMenuItem("home.png", [this](Ref* sender) { menuConfirmExitCallback(sender); });
    centreAt(home, 60, visibleSize.height - 48);
    Menu* menu = Menu::create({restart, home});
    menu->setPosition(0, 0);
    coverLayer->addChild(menu, 2);
    restart->runAction(Sequence::create({Delay::create(kRestartEnableDelay),
                                         CallBack::createWithNode([this](Node* n) { menuRestartEnableCallback(n); })}));

    addEndingCardRow();
}

void GameScene::endingNarration() { playNarration(gamePath + "narr_ed.mp3"); }

void GameScene::menuRestartEnableCallback(Node* node) { static_cast<MenuItem*>(node)->setEnabled(true); }

// Moves on from the ending: popup, menus, cards and caption are put away, then a black fade leads
// to restartGame(). It does nothing while the exit question is open.
void GameScene::menuReStartCallback(Ref* sender) {
    logLine("GameScene - menuReStartCallback");
    if (isExitAsked) return;
    Util::getInstance()->currentGame = nullptr;
    stopEffect();
    GameSound::playEffect("sound/game_base_5.mp3");

    // Stops a card still being shown, so its closing callback does not run during the fade.
    itemPopupCard->stopAllActions();
    if (Node* popup = itemPopupLayer()) popup->setVisible(false);

    if (auto* item = static_cast<Node*>(sender)) {
        if (auto* menu = dynamic_cast<Menu*>(item->getParent())) menu->setEnabled(false);
    }
    if (auto* cards = dynamic_cast<Menu*>(coverLayer->getChildByTag(kCardMenuTag))) {
        cards->setEnabled(false);
        cards->setVisible(false);
    }
    if (Node* slots = coverLayer->getChildByTag(kCardSlotLayerTag)) slots->setVisible(false);
    if (Node* caption = coverLayer->getChildByTag(kEndingCaptionTag)) caption->setVisible(false);

    ColorLayer* fade = makeBlackLayer(0);
    // Layer 50 lies above everything else on the cover, whose highest other child is the card menu
    // at 3.
    coverLayer->addChild(fade, 50);
    // One second of fade and half a second of black pass before the next scene is built.
    fade->runAction(Sequence::create({FadeIn::create(1), Delay::create(0.5f), CallBack::create([this] { restartGame(); })}));
}

// Opens the next game in the factory's order rather than this one again. Caches are emptied before
// the new scene is created, so that its own loads stay.
void GameScene::restartGame() {
    if (Assets* a = assets()) a->removeAllCached();
    GameSound::stopAll();
    Util* util = Util::getInstance();
    // Stored before createScene(), because a scene reads gameIndex in init() to work out its
    // folder.
    util->gameIndex = GameFactory::nextIndex(util->gameIndex);
    Scene* next = GameFactory::createScene(util->gameIndex);
    if (!next) {
        // The next game is not there: home is the one sound place to go.
        logLine("GameScene: game %d cannot be opened; back to the main menu", util->gameIndex);
        next = MainScene::createScene();
    }
    Stage::get().replaceScene(FadeTransition::create(kSceneFadeSeconds, next, Color3B::black()));
}

// ---------------------------------------------------------------- reward cards

void GameScene::showGetItemPopup(SpriteFrame* card, int value) {
    const CardScale& scale = CardScale::forStyle(cardStyle);
    // The music changes to its under-popup level here; resumeBackgroundMusic() or
    // endItemAnimation() sets it back when the card is done.
    GameSound::setMusicVolumeIfSoundOn(GameSound::kMusicVolumeUnderPopup);
    // A value of 0 or more is a newly won card: it gets a throwaway layer and then flies to a
    // slot. A negative value comes from the ending row and only shows the card again.
    if (value >= 0) {
        GameSound::playEffect(gamePath + "card_" + std::to_string(value) + ".mp3");
        GameSound::playEffect("sound/game_base_3.mp3");
        Layer* popup = Layer::create();
        popup->setName(kCardPopupName);
        addChild(popup, kPopupZ);
        Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
        addTurningLight(popup, centre);
        Sprite* big = card ? Sprite::createWithFrame(card) : Sprite::create();
        big->setPosition(centre);
        big->setScale(0);
        popup->addChild(big);
        big->runAction(Sequence::create({EaseElasticOut::create(ScaleTo::create(kPopupGrowSeconds, scale.popup), kElasticPeriod),
                                         CallBack::createWithNode([this, value](Node* n) { setItemAnimation(n, value); })}));
        return;
    }
    logLine("Util::getInstance()->gameSubject === %d", Util::getInstance()->gameSubject);
    GameSound::playEffect("sound/ui_base_4.mp3");
    // Tapping another card while one is showing starts over; without this the earlier run's
    // callback would hide the popup too soon.
    itemPopupCard->stopAllActions();
    itemPopupCard->setSpriteFrame(card);
    itemPopupCard->setScale(0);
    if (Node* popup = itemPopupLayer()) popup->setVisible(true);
    // One second of growth and one of rest, then endItemAnimation() hides the popup.
    itemPopupCard->runAction(Sequence::create({EaseElasticOut::create(ScaleTo::create(kPopupGrowSeconds, scale.popup), kElasticPeriod),
                                               Delay::create(1),
                                               CallBack::createWithNode([this](Node* n) { endItemAnimation(n); })}));
}

// Hands a won card from its popup to cardLayer: a copy with the same frame, place and size takes
// over, so the change does not show, and then flies to its slot while the popup is removed.
void GameScene::setItemAnimation(Node* card, int value) {
    const CardScale& scale = CardScale::forStyle(cardStyle);
    auto* big = static_cast<Sprite*>(card);
    // The slots hold at most cardSlotCount cards; a card beyond them is shown but not kept.
    if (cardCount < cardSlotCount && cardCount < kMaxFaces) {
        Sprite* flying = big->getSpriteFrame() ? Sprite::createWithFrame(big->getSpriteFrame()) : Sprite::create();
        flying->setPosition(big->getPosition());
        flying->setScale(big->getScaleX());
        // cardCount is at once the index of the stored value, the tag offset of the sprite and the
        // tag of the target slot, so it is raised only after all three uses. The third card uses 2
        // for each.
        cardValues[cardCount] = value;
        cardLayer->addChild(flying, 1, kWonCardTagBase + cardCount);
        // If the slot sprite is missing, the target is the card's own position, so it shrinks
        // where it is.
        Vec2 slot = flying->getPosition();
        if (Node* slotSprite = cardLayer->getChildByTag(cardCount)) slot = slotSprite->getPosition();
        // Shrinking and moving share one duration and easing, so the card reaches slot size as it
        // arrives; the music level returns at that moment.
        flying->runAction(Spawn::create(
            {EaseExponentialIn::create(ScaleTo::create(kCardFlightSeconds, scale.slot)),
             Sequence::create({EaseExponentialIn::create(MoveTo::create(kCardFlightSeconds, slot)),
                               CallBack::create([this] { resumeBackgroundMusic(); })})}));
        ++cardCount;
    } else {
        logLine("GameScene: every card slot is filled; card %d not kept", value);
        resumeBackgroundMusic();
    }
    // Comes last, because the big card belongs to this popup and may be gone once it is removed.
    if (Node* popup = big->getParent()) popup->removeFromParent(true);
}

void GameScene::endItemAnimation(Node* card) {
    GameSound::setMusicVolumeIfSoundOn(GameSound::kMusicVolume);
    // Hidden, not removed, since the same layer serves the next tap on the ending row.
    if (card && card->getParent()) card->getParent()->setVisible(false);
}

// Turns the cards won in play into tappable menu items at the foot of the ending. An empty slot
// picture is drawn for each place, and places without a won card keep just that.
void GameScene::addEndingCardRow() {
    const CardScale& scale = CardScale::forStyle(cardStyle);
    Menu* cards = Menu::create();
    cards->setPosition(0, 0);
    coverLayer->addChild(cards, 3, kCardMenuTag);
    Layer* slots = Layer::create();
    coverLayer->addChild(slots, 0, kCardSlotLayerTag);

    for (int i = 0; i < cardSlotCount; ++i) {
        // The row is centred on x = 512 whatever its length: three slots stand at 410, 512 and
        // 614, four at 359, 461, 563 and 665.
        Vec2 at{563 - 51.0f * cardSlotCount + 102.0f * i, 60};
        if (Sprite* slot = Sprite::createWithFrameName("item_slot.png")) {
            slot->setScale(1.4f);
            slot->setPosition(at);
            slots->addChild(slot);
        }
        auto* won = dynamic_cast<Sprite*>(cardLayer->getChildByTag(kWonCardTagBase + i));
        if (!won || !won->getSpriteFrame()) continue;
        Sprite* normal = Sprite::createWithFrame(won->getSpriteFrame());
        Sprite* selected = Sprite::createWithFrame(won->getSpriteFrame());
        ImageMenuItem* item = ImageMenuItem::createWithNodes(normal, selected, nullptr,
                                                             [this](Ref* sender) { menuItemClickCallback(sender); });
        Size size = item->getContentSize();
        // With the anchor and position in the middle, the 1.1 scale widens the picture evenly
        // around the item's centre.
        normal->setAnchorPoint({0.5f, 0.5f});
        normal->setPosition(size.width / 2, size.height / 2);
        normal->setScale(1.1f);
        item->setScale(scale.endingRow);
        centreAt(item, at.x, at.y);
        // The tag i is what menuItemClickCallback() turns into a negative value.
        cards->addItem(item, 0, i);
        // The sprite from play has given its frame to the menu item, so the card is not left on
        // cardLayer as well.
        won->removeFromParent(true);
        // Each card pulses 0.05 s after its left neighbour. The stagger is taken off the closing
        // wait, so each cycle lasts 2.6 s and the wave keeps its spacing.
        float stagger = 0.05f * float(i);
        item->runAction(RepeatForever::create(Sequence::create(
            {Delay::create(stagger), ScaleTo::create(0.3f, 1.3f * scale.endingRow),
             ScaleTo::create(0.3f, scale.endingRow), Delay::create(2 - stagger)})));
    }
}

void GameScene::menuItemClickCallback(Ref* sender) {
    const CardScale& scale = CardScale::forStyle(cardStyle);
    auto* item = static_cast<ImageMenuItem*>(sender);
    if (Node* cards = coverLayer->getChildByTag(kCardMenuTag)) {
        // A tap ends the pulsing of the whole row, and the scale is reset because a card may have
        // been caught halfway through its growth.
        for (Node* other : cards->getChildren()) {
            other->stopAllActions();
            other->setScale(scale.endingRow);
        }
    }
    auto* normal = dynamic_cast<Sprite*>(item->getNormalImage());
    // The bitwise complement turns tags 0, 1 and 2 into -1, -2 and -3. Even the first card is thus
    // below zero, and showGetItemPopup() shows it without adding it to the slots again.
    showGetItemPopup(normal ? normal->getSpriteFrame() : nullptr, ~item->getTag());
}

// ---------------------------------------------------------------- shared operations

void GameScene::showEffect(Vec2 pos) {
    Animation* stars = assets() ? assets()->animations().animation(kEffectAnimation) : nullptr;
    Animate* burst = stars ? Animate::create(stars) : nullptr;
    // Without assets or the stored animation, the effect is simply left out.
    if (!burst) return;
    Sprite* sprite = Sprite::create();
    sprite->setScale(1.2f);
    sprite->setPosition(pos);
    sprite->runAction(Sequence::create({burst, CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
    addChild(sprite, kEffectZ);
}

// Lets a touch through and then refuses others until a 0.1 s action has unlocked it. Touches at 0,
// 0.05 and 0.2 s give true, false and true. Callers should act only on true.
bool GameScene::touchStart() {
    if (isTouchLocked) return false;
    isTouchLocked = true;
    runAction(Sequence::create({Delay::create(kTouchDebounceSeconds), CallBack::create([this] { setTouchStart(); })}));
    return true;
}

void GameScene::setTouchStart() { isTouchLocked = false; }

void GameScene::removeSprite(Node* node) {
    // Serves as the closing callback of the reveal layer and the star bursts; a null node is
    // ignored.
    if (node) node->removeFromParent(true);
}

void GameScene::restoreFace() {
    if (!faceSprite) return;
    faceSprite->setSpriteFrame("face0");
    // init() sets faceY to zeros, so the resting height must be filled in before this can put the
    // face back in its place.
    faceSprite->setPositionY(faceY[0]);
}

void GameScene::playNarration(const std::string& path) {
    // With the sound setting off nothing is played and narrationId keeps its earlier value.
    if (!Util::getInstance()->isBackSound) return;
    narrationId = int(GameSound::playEffect(path));
}

void GameScene::stopEffect() { GameSound::stopAll(); }

// Only the volume changes here: it undoes the under-popup level set by showGetItemPopup() and
// starts no track.
void GameScene::resumeBackgroundMusic() { GameSound::setMusicVolumeIfSoundOn(GameSound::kMusicVolume); }
