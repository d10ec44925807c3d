/*
 * Passes sound requests on to the stage's audio object, which is looked up again for each call.
 * While there is none, a request is dropped without a log line. Effects and volume changes also
 * depend on the isBackSound switch, whereas playMusic goes through whatever the switch says.
 */
#include "Classes/GameSound.h"

#include "Classes/Util.h"
#include "engine/runtime/stage.h"

stage::Audio* GameSound::audio() { return stage::Stage::get().audio(); }

stage::EffectId GameSound::playEffect(const std::string& file) {
    stage::Audio* a = audio();
    if (!a || !Util::getInstance()->isBackSound) return stage::kNoEffect;
    return a->playEffect(file, false, 1.0f);
}

void GameSound::preloadEffect(const std::string& file) {
    if (stage::Audio* a = audio()) a->preloadEffect(file);
}

void GameSound::playMusic(const std::string& file, bool loop) {
    if (stage::Audio* a = audio()) a->playMusic(file, loop);
}

void GameSound::stopMusic() {
    if (stage::Audio* a = audio()) a->stopMusic();
}

void GameSound::setMusicVolumeIfSoundOn(float volume) {
    stage::Audio* a = audio();
    if (a && Util::getInstance()->isBackSound) a->setMusicVolume(volume);
}

void GameSound::stopAll() {
    if (stage::Audio* a = audio()) {
        a->stopMusic();
        a->stopAllEffects();
        a->shutdown();
    }
    // The restart forgets the volumes; the sound switch sets them again.
    Util* util = Util::getInstance();
    // Passing the switch its own present value changes no setting; the call is made for its effect
    // on the audio. audio() is then asked again, as the earlier pointer belongs to the time before
    // shutdown().
    util->setIsBackground(util->isBackSound);
    if (stage::Audio* a = audio()) a->stopAllEffects();
}

void GameSound::pauseAll() {
    if (stage::Audio* a = audio()) a->pauseAll();
}

void GameSound::resumeAll() {
    if (stage::Audio* a = audio()) a->resumeAll();
}
