// A story page's pictures ("sprite" records): each placed in the scene or the background layer,
// with its endless scroll, twin rising loop, blinking and bobbing. Holds the page's sprites list;
// a picture that cannot be loaded stops the building there.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/ref.h"

class StoryBackground;
struct StoryDragRecord;
struct StoryPageInfo;
struct StorySpriteRecord;
namespace stage {
class Node;
}

class StoryPictures {
public:
    static constexpr int kBackgroundZ = 6;
    using AddDraggable = std::function<void(stage::Node*, const StoryDragRecord&)>;

    // Builds `records` in order into `page`; each one with a drag object is handed to `addDraggable`.
    // False at the first picture that cannot be loaded (the ones before it stay).
    bool build(stage::Node& page, StoryBackground& background, const StoryPageInfo& info,
               const std::vector<StorySpriteRecord>& records, const AddDraggable& addDraggable);

    // The sprites list (from 0), or null outside it.
    stage::Node* at(int index) const;
    size_t count() const { return sprites_.size(); }
    const std::vector<stage::RefPtr<stage::Node>>& list() const { return sprites_; }
    void clear();

private:
    bool buildOne(stage::Node& page, StoryBackground& background, const StoryPageInfo& info,
                  const StorySpriteRecord& record, const AddDraggable& addDraggable);

    std::vector<stage::RefPtr<stage::Node>> sprites_;
};
