/*
 * Keeps the three switches in one static `Values` and answers from memory after the first access.
 * A setter changes memory first, and the lasting ones then write through store().
 * applySoundVolumes() carries the sound switch over to the audio engine.
 */
#include "Classes/shell/PlaySettings.h"

#include "engine/audio/audio.h"
#include "engine/runtime/stage.h"
#include "engine/store/settings_store.h"

namespace {

struct Values {
    bool loaded = false;
    bool sound = true;
    bool autoPlay = false;
    bool narration = true;
};

Values& values() {
    static Values held;
    if (!held.loaded) {
        // Set even when there is no store, so the defaults then hold and a store installed later
        // is not read.
        held.loaded = true;
        if (stage::SettingsStore* store = stage::Stage::get().settings()) {
            held.sound = store->getBool(PlaySettings::kSoundKey, true);
            held.autoPlay = store->getBool(PlaySettings::kAutoPlayKey, false);
            held.narration = store->getBool(PlaySettings::kNarrationKey, true);
        }
    }
    return held;
}

void store(const char* key, bool on) {
    if (stage::SettingsStore* settings = stage::Stage::get().settings()) {
        settings->setBool(key, on);
        settings->flush();
    }
}

}  // namespace

bool PlaySettings::soundOn() { return values().sound; }

void PlaySettings::setSoundOn(bool on) {
    // Must come first: applySoundVolumes() reads the switch back through soundOn().
    values().sound = on;
    applySoundVolumes();
    store(kSoundKey, on);
}

void PlaySettings::applySoundVolumes() {
    const bool on = soundOn();
    if (stage::Audio* audio = stage::Stage::get().audio()) {
        audio->setMusicVolume(on ? kMusicVolume : 0.0f);
        audio->setEffectsVolume(on ? kEffectsVolume : 0.0f);
    }
}

bool PlaySettings::autoPlay() { return values().autoPlay; }

void PlaySettings::setAutoPlay(bool on) {
    values().autoPlay = on;
    store(kAutoPlayKey, on);
}

void PlaySettings::setAutoPlayForThisRun(bool on) { values().autoPlay = on; }

bool PlaySettings::narration() { return values().narration; }

void PlaySettings::setNarrationForThisRun(bool on) { values().narration = on; }

// A fresh `Values` has `loaded` false, which triggers the next read.
void PlaySettings::resetForTesting() { values() = Values{}; }
