// Packs pictures into property-list sheets our sheet store reads (layout 2 or 3): transparent borders
// trimmed (the offset restores the placement), boxes turned 90 degrees clockwise where allowed, space
// between boxes, edge pixels repeated round each box so filtering never blends in a neighbour, and as
// many pages as the maximum page size needs. The same pictures and options give the same bytes.
#pragma once

#include <string>
#include <vector>

#include "tools/content/canvas.h"
#include "tools/content/sheet_file.h"

namespace sheetpack {

struct PackOptions {
    int format = 2;        // 2 or 3
    bool trim = true;      // cut transparent borders
    bool rotate = false;   // boxes may be turned to pack tighter
    int padding = 2;       // transparent pixels between boxes (after extrusion)
    int extrude = 1;       // edge pixels repeated round each box
    int maxSize = 2048;    // largest page width and height
};

struct Picture {
    std::string name;  // the frame name: the file's path inside the folder, e.g. "walk/walk_1.png"
    content::Canvas pixels;
};

struct Page {
    content::Canvas picture;
    content::SheetFile sheet;  // frames by name; textureFile is left to the caller
};

// Packs `pictures` (any order) onto pages; false with `error` when there are none, two share a name,
// an option is out of range or one picture is larger than a page.
bool packPictures(std::vector<Picture> pictures, const PackOptions& options, std::vector<Page>& pages,
                  std::string& error);

}  // namespace sheetpack
