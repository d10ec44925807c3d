// Animation: a named set of timelines and event keys with a duration (the time of its last key).
// Applying poses a skeleton instance at a time; events are gathered separately by time range so the
// animation state decides when they fire.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skeleton/event.h"
#include "skeleton/timeline.h"

namespace skel {

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, std::vector<Event> events);

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }
    const std::vector<Event>& events() const { return events_; }

    // Poses `skeleton` at `time` seconds (wrapped by the duration when `loop`), `alpha` of the way.
    void apply(Skeleton& skeleton, float time, bool loop, float alpha, MixBlend blend) const;
    // Moves the properties this animation drives but `next` does not back towards setup.
    void fadeUncoveredToSetup(Skeleton& skeleton, const Animation* next, float alpha) const;
    // True if one of the timelines drives the property `id` (see propertyId).
    bool drivesProperty(uint32_t id) const;
    // Appends the event keys with from < time <= to (animation time, not wrapped).
    void collectEvents(float from, float to, std::vector<const Event*>& out) const;

private:
    std::string name_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::vector<Event> events_;  // sorted by time
    std::vector<uint32_t> properties_;  // sorted
    float duration_ = 0;
};

}  // namespace skel
