// Showcase: a landscape in three layers inside one parallax group that scrolls left: far mountains
// at a quarter of its speed, hills at half, the near meadow at full speed, and the sun standing still.
#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/parallax.h"
#include "engine/scene/sprite.h"

namespace {

using namespace stage;
using namespace showcase;

// Copies of `picture` side by side, enough to cover the screen through one loop of the group.
void addLayer(Parallax* group, Texture* picture, int z, float ratio, int copies) {
    for (int i = 0; i < copies; ++i) {
        Sprite* piece = Sprite::createWithTexture(picture);
        piece->setAnchorPoint({0, 0});
        group->addChild(piece, z, {ratio, 0}, {float(i * picture->width()), 0});
    }
}

Scene* buildParallaxScene() {
    Scene* scene = Scene::create();
    addBackdrop(scene, {250, 220, 170, 255}, {110, 170, 240, 255});
    Texture* mountains = hillsPicture(1024, 470, {110, 120, 170, 255}, 3, 0.4f);
    Texture* hills = hillsPicture(1024, 300, {80, 160, 90, 255}, 2, 1.3f);
    Texture* meadow = hillsPicture(1024, 150, {40, 110, 50, 255}, 5, 2.1f);
    Texture* sun = softDotPicture(140);
    if (!mountains || !hills || !meadow || !sun) return nullptr;

    Parallax* group = Parallax::create();
    Sprite* sunSprite = Sprite::createWithTexture(sun);
    sunSprite->setColor({255, 230, 120});
    group->addChild(sunSprite, 0, {0, 0}, {820, 470});
    // One loop moves the group 4096 units: 1, 2 and 4 picture widths for the three layers, so the
    // jump back at the end of a loop lands on the same picture.
    addLayer(group, mountains, 1, 0.25f, 2);
    addLayer(group, hills, 2, 0.5f, 3);
    addLayer(group, meadow, 3, 1.0f, 5);
    scene->addChild(group);
    group->runAction(RepeatForever::create(Sequence::create({MoveTo::create(32, {-4096, 0}), Place::create({0, 0})})));

    addCaption(scene, "parallax: far x0.25, hills x0.5, meadow x1, sun x0", {512, 580}, 24);
    return scene;
}

const bool added = addScene({"parallax", "three landscape layers scrolling at their own ratios", &buildParallaxScene, 3.0f});

}  // namespace
