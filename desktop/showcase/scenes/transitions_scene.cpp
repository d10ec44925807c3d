// Transitions caught half-way: a cross fade, a fade through a colour, and a page turn, each from a
// warm "outgoing" scene to a cool "incoming" one.
#include <functional>

#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/fade_transition.h"
#include "engine/runtime/page_turn_transition.h"
#include "engine/scene/scene.h"

namespace showcase {
namespace {

using namespace stage;

constexpr float kSeconds = 1.0f, kStartAfter = 0.05f;

Scene* page(const std::string& title, Color4B bottom, Color4B top) {
    Scene* scene = Scene::create();
    addBackdrop(scene, bottom, top);
    addCaption(scene, title, {512, 307}, 64);
    for (int i = 0; i < 6; ++i) addCaption(scene, std::to_string(i + 1), {90.0f + i * 170, 80}, 40);
    return scene;
}

// The outgoing scene, which starts `transition` into the incoming one right after it appears.
Scene* buildWith(std::function<Scene*(Scene* incoming)> transition) {
    Scene* outgoing = page("outgoing", {200, 90, 40, 255}, {250, 190, 90, 255});
    outgoing->scheduleOnce([transition](float) {
        Scene* incoming = page("incoming", {30, 70, 160, 255}, {110, 190, 240, 255});
        Stage::get().replaceScene(transition(incoming));
    }, kStartAfter, "start transition");
    return outgoing;
}

const float kCapture = kStartAfter + kSeconds / 2;

const bool fade = addScene({"transition-fade", "cross fade, half-way",
                            [] { return buildWith([](Scene* in) { return CrossFadeTransition::create(kSeconds, in); }); },
                            kCapture});
const bool colour = addScene({"transition-fade-colour", "fade through white, just past half-way",
                              [] { return buildWith([](Scene* in) { return FadeTransition::create(kSeconds, in, Color3B::white()); }); },
                              kCapture + 0.1f});
const bool pageTurn = addScene({"transition-page-turn", "page turn, half-way",
                                [] { return buildWith([](Scene* in) { return PageTurnTransition::create(kSeconds, in, false); }); },
                                kCapture});

}  // namespace
}  // namespace showcase
