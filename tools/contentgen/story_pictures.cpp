/*
 * Fills a picture from one painted half: at height 5, three rows are painted, and rows 3 and 4
 * repeat rows 1 and 0.
 */
#include "tools/contentgen/story_pictures.h"

namespace contentgen {

content::Canvas paintTiledVertically(const content::Look& look, int width, int height) {
    const int upper = (height + 1) / 2;
    content::Canvas half = content::paint(look, width, upper);
    content::Canvas out(width, height);
    for (int y = 0; y < height; ++y) {
        int from = y < upper ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) out.put(x, y, half.at(x, from));
    }
    return out;
}

}  // namespace contentgen
