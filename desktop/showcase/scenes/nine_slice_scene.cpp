// Showcase: one rounded panel picture drawn at its own size, stretched as a plain sprite (corners
// smeared) and as nine-slices of several sizes (corners kept), down to one smaller than its caps.
#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/assets/sprite_frame.h"
#include "engine/scene/nine_slice.h"
#include "engine/scene/sprite.h"

namespace {

using namespace stage;
using namespace showcase;

// Splits the 48 x 48 picture into three bands of 16 each way. At 300 wide the two side bands stay
// 16 and the middle one stretches to 268.
constexpr Rect kInsets{16, 16, 16, 16};

// The caption takes its x from the panel but its height from the caller, because the panels are
// from 24 to 220 tall and no single offset would suit them.
void addPanel(Scene* scene, SpriteFrame* frame, Size size, Vec2 at, const std::string& caption, float captionY) {
    NineSlice* panel = NineSlice::createWithFrame(frame, kInsets);
    panel->setPreferredSize(size);
    panel->setPosition(at);
    scene->addChild(panel);
    addCaption(scene, caption, {at.x, captionY}, 18);
}

Scene* buildNineSliceScene() {
    Scene* scene = Scene::create();
    addBackdrop(scene, {30, 90, 100, 255}, {70, 150, 160, 255});
    Texture* picture = panelPicture(48, 14, 5, {255, 240, 200, 255}, {120, 70, 30, 255});
    if (!picture) return nullptr;
    SpriteFrame* frame = SpriteFrame::createWithTexture(picture, {0, 0, 48, 48});
    addCaption(scene, "nine-slice", {512, 575}, 30);

    Sprite* original = Sprite::createWithTexture(picture);
    original->setPosition(110, 440);
    scene->addChild(original);
    addCaption(scene, "picture 48 x 48", {110, 360}, 18);

    Sprite* stretched = Sprite::createWithTexture(picture);
    // The scales are 6.25 and 2.5, so the corners widen more than they grow tall. The float
    // literals matter: integer division would give 6 and 2.
    stretched->setScale(300.0f / 48, 120.0f / 48);
    stretched->setPosition(420, 440);
    scene->addChild(stretched);
    addCaption(scene, "stretched sprite 300 x 120", {420, 360}, 18);

    addPanel(scene, frame, {300, 120}, {800, 440}, "nine-slice 300 x 120", 360);
    addPanel(scene, frame, {160, 220}, {150, 180}, "160 x 220", 45);
    addPanel(scene, frame, {520, 90}, {560, 190}, "520 x 90", 120);
    // Two caps need 32 units and only 24 are there, so this size exercises the shrinking case.
    addPanel(scene, frame, {24, 24}, {900, 190}, "24 x 24 (caps shrink)", 150);
    return scene;
}

const bool added = addScene({"nine-slice", "a panel picture stretched plainly and as nine-slices", &buildNineSliceScene, 0.1f});

}  // namespace
