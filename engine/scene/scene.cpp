// Scene: a root node covering the visible area.
#include "engine/scene/scene.h"

namespace stage {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() { return initCoveringVisibleArea(); }

}  // namespace stage
