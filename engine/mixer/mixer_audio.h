// Audio through SDL_mixer for a window run: MP3, OGG and WAV effects on mixer channels and one music
// track. Ends of plays are noticed in update() by polling the channels, so ids never mix up when a
// channel is reused; finish call-backs then run on the main thread.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/audio/effect_book.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stage {

class MixerAudio : public Audio {
public:
    MixerAudio() = default;
    ~MixerAudio() override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    float getMusicVolume() const override { return musicVolume_; }
    bool isMusicPlaying() const override;

    EffectId playEffect(const std::string& file, bool loop = false, float volume = 1.0f) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    bool isEffectPlaying(EffectId id) const override { return book_.isActive(id); }
    void onEffectFinished(EffectId id, FinishCallback callback) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;

    void update(double seconds) override;
    void shutdown() override;

    void setPathResolver(PathResolver resolver) override { resolver_ = std::move(resolver); }
    const std::vector<HeardSound>& heardLog() const override { return book_.log(); }
    void clearHeardLog() override { book_.clearLog(); }
    double clockSeconds() const override { return clock_; }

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

    EffectBook book_;
    PathResolver resolver_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<EffectId, Channel> channels_;
    Mix_Music* music_ = nullptr;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    double clock_ = 0;
    bool open_ = false;
};

}  // namespace stage
