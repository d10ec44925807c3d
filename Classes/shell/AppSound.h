// The app's one sound path, for the menu, the popups and the games: effects, narrations and card
// sounds play once at full volume and only while sound is on (PlaySettings::soundOn); background
// music always starts, since its volume is what the sound switch (PlaySettings::setSoundOn, with
// its volumes) controls. Every call is skipped quietly when no audio is installed.
#pragma once

#include <string>

#include "engine/audio/audio.h"

class AppSound {
public:
    // Music volume while a card popup is on screen (sound on).
    static constexpr float kMusicVolumeUnderPopup = 0.35f;

    // The running app's audio, or null.
    static stage::Audio* audio();

    // ---- effects
    // Plays `file` once while sound is on; its id, or kNoEffect when sound is off.
    static stage::EffectId playEffect(const std::string& file);
    // Plays `file` over and over while sound is on (an engine's drone, a sizzling pan); its id, or
    // kNoEffect when sound is off.
    static stage::EffectId playLoopingEffect(const std::string& file);
    // Stops one effect; kNoEffect does nothing.
    static void stopEffect(stage::EffectId id);
    static void preloadEffect(const std::string& file);

    // ---- music
    static void playMusic(const std::string& file, bool loop = true);
    static void stopMusic();
    // Sets the music volume, but only while sound is on (muted music stays at 0).
    static void setMusicVolumeIfSoundOn(float volume);
    // The music back to the switch's volume (0.7) while sound is on, as after a card popup.
    static void restoreMusicVolume();

    // ---- everything
    // Stops the music and every effect, restarts the audio afresh and sets the volumes of the
    // sound switch again.
    static void stopAll();
    // Pauses / resumes the music and every effect (pause box).
    static void pauseAll();
    static void resumeAll();
};
