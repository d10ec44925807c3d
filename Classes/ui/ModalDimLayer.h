// The dim full-screen layer behind every modal popup. It carries eight invisible full-screen menus,
// each with one empty item, which take every touch that misses the popup's own buttons, so nothing
// beneath the popup reacts. Add the popup's panel on top of it (or beside it at a higher z-order).
#pragma once

#include <cstdint>

#include "engine/scene/color_layer.h"

class ModalDimLayer : public stage::ColorLayer {
public:
    // A black layer of `alpha` (0..255) over the visible area; autoreleased.
    static ModalDimLayer* create(uint8_t alpha);
    bool initWithAlpha(uint8_t alpha);

    static constexpr int kBlockerCount = 8;
};
