// What both audio backends share on top of the interface: the effect book (ids, heard log, finish
// call-backs), the path resolver, the two channel volumes and the audio clock.
#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/audio/effect_book.h"

namespace stage {

class LoggedAudio : public Audio {
public:
    float getMusicVolume() const override { return musicVolume_; }
    float getEffectsVolume() const override { return effectsVolume_; }
    bool isEffectPlaying(EffectId id) const override { return book_.isActive(id); }
    size_t playingEffectCount() const override { return book_.activeCount(); }
    void onEffectFinished(EffectId id, FinishCallback callback) override { book_.onFinished(id, std::move(callback)); }

    void setPathResolver(PathResolver resolver) override { resolver_ = std::move(resolver); }
    const std::vector<HeardSound>& heardLog() const override { return book_.log(); }
    void clearHeardLog() override { book_.clearLog(); }
    double clockSeconds() const override { return clock_; }

protected:
    // The path to open for a name the app uses.
    std::string resolve(const std::string& file) const { return resolver_ ? resolver_(file) : file; }
    static float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

    EffectBook book_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    double clock_ = 0;

private:
    PathResolver resolver_;
};

}  // namespace stage
