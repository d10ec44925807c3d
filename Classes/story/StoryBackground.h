// A story page's background: the layer everything behind the page's own depth lives in, its picture
// in the page file's mode (still, endless scrolls sideways or up and down, or a wide or tall picture
// placed at one end), the zoom the page starts with, the one-time pan the first character tap runs,
// and the timed zooms and pans a tap starts. While a zoom or pan that comes back is running the page
// takes no touches.
#pragma once

#include "engine/base/geometry.h"

struct StoryPageFile;
struct StoryPageInfo;
struct StoryTimedChange;
namespace stage {
class Node;
}

class StoryBackground {
public:
    static constexpr int kPictureTag = -2;
    static constexpr int kZ = 1;
    // The pan the first character tap runs (modes 3, 6 and 7): none, to the left, down to y = 0.
    enum class Pan { None = 0, Left = 1, DownToBottom = 3, DownFromTop = 4 };

    // Adds the layer to `page` and builds the picture; false when the picture cannot be loaded (the
    // layer is there all the same).
    bool build(stage::Node& page, const StoryPageInfo& info, const StoryPageFile& file);

    stage::Node* layer() const { return layer_; }
    // The picture (tag -2 in the layer), or null.
    stage::Node* picture() const;
    // The picture's size; the visible size when the page has none.
    stage::Size pictureSize() const;
    Pan pendingPan() const { return pan_; }
    float panSeconds() const { return panSeconds_; }

    // The first character tap: the pan of modes 3, 6 and 7 over "backTime", once.
    void panOnce();
    // A tap's zoom (x, y scales) or pan (x, y offsets); one that comes back holds touches until done.
    void runTimedChange(const StoryTimedChange& change, bool zoom);
    // False while a timed change with a way back runs.
    bool touchesAllowed() const { return !changing_; }
    // Stops every motion in the layer (the page is being left).
    void stop();

private:
    void scrollSideways(stage::Node* a, stage::Node* b, float dir, const StoryPageFile& file);
    void placeFromBottomLeft(stage::Node* a, stage::Node* b, const StoryPageFile& file);

    stage::Node* layer_ = nullptr;
    stage::Size visible_;
    Pan pan_ = Pan::None;
    float panSeconds_ = 0;
    bool changing_ = false;
};
