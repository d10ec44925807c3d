// What a story page does at a point, for a finger and for automatic play alike: picking up
// draggable objects, dragging them and dropping them onto their targets (reactions, hiding, the
// day/night change), and tapping characters or touch areas (reactions, after-tap runs, the
// background's pan and zooms). Holds the drag records with their draggable nodes, the touch areas,
// what is picked up, and the night overlay. Points are in page coordinates.
#pragma once

#include <vector>

#include "Classes/story/StoryPageFile.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

class StoryActors;
class StoryBackground;
class StoryPictures;
namespace stage {
class Node;
class Sprite;
}  // namespace stage

class StoryInteraction {
public:
    // Drag target: nothing picked, or a tap-only object; otherwise the picked index.
    static constexpr int kNothingPicked = -2;
    static constexpr int kTapOnly = -1;
    static constexpr int kDarkOverlayZ = 98;
    static constexpr const char* kMissSound = "sound/game_base_5.mp3";
    static constexpr const char* kNightSuffix = "_2";
    static constexpr const char* kDarkOverlayPicture = "dark_back.png";

    StoryInteraction(StoryActors& actors, StoryPictures& pictures, StoryBackground& background);
    ~StoryInteraction();

    // ---- building
    void addDraggable(stage::Node* node, const StoryDragRecord& record);
    void setTouchAreas(std::vector<StoryTouchArea> areas) { touchAreas_ = std::move(areas); }
    // The overlay the day/night change shows ("dark_back.png", clear until night falls).
    void addDarkOverlay(stage::Node& page, stage::Size visible);

    // ---- at a point
    // Picks up the last draggable object under `p`.
    void pick(stage::Vec2 p);
    // Moves the picked object with the finger.
    void dragTo(stage::Vec2 p);
    // Drops what is picked, or taps what is under `p`; the miss sound when nothing answered.
    void release(stage::Vec2 p);

    // ---- state
    int dragTarget() const { return dragTarget_; }
    bool holding() const { return dragTarget_ >= 0; }
    const std::vector<stage::RefPtr<stage::Node>>& draggables() const { return draggables_; }
    const std::vector<StoryTouchArea>& touchAreas() const { return touchAreas_; }
    bool night() const { return night_; }
    stage::Sprite* darkOverlay() const { return darkOverlay_; }
    // Forgets every record (the page is being left).
    void clear();

private:
    bool tap(stage::Vec2 p);
    bool tapArea(stage::Vec2 p);
    bool drop(stage::Vec2 p);
    bool dropsOnTarget(const StoryDragRecord& record, stage::Vec2 p) const;
    void putBack(const StoryDragRecord& record);
    void toggleNight(const std::vector<int>& reacting);
    void hideRemoved(StoryDragRecord& record);

    StoryActors& actors_;
    StoryPictures& pictures_;
    StoryBackground& background_;

    std::vector<StoryDragRecord> dragRecords_;
    std::vector<stage::RefPtr<stage::Node>> draggables_;
    std::vector<StoryTouchArea> touchAreas_;

    stage::Node* picked_ = nullptr;
    stage::Vec2 pickedOrigin_, lastPoint_;
    int pickedIndex_ = -1;
    int dragTarget_ = kNothingPicked;

    stage::Sprite* darkOverlay_ = nullptr;
    bool night_ = false;
};
