// The virtual audio backend; see virtual_audio.h.
#include "engine/mixer/virtual_audio.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/mixer/mixer_device.h"

namespace stage {

// Simulates playback by counting down decoded lengths instead of making sound. lengthOf() supplies
// a file's duration, a play keeps its remaining seconds in a Timing, and update() subtracts each
// step and enters the ends in book_. Ends are computed against the clock as it stood before the
// step, so clock_ moves only after effects and music have been advanced.
VirtualAudio::~VirtualAudio() {
    shutdown();
}

std::optional<double> VirtualAudio::lengthOf(const std::string& file) {
    std::string path = resolve(file);
    auto cached = lengths_.find(path);
    if (cached != lengths_.end()) return cached->second;
    if (!mixerOpen_ && !mixerFailed_) {
        mixerOpen_ = detail::openMixer(true);
        mixerFailed_ = !mixerOpen_;
    }
    std::optional<double> length;
    if (mixerOpen_ && !path.empty()) length = detail::decodedLengthSeconds(path);
    if (!length) logLine("audio: cannot play %s (missing or not a sound)", file.c_str());
    // Failures are cached too, so a file that could not be decoded is not tried again until
    // unloadEffect() or shutdown() drops its entry.
    lengths_[path] = length;
    return length;
}

// ---- music

void VirtualAudio::playMusic(const std::string& file, bool loop) {
    auto length = lengthOf(file);
    book_.beginMusic(file, loop, musicVolume_, !length, clock_);
    music_ = Timing{length.value_or(0), loop, false};
    musicPaused_ = false;
    if (!length) book_.endMusic(HeardSound::End::Finished, clock_);
}

void VirtualAudio::stopMusic() {
    book_.endMusic(HeardSound::End::Stopped, clock_);
    musicPaused_ = false;
}

void VirtualAudio::pauseMusic() {
    if (book_.hasMusic()) musicPaused_ = true;
}

void VirtualAudio::resumeMusic() {
    musicPaused_ = false;
}

void VirtualAudio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
}

void VirtualAudio::advanceMusic(double seconds) {
    if (!book_.hasMusic() || musicPaused_ || music_.loop) return;
    if (music_.remainingSeconds <= seconds) {
        // The end is stamped where it falls inside the step: with the clock at 10, 0.3 s left and
        // a step of 0.5 s, it is logged at 10.3.
        book_.endMusic(HeardSound::End::Finished, clock_ + music_.remainingSeconds);
        return;
    }
    music_.remainingSeconds -= seconds;
}

// ---- effects

EffectId VirtualAudio::playEffect(const std::string& file, bool loop, float volume) {
    auto length = lengthOf(file);
    float effective = clampVolume(volume) * effectsVolume_;
    EffectId id = book_.beginEffect(file, loop, effective, !length, clock_);
    if (!length) {
        // Nothing to play: report the end at once, so a flow waiting for it goes on.
        book_.finishEffect(id, clock_);
        return id;
    }
    timings_[id] = Timing{*length, loop, false};
    return id;
}

void VirtualAudio::stopEffect(EffectId id) {
    book_.stopEffect(id, clock_);
    timings_.erase(id);
}

void VirtualAudio::stopAllEffects() {
    for (EffectId id : book_.activeEffects()) stopEffect(id);
}

void VirtualAudio::pauseAllEffects() {
    // Only plays running now are marked; an effect started afterwards begins unpaused.
    for (auto& [id, timing] : timings_) timing.paused = true;
}

void VirtualAudio::resumeAllEffects() {
    for (auto& [id, timing] : timings_) timing.paused = false;
}

void VirtualAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
}

void VirtualAudio::preloadEffect(const std::string& file) {
    lengthOf(file);
}

void VirtualAudio::unloadEffect(const std::string& file) {
    // Running plays are unaffected, as each holds its own copy of the remaining time.
    lengths_.erase(resolve(file));
}

void VirtualAudio::advanceEffects(double seconds) {
    // Plays that end within this step end in the order of their end times, each at its exact time.
    std::vector<std::pair<double, EffectId>> ending;
    for (auto& [id, timing] : timings_) {
        if (timing.paused || timing.loop) continue;
        if (timing.remainingSeconds <= seconds) ending.emplace_back(timing.remainingSeconds, id);
        else timing.remainingSeconds -= seconds;
    }
    // Pairs sort by remaining time, then by id, so plays ending at the same moment finish in id
    // order.
    std::sort(ending.begin(), ending.end());
    for (const auto& [remaining, id] : ending) {
        timings_.erase(id);
        book_.finishEffect(id, clock_ + remaining);
    }
}

// ---- life cycle

void VirtualAudio::update(double seconds) {
    if (seconds < 0) seconds = 0;
    advanceEffects(seconds);
    advanceMusic(seconds);
    // Advanced before the call-backs, so a play started from one begins at the end of this step.
    clock_ += seconds;
    book_.runDueCallbacks();
}

void VirtualAudio::shutdown() {
    book_.reset(clock_);
    timings_.clear();
    lengths_.clear();
    musicPaused_ = false;
    if (mixerOpen_) detail::closeMixer();
    mixerOpen_ = false;
    mixerFailed_ = false;
}

}  // namespace stage
