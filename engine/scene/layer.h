// A full-screen node the app builds its screens on: sized to the visible area, anchored at the
// bottom left (its position is where its content starts).
#pragma once

#include "engine/scene/node.h"

namespace stage {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace stage
