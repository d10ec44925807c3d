// Where the menu puts the game thumbnails: two rows under the title, as many columns as the games
// need, filled row by row. Ten games stand where the design puts them (five columns); other counts
// spread their columns evenly over the same span, the thumbnails shrunk where the columns come
// closer than the design's, so that no two overlap and all stay on the screen.
#pragma once

#include <vector>

#include "engine/base/geometry.h"

class ThumbnailGrid {
public:
    struct Place {
        stage::Vec2 centre;
        float scale = 1;
    };

    // The places of `count` thumbnails on a screen `visibleHeight` high, in game order.
    static std::vector<Place> layout(int count, float visibleHeight);
    // Columns for `count` thumbnails.
    static int columnsFor(int count);
};
