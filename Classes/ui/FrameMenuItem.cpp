// The frame button and the pressed look both button classes share.
#include "Classes/ui/FrameMenuItem.h"

#include "engine/base/log.h"
#include "engine/scene/sprite.h"

FrameMenuItem* FrameMenuItem::create(const std::string& name, Callback callback) {
    return stage::makeAutoreleased<FrameMenuItem>(name, std::move(callback));
}

bool FrameMenuItem::init(const std::string& name, Callback callback) {
    // Loaded twice because the pressed picture gets its own scale and position, which must not
    // touch the normal one.
    stage::Sprite* normal = stage::Sprite::createWithFrameName(name);
    stage::Sprite* selected = stage::Sprite::createWithFrameName(name);
    // `setUpPictures` uses both sprites unchecked, so one missing picture is enough to make the
    // item inert.
    if (normal && selected) {
        setUpPictures(this, normal, selected, std::move(callback));
    } else {
        stage::logLine("____ %s, IMAGE IS NOT CONSIST :: %s", "FrameMenuItem", name.c_str());
        initWithNodes(nullptr, nullptr, nullptr, {});
    }
    // Inert or not, the item exists: a menu may hold it.
    return true;
}

void FrameMenuItem::setUpPictures(stage::ImageMenuItem* item, stage::Sprite* normal, stage::Sprite* selected,
                               Callback callback) {
    // Must come first, as the content size read next is set by it. For a 100 by 60 item the
    // pressed picture is centred on (50, 30) and grows 5 units to the left and right and 3 up and
    // down.
    item->initWithNodes(normal, selected, nullptr, std::move(callback));
    stage::Size size = item->getContentSize();
    selected->setScale(kPressedScale);
    selected->setAnchorPoint({0.5f, 0.5f});
    selected->setPosition(size.width / 2, size.height / 2);
}
