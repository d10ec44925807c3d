/*
 * Poses a skeleton by running an animation's timelines and picks out the event keys in a time
 * range. The constructor sorts events and property ids once; the lookups rely on that order.
 * Posing and event gathering are both const and keep no playback position, so the caller tracks
 * time.
 */
#include "skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "skeleton/skeleton_data.h"

namespace skel {

const std::string& Event::name() const {
    static const std::string kNone;
    return data ? data->name : kNone;
}

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, std::vector<Event> events)
    : name_(std::move(name)), timelines_(std::move(timelines)), events_(std::move(events)) {
    // Stable, so events at the same time keep their order from the file.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    for (const auto& t : timelines_) {
        duration_ = std::max(duration_, t->duration());
        t->collectProperties(properties_);
    }
    if (!events_.empty()) duration_ = std::max(duration_, events_.back().time);
    std::sort(properties_.begin(), properties_.end());
    properties_.erase(std::unique(properties_.begin(), properties_.end()), properties_.end());
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha, MixBlend blend) const {
    // With a duration of 2, time 5 becomes 1 and time 2 becomes 0. A zero duration would make fmod
    // return NaN.
    if (loop && duration_ > 0) time = std::fmod(time, duration_);
    for (const auto& t : timelines_) t->apply(skeleton, time, alpha, blend);
}

void Animation::fadeUncoveredToSetup(Skeleton& skeleton, const Animation* next, float alpha) const {
    std::vector<uint32_t> ids;
    for (const auto& t : timelines_) {
        ids.clear();
        t->collectProperties(ids);
        // One property missing from the next animation is enough to fade the whole timeline.
        bool covered = next && std::all_of(ids.begin(), ids.end(), [&](uint32_t id) { return next->drivesProperty(id); });
        if (!covered) t->fadeToSetup(skeleton, alpha);
    }
}

bool Animation::drivesProperty(uint32_t id) const {
    return std::binary_search(properties_.begin(), properties_.end(), id);
}

void Animation::collectEvents(float from, float to, std::vector<const Event*>& out) const {
    for (const Event& e : events_) {
        if (e.time > to) break;
        if (e.time > from) out.push_back(&e);
    }
}

}  // namespace skel
