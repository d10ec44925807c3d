// Showcase: the two emitter presets. Snow over the night sky, set up as the story player's falling
// snow (faster flakes, bigger, slightly blue), and the flower preset glowing with a star picture.
#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/runtime/stage.h"
#include "engine/scene/particles.h"

namespace {

using namespace stage;
using namespace showcase;

Scene* buildParticlesScene() {
    Scene* scene = Scene::create();
    addBackdrop(scene, {10, 20, 50, 255}, {40, 60, 120, 255});
    Texture* flake = softDotPicture(32);
    Texture* star = starPicture(32);
    if (!flake || !star) return nullptr;

    Particles* snow = Particles::createSnow();
    constexpr int kFlakes = 400;
    snow->setTexture(flake);
    snow->setPositionType(ParticlePositionType::Grouped);
    snow->setGravity({0, -10});
    snow->setLifeVar(1);
    snow->setStartSize(25);
    snow->setStartColor({0.9f, 0.9f, 0.9f, 1});
    snow->setStartColorVar({0, 0, 0.1f, 0});
    snow->setTotalParticles(kFlakes);
    snow->setLife(5);
    snow->setEmissionRate(kFlakes / snow->getLife());
    snow->setSpeed(100);
    snow->setSpeedVar(50);
    scene->addChild(snow, 1);
    addCaption(scene, "snow", {110, 560}, 28);

    Particles* flower = Particles::createFlower();
    flower->setTexture(star);
    flower->setPosition(700, 300);
    scene->addChild(flower, 2);
    addCaption(scene, "flower", {700, 70}, 28);
    return scene;
}

const bool added = addScene({"particles", "the snow and flower particle presets", &buildParticlesScene, 5.0f});

}  // namespace
