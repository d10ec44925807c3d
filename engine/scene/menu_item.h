// MenuItem: a touchable node of a Menu with an enabled flag and a callback run when a press ends on
// it. `selected` / `unselected` / `activate` are virtual so subclasses can change the pressed look.
// The base item draws nothing; give it a content size and it still takes touches (touch blockers).
#pragma once

#include <functional>

#include "engine/scene/node.h"

namespace stage {

class MenuItem : public Node {
public:
    // Called with the item (as the engine's base object) when it is activated.
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = {});
    bool init() override { return initWithCallback({}); }
    bool initWithCallback(Callback callback);

    // ---- state
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // ---- hooks the menu calls
    // The finger went down on the item (or came back onto it).
    virtual void selected();
    // The finger left the item or was lifted.
    virtual void unselected();
    // The press ended on the item: runs the callback when enabled.
    virtual void activate();

    // The item's touch area in its parent's space (its bounding box).
    Rect rect() const { return getBoundingBox(); }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace stage
