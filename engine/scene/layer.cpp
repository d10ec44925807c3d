// Layer: a full-screen node whose position is where its content starts.
#include "engine/scene/layer.h"

#include "engine/runtime/stage.h"

namespace stage {

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Stage::get().getVisibleSize());
    return true;
}

}  // namespace stage
