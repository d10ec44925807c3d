// The dim layer with its eight full-screen touch blockers.
#include "Classes/ui/ModalDimLayer.h"

#include "engine/runtime/stage.h"
#include "engine/scene/menu.h"

ModalDimLayer* ModalDimLayer::create(uint8_t alpha) {
    auto* layer = new ModalDimLayer();
    if (!layer->initWithAlpha(alpha)) {
        // Not yet autoreleased, so a layer that failed to set up has to be deleted here.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ModalDimLayer::initWithAlpha(uint8_t alpha) {
    stage::Size visible = stage::Stage::get().getVisibleSize();
    // An alpha of 0 gives a clear layer that still blocks touches, since the blockers do not
    // depend on the colour.
    if (!initWithColor({0, 0, 0, alpha}, visible.width, visible.height)) return false;
    for (int i = 0; i < kBlockerCount; ++i) {
        stage::MenuItem* blocker = stage::MenuItem::create();
        blocker->setContentSize(visible);
        // Centre anchor and centre position together make the blocker cover exactly the visible
        // area, given that its menu sits at the origin.
        blocker->setAnchorPoint({0.5f, 0.5f});
        blocker->setPosition(visible.width / 2, visible.height / 2);
        stage::Menu* menu = stage::Menu::create({blocker});
        menu->setPosition(0, 0);
        addChild(menu);
    }
    return true;
}
