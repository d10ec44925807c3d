// Sprites: the same pictures as frames of a format-2 sheet, as single files, and as frames of a
// format-3 sheet (tall ones packed turned, all trimmed), each over a faint box of its content size;
// flipped copies; and a repeat-wrapped strip scrolling endlessly.
#include "desktop/showcase/picture_kit.h"
#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/assets/assets.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace showcase {
namespace {

using namespace stage;

struct Picture {
    const char* name;
    Shape shape;
    int width, height;
    Color4B colour;
};

const Picture kPictures[] = {
    {"star.png", Shape::Star, 110, 110, {255, 200, 40, 255}},   {"ball.png", Shape::Ball, 100, 100, {80, 170, 255, 255}},
    {"heart.png", Shape::Heart, 110, 96, {240, 80, 110, 255}},  {"leaf.png", Shape::Leaf, 60, 120, {90, 200, 90, 255}},
    {"bar.png", Shape::Bar, 150, 60, {190, 120, 250, 255}},
};

// Makes the pictures and both sheets once per run.
bool preparePictures() {
    static bool ready = false;
    if (ready) return true;
    std::vector<std::pair<std::string, Image>> images;
    for (const auto& p : kPictures) {
        Image image = drawShape(p.shape, p.width, p.height, p.colour);
        if (savePicture(p.name, image).empty()) return false;
        images.emplace_back(p.name, image);
    }
    // The format-3 sheet names its frames differently, since frame names are global.
    std::vector<std::pair<std::string, Image>> renamed;
    for (const auto& [name, image] : images) renamed.emplace_back("v3/" + name, image);
    ready = !packSheet("sprites_v2", images, 2).empty() && !packSheet("sprites_v3", renamed, 3).empty();
    return ready;
}

// A sprite over a faint box showing its content size, at `x`, `y`.
void addFramed(Node* parent, Sprite* sprite, float x, float y) {
    if (!sprite) return;
    Size size = sprite->getContentSize();
    auto* box = ColorLayer::create({255, 255, 255, 60}, size.width, size.height);
    box->setPosition(x - size.width / 2, y - size.height / 2);
    // Boxes go beneath all the sprites, so the sprites of one sheet draw in one call.
    parent->addChild(box, -1);
    sprite->setPosition(x, y);
    parent->addChild(sprite);
}

Scene* build() {
    if (!preparePictures()) return nullptr;
    Assets* assets = Assets::current();
    const std::string& dir = scratchFolder();
    assets->sheets().addSheet(dir + "sprites_v2.plist");
    assets->sheets().addSheet(dir + "sprites_v3.plist");

    Scene* scene = Scene::create();
    addBackdrop(scene, {40, 60, 90, 255}, {90, 130, 170, 255});
    const float rows[] = {500, 350, 200};
    const char* titles[] = {"sheet frames (format 2, trimmed, turned)", "single pictures",
                            "sheet frames (format 3) + flipped"};
    for (int row = 0; row < 3; ++row) {
        addCaption(scene, titles[row], {512, rows[row] + 82}, 20);
        for (int i = 0; i < 5; ++i) {
            const std::string name = kPictures[i].name;
            Sprite* sprite = row == 0   ? Sprite::createWithFrameName(name)
                             : row == 1 ? Sprite::create(dir + name)
                                        : Sprite::createWithFrameName("v3/" + name);
            if (row == 2 && sprite) sprite->setFlippedX(i % 2 == 1);
            if (row == 2 && sprite && i == 4) sprite->setFlippedY(true);
            addFramed(scene, sprite, 140 + i * 185.0f, rows[row]);
        }
    }

    // A strip of tiles repeating along the bottom, scrolled by moving its texture rectangle.
    static bool tileReady = false;
    if (!tileReady) tileReady = !savePicture("tile.png", drawShape(Shape::Tile, 64, 48, {250, 170, 80, 255})).empty();
    Sprite* strip = Sprite::create(dir + "tile.png");
    if (strip) {
        strip->setTextureRepeat(true);
        strip->setTextureRect(Rect(0, 0, 1024, 48));
        strip->setAnchorPoint({0, 0});
        strip->setPosition(0, 30);
        scene->addChild(strip);
        float offset = 0;
        strip->schedule([strip, offset](float dt) mutable {
            offset += 90 * dt;
            strip->setTextureRect(Rect(offset, 0, 1024, 48));
        }, 0, "scroll");
        addCaption(scene, "repeat-wrapped strip, scrolling", {512, 100}, 18);
    }
    return scene;
}

const bool added = addScene({"sprites", "sheet frames (rotated, trimmed) next to single pictures; repeat strip", &build, 0.7f});

}  // namespace
}  // namespace showcase
