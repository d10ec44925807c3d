// The logo, this build's menu configuration and the hand-over to the consent scene or the menu.
#include "Classes/shell/LogoScene.h"

#include <cstdio>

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
    const float h = stage::Stage::get().getVisibleSize().height;
    MenuLook& info = MenuLook::current();
    info.gameCount = 10;
    info.backImage = "english_back.jpg";
    info.backOverlayImage.clear();
    info.mainCharacterPos = {140, h - 177};
    // Filled afresh rather than appended to, so a second logo in one process (a test starting the
    // app again) does not double the landscape characters.
    info.backCharacterPos = {{185, h - 124}, {685, h - 105}, {1188, h - 107}, {1735, h - 99}};
    info.backCharacterNames.clear();
    for (char letter = 'a'; letter <= 'd'; ++letter) {
        char name[16];
        std::snprintf(name, sizeof name, "english_%c", letter);
        info.backCharacterNames.push_back(name);
    }
    info.mainCharacterName = "english_e";
    info.titleImage = "english_f.png";
    info.thumbPrefix = "english_g_";
    info.voicePrefix = "sound/spine_";
    info.atlasName = "data_main";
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
