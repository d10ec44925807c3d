#include "Classes/frame/GameScene.h"

#include <cstdio>
#include <ctime>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "Classes/frame/GameTexts.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/ui/FrameMenuItem.h"
#include "Classes/frame/PauseBox.h"
#include "Classes/popups/ToastBox.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/shell/Selection.h"
#include "Classes/shell/AppLanguage.h"
#include "Classes/shell/FacePictures.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/net/http_client.h"
#include "engine/runtime/fade_transition.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/touch_listener.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

constexpr float kElasticPeriod = 0.3f;
// Room left at each side of the screen by the opening and ending captions.
constexpr float kCaptionSideMargin = 32;

// A face picture placed on an opening or ending picture; null (logged) when the file is missing.
Sprite* makeFaceSprite(const std::string& path, const FacePlacement& placement) {
    Sprite* face = Sprite::create(path);
    if (!face) {
        logLine("GameScene: face picture %s is missing; no face shown", path.c_str());
        return nullptr;
    }
    face->setRotation(float(placement.angle));
    Vec2 scale = placement.scaleFor(face->getContentSize());
    face->setScale(scale.x, scale.y);
    int offset = placement.faceIndex < FacePlacement::kFirstUnshiftedFace ? FacePictures::offset(path) : 0;
    face->setPosition(placement.seatedPosition(face->getScaleX(), offset));
    return face;
}

// Stops the actions of `node` and of everything below it.
void stopActionsBelow(Node* node) {
    node->stopAllActions();
    for (Node* child : node->getChildren()) stopActionsBelow(child);
}

// Puts `node` with its centre at (x, y).
void centreAt(Node* node, float x, float y) {
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(x, y);
}

// A black layer at the given opacity covering the visible area. Its colour and opacity are its own
// (colour layers do not cascade them): the pictures on it keep theirs.
ColorLayer* makeBlackLayer(uint8_t opacity) { return ColorLayer::create({0, 0, 0, opacity}); }

GameScene::Routes& routes() {
    static GameScene::Routes installed;
    return installed;
}

// A new main menu, or null (logged) when the app installed no way home.
Scene* homeScene() {
    if (routes().home) return routes().home();
    logLine("GameScene: no way home is installed; the game stays");
    return nullptr;
}

}  // namespace

void GameScene::setRoutes(Routes routes) { ::routes() = std::move(routes); }

const GameScene::Routes& GameScene::getRoutes() { return ::routes(); }

GameScene::~GameScene() = default;

// ---------------------------------------------------------------- construction

bool GameScene::initWithIndex(int gameIndex) {
    if (!Layer::init()) return false;
    gameIndex_ = gameIndex;
    narrationId = 0;
    for (float& y : faceY) y = 0;
    seedRandomFromClock();

    gamePath = GameKit::gameFolder(Selection::current().gameSubject, gameIndex, AppLanguage::kContentSuffix);
    logLine("gamePath === %s", gamePath.c_str());
    GameKit::loadSharedInterface();
    visibleSize = Stage::get().getVisibleSize();
    gameStrings = StringTable::load(StringTable::gameTableName(AppLanguage::kContentSuffix));
    loadStringsJson();
    cards_.addSlots(this, gamePath, setup_.cardStyle, setup_.cardSlotCount);
    addPauseButton();
    bindInput();

    loadGameContent();
    if (!buildPlayField()) return false;
    initOpeningScene();
    schedule([this](float dt) { gameSchedule(dt); }, setup_.scheduleInterval, "gameSchedule");
    return true;
}

void GameScene::loadStringsJson() {
    std::string json;
    if (Assets* a = GameKit::assets()) json = a->files().getStringFromFile(gamePath + "strings.json");
    GameTexts texts = GameTexts::parse(json, visibleSize.height);
    opText = texts.opText;
    edText = texts.edText;
    opFace = texts.opFace;
    opSubFace = texts.opSubFace;
    edFace = texts.edFace;
}

void GameScene::loadGameContent() {
    GameKit::loadSheets(gamePath, setup_.sheets);
    for (const std::string& file : setup_.sharedEffects) AppSound::preloadEffect(file);
    for (const std::string& file : setup_.gameEffects) AppSound::preloadEffect(gamePath + file);
}

void GameScene::addPauseButton() {
    FrameMenuItem* pause = FrameMenuItem::create("option.png", [this](Ref* sender) { menuStopCallback(sender); });
    centreAt(pause, visibleSize.width - 40, visibleSize.height - 40);
    optionMenu = Menu::create({pause});
    optionMenu->setPosition(0, 0);
    addChild(optionMenu, kOptionMenuZ);
}

