// The three play settings a parent or the app can change: the sound switch, stories turning their own
// pages and story narration. Each is read from the settings store the first time any of them is
// asked for (defaults when there is no store) and kept for the process; the sound switch and the
// auto-play switch also write the store at once. Only the main thread touches them.
#pragma once

class PlaySettings {
public:
    // Settings keys, as they stand in the store.
    static constexpr const char* kSoundKey = "isBackSound";
    static constexpr const char* kAutoPlayKey = "isAutoPlay";
    static constexpr const char* kNarrationKey = "isNarration";

    // The master sound switch: every sound effect is played only while it is on.
    static bool soundOn();
    // Sets the switch, then the volumes it stands for, then stores and flushes it. Turning sound
    // off mutes a playing track rather than stopping it.
    static void setSoundOn(bool on);
    // The volumes while sound is on (off, both are 0).
    static constexpr float kMusicVolume = 0.7f;
    static constexpr float kEffectsVolume = 0.8f;
    // Sets the music and effects volumes for the switch as it stands.
    static void applySoundVolumes();

    // Stories advance by themselves.
    static bool autoPlay();
    // Sets it and keeps it in the store.
    static void setAutoPlay(bool on);
    // Sets it for this process only (playroom --auto-play); the store is left as it is.
    static void setAutoPlayForThisRun(bool on);

    // Story narration is played.
    static bool narration();
    static void setNarrationForThisRun(bool on);

    // Forgets what was read, as if the process had ended: the next question reads the store again.
    // For tests that start the app a second time in one process.
    static void resetForTesting();
};
