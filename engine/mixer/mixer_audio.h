// Audio through SDL_mixer for a window run: MP3, OGG and WAV effects on mixer channels and one music
// track. Ends of plays are noticed in update() by polling the channels, so ids never mix up when a
// channel is reused; finish call-backs then run on the main thread.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/audio/logged_audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stage {

class MixerAudio : public LoggedAudio {
public:
    MixerAudio() = default;
    ~MixerAudio() override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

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

    // Opens the sound device now rather than at the first play; false when there is none.
    bool openDevice() { return ensureOpen(); }

private:
    struct Channel {
        int index = -1;
        float volume = 1;  // the play's own volume, before the effects volume
    };
    bool ensureOpen();
    Mix_Chunk* chunkFor(const std::string& file);
    // Marks every play whose channel has gone quiet as finished.
    void collectEndedPlays();
    void freeMusic();

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<EffectId, Channel> channels_;
    Mix_Music* music_ = nullptr;
    bool musicPaused_ = false;
    bool open_ = false;
    bool openFailed_ = false;
};

}  // namespace stage
