#include "Classes/menu/ThumbnailGrid.h"

#include <algorithm>
#include <iterator>

namespace {

// The design's grid: five column centres and two rows (y measured down from the top).
constexpr float kDesignX[] = {122, 316, 511, 707, 902};
constexpr float kRowYFromTop[] = {386, 512};
constexpr int kDesignColumns = int(std::size(kDesignX));
constexpr int kRows = int(std::size(kRowYFromTop));
// A thumbnail is this wide; the design's columns leave this much between two.
constexpr float kThumbnailWidth = 180;
constexpr float kDesignGap = 15;

float columnX(int column, int columns) {
    if (columns == kDesignColumns) return kDesignX[column];
    const float first = kDesignX[0], last = kDesignX[kDesignColumns - 1];
    if (columns == 1) return (first + last) / 2;
    return first + (last - first) * float(column) / float(columns - 1);
}

float scaleFor(int columns) {
    if (columns <= kDesignColumns) return 1;
    const float spacing = (kDesignX[kDesignColumns - 1] - kDesignX[0]) / float(columns - 1);
    return std::min(1.0f, (spacing - kDesignGap) / kThumbnailWidth);
}

}  // namespace

int ThumbnailGrid::columnsFor(int count) { return std::max(1, (count + kRows - 1) / kRows); }

std::vector<ThumbnailGrid::Place> ThumbnailGrid::layout(int count, float visibleHeight) {
    std::vector<Place> places;
    const int columns = columnsFor(count);
    const float scale = scaleFor(columns);
    for (int i = 0; i < count; ++i) {
        const int row = std::min(i / columns, kRows - 1);
        places.push_back({{columnX(i % columns, columns), visibleHeight - kRowYFromTop[row]}, scale});
    }
    return places;
}
