// Audio for headless runs and tests: nothing is played, but each file is decoded (SDL_mixer under
// SDL's dummy driver, no device needed) to learn its real length, plays end on the audio clock that
// update() advances, and everything is kept in the heard log.
#pragma once

#include <map>
#include <optional>
#include <utility>

#include "engine/audio/logged_audio.h"

namespace stage {

class VirtualAudio : public LoggedAudio {
public:
    VirtualAudio() = default;
    ~VirtualAudio() override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return book_.hasMusic() && !musicPaused_; }

    EffectId playEffect(const std::string& file, bool loop = false, float volume = 1.0f) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;

    void update(double seconds) override;
    void shutdown() override;

    // Seconds `file` lasts (decoded once, then cached); nullopt when it cannot be played.
    std::optional<double> lengthOf(const std::string& file);

private:
    struct Timing {
        double remainingSeconds = 0;
        bool loop = false;
        bool paused = false;
    };
    void advanceEffects(double seconds);
    void advanceMusic(double seconds);

    std::map<std::string, std::optional<double>> lengths_;
    std::map<EffectId, Timing> timings_;
    Timing music_;
    bool musicPaused_ = false;
    bool mixerOpen_ = false;
    bool mixerFailed_ = false;  // no decoder to be had: do not retry until shutdown()
};

}  // namespace stage
