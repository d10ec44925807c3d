// AnimationState: tracks of animations applied over a skeleton, lowest track first. Set an
// animation (replacing what the track plays), queue more after it with a delay, clear tracks,
// cross-fade between animations (default 0 s, per pair settable), and hear start / interrupt /
// end / complete / event notifications. Notifications are queued and delivered after the state
// change in progress, so a listener may set or clear animations (or set the set-up pose) safely.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/skeleton.h"
#include "skeleton/track_entry.h"

namespace skel {

class AnimationState {
public:
    using EntryListener = std::function<void(TrackEntry& entry)>;
    using EventListener = std::function<void(TrackEntry& entry, const Event& event)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // ---- playing
    // Plays `name` on `track` now, dropping what was queued there. An unknown name changes nothing
    // (logged once) and returns null. Its start notification is delivered before this returns.
    std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
    // Queues `name` after the last entry of `track`: delay > 0 starts it that many seconds after
    // the previous entry started; delay <= 0 when the previous one ends (or ends its current
    // loop), plus delay. On an empty track it starts at once (after a positive delay).
    std::shared_ptr<TrackEntry> addAnimation(int track, std::string_view name, bool loop, float delay);
    // Removes the current and queued entries of one track / of all tracks; the pose stays.
    void clearTrack(int track);
    void clearTracks();
    // The entry playing on `track`, or null.
    std::shared_ptr<TrackEntry> getCurrent(int track) const;
    size_t trackCount() const { return tracks_.size(); }

    // ---- time
    // Advances every track by `seconds` (times the state's time scale), starting queued entries.
    void update(float seconds);
    // Poses `skeleton` from every track and fires events and completions; the caller then
    // updates the world transform.
    void apply(Skeleton& skeleton);
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }

    // ---- cross-fades
    void setDefaultMix(float seconds) { defaultMix_ = seconds; }
    // Cross-fade time from animation `from` to `to`; false if either name is unknown.
    bool setMix(std::string_view from, std::string_view to, float seconds);
    float getMix(const Animation* from, const Animation* to) const;

    // ---- listeners (one of each; installing replaces the previous one; empty removes it)
    void setStartListener(EntryListener listener) { onStart_ = std::move(listener); }
    void setInterruptListener(EntryListener listener) { onInterrupt_ = std::move(listener); }
    void setEndListener(EntryListener listener) { onEnd_ = std::move(listener); }
    void setCompleteListener(EntryListener listener) { onComplete_ = std::move(listener); }
    void setEventListener(EventListener listener) { onEvent_ = std::move(listener); }

private:
    struct Notification {
        TrackEventType type;
        std::shared_ptr<TrackEntry> entry;
        const Event* event = nullptr;
    };

    const Animation* findAnimation(std::string_view name);
    std::shared_ptr<TrackEntry>& track(int index);
    // The last entry queued on `index` (the current one when none is queued), or null.
    TrackEntry*& last(int index);
    std::shared_ptr<TrackEntry> makeEntry(int track, const Animation& animation, bool loop, const TrackEntry* last);
    void setCurrent(int index, std::shared_ptr<TrackEntry> entry, bool interrupt);
    void finishFadingOut(TrackEntry& entry, Skeleton& skeleton);
    void gatherEvents(const std::shared_ptr<TrackEntry>& entry);
    void queue(TrackEventType type, const std::shared_ptr<TrackEntry>& entry, const Event* event = nullptr);
    void drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    // Per track, the end of its queue, so that queueing one more entry does not walk the queue.
    std::vector<TrackEntry*> lasts_;
    std::vector<Notification> queue_;
    bool draining_ = false;
    float timeScale_ = 1;
    float defaultMix_ = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
    std::set<std::string, std::less<>> reportedUnknown_;
    std::vector<const Event*> eventScratch_;
    EntryListener onStart_, onInterrupt_, onEnd_, onComplete_;
    EventListener onEvent_;
};

}  // namespace skel