void GameScene::bindInput() {
    KeyboardListener* keys = KeyboardListener::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    Stage::get().eventDispatcher().addListener(keys, this);
    TouchListener* touches = TouchListener::create();
    touches->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](Touch* t, Event*) { onPlayTouchMoved(t); };
    touches->onTouchEnded = [this](Touch* t, Event*) { onPlayTouchEnded(t); };
    touches->onTouchCancelled = [this](Touch* t, Event*) { onPlayTouchCancelled(t); };
    Stage::get().eventDispatcher().addListener(touches, this);
}

std::string GameScene::label() const {
    return GameKit::gameLabel(Selection::current().gameSubject, gameIndex_, AppLanguage::kContentSuffix);
}

void GameScene::reportGameEvent(const char* action) const {
    // Analytics are not collected; the line shows what would be reported.
    logLine("analytics: category game, action %s, label %s", action, label().c_str());
}

void GameScene::seedRandomFromClock() {
    // Headless runs count virtual time and keep what the program was seeded with (--seed), so a
    // scripted run repeats; a window run takes the wall clock.
    Clock& clock = Stage::get().clock();
    if (clock.isVirtual()) {
        uint64_t frames = uint64_t(clock.elapsedSeconds() * 60.0 + 0.5);
        randomSeed((uint64_t(randomInt()) << 20) ^ frames);
    } else {
        randomSeed(uint64_t(std::time(nullptr)));
    }
}

// ---------------------------------------------------------------- the frame's guards

void GameScene::gameSchedule(float dt) {
    if (paused_ || phase_ != Phase::Playing) return;
    if (!started_) {
        started_ = true;
        gameBegin();
        return;
    }
    gameStep(dt);
}

bool GameScene::onTouchBegan(Touch* touch, Event*) {
    if (paused_ || phase_ != Phase::Playing || touch->getId() != 0) return false;
    if (!acceptsTouch(*touch)) return false;
    if (!touchStart()) return false;
    showEffect(convertToNodeSpace(touch->getLocation()));
    onPlayTouchBegan(touch);
    return true;
}

void GameScene::endRunForTesting() {
    if (phase_ == Phase::Ending || phase_ == Phase::Leaving) return;
    phase_ = Phase::RunOver;
    initEndingScene();
}

GameScene* GameScene::shown() {
    Scene* scene = Stage::get().getActiveScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<GameScene*>(scene->getChildren().front());
}

void GameScene::finishRun(float delay) {
    if (phase_ != Phase::Playing) return;
    phase_ = Phase::RunOver;
    if (delay <= 0) {
        initEndingScene();
        return;
    }
    runAction(Sequence::create({Delay::create(delay), CallBack::create([this] { initEndingScene(); })}));
}

// ---------------------------------------------------------------- opening and start

void GameScene::initOpeningScene() {
    runAction(Sequence::create({Delay::create(kBackKeyDelay), CallBack::create([this] { backKeyEnabled_ = true; })}));
    AppSound::playMusic("sound/game_intro.mp3");
    runAction(Sequence::create({Delay::create(kNarrationDelay), CallBack::create([this] { startNarration(); })}));

    optionMenu->setEnabled(false);
    phase_ = Phase::Opening;

    ColorLayer* opening = makeBlackLayer(255);
    opening->setName(kOpeningLayerName);
    addChild(opening, kCoverZ);
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    opening->addChild(menu);

    std::string picture = gamePath + "op.jpg";
    auto onStart = [this](Ref* sender) { menuStartCallback(sender); };
    MenuItem* button = ImageMenuItem::create(picture, picture, onStart);
    if (!button) {
        logLine("GameScene: opening picture %s is missing; a bare start button stands in", picture.c_str());
        button = MenuItem::create(onStart);
        button->setContentSize(visibleSize);
    }
    button->setEnabled(false);
    if (opFace.hasFace()) {
        if (Sprite* face = makeFaceSprite(FacePictures::path(opFace.faceIndex), opFace)) button->addChild(face);
    }
    if (opSubFace.hasFace()) {
        std::string path = FacePictures::path(Selection::current().faceId, opSubFace.faceIndex);
        if (Sprite* face = makeFaceSprite(path, opSubFace)) button->addChild(face);
    }

    Label* caption = GameKit::makeCaption(opText, visibleSize.width - 2 * kCaptionSideMargin);
    caption->setPosition(visibleSize.width / 2, 80);
    opening->addChild(caption, 1, kCaptionTag);

    centreAt(button, visibleSize.width / 2, visibleSize.height / 2);
    menu->addItem(button);
    menu->setOpacity(0);
    menu->runAction(FadeIn::create(1));

    logLine("enableDelay === %f", double(kStartEnableDelay));
    button->runAction(Sequence::create(
        {Delay::create(kStartEnableDelay), CallBack::createWithNode([this](Node* n) { menuEnableCallback(n); })}));

    cards_.addItemPopupLayer();
}

