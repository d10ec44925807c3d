// Scene: a root node covering the visible area.
#include "engine/scene/scene.h"

#include "engine/runtime/stage.h"

namespace stage {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Stage::get().getVisibleSize());
    return true;
}

}  // namespace stage
