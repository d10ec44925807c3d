// Easing: a row of balls, each rising with another easing curve over the same 1.6 s, caught at 0.6 s
// so their heights differ; ghosts mark where each starts and ends.
#include <utility>

#include "desktop/showcase/picture_kit.h"
#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/actions/actions.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace showcase {
namespace {

using namespace stage;

constexpr float kBottom = 110, kTop = 500, kSeconds = 1.6f;

// The picture's path is kept between builds, so the ball is drawn and saved once; a failed save
// leaves it empty and is tried again on the next build. Returns null when there is no picture.
Scene* build() {
    static std::string ball;
    if (ball.empty()) ball = savePicture("easing_ball.png", drawShape(Shape::Ball, 56, 56, {255, 150, 60, 255}));
    if (ball.empty()) return nullptr;
    Scene* scene = Scene::create();
    addBackdrop(scene, {30, 50, 60, 255}, {70, 120, 130, 255});
    addCaption(scene, "easings at 0.6 s of 1.6 s", {512, 585}, 22);

    // Eight entries, a count that the spacing and the loop below repeat, so a new curve means
    // changing all three.
    const std::pair<const char*, EaseCurve> curves[] = {
        {"linear", EaseCurve::In},           {"sine out", EaseCurve::SineOut},
        {"exp in", EaseCurve::ExponentialIn}, {"exp out", EaseCurve::ExponentialOut},
        {"exp in-out", EaseCurve::ExponentialInOut}, {"back out", EaseCurve::BackOut},
        {"elastic out", EaseCurve::ElasticOut}, {"bounce out", EaseCurve::BounceOut},
    };
    const float spacing = 1024.0f / 8;
    for (int i = 0; i < 8; ++i) {
        // The middle of each 128-wide column: 64, 192 and so on up to 960.
        float x = spacing * (i + 0.5f);
        for (float y : {kBottom, kTop}) {
            Sprite* ghost = Sprite::create(ball);
            ghost->setPosition(x, y);
            ghost->setOpacity(50);
            scene->addChild(ghost);
        }
        Sprite* mover = Sprite::create(ball);
        mover->setPosition(x, kBottom);
        // Order 1 puts the moving ball above its ghosts.
        scene->addChild(mover, 1);
        auto* move = MoveBy::create(kSeconds, {0, kTop - kBottom});
        // In with parameter 1 is the plain, linear motion: at 0.6 s it has done 0.375 of the 390
        // units and stands at about y = 256. Elastic takes 0.3, and the others are given 0.
        float parameter = curves[i].second == EaseCurve::In ? 1.0f : (curves[i].second == EaseCurve::ElasticOut ? 0.3f : 0);
        mover->runAction(ActionEase::create(move, curves[i].second, parameter));
        addCaption(scene, curves[i].first, {x, 50}, 17);
    }
    return scene;
}

// Initialising this constant is what registers the scene; the 0.6 is the moment named in the
// caption.
const bool added = addScene({"easings", "a row of balls, each moved with another easing, caught mid-way", &build, 0.6f});

}  // namespace
}  // namespace showcase
