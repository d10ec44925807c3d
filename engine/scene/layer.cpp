// Layer: a full-screen node whose position is where its content starts.
#include "engine/scene/layer.h"

namespace stage {

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() { return initCoveringVisibleArea(); }

}  // namespace stage
