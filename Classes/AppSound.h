// The app's one sound path, for the menu, the popups and the games: effects, narrations and card
// sounds play once at full volume and only while sound is on (Util::isBackSound); background music
// always starts, since its volume is what the sound switch controls. The switch's volumes live here
// and nowhere else. Every call is skipped quietly when no audio is installed.
#pragma once

#include <string>

#include "engine/audio/audio.h"

class AppSound {
public:
    // Volumes while sound is on: music, music under a card popup, effects. Off, both are 0.
    static constexpr float kMusicVolume = 0.7f;
    static constexpr float kMusicVolumeUnderPopup = 0.35f;
    static constexpr float kEffectsVolume = 0.8f;

    // The running app's audio, or null.
    static stage::Audio* audio();

    // ---- effects
    // Plays `file` once while sound is on; its id, or kNoEffect when sound is off.
    static stage::EffectId playEffect(const std::string& file);
    static void preloadEffect(const std::string& file);

    // ---- music
    static void playMusic(const std::string& file, bool loop = true);
    static void stopMusic();
    // Sets the music volume, but only while sound is on (muted music stays at 0).
    static void setMusicVolumeIfSoundOn(float volume);

    // ---- the sound switch
    // Music and effects volumes for the current isBackSound (0.7 / 0.8 on, 0 off).
    static void applyVolumes();

    // ---- everything
    // Stops the music and every effect, restarts the audio afresh and sets the volumes of the
    // sound switch again.
    static void stopAll();
    // Pauses / resumes the music and every effect (pause box).
    static void pauseAll();
    static void resumeAll();
};
