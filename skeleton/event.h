// Event: one firing of a named event key, with the values it carries (from the key, else from the
// event's definition).
#pragma once

#include <string>

namespace skel {

struct EventData;

struct Event {
    const EventData* data = nullptr;
    float time = 0;  // seconds into the animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1, balance = 0;

    // The event's name as defined in the export.
    const std::string& name() const;
};

}  // namespace skel
