// The root of what the stage shows: a node the size of the visible area. Exactly one scene runs at a
// time (see runtime/stage.h); transitions are scenes that draw the outgoing and incoming ones.
#pragma once

#include "engine/scene/node.h"

namespace stage {

class Scene : public Node {
public:
    // An empty scene covering the visible area, autoreleased.
    static Scene* create();
    bool init() override;
};

}  // namespace stage
