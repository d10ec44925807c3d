// Skeleton texture atlases (the line-based text format): writing the old form and reading both forms.
#pragma once

#include <string>
#include <vector>

namespace content {

struct AtlasRegion {
    std::string name;
    // Top-left corner in the page and the packed size, upright.
    int x = 0, y = 0, w = 0, h = 0;
    // Stored turned 90 degrees counter-clockwise.
    bool rotated = false;
    // Whitespace stripped from the left and the bottom, and the original size.
    int offsetX = 0, offsetY = 0, origW = 0, origH = 0;
    int index = -1;
};

struct AtlasPage {
    std::string file;
    int w = 0, h = 0;
    bool pma = false;
    std::vector<AtlasRegion> regions;
};

std::string writeAtlas(const std::vector<AtlasPage>& pages);
// False with `error` when no page or region can be read.
bool readAtlas(const std::string& text, std::vector<AtlasPage>& pages, std::string& error);

}  // namespace content
