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
    // An auto-play file is refused above this size (the demo's are a few hundred bytes) ...
    static constexpr size_t kMostBytes = 64 * 1024;
    // ... and plays at most this many taps and this many drags (a page with one every tenth of a
    // second for a minute and a half): every event is an action set up in the frame the page starts.
    static constexpr size_t kMostSteps = 1000;
    // A drag lasts at most this long: its moves (one each 0.016 s) are counted from it.
    static constexpr float kMostDragSeconds = 60;
    bool loaded = false;
    std::vector<StoryAutoTap> taps;
    std::vector<StoryAutoDrag> drags;
    // Delay before turning to the next page; absent: the page does not turn by itself.
    std::optional<float> next;

    // Reads an auto-play file; `visibleHeight` is H of the conversions. Unloaded (and empty) when
    // `json` is not a JSON object.
    static StoryAutoPlayFile parse(const std::string& json, float visibleHeight);
};
