// The properties a story character carries while its page lives: what its tap plays and sounds
// like, the background zoom and pan its tap starts, its after-tap run and its wander area. Built
// from its page-file record; the day/night change rewrites the animation and sound names. Kept as
// the skeleton node's user data, so any node found under a finger leads to its properties.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/story/StoryPageFile.h"

namespace stage {
class Node;
}

struct StoryCharacterProps {
    std::string effect;  // sound stem; "" selects the shared jump sound
    std::string first;
    std::string second;
    int secondVar = 0;
    int type = 0;
    // The background zoom of a tap (x, y are scales) and its pan (x, y are offsets).
    std::optional<StoryTimedChange> zoom;
    std::optional<StoryTimedChange> move;
    std::optional<StoryAfterTapRun> afterTapRun;
    std::optional<StoryWanderArea> wander;

    // The properties of `record` on a page `visibleWidth` wide whose background picture is
    // `backgroundWidth` wide ("zoom" zooms out until the picture fits the width).
    static StoryCharacterProps from(const StoryCharacterRecord& record, float visibleWidth, float backgroundWidth);

    // ---- on a node
    static void attach(stage::Node* node, StoryCharacterProps props);
    // The properties attached to `node`, or null.
    static StoryCharacterProps* of(const stage::Node* node);
};
