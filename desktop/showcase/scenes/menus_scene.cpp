// Menus: image buttons in their normal, pressed (a finger held on the middle one, its picture
// enlarged as the app's buttons do) and disabled looks.
#include "desktop/showcase/picture_kit.h"
#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"

namespace showcase {
namespace {

using namespace stage;

Scene* build() {
    // Kept between builds so that the three pictures are drawn and saved once.
    static std::string normal, pressed, disabled;
    if (normal.empty()) {
        normal = savePicture("button_normal.png", drawShape(Shape::Bar, 220, 110, {90, 200, 120, 255}));
        pressed = savePicture("button_pressed.png", drawShape(Shape::Bar, 220, 110, {60, 160, 90, 255}));
        disabled = savePicture("button_disabled.png", drawShape(Shape::Bar, 220, 110, {150, 150, 150, 255}));
    }
    if (normal.empty() || pressed.empty() || disabled.empty()) return nullptr;
    Scene* scene = Scene::create();
    addBackdrop(scene, {50, 50, 70, 255}, {110, 110, 150, 255});
    Menu* menu = Menu::create();
    // With the menu at the origin, item positions are scene positions, so the captions and the
    // press below can use the same numbers.
    menu->setPosition(0, 0);
    scene->addChild(menu);
    const char* captions[] = {"normal", "pressed (enlarged)", "disabled"};
    for (int i = 0; i < 3; ++i) {
        ImageMenuItem* item = ImageMenuItem::create(normal, pressed, disabled, [](Ref*) {});
        if (!item) return nullptr;
        // Centres at x = 200, 512 and 824.
        item->setPosition(200 + i * 312.0f, 330);
        if (Node* selected = item->getSelectedImage()) {
            // The pressed picture grows about the button's centre.
            Size size = item->getContentSize();
            // Anchor and position both move to the middle; with the scale applied about a corner,
            // the enlarged picture would slide off to one side.
            selected->setAnchorPoint({0.5f, 0.5f});
            selected->setPosition(size.width / 2, size.height / 2);
            selected->setScale(1.1f);
        }
        // Only the third button is disabled.
        item->setEnabled(i != 2);
        menu->addChild(item);
        addCaption(scene, captions[i], {200 + i * 312.0f, 230}, 22);
    }
    // Hits the centre of the middle button at 0.1 s, so its pressed picture is already up at the
    // 0.3 s given in the registration below.
    pressAt(scene, 0.1f, {512, 330});
    return scene;
}

// This time has to stay later than the press, or the middle button would still look normal.
const bool added = addScene({"menus", "image buttons: normal, pressed, disabled", &build, 0.3f});

}  // namespace
}  // namespace showcase
