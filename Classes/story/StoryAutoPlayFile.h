// One story page's auto-play file ("story<p>_auto.json"): the taps, drags and the page turn that
// play the page hands-free. Delays count from the page start; y values are converted to the
// engine's bottom-left origin. A flat array whose length is not a whole number of groups loses its
// incomplete last group (logged); a group holding a value that is not a number is skipped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

struct StoryAutoTap {
    float delay = 0;
    stage::Vec2 point;
};

struct StoryAutoDrag {
    float delay = 0;
    float duration = 0;
    stage::Vec2 from, to;
};

struct StoryAutoPlayFile {
    bool loaded = false;
    std::vector<StoryAutoTap> taps;
    std::vector<StoryAutoDrag> drags;
    // Delay before turning to the next page; absent: the page does not turn by itself.
    std::optional<float> next;

    // Reads an auto-play file; `visibleHeight` is H of the conversions. Unloaded (and empty) when
    // `json` is not a JSON object.
    static StoryAutoPlayFile parse(const std::string& json, float visibleHeight);
};
