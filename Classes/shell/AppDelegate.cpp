// Launch, background and foreground of the app; the services come from the hosting program.
#include "Classes/shell/AppDelegate.h"

#include "Classes/frame/GameFactory.h"
#include "Classes/frame/GameScene.h"
#include "Classes/gate/GateLockout.h"
#include "Classes/gate/LinkNotice.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/LogoScene.h"
#include "Classes/menu/MainScene.h"
#include "Classes/story/StoryNavigation.h"
#include "engine/audio/audio.h"
#include "engine/runtime/stage.h"

AppDelegate::AppDelegate(host::Host* host) : host_(host) {}

AppDelegate::~AppDelegate() {
    // Clears the bridge only while it still holds this app's host: one installed since then stays,
    // and an app built with null clears nothing.
    if (host_ && HostBridge::getHost() == host_) HostBridge::setHost(nullptr);
}

bool AppDelegate::launch() {
    if (host_) HostBridge::setHost(host_);
    HostBridge::setLinkFailedHandler(&LinkNotice::show);
    GateLockout::shared().reset();
    // The games' frame and the stories reach the menu and the next game only through these
    // functions, so both routes are set before the first scene runs.
    GameScene::setRoutes({&MainScene::createScene, &GameFactory::nextIndex, &GameFactory::createScene});
    StoryNavigation::setHomeRoute(&MainScene::createScene);
    stage::Stage& stage = stage::Stage::get();
    stage.setAnimationInterval(kFrameInterval);
    stage.setDesignResolution({kDesignWidth, kDesignHeight});
    stage.runWithScene(LogoScene::createScene());
    return true;
}

void AppDelegate::enterBackground() {
    stage::Stage& stage = stage::Stage::get();
    // The scene loop stops before the sound does. Audio may be missing, in which case only the
    // loop is paused.
    stage.pause();
    stage.stopAnimation();
    if (stage::Audio* audio = stage.audio()) {
        audio->pauseMusic();
        audio->pauseAllEffects();
    }
}

void AppDelegate::enterForeground() {
    stage::Stage& stage = stage::Stage::get();
    // Undoes enterBackground() in the opposite order for the loop: the animation starts again
    // first, then the stage resumes.
    stage.startAnimation();
    stage.resume();
    if (stage::Audio* audio = stage.audio()) {
        audio->resumeMusic();
        audio->resumeAllEffects();
    }
}
