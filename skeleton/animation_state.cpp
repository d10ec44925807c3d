/*
 * Plays queues of animations on numbered tracks and turns them into a pose plus a stream of
 * notifications. The set and add calls resolve a name, build an entry and either make it current
 * or hang it on the chain that the current entry owns. update() moves the times and promotes
 * queued entries; apply() then poses the skeleton, finishes fades and gathers events. The two
 * belong in alternation, because update() starts a queued entry from the time the last apply()
 * recorded. State changes put notifications in one shared queue, and listeners run from drain()
 * once the tracks are consistent again.
 */
#include "skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/log.h"

namespace skel {
namespace {

// Track indices beyond this are a caller's mistake, not a request for a huge track table.
constexpr int kMaxTracks = 64;
// More wraps than this in one update would only flood the listeners.
constexpr int kMaxWrapsPerApply = 1000;

}  // namespace

// Unlinks the queue in a loop. Each entry owns the next one, so plain member destruction would
// recurse once per queued entry and could exhaust the stack on a long queue.
TrackEntry::~TrackEntry() {
    std::shared_ptr<TrackEntry> next = std::move(next_);
    // An entry someone else still holds keeps its own queue.
    while (next && next.use_count() == 1) next = std::move(next->next_);
}

// A loop wraps and a single play holds its end: with a 2 s animation at track time 5, the loop
// gives 1 and the single play 2. The duration test avoids fmod by zero, which would give NaN.
float TrackEntry::animationTime() const {
    const float duration = animation_->duration();
    if (loop_) return duration > 0 ? std::fmod(trackTime_, duration) : 0;
    return std::min(trackTime_, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

const Animation* AnimationState::findAnimation(std::string_view name) {
    const Animation* animation = data_->findAnimation(name);
    // insert() reports true only for a name not yet in the set, so a bad name requested every
    // frame is logged once.
    if (!animation && reportedUnknown_.insert(std::string(name)).second)
        stage::logLine("skeleton: no animation named '%.*s'; the track keeps what it had", int(name.size()), name.data());
    return animation;
}

// Grows the table on demand, so callers check the index range first. The reference points into the
// vector and does not survive a later growth.
std::shared_ptr<TrackEntry>& AnimationState::track(int index) {
    if (size_t(index) >= tracks_.size()) tracks_.resize(size_t(index) + 1);
    return tracks_[size_t(index)];
}

// These pointers own nothing; the chain that starts at the track's current entry keeps the entries
// alive.
TrackEntry*& AnimationState::last(int index) {
    if (size_t(index) >= lasts_.size()) lasts_.resize(size_t(index) + 1, nullptr);
    return lasts_[size_t(index)];
}

std::shared_ptr<TrackEntry> AnimationState::getCurrent(int index) const {
    return index >= 0 && size_t(index) < tracks_.size() ? tracks_[size_t(index)] : nullptr;
}

bool AnimationState::setMix(std::string_view from, std::string_view to, float seconds) {
    const Animation* a = data_->findAnimation(from);
    const Animation* b = data_->findAnimation(to);
    if (!a || !b) return false;
    // The key is an ordered pair, so a fade time from a to b does not apply from b to a.
    mixes_[{a, b}] = std::max(seconds, 0.0f);
    return true;
}

float AnimationState::getMix(const Animation* from, const Animation* to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int index, const Animation& animation, bool loop, const TrackEntry* last) {
    auto entry = std::make_shared<TrackEntry>(index, animation, loop);
    entry->mixDuration_ = last ? getMix(last->animation_, &animation) : 0;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int index, std::string_view name, bool loop) {
    if (index < 0 || index >= kMaxTracks) return nullptr;
    const Animation* animation = findAnimation(name);
    if (!animation) return nullptr;
    std::shared_ptr<TrackEntry> current = track(index);
    bool interrupt = true;
    std::vector<const Animation*> carried;
    if (current) {
        // Drops the queued chain. Those entries never started, so no notification is sent for
        // them.
        current->next_ = nullptr;
        if (current->appliedTime_ < 0) {
            // Never applied: nothing of it is on screen, so replace it outright rather than fade
            // from it; what its predecessors set still goes back to setup.
            track(index) = current->fadingOut_;
            // Example: A is on screen, B was set but not applied, and C is set now. B gets
            // Interrupt and End, A returns to the track, and C fades from A.
            queue(TrackEventType::Interrupt, current);
            queue(TrackEventType::End, current);
            carried = std::move(current->pendingResets_);
            std::shared_ptr<TrackEntry> replaced = current;
            current = current->fadingOut_;
            replaced->fadingOut_ = nullptr;
            // The entry now faded from was already interrupted when the replaced one took over, so
            // it must not be told twice.
            interrupt = false;
        }
    }
    auto entry = makeEntry(index, *animation, loop, current.get());
    entry->pendingResets_ = std::move(carried);
    setCurrent(index, entry, interrupt);
    // Set before drain(), because a listener may queue on this track and must find the new tail.
    last(index) = entry.get();
    drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int index, std::string_view name, bool loop, float delay) {
    if (index < 0 || index >= kMaxTracks) return nullptr;
    const Animation* animation = findAnimation(name);
    if (!animation) return nullptr;
    // The tail pointer is read only while the track has a current entry, whose chain keeps it
    // alive.
    TrackEntry* last = track(index) ? this->last(index) : nullptr;
    auto entry = makeEntry(index, *animation, loop, last);
    this->last(index) = entry.get();
    if (!last) {
        entry->delay_ = std::max(delay, 0.0f);
        setCurrent(index, entry, true);
        drain();
        return entry;
    }
    if (delay <= 0) {
        const float duration = last->animation_->duration();
        if (duration > 0) {
            // Aims at the end of the loop in progress: duration 2 and track time 5 give 2 * (1 +
            // 2) = 6. Taking off a mix of 0.5 starts the next entry at 5.5, so the fade ends with
            // the loop.
            delay += last->loop_ ? duration * (1 + std::floor(last->trackTime_ / duration))
                                 : std::max(duration, last->trackTime_);
            delay -= entry->mixDuration_;
        } else {
            delay = last->trackTime_;
        }
    }
    // The delay is measured on the previous entry's track time. A long mix can push it below 0,
    // and 0 then means as soon as the previous entry has been applied.
    entry->delay_ = std::max(delay, 0.0f);
    last->next_ = entry;
    return entry;
}

// Makes `entry` current and the old current its fade source. The order is Interrupt, End for a
// dropped fade, then Start. Delivery is left to the caller, since update() calls this while
// walking the tracks.
void AnimationState::setCurrent(int index, std::shared_ptr<TrackEntry> entry, bool interrupt) {
    std::shared_ptr<TrackEntry> from = track(index);
    track(index) = entry;
    if (from) {
        if (interrupt) queue(TrackEventType::Interrupt, from);
        // Only one fade level is kept: an entry still fading out is dropped now, and its
        // properties go back to setup under the new entry.
        if (from->fadingOut_) {
            entry->pendingResets_.push_back(from->fadingOut_->animation_);
            queue(TrackEventType::End, from->fadingOut_);
            from->fadingOut_ = nullptr;
        }
        // Resets the old entry has not carried out yet pass to the new one, so a run of quick
        // replacements loses none.
        entry->pendingResets_.insert(entry->pendingResets_.end(), from->pendingResets_.begin(), from->pendingResets_.end());
        from->pendingResets_.clear();
        from->next_ = nullptr;
        entry->fadingOut_ = from;
        entry->mixTime_ = 0;
    }
    queue(TrackEventType::Start, entry);
}

void AnimationState::clearTrack(int index) {
    std::shared_ptr<TrackEntry> current = getCurrent(index);
    if (!current) return;
    // The slot is emptied before anything is delivered, so a listener that sets an animation here
    // finds a free track.
    tracks_[size_t(index)] = nullptr;
    last(index) = nullptr;
    if (current->fadingOut_) queue(TrackEventType::End, current->fadingOut_);
    current->fadingOut_ = nullptr;
    // The current entry and every one queued after it end, in order.
    for (std::shared_ptr<TrackEntry> e = current; e; e = std::exchange(e->next_, nullptr)) queue(TrackEventType::End, e);
    drain();
}

void AnimationState::clearTracks() {
    // Held back so listeners called while clearing see every track gone at once.
    bool outer = !draining_;
    draining_ = true;
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(int(i));
    tracks_.clear();
    lasts_.clear();
    // When a listener made this call, the drain() already running delivers the new notifications.
    if (outer) {
        draining_ = false;
        drain();
    }
}

void AnimationState::update(float seconds) {
    seconds *= timeScale_;
    // Listeners do not run inside this loop; changes are only queued, so tracks_ cannot be resized
    // under it.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        std::shared_ptr<TrackEntry> current = tracks_[i];
        if (!current) continue;
        current->previousAppliedTime_ = current->appliedTime_;
        float delta = seconds * current->timeScale_;
        if (current->delay_ > 0) {
            current->delay_ -= delta;
            if (current->delay_ > 0) continue;
            // The overshoot counts as play time: with 0.1 of delay left, a step of 0.25 plays
            // 0.15.
            delta = -current->delay_;
            current->delay_ = 0;
        }
        if (std::shared_ptr<TrackEntry> next = current->next_) {
            // The queued entry starts once the current one has been applied past its start time;
            // the time left over carries into it.
            float nextTime = current->previousAppliedTime_ - next->delay_;
            // A negative applied time means the current entry has not been applied yet, so its
            // successor waits even with a delay of 0.
            if (current->previousAppliedTime_ >= 0 && nextTime >= 0) {
                next->delay_ = 0;
                // With a delay of 1, a last applied time of 1.1 and a step of 0.05 at scale 1, the
                // next entry begins at 0.15.
                next->trackTime_ = nextTime + delta * next->timeScale_;
                current->trackTime_ += delta;
                setCurrent(int(i), next, true);
                continue;
            }
        }
        current->trackTime_ += delta;
        // A fade started by setCurrent() above skips this step, so its mix time is still 0 at its
        // first apply().
        if (current->fadingOut_) {
            current->mixTime_ += delta;
            current->fadingOut_->trackTime_ += delta;
        }
    }
    drain();
}

// Ends a fade in one step: owed resets and the outgoing animation are passed on with weight 1
// instead of a partial alpha. The list is emptied so they run once, and End is queued only if
// there was a fade source.
void AnimationState::finishFadingOut(TrackEntry& entry, Skeleton& skeleton) {
    for (const Animation* old : entry.pendingResets_) old->fadeUncoveredToSetup(skeleton, entry.animation_, 1);
    entry.pendingResets_.clear();
    std::shared_ptr<TrackEntry> from = entry.fadingOut_;
    if (!from) return;
    from->animation_->fadeUncoveredToSetup(skeleton, entry.animation_, 1);
    entry.fadingOut_ = nullptr;
    queue(TrackEventType::End, from);
}

void AnimationState::apply(Skeleton& skeleton) {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        std::shared_ptr<TrackEntry> current = tracks_[i];
        if (!current || current->delay_ > 0) continue;
        const MixBlend blend = i == 0 ? MixBlend::Setup : MixBlend::Current;
        float alpha = 1;
        TrackEntry* from = current->fadingOut_.get();
        // The positive duration also guards the division: mix time 0.1 of 0.4 gives alpha 0.25.
        // With a duration of 0 the outgoing entry is finished right here.
        if (from && current->mixDuration_ > 0 && current->mixTime_ < current->mixDuration_) {
            alpha = current->mixTime_ / current->mixDuration_;
            for (const Animation* old : current->pendingResets_) old->fadeUncoveredToSetup(skeleton, current->animation_, 1);
            current->pendingResets_.clear();
            // The outgoing animation goes on first at full weight and the new one is applied over
            // it with alpha, so the order of these calls matters.
            from->animation_->apply(skeleton, from->trackTime_, from->loop_, 1, blend);
            from->animation_->fadeUncoveredToSetup(skeleton, current->animation_, alpha);
        } else {
            finishFadingOut(*current, skeleton);
        }
        current->animation_->apply(skeleton, current->trackTime_, current->loop_, alpha, blend);
        // Only the current entry is passed on, so one that is fading out fires no more events or
        // completions.
        gatherEvents(current);
        // update() starts queued entries from this time, and setAnimation() reads a negative value
        // as never shown.
        current->appliedTime_ = current->trackTime_;
    }
    drain();
}

// Queues the keys between the last gathered time and now, plus a Complete for each end reached. A
// negative `last` means nothing was gathered yet; starting from -1 lets keys at time 0 in.
void AnimationState::gatherEvents(const std::shared_ptr<TrackEntry>& entry) {
    const Animation& animation = *entry->animation_;
    const float duration = animation.duration();
    const float last = entry->eventsGatheredAt_, now = entry->trackTime_;
    entry->eventsGatheredAt_ = now;
    auto fire = [&](float from, float to) {
        eventScratch_.clear();
        animation.collectEvents(from, to, eventScratch_);
        for (const Event* e : eventScratch_) queue(TrackEventType::Event, entry, e);
    };
    if (!entry->loop_) {
        const float from = last < 0 ? -1 : std::min(last, duration);
        const float to = std::min(now, duration);
        if (to > from) fire(from, to);
        // True only on the call that crosses the end: with duration 1, going from 0.9 to 1.2
        // completes, and the next call starts at 1.2 and does not.
        if (last < duration && now >= duration) queue(TrackEventType::Complete, entry);
        return;
    }
    // A loop without length has no iterations to count, so each apply() counts as one.
    if (duration <= 0) {
        fire(-1, 0);
        queue(TrackEventType::Complete, entry);
        return;
    }
    // Duration 2, last 1.5 and now 4.5 give iterations 0 and 2, so two wraps: 1.5 to 2, then one
    // whole loop. The code after the loop adds the part up to 0.5.
    const double startIteration = last < 0 ? 0 : std::floor(double(last) / duration);
    const double endIteration = std::floor(double(now) / duration);
    float from = last < 0 ? -1 : float(double(last) - startIteration * duration);
    // The cap comes before the cast, since a tiny duration could give a count too large for int.
    const int wraps = int(std::min(endIteration - startIteration, double(kMaxWrapsPerApply)));
    for (int k = 0; k < wraps; ++k) {
        fire(from, duration);
        queue(TrackEventType::Complete, entry);
        // The next iteration starts at 0 and includes keys there.
        from = -1;
    }
    const float to = float(double(now) - endIteration * duration);
    if (to > from) fire(from, to);
}

// The notification shares ownership, so an entry already off its track lives until its listeners
// have run.
void AnimationState::queue(TrackEventType type, const std::shared_ptr<TrackEntry>& entry, const Event* event) {
    queue_.push_back({type, entry, event});
}

// A call from inside a listener returns at once, and the outer pass picks up what was queued.
void AnimationState::drain() {
    if (draining_) return;
    draining_ = true;
    // Listeners may queue more; those are delivered in this same pass, in order.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied, because a listener that queues more can reallocate queue_ and leave a reference
        // dangling.
        Notification n = queue_[i];
        TrackEntry& entry = *n.entry;
        if (entry.listener_) entry.listener_(n.type, entry, n.event);
        switch (n.type) {
        case TrackEventType::Start: if (onStart_) onStart_(entry); break;
        case TrackEventType::Interrupt: if (onInterrupt_) onInterrupt_(entry); break;
        case TrackEventType::End: if (onEnd_) onEnd_(entry); break;
        case TrackEventType::Complete: if (onComplete_) onComplete_(entry); break;
        case TrackEventType::Event: if (onEvent_ && n.event) onEvent_(entry, *n.event); break;
        }
    }
    queue_.clear();
    draining_ = false;
}

}  // namespace skel
