// The audio of recorded play in a window: the player hears every sound through the sound device,
// while the plays end, and their finish call-backs run, on the virtual clock as they do headless
// (the virtual backend keeps the ids, the timing and the heard log). So a scene that waits for a
// narration to end waits the same frames in the recording and in its headless replay.
#pragma once

#include <map>
#include <memory>

#include "engine/audio/audio.h"

namespace stage {
class MixerAudio;
class VirtualAudio;
}  // namespace stage

namespace desktop {

class PacedAudio : public stage::Audio {
public:
    // `device` plays what is heard (an open MixerAudio).
    explicit PacedAudio(std::unique_ptr<stage::MixerAudio> device);
    ~PacedAudio() override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    float getMusicVolume() const override;
    bool isMusicPlaying() const override;

    stage::EffectId playEffect(const std::string& file, bool loop = false, float volume = 1.0f) override;
    void stopEffect(stage::EffectId id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;
    bool isEffectPlaying(stage::EffectId id) const override;
    size_t playingEffectCount() const override;
    void onEffectFinished(stage::EffectId id, FinishCallback callback) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;

    void update(double seconds) override;
    void shutdown() override;

    void setPathResolver(PathResolver resolver) override;
    const std::vector<stage::HeardSound>& heardLog() const override;
    void clearHeardLog() override;
    double clockSeconds() const override;

private:
    std::unique_ptr<stage::VirtualAudio> timing_;
    std::unique_ptr<stage::MixerAudio> device_;
    std::map<stage::EffectId, stage::EffectId> deviceIds_;  // the timing's id -> the device's
};

}  // namespace desktop
