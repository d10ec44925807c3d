// The sheet packer; see sheet_packer.h.
#include "tools/sheetpack/pack/sheet_packer.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>
#include <tuple>

#include "tools/sheetpack/pack/max_rects.h"

namespace sheetpack {
namespace {

// A picture with its transparent border cut: `pixels` is the part at (cx, cy) of the source.
struct Trimmed {
    const Picture* source;
    content::Canvas pixels;
    int cx = 0, cy = 0;
};

Trimmed trim(const Picture& picture, bool enabled) {
    const content::Canvas& p = picture.pixels;
    int x = 0, y = 0, w = p.width(), h = p.height();
    // A wholly transparent picture keeps one (transparent) pixel: a frame needs a size.
    if (enabled && !p.opaqueBounds(x, y, w, h)) x = 0, y = 0, w = 1, h = 1;
    return {&picture, enabled ? p.crop(x, y, w, h) : p, x, y};
}

// Copies `src` into `page` with its top-left at (x, y), repeating its edge pixels `extrude` times
// round it. Straight copies: packing must not blend.
void copyExtruded(const content::Canvas& src, content::Canvas& page, int x, int y, int extrude) {
    for (int row = -extrude; row < src.height() + extrude; ++row)
        for (int col = -extrude; col < src.width() + extrude; ++col) {
            int sx = std::clamp(col, 0, src.width() - 1), sy = std::clamp(row, 0, src.height() - 1);
            int px = x + col, py = y + row;
            if (px < 0 || py < 0 || px >= page.width() || py >= page.height()) continue;
            std::memcpy(&page.pixels()[(size_t(py) * page.width() + px) * 4],
                        &src.pixels()[(size_t(sy) * src.width() + sx) * 4], 4);
        }
}

struct Placed {
    size_t index;  // into the trimmed pictures
    Placement at;
};

// Page sizes to try, smallest first: powers of two up to the maximum, and the maximum itself.
std::vector<std::pair<int, int>> candidateSizes(int maxSize) {
    std::vector<int> sides;
    for (int s = 16; s < maxSize; s *= 2) sides.push_back(s);
    sides.push_back(maxSize);
    std::vector<std::pair<int, int>> sizes;
    for (int w : sides)
        for (int h : sides) sizes.push_back({w, h});
    // Of two equal areas the squarer first (pictures stay within what every graphics chip takes),
    // then the wider.
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        auto key = [](std::pair<int, int> s) {
            return std::tuple(long(s.first) * s.second, std::max(s.first, s.second), -s.first);
        };
        return key(a) < key(b);
    });
    return sizes;
}

}  // namespace

bool packPictures(std::vector<Picture> pictures, const PackOptions& options, std::vector<Page>& pages,
                  std::string& error) {
    pages.clear();
    if (pictures.empty()) return error = "no pictures to pack", false;
    if (options.format != 2 && options.format != 3) return error = "the layout format must be 2 or 3", false;
    if (options.padding < 0 || options.padding > 64 || options.extrude < 0 || options.extrude > 64)
        return error = "padding and extrusion must be 0 to 64 pixels", false;
    if (options.maxSize < 16 || options.maxSize > 16384) return error = "the page size must be 16 to 16384", false;
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
    for (size_t i = 0; i + 1 < pictures.size(); ++i)
        if (pictures[i].name == pictures[i + 1].name) return error = "two pictures are named " + pictures[i].name, false;

    std::vector<Trimmed> trimmed;
    for (const auto& p : pictures) {
        if (p.pixels.empty()) return error = p.name + " has no pixels", false;
        trimmed.push_back(trim(p, options.trim));
    }
    int border = 2 * options.extrude + options.padding;
    auto cellW = [&](size_t i) { return trimmed[i].pixels.width() + border; };
    auto cellH = [&](size_t i) { return trimmed[i].pixels.height() + border; };
    // The trailing padding of the last box in a row or column may stick out of the page.
    int room = options.maxSize + options.padding;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        // The room is square, so turning a box never makes it fit.
        if (cellW(i) > room || cellH(i) > room)
            return error = trimmed[i].source->name + " is larger than a page of " + std::to_string(options.maxSize) +
                           " (pass a larger --max-size)",
                   false;
    }
    // Large boxes first; equal ones by name, so the order never depends on the folder listing.
    std::vector<size_t> order(trimmed.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int sa = std::max(cellW(a), cellH(a)), sb = std::max(cellW(b), cellH(b));
        if (sa != sb) return sa > sb;
        return long(cellW(a)) * cellH(a) > long(cellW(b)) * cellH(b);
    });

    while (!order.empty()) {
        long area = 0;
        for (size_t i : order) area += long(cellW(i)) * cellH(i);
        std::vector<Placed> placed;
        for (auto [w, h] : candidateSizes(options.maxSize)) {
            if (long(w + options.padding) * (h + options.padding) < area) continue;
            MaxRects space(w + options.padding, h + options.padding);
            placed.clear();
            Placement at;
            for (size_t i : order) {
                if (!space.insert(cellW(i), cellH(i), options.rotate, at)) break;
                placed.push_back({i, at});
            }
            if (placed.size() == order.size()) break;
        }
        if (placed.size() != order.size()) {
            // Not all fit on one page: fill the largest page, in order, and start another.
            MaxRects space(room, room);
            placed.clear();
            Placement at;
            for (size_t i : order)
                if (space.insert(cellW(i), cellH(i), options.rotate, at)) placed.push_back({i, at});
        }
        std::set<size_t> done;
        int pageW = 1, pageH = 1;
        for (const auto& p : placed) {
            bool t = p.at.turned;
            pageW = std::max(pageW, p.at.x + (t ? cellH(p.index) : cellW(p.index)) - options.padding);
            pageH = std::max(pageH, p.at.y + (t ? cellW(p.index) : cellH(p.index)) - options.padding);
            done.insert(p.index);
        }
        Page page{content::Canvas(pageW, pageH), {}};
        page.sheet.format = options.format;
        page.sheet.textureW = pageW;
        page.sheet.textureH = pageH;
        for (const auto& p : placed) {
            const Trimmed& t = trimmed[p.index];
            content::Canvas upright = t.pixels;
            copyExtruded(p.at.turned ? upright.rotatedClockwise() : upright, page.picture, p.at.x + options.extrude,
                         p.at.y + options.extrude, options.extrude);
            content::SheetFrame f;
            f.name = t.source->name;
            f.x = p.at.x + options.extrude;
            f.y = p.at.y + options.extrude;
            f.w = upright.width();
            f.h = upright.height();
            f.rotated = p.at.turned;
            f.sourceW = t.source->pixels.width();
            f.sourceH = t.source->pixels.height();
            // Centre of the kept part against the source's centre, y up.
            f.offsetX = t.cx + f.w / 2.0f - f.sourceW / 2.0f;
            f.offsetY = f.sourceH / 2.0f - (t.cy + f.h / 2.0f);
            page.sheet.frames.push_back(f);
        }
        std::sort(page.sheet.frames.begin(), page.sheet.frames.end(),
                  [](const content::SheetFrame& a, const content::SheetFrame& b) { return a.name < b.name; });
        pages.push_back(std::move(page));
        order.erase(std::remove_if(order.begin(), order.end(), [&](size_t i) { return done.count(i) != 0; }),
                    order.end());
    }
    return true;
}

}  // namespace sheetpack