void GameScene::startNarration() {
    if (phase_ == Phase::Opening) playNarration(gamePath + "narr_op.mp3");
}

void GameScene::menuEnableCallback(Node* node) {
    startButton = static_cast<MenuItem*>(node);
    startButton->setEnabled(true);
    if (Node* menu = startButton->getParent()) {
        if (Node* opening = menu->getParent()) showTapCue(opening);
    }
}

void GameScene::showTapCue(Node* opening) {
    Sprite* hand = Sprite::createWithFrameName(kTapCueFrame);
    if (!hand) {
        logLine("GameScene: frame %s is missing; the opening shows no tap cue", kTapCueFrame);
        return;
    }
    hand->setName(kTapCueName);
    hand->setPosition(visibleSize.width - 120, 170);
    opening->addChild(hand, 1);
    hand->runAction(RepeatForever::create(
        Sequence::create({EaseSineInOut::create(ScaleTo::create(0.45f, 1.2f)), EaseSineInOut::create(ScaleTo::create(0.45f, 1))})));
}

void GameScene::menuStartCallback(Ref* sender) {
    auto* item = static_cast<MenuItem*>(sender);
    auto* menu = item ? dynamic_cast<Menu*>(item->getParent()) : nullptr;
    Node* opening = menu ? menu->getParent() : nullptr;
    if (!opening) return;
    AppSound::playEffect("sound/game_base_5.mp3");
    menu->setEnabled(false);
    if (Node* caption = opening->getChildByTag(kCaptionTag)) caption->setVisible(false);
    if (Node* hand = opening->getChildByName(kTapCueName)) hand->setVisible(false);

    ColorLayer* fade = makeBlackLayer(0);
    opening->addChild(fade, 2);
    fade->runAction(Sequence::create({FadeIn::create(1), CallBack::createWithNode([this](Node* n) { startGame(n); })}));
    HostBridge::stopMusic();
}

void GameScene::startGame(Node* node) {
    if (phase_ != Phase::Opening) return;
    stopEffect();
    if (!setup_.playsOwnMusic) AppSound::playMusic("sound/play0.mp3");
    AppSound::restoreMusicVolume();

    phase_ = Phase::Playing;
    started_ = false;
    optionMenu->setEnabled(true);
    if (node && node->getParent()) node->getParent()->removeFromParent(true);

    ColorLayer* reveal = makeBlackLayer(255);
    addChild(reveal, kCoverZ);
    reveal->runAction(Sequence::create({FadeOut::create(0.5f), CallBack::createWithNode([this](Node* n) { removeSprite(n); })}));
    runCountdown();
}

void GameScene::runCountdown() {
    AppSound::playEffect("sound/game_base_1.mp3");
    Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
    for (int k = 0; k < 3; ++k) {
        Sprite* digit = Sprite::createWithFrameName("icon_start_" + std::to_string(3 - k) + ".png");
        if (!digit) continue;
        digit->setPosition(centre);
        digit->setOpacity(0);
        addChild(digit, kEffectZ);
        float delay = 0.5f + float(k);
        digit->runAction(Spawn::create(
            {Sequence::create({Delay::create(delay), ScaleTo::create(0, 2), FadeIn::create(0), ScaleTo::create(1, 1),
                               RemoveSelf::create()}),
             Sequence::create({Delay::create(delay), FadeOut::create(1)})}));
    }
    if (Sprite* go = Sprite::createWithFrameName("icon_start_4.png")) {
        go->setPosition(centre);
        go->setOpacity(0);
        addChild(go, kEffectZ);
        go->runAction(Sequence::create({Delay::create(3.5f), FadeIn::create(0),
                                        EaseElasticOut::create(ScaleTo::create(0.5f, 1.2f), kElasticPeriod),
                                        Delay::create(1.5f), RemoveSelf::create()}));
    }
}

