// The app's button from a sprite-sheet frame: the frame's picture, shown 10 % larger about its centre
// while the finger is on it. `create` hands it back autoreleased: the caller keeps it by adding it to
// a menu. ScaleMenuItem is the same button from a picture file.
#pragma once

#include <string>

#include "engine/scene/image_menu_item.h"

namespace stage {
class Sprite;
}

class FrameMenuItem : public stage::ImageMenuItem {
public:
    // `name`: a frame already in the sheet store. A missing frame gives an inert item (log line).
    static FrameMenuItem* create(const std::string& name, Callback callback);
    using stage::ImageMenuItem::init;
    bool init(const std::string& name, Callback callback);

    // Makes `normal` and `selected` the pictures of `item` with the shared pressed look: the selected
    // picture 110 % about the normal one's centre. Used by both button classes.
    static void setUpPictures(stage::ImageMenuItem* item, stage::Sprite* normal, stage::Sprite* selected,
                              Callback callback);
    // Scale of the pressed picture.
    static constexpr float kPressedScale = 1.1f;
};
