// Every screen of the app is an empty scene holding one layer of the app's own class; this makes one.
#pragma once

#include <typeinfo>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/scene.h"

// A new autoreleased scene holding a new `LayerT` (built by its `init`). When the layer cannot be
// built the scene stays empty, with a log line, so the app goes on showing something.
template <class LayerT>
stage::Scene* createSceneWithLayer() {
    stage::Scene* scene = stage::Scene::create();
    if (LayerT* layer = stage::makeAutoreleased<LayerT>()) {
        scene->addChild(layer);
    } else {
        stage::logLine("createScene: the layer %s could not be built", typeid(LayerT).name());
    }
    return scene;
}
