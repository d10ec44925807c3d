// The logo, this build's menu configuration and the hand-over to the consent scene or the menu.
#include "Classes/shell/LogoScene.h"

#include "Classes/shell/Selection.h"
#include "Classes/shell/AppSound.h"
#include "Classes/shell/LayerScene.h"
#include "Classes/menu/MainScene.h"
#include "Classes/popups/PrivacyPopupScene.h"
#include "Classes/menu/MenuLook.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"
#include "engine/store/settings_store.h"

stage::Scene* LogoScene::createScene() { return createSceneWithLayer<LogoScene>(); }

bool LogoScene::init() {
    if (!Layer::init()) return false;
    initGameType();
    makeBg();
    return true;
}

void LogoScene::initGameType() {
    if (stage::SettingsStore* store = stage::Stage::get().settings()) {
        store->setInt("is_korean", 0);
        store->flush();
    }
    // Filled afresh rather than added to, so a second logo in one process (a test starting the app
    // again) does not double the landscape characters.
    MenuLook::current() = MenuLook::thisBuild(stage::Stage::get().getVisibleSize().height);
    Selection& chosen = Selection::current();
    chosen.gameSubject = 0;
    chosen.faceId = 0;
}

void LogoScene::makeBg() {
    if (stage::Sprite* logo = stage::Sprite::create("main.jpg")) {
        logo->setAnchorPoint({0, 0});
        logo->setPosition(0, 0);
        logo->setOpacity(0);
        addChild(logo);
        logo->runAction(stage::FadeIn::create(kFadeInSeconds));
    } else {
        stage::logLine("LogoScene: main.jpg missing, the logo is left out");
    }
    runAction(stage::Sequence::create({
        stage::Delay::create(kTitleSoundDelay),
        stage::CallBack::create([this] { playTitleSound(); }),
        stage::Delay::create(kNextSceneDelay),
        stage::CallBack::create([this] { goNextScene(); }),
    }));
}

void LogoScene::playTitleSound() { AppSound::playEffect("title.mp3"); }

void LogoScene::goNextScene() {
    stage::SettingsStore* store = stage::Stage::get().settings();
    bool consented = store && store->getBool("isCheckPrivacy", false);
    stage::Stage::get().replaceScene(consented ? MainScene::createScene() : PrivacyPopupScene::createScene());
}
