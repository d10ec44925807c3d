// What a story page does under the child's finger: picking up draggable objects, dragging them and
// dropping them onto their targets (reactions, hiding, the day/night change), tapping characters and
// touch areas (reactions, after-tap runs, background pans and zooms), the fast horizontal swipe that
// turns the page, the touch star, and the one-by-one touch and back-key listeners. Automatic play
// drives the same picking and releasing (StoryAutoPlay). Points are in page coordinates.
#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"

class StoryScene;
struct StoryRunTarget;
namespace skel {
class SkeletonNode;
}
namespace stage {
class Touch;
}

namespace StoryInteraction {

// A swipe turns the page when it covers more than this many points ...
constexpr float kSwipeDistance = 70;
// ... at under this many seconds a point (faster than about 667 points a second).
constexpr float kSwipeSecondsPerPoint = 0.0015f;
// The open option bar covers the top 100 points.
constexpr float kOptionBarHeight = 100;
constexpr int kTouchStarZ = 98;
constexpr const char* kJumpSound = "sound/snd_jump.mp3";
constexpr const char* kMissSound = "sound/game_base_5.mp3";
constexpr const char* kNightSuffix = "_2";

// Registers the page's touch and keyboard listeners.
void registerListeners(StoryScene& page);

// ---- the listener's steps
bool touchBegan(StoryScene& page, stage::Touch* touch);
void touchMoved(StoryScene& page, stage::Touch* touch);
void touchEnded(StoryScene& page, stage::Touch* touch);

// ---- shared with automatic play
// Picks up the last draggable object under `p`.
void pick(StoryScene& page, stage::Vec2 p);
// Moves the picked object with the finger.
void dragTo(StoryScene& page, stage::Vec2 p);
// Drops what is picked, or taps what is under `p`.
void release(StoryScene& page, stage::Vec2 p);

// The end of an after-tap run: the runner's animation, then each target's reaction.
void endRunAnimation(StoryScene& page, skel::SkeletonNode* runner, const std::string& after, int afterVar,
                     const std::vector<StoryRunTarget>& targets);

}  // namespace StoryInteraction
