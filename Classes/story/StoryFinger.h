// A story page under the child's finger: the one-by-one touch listener with its debounce (one touch
// per 0.1 s), the fast horizontal swipe that turns the page, the open option bar that a touch below
// it closes, and the touch star where a finger is lifted. What happens at the point is the
// interaction's (StoryInteraction); with automatic play on, fingers only swipe and close the bar.
#pragma once

#include "Classes/frame/TouchGate.h"
#include "engine/base/geometry.h"

class StoryBackground;
class StoryInteraction;
class StoryNavigation;
namespace stage {
class Node;
class Touch;
}  // namespace stage

class StoryFinger {
public:
    // A swipe turns the page when it covers more than this many points ...
    static constexpr float kSwipeDistance = 70;
    // ... at under this many seconds a point (faster than about 667 points a second).
    static constexpr float kSwipeSecondsPerPoint = 0.0015f;
    static constexpr int kTouchStarZ = 98;

    StoryFinger(StoryInteraction& interaction, StoryNavigation& navigation, const StoryBackground& background)
        : interaction_(interaction), navigation_(navigation), background_(background) {}

    // Registers the touch listener on `page`, page `number` of a page `visibleHeight` high.
    void listen(stage::Node& page, int number, float visibleHeight);
    // The swipe timer's share of the per-frame update.
    void update(float dt);

    bool began(stage::Touch* touch);
    void moved(stage::Touch* touch);
    void ended(stage::Touch* touch);

private:
    StoryInteraction& interaction_;
    StoryNavigation& navigation_;
    const StoryBackground& background_;
    stage::Node* page_ = nullptr;
    int number_ = 1;
    float height_ = 0;

    TouchGate gate_;
    float swipeTimer_ = 0;
    bool swipeTimerRunning_ = false;
    stage::Vec2 start_;
};
