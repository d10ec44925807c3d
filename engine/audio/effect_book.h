// Book-keeping both audio backends share: effect ids, the heard log, finish call-backs and the
// queue of call-backs due at the next update. Backends decide when a play ends; the book records it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace stage {

class EffectBook {
public:
    // ---- effects
    // Records the start of an effect and returns its new id.
    EffectId beginEffect(const std::string& file, bool loop, float volume, bool missing, double nowSeconds);
    // The play came to its natural end at `atSeconds`: logs it and queues its finish call-back.
    void finishEffect(EffectId id, double atSeconds);
    // The play was stopped: logs it and drops its call-back.
    void stopEffect(EffectId id, double atSeconds);
    bool isActive(EffectId id) const { return active_.count(id) != 0; }
    size_t activeCount() const { return active_.size(); }
    // Ids of the plays that have not ended, oldest first.
    std::vector<EffectId> activeEffects() const;
    // The log entry of an active play (nullptr when it has ended).
    const HeardSound* activeEntry(EffectId id) const;
    // Registers a finish call-back; one for an ended or unknown id is due at once.
    void onFinished(EffectId id, Audio::FinishCallback callback);
    // Runs the call-backs that are due, in the order their plays ended.
    void runDueCallbacks();

    // ---- music
    void beginMusic(const std::string& file, bool loop, float volume, bool missing, double nowSeconds);
    void endMusic(HeardSound::End how, double atSeconds);
    bool hasMusic() const { return musicActive_; }

    // ---- everything
    // Stops every play and the music, and forgets pending call-backs (shutting the audio down).
    void reset(double atSeconds);
    const std::vector<HeardSound>& log() const { return log_; }
    void clearLog();

private:
    struct Play {
        size_t entry;                              // index into log_
        std::vector<Audio::FinishCallback> callbacks;
    };
    void end(size_t entry, HeardSound::End how, double atSeconds);

    std::vector<HeardSound> log_;
    std::map<EffectId, Play> active_;
    std::deque<Audio::FinishCallback> due_;
    bool musicActive_ = false;
    size_t musicEntry_ = SIZE_MAX;
    EffectId lastId_ = kNoEffect;
};

}  // namespace stage