// ---------------------------------------------------------------- pause box

void GameScene::menuStopCallback(Ref*) {
    if (paused_) return;
    AppSound::playEffect("sound/ui_base_1.mp3");
    paused_ = true;
    optionMenu->setEnabled(false);
    PauseBox* box = PauseBox::create({[this](Ref* sender) { menuExitCallback(sender); },
                                      [this](Ref* sender) { menuSoundCallback(sender); },
                                      [this](Ref* sender) { menuResumeCallback(sender); }});
    addChild(box, kPauseBoxZ);
    box->freeze();
}

PauseBox* GameScene::pauseBox() const { return dynamic_cast<PauseBox*>(getChildByName(PauseBox::kName)); }

void GameScene::menuSoundCallback(Ref* sender) {
    if (PauseBox* box = pauseBox()) box->switchSound(sender);
}

void GameScene::menuResumeCallback(Ref*) {
    AppSound::playEffect("sound/ui_base_2.mp3");
    paused_ = false;
    optionMenu->setEnabled(true);
    if (PauseBox* box = pauseBox()) {
        box->thaw();
        box->removeFromParent(true);
    }
}

// ---------------------------------------------------------------- back key and exit question

void GameScene::onKeyReleased(KeyCode key, Event*) {
    // On the way out nothing more is asked or opened.
    if (key != KeyCode::Back || !backKeyEnabled_ || phase_ == Phase::Leaving) return;
    if (ToastBox* toast = ToastBox::current()) {
        clickedButtonAtIndex(toast, 0);
        toast->removeFromParent(true);
        ToastBox::forgetCurrent();
    } else if (isEnding()) {
        if (!exitAsked_) menuConfirmExitCallback(nullptr);
    } else if (paused_) {
        if (PauseBox* box = pauseBox()) menuResumeCallback(box->cancelItem());
    } else {
        menuStopCallback(nullptr);
    }
}

void GameScene::menuConfirmExitCallback(Ref*) {
    if (exitAsked_) return;
    exitAsked_ = true;
    AppSound::playEffect("sound/ui_base_2.mp3");
    auto* box = ToastBox::create(gameStrings.get("ask_exit"), gameStrings.get("no"), gameStrings.get("yes"), true);
    box->delegate = this;
    addChild(box, kPopupZ);
}

void GameScene::clickedButtonAtIndex(ToastBox*, int index) {
    if (index == 1) {
        if (phase_ != Phase::Leaving) exitGame();
    } else {
        exitAsked_ = false;
    }
}

void GameScene::menuExitCallback(Ref* sender) {
    if (!isEnding()) reportGameEvent("exit");
    if (auto* item = static_cast<MenuItem*>(sender)) item->setEnabled(false);
    exitGame();
}

void GameScene::exitGame() {
    phase_ = Phase::Leaving;
    Stage& stage = Stage::get();
    if (PauseBox* box = pauseBox()) box->resumeScheduler();
    // Everything stops, however deep: the caches are emptied next, and a chain still running would
    // ask for pictures that are gone.
    stopActionsBelow(this);
    // Requests still out belong to screens that are gone; the new menu asks afresh.
    if (HttpClient* http = stage.http()) http->cancelAll();
    stopEffect();
    if (Assets* a = GameKit::assets()) a->removeAllCached();
    if (Scene* home = homeScene()) stage.replaceScene(FadeTransition::create(kSceneFadeSeconds, home, Color3B::black()));
    if (Audio* audio = AppSound::audio()) audio->stopAllEffects();
}

// ---------------------------------------------------------------- ending and continuous play

