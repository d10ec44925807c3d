// The app's button from a picture file, with the same pressed look as FrameMenuItem (110 % about its
// centre). A missing file gives an inert item that draws nothing and takes no touches.
#pragma once

#include <string>

#include "engine/scene/image_menu_item.h"

class ScaleMenuItem : public stage::ImageMenuItem {
public:
    // Autoreleased; inert (logged) when `path` cannot be read.
    static ScaleMenuItem* create(const std::string& path, Callback callback);
    using stage::ImageMenuItem::init;
    bool init(const std::string& path, Callback callback);
};
