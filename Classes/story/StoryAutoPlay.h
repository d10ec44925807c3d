// Hands-free play of a story page: the page's auto-play file read when the page starts, its taps
// and drags run through the same picking and releasing as a finger's, and the turn to the next page.
// Every event is an action on the page, so leaving the page cancels what has not run yet. On the
// page that shows the one-time tutorial every delay is 5 s longer.
#pragma once

#include <functional>

#include "engine/base/geometry.h"

class StoryInteraction;
class StoryNavigation;
struct StoryAutoPlayFile;
struct StoryPageInfo;
namespace stage {
class Node;
}

class StoryAutoPlay {
public:
    // Seconds between the moves of an automatic drag.
    static constexpr float kMoveSeconds = 0.016f;

    StoryAutoPlay(StoryInteraction& interaction, StoryNavigation& navigation)
        : interaction_(interaction), navigation_(navigation) {}

    // Reads the page's auto-play file and schedules its events on `page`, each `extraDelay` later.
    void start(stage::Node& page, const StoryPageInfo& info, float extraDelay);
    // Schedules the events of `file`.
    void schedule(const StoryAutoPlayFile& file, float extraDelay);

private:
    void after(float seconds, std::function<void()> step);
    // One move of an automatic drag at `p`; `steps` moves remain, then the release.
    void moveStep(stage::Vec2 p, stage::Vec2 step, int steps);

    StoryInteraction& interaction_;
    StoryNavigation& navigation_;
    stage::Node* page_ = nullptr;
    int number_ = 1;
};
