// TrackEntry: one animation played (or queued) on one track of an AnimationState: loop flag,
// delay, play time, cross-fade from the entry it replaced, and its own listener.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "skeleton/animation.h"

namespace skel {

enum class TrackEventType : uint8_t { Start, Interrupt, End, Complete, Event };

class TrackEntry {
public:
    // Receives this entry's notifications; `event` is set for TrackEventType::Event only.
    using Listener = std::function<void(TrackEventType type, TrackEntry& entry, const Event* event)>;

    TrackEntry(int track, const Animation& animation, bool loop) : track_(track), animation_(&animation), loop_(loop) {}
    // Frees the entries queued after this one one by one: a long queue is not a deep recursion.
    ~TrackEntry();
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    int trackIndex() const { return track_; }
    const Animation& animation() const { return *animation_; }
    bool loop() const { return loop_; }

    // Seconds since the entry became current (excluding its delay).
    float trackTime() const { return trackTime_; }
    // Seconds to wait before time starts; for a queued entry, its start time in the previous
    // entry's track time.
    float delay() const { return delay_; }
    // Time within the animation: wrapped when looping, held at the end when not.
    float animationTime() const;
    // True once a non-looping entry reached its end (it then holds its last frame).
    bool isComplete() const { return !loop_ && trackTime_ >= animation_->duration(); }

    // Speed of this entry (1 = as authored).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }
    // Cross-fade time from the entry this one replaced, seconds (0 = switch at once).
    void setMixDuration(float seconds) { mixDuration_ = seconds; }
    float mixDuration() const { return mixDuration_; }

    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    friend class AnimationState;

    int track_;
    const Animation* animation_;
    bool loop_;
    float delay_ = 0, trackTime_ = 0, timeScale_ = 1;
    float mixDuration_ = 0, mixTime_ = 0;
    // Track time at the previous update / the latest apply (-1 = never applied).
    float previousAppliedTime_ = -1, appliedTime_ = -1;
    // Track time at which events were last gathered (-1 = never).
    float eventsGatheredAt_ = -1;
    std::shared_ptr<TrackEntry> next_;
    std::shared_ptr<TrackEntry> fadingOut_;
    // Animations replaced without a cross-fade whose properties still go back to setup.
    std::vector<const Animation*> pendingResets_;
    Listener listener_;
};

}  // namespace skel
