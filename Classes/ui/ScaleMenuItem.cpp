// The picture-file button; an unreadable picture gives an inert button.
#include "Classes/ui/ScaleMenuItem.h"

#include "Classes/ui/FrameMenuItem.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"

ScaleMenuItem* ScaleMenuItem::create(const std::string& path, Callback callback) {
    return stage::makeAutoreleased<ScaleMenuItem>(path, std::move(callback));
}

bool ScaleMenuItem::init(const std::string& path, Callback callback) {
    stage::Sprite* normal = stage::Sprite::create(path);
    if (!normal) {
        stage::logLine("____ %s, IMAGE IS NOT CONSIST :: %s", "ScaleMenuItem", path.c_str());
        initWithNodes(nullptr, nullptr, nullptr, {});
    } else {
        FrameMenuItem::setUpPictures(this, normal, stage::Sprite::create(path), std::move(callback));
    }
    // Inert or not, the item exists: a menu may hold it.
    return true;
}
