/*
 * Passes sound requests from the app to the stage's audio, applying the sound switch on the way.
 * The audio is looked up afresh on every call and may be null, so no pointer is held across a
 * restart. Effects are refused while sound is off, whereas music starts regardless and is kept
 * silent through its volume.
 */
#include "Classes/shell/AppSound.h"

#include "Classes/shell/PlaySettings.h"
#include "engine/runtime/stage.h"

stage::Audio* AppSound::audio() { return stage::Stage::get().audio(); }

stage::EffectId AppSound::playEffect(const std::string& file) {
    stage::Audio* a = audio();
    // The switch is read only here, at the start: turning sound off later does not go through this
    // check for an effect already playing.
    if (!a || !PlaySettings::soundOn()) return stage::kNoEffect;
    return a->playEffect(file, false, 1.0f);
}

stage::EffectId AppSound::playLoopingEffect(const std::string& file) {
    stage::Audio* a = audio();
    if (!a || !PlaySettings::soundOn()) return stage::kNoEffect;
    return a->playEffect(file, true, 1.0f);
}

void AppSound::stopEffect(stage::EffectId id) {
    stage::Audio* a = audio();
    if (a && id != stage::kNoEffect) a->stopEffect(id);
}

void AppSound::preloadEffect(const std::string& file) {
    if (stage::Audio* a = audio()) a->preloadEffect(file);
}

void AppSound::playMusic(const std::string& file, bool loop) {
    if (stage::Audio* a = audio()) a->playMusic(file, loop);
}

void AppSound::stopMusic() {
    if (stage::Audio* a = audio()) a->stopMusic();
}

void AppSound::setMusicVolumeIfSoundOn(float volume) {
    stage::Audio* a = audio();
    // Without the switch check, a popup lowering the music to 0.35 would make muted music audible.
    if (a && PlaySettings::soundOn()) a->setMusicVolume(volume);
}

void AppSound::restoreMusicVolume() { setMusicVolumeIfSoundOn(PlaySettings::kMusicVolume); }

void AppSound::stopAll() {
    if (stage::Audio* a = audio()) {
        a->stopMusic();
        a->stopAllEffects();
        a->shutdown();
    }
    // The restart forgets the volumes; the sound switch sets them again.
    PlaySettings::setSoundOn(PlaySettings::soundOn());
    if (stage::Audio* a = audio()) a->stopAllEffects();
}

void AppSound::pauseAll() {
    if (stage::Audio* a = audio()) a->pauseAll();
}

void AppSound::resumeAll() {
    if (stage::Audio* a = audio()) a->resumeAll();
}
