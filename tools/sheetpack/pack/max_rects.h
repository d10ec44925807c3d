// Places rectangles on a page without overlap: free space is kept as the largest empty rectangles,
// each new box goes where it leaves the shortest side over (ties: higher, then further left), so the
// same boxes in the same order always land in the same places.
#pragma once

#include <vector>

namespace sheetpack {

struct Placement {
    int x = 0, y = 0;
    bool turned = false;  // placed as h wide and w tall
};

class MaxRects {
public:
    MaxRects(int width, int height);

    // Finds a place for a w x h box (also turned, when `mayTurn`) and takes it; false when none is left.
    bool insert(int w, int h, bool mayTurn, Placement& out);

private:
    struct Box {
        int x, y, w, h;
    };
    void take(const Box& used);
    void dropContained();

    std::vector<Box> free_;
};

}  // namespace sheetpack