void GameScene::initEndingScene() {
    // A run may be finished from more than one path (the game's own end and the test hook); one ending.
    if (phase_ != Phase::RunOver) return;
    reportGameEvent("success");
    stopPlayField();
    AppSound::stopAll();
    AppSound::playEffect("sound/game_base_4.mp3");
    AppSound::playMusic("sound/end.mp3");
    runAction(Sequence::create({Delay::create(1.5f), CallBack::create([this] { endingNarration(); })}));

    phase_ = Phase::Ending;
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
            if (Sprite* face = makeFaceSprite(FacePictures::path(edFace.faceIndex), edFace)) {
                face->setOpacity(0);
                face->runAction(FadeIn::create(1));
                picture->addChild(face);
            }
        }
    } else {
        logLine("GameScene: ending picture %sed.jpg is missing", gamePath.c_str());
    }

    Label* caption = GameKit::makeCaption(edText, visibleSize.width - 2 * kCaptionSideMargin);
    caption->setAnchorPoint({0.5f, 0});
    caption->setPosition(visibleSize.width / 2, setup_.cardSlotCount == 0 ? 20.0f : 120.0f);
    coverLayer->addChild(caption, 1, kEndingCaptionTag);

    MenuItem* restart = MenuItem::create([this](Ref* sender) { menuReStartCallback(sender); });
    restart->setContentSize({visibleSize.width, visibleSize.height - 100});
    centreAt(restart, visibleSize.width / 2, visibleSize.height / 2 + 50);
    restart->setEnabled(false);
    FrameMenuItem* home = FrameMenuItem::create("home.png", [this](Ref* sender) { menuConfirmExitCallback(sender); });
    centreAt(home, 60, visibleSize.height - 48);
    Menu* menu = Menu::create({restart, home});
    menu->setPosition(0, 0);
    coverLayer->addChild(menu, 2);
    restart->runAction(Sequence::create({Delay::create(kRestartEnableDelay),
                                         CallBack::createWithNode([this](Node* n) { menuRestartEnableCallback(n); })}));

    cards_.addEndingRow(coverLayer);
}

bool GameScene::isFramePart(const Node* node) const {
    return node == cards_.layer() || node == optionMenu || node == coverLayer || node->getName() == RewardCards::kCardPopupName ||
           node->getTag() == RewardCards::kItemPopupTag || node->getName() == PauseBox::kName;
}

void GameScene::stopPlayField() {
    // The game's own delayed calls run on this layer; the frame's, on the parts it keeps.
    stopAllActions();
    for (Node* child : getChildren()) {
        if (!isFramePart(child)) stopActionsBelow(child);
    }
}

void GameScene::endingNarration() { playNarration(gamePath + "narr_ed.mp3"); }

void GameScene::menuRestartEnableCallback(Node* node) { static_cast<MenuItem*>(node)->setEnabled(true); }

void GameScene::menuReStartCallback(Ref* sender) {
    logLine("GameScene - menuReStartCallback");
    if (exitAsked_) return;
    phase_ = Phase::Leaving;
    stopEffect();
    AppSound::playEffect("sound/game_base_5.mp3");

    if (auto* item = static_cast<Node*>(sender)) {
        if (auto* menu = dynamic_cast<Menu*>(item->getParent())) menu->setEnabled(false);
    }
    cards_.hideForRestart(coverLayer);
    if (Node* caption = coverLayer->getChildByTag(kEndingCaptionTag)) caption->setVisible(false);

    ColorLayer* fade = makeBlackLayer(0);
    coverLayer->addChild(fade, 50);
    fade->runAction(Sequence::create({FadeIn::create(1), Delay::create(0.5f), CallBack::create([this] { restartGame(); })}));
}

void GameScene::restartGame() {
    if (Assets* a = GameKit::assets()) a->removeAllCached();
    AppSound::stopAll();
    const Routes& to = routes();
    // Counted on from this game's own index, however it was opened.
    int index = to.nextIndex ? to.nextIndex(gameIndex_) : 0;
    Scene* next = to.game ? to.game(index) : nullptr;
    if (!next) {
        // The next game is not there: home is the one sound place to go.
        logLine("GameScene: game %d cannot be opened; back to the main menu", index);
        next = homeScene();
    }
    if (next) Stage::get().replaceScene(FadeTransition::create(kSceneFadeSeconds, next, Color3B::black()));
}

// ---------------------------------------------------------------- shared operations

void GameScene::showEffect(Vec2 pos) { GameKit::showStarBurst(this, pos, kEffectZ); }

bool GameScene::touchStart() { return touchGate_.tryPass(this); }

void GameScene::setTouchStart() { touchGate_.open(); }

void GameScene::removeSprite(Node* node) {
    if (node) node->removeFromParent(true);
}

void GameScene::restoreFace() {
    if (!faceSprite) return;
    faceSprite->setSpriteFrame("face0");
    faceSprite->setPositionY(faceY[0]);
}

void GameScene::playNarration(const std::string& path) {
    if (!PlaySettings::soundOn()) return;
    narrationId = int(AppSound::playEffect(path));
}

void GameScene::stopEffect() { AppSound::stopAll(); }

void GameScene::resumeBackgroundMusic() { AppSound::restoreMusicVolume(); }
