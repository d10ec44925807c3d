// Hands-free play of a story page: the page's auto-play file read when the page starts, its taps
// and drags run through the same picking and releasing as a finger's, and the turn to the next page.
// Every event is an action on the page, so leaving the page cancels what has not run yet. On the
// page that shows the one-time tutorial every delay is 5 s longer.
#pragma once

#include <functional>

#include "engine/base/geometry.h"

class StoryInteraction;
class StoryNarration;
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
    // A page without an auto-play file turns this long after its narration has ended, or after
    // `narrationStart` + this when it has no narration to wait for; and in any case after
    // kMostWaitSeconds, so that no page can hold the story up.
    static constexpr float kAfterNarrationSeconds = 2;
    static constexpr float kMostWaitSeconds = 60;

    StoryAutoPlay(StoryInteraction& interaction, StoryNavigation& navigation, StoryNarration& narration)
        : interaction_(interaction), navigation_(navigation), narration_(narration) {}

    // Reads the page's auto-play file and schedules its events on `page`, each `extraDelay` later.
    // Without a file the page goes on by itself: after its narration when `narrationPlays` (it
    // starts after `narrationStart` seconds), else after `narrationStart` + 2 s.
    void start(stage::Node& page, const StoryPageInfo& info, float extraDelay, bool narrationPlays, float narrationStart);
    // Schedules the events of `file`.
    void schedule(const StoryAutoPlayFile& file, float extraDelay);

private:
    void after(float seconds, std::function<void()> step);
    // One move of an automatic drag at `p`; `steps` moves remain, then the release.
    void moveStep(stage::Vec2 p, stage::Vec2 step, int steps);
    void turnPage();

    StoryInteraction& interaction_;
    StoryNavigation& navigation_;
    StoryNarration& narration_;
    stage::Node* page_ = nullptr;
    int number_ = 1;
};
