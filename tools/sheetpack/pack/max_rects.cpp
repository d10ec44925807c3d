// The rectangle placer; see max_rects.h.
#include "tools/sheetpack/pack/max_rects.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace sheetpack {

// An untouched page is a single free box covering all of it.
MaxRects::MaxRects(int width, int height) : free_{{0, 0, width, height}} {}

bool MaxRects::insert(int w, int h, bool mayTurn, Placement& out) {
    // Score: leftover short side, leftover long side, y, x: lower is better.
    std::tuple<int, int, int, int> best{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    bool found = false;
    for (const Box& f : free_) {
        // A square box is tried one way only, as turning it changes nothing.
        for (int turn = 0; turn < (mayTurn && w != h ? 2 : 1); ++turn) {
            int bw = turn ? h : w, bh = turn ? w : h;
            if (bw > f.w || bh > f.h) continue;
            int dx = f.w - bw, dy = f.h - bh;
            // For a 10 x 4 box in a free 12 x 10 one, upright leaves 2 and 6, scoring (2, 6);
            // turned leaves 8 and 0, scoring (0, 8), and wins.
            std::tuple<int, int, int, int> score{std::min(dx, dy), std::max(dx, dy), f.y, f.x};
            // Strictly less, so on a full tie the first candidate stays, and upright beats turned
            // within one free box.
            if (score < best) {
                best = score;
                out = {f.x, f.y, turn == 1};
                found = true;
            }
        }
    }
    if (!found) return false;
    take({out.x, out.y, out.turned ? h : w, out.turned ? w : h});
    return true;
}

// The pieces cut here may overlap each other. Taking 4 x 3 from the corner of a 10 x 10 page
// leaves 6 x 10 on the right and 10 x 7 below, sharing a 6 x 7 area. Hence every free box must be
// tested against each used one.
void MaxRects::take(const Box& used) {
    std::vector<Box> next;
    for (const Box& f : free_) {
        // Boxes that merely touch along an edge do not overlap.
        bool overlaps = used.x < f.x + f.w && used.x + used.w > f.x && used.y < f.y + f.h && used.y + used.h > f.y;
        if (!overlaps) {
            next.push_back(f);
            continue;
        }
        // What is left of `f` on each side of the used box.
        if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    free_ = std::move(next);
    dropContained();
}

// Removes free boxes lying wholly within another; they offer no extra place and would make the
// list grow with each insert.
void MaxRects::dropContained() {
    auto inside = [](const Box& a, const Box& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    };
    std::vector<Box> kept;
    for (size_t i = 0; i < free_.size(); ++i) {
        bool contained = false;
        for (size_t j = 0; j < free_.size() && !contained; ++j) {
            if (i == j) continue;
            // Of two equal boxes the first is kept.
            bool same = inside(free_[i], free_[j]) && inside(free_[j], free_[i]);
            contained = same ? j < i : inside(free_[i], free_[j]);
        }
        if (!contained) kept.push_back(free_[i]);
    }
    free_ = std::move(kept);
}

}  // namespace sheetpack
