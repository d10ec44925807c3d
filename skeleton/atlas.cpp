// Text atlas parsing: a small line state machine (page name, page keys, region name, region keys).
#include "skeleton/atlas.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace skel {
namespace {

// Pixel coordinates beyond this are nonsense in any real page and would overflow later sums.
constexpr double kMaxPixels = 1 << 20;

// Returns a view into the caller's text, not a copy. Stripping '\r' makes files with CRLF line
// ends parse like the rest; an all-blank input gives an empty view.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// The result has at least one element, even for empty input, which is why the key handlers may
// read values[0] unchecked. Empty fields are kept: "a,,b" gives three values.
std::vector<std::string_view> splitValues(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t comma = s.find(',', start);
        out.push_back(trim(s.substr(start, comma == std::string_view::npos ? s.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// Accepts the text only if all of it is one finite number, so "12px" and an empty value both fail.
bool parseNumber(std::string_view s, double& out) {
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
#if defined(__EMSCRIPTEN__)
    // The web build's C++ library has no floating-point from_chars: the same plain decimal form
    // through strtod.
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return false;
    // strtod needs a terminated string, which a view into the middle of the text is not.
    std::string text(s);
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
#else
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan", so the finite test is needed besides the end test.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
#endif
}

// Needs at least `count` values and ignores extra ones. Fractions are rounded, halves away from
// zero: "10.5" becomes 11. On failure `out` may be partly written, so callers parse into a local
// array and copy from it after success.
bool parseInts(const std::vector<std::string_view>& values, size_t count, int* out) {
    if (values.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
        double d;
        if (!parseNumber(values[i], d) || std::fabs(d) > kMaxPixels) return false;
        out[i] = static_cast<int>(std::lround(d));
    }
    return true;
}

// Names are case-sensitive. Every name that begins with MipMap maps to the one MipMap value.
bool parseFilter(std::string_view s, TextureFilter& out) {
    if (s == "Nearest") out = TextureFilter::Nearest;
    else if (s == "Linear") out = TextureFilter::Linear;
    else if (s.starts_with("MipMap")) out = TextureFilter::MipMap;
    else return false;
    return true;
}

// `rotate` holds true/false or degrees; only 0 and 90 exist in real exports.
bool parseRotate(std::string_view s, bool& rotated) {
    if (s == "true") { rotated = true; return true; }
    if (s == "false") { rotated = false; return true; }
    double degrees;
    if (!parseNumber(s, degrees)) return false;
    if (degrees == 0) { rotated = false; return true; }
    // Compared as a number, so "90.0" works as well as "90", while "180" falls through and is
    // refused.
    if (degrees == 90) { rotated = true; return true; }
    return false;
}

// State for one pass over one text. The references let it fill the atlas's private vectors in
// place, and pages.back() and regions.back() are the items that property lines apply to.
struct Parser {
    Atlas& atlas;
    std::vector<AtlasPage>& pages;
    std::vector<AtlasRegion>& regions;
    std::string* error;
    int lineNumber = 0;
    bool regionOpen = false;
    // Tells a missing original size from a given one, so that finishRegion() knows whether to fill
    // it in.
    bool sawOrig = false;

    // Returns false so that a caller can report and stop in one statement. `error` may be null.
    bool fail(const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    }

    bool pageKey(std::string_view key, const std::vector<std::string_view>& values) {
        AtlasPage& page = pages.back();
        if (key == "size") {
            int wh[2];
            // Zero is allowed and leaves the size open until settlePageSize() gets the image's
            // size.
            if (!parseInts(values, 2, wh) || wh[0] < 0 || wh[1] < 0) return fail("bad page size");
            page.width = wh[0];
            page.height = wh[1];
        } else if (key == "format") {
            page.format = std::string(values[0]);
        } else if (key == "filter") {
            if (!parseFilter(values[0], page.minFilter)) return fail("bad filter");
            // A single value serves both filters.
            if (!parseFilter(values.size() > 1 ? values[1] : values[0], page.magFilter)) return fail("bad filter");
        } else if (key == "repeat") {
            // Looks for the letters, so "xy" sets both directions and "none" sets neither.
            page.repeatX = values[0].find('x') != std::string_view::npos;
            page.repeatY = values[0].find('y') != std::string_view::npos;
        } else if (key == "pma") {
            page.premultiplied = values[0] == "true";
            // Kept apart from the value so that an explicit false can be told from a page without
            // the key.
            page.pmaDeclared = true;
        }
        // Unknown page keys (e.g. `scale`) are informational.
        return true;
    }

    // Handles one property of the open region. Keys may come in any order and a repeated key
    // overwrites the earlier value. Signs of sizes are not checked here but in finishRegion(),
    // when the region is complete.
    bool regionKey(std::string_view key, const std::vector<std::string_view>& values) {
        AtlasRegion& r = regions.back();
        int v[4];
        if (key == "xy") {
            if (!parseInts(values, 2, v)) return fail("bad xy");
            r.x = v[0]; r.y = v[1];
        } else if (key == "size") {
            if (!parseInts(values, 2, v)) return fail("bad size");
            r.width = v[0]; r.height = v[1];
        } else if (key == "bounds") {
            if (!parseInts(values, 4, v)) return fail("bad bounds");
            r.x = v[0]; r.y = v[1]; r.width = v[2]; r.height = v[3];
        } else if (key == "orig") {
            if (!parseInts(values, 2, v)) return fail("bad orig");
            r.originalWidth = v[0]; r.originalHeight = v[1];
            sawOrig = true;
        } else if (key == "offset") {
            if (!parseInts(values, 2, v)) return fail("bad offset");
            r.offsetX = v[0]; r.offsetY = v[1];
        } else if (key == "offsets") {
            if (!parseInts(values, 4, v)) return fail("bad offsets");
            // The order is offset x, offset y, original width, original height, so this one key
            // does the work of `offset` and `orig`.
            r.offsetX = v[0]; r.offsetY = v[1]; r.originalWidth = v[2]; r.originalHeight = v[3];
            sawOrig = true;
        } else if (key == "rotate") {
            if (!parseRotate(values[0], r.rotated)) return fail("unsupported rotate value");
        } else if (key == "index") {
            if (!parseInts(values, 1, v)) return fail("bad index");
            r.index = v[0];
        }
        // split, pad and any other keys are tolerated and ignored.
        return true;
    }

    // Settles the defaults of the region being read, once.
    bool finishRegion() {
        // Called at every possible region end, so it must do nothing when no region is open, for
        // example at a page name that follows a blank line.
        if (!regionOpen) return true;
        regionOpen = false;
        AtlasRegion& r = regions.back();
        // The line number in this message is that of the line that closed the region, so the
        // region's name is included.
        if (r.width < 0 || r.height < 0) return fail("negative region size in '" + r.name + "'");
        // Has to wait until the region is complete, because `orig` may come before or after
        // `size`. A region without it counts as unstripped.
        if (!sawOrig) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        if (r.originalWidth < 0 || r.originalHeight < 0) return fail("negative original size in '" + r.name + "'");
        // Cleared for the next region, which would otherwise skip its own default.
        sawOrig = false;
        return true;
    }

    // Sorts lines by shape: a blank line makes the next name a page, a line with a colon is a
    // property of the open region or else of the last page, and any other line is a name. After a
    // page name, further names are regions until the next blank line.
    bool run(std::string_view text) {
        // Skips a UTF-8 byte order mark, which would otherwise become part of the first page name.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        bool expectPage = true;
        bool inRegion = false;
        size_t pos = 0;
        // Setting pos to size + 1 ends the loop. A last line without a newline is still read, and
        // a text that ends in one yields a final blank line.
        while (pos <= text.size()) {
            size_t nl = text.find('\n', pos);
            std::string_view line = trim(text.substr(pos, nl == text.npos ? text.npos : nl - pos));
            pos = nl == text.npos ? text.size() + 1 : nl + 1;
            ++lineNumber;
            if (line.empty()) {
                if (!finishRegion()) return false;
                expectPage = true;
                inRegion = false;
                continue;
            }
            size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                // Guards pages.back() in pageKey(). Regions need no such test, since inRegion is
                // set only after one has been added.
                if (pages.empty()) return fail("property before any page name");
                std::string_view key = trim(line.substr(0, colon));
                auto values = splitValues(line.substr(colon + 1));
                if (!(inRegion ? regionKey(key, values) : pageKey(key, values))) return false;
            } else if (expectPage) {
                if (!finishRegion()) return false;
                pages.push_back(AtlasPage{});
                pages.back().name = std::string(line);
                expectPage = false;
                inRegion = false;
            } else {
                if (!finishRegion()) return false;
                AtlasRegion r;
                r.name = std::string(line);
                // At least one page exists here, because expectPage starts out true and makes the
                // first name a page.
                r.page = int(pages.size()) - 1;
                regions.push_back(std::move(r));
                inRegion = true;
                regionOpen = true;
            }
        }
        // Closes a region that runs up to the end of the text without a blank line after it.
        if (!finishRegion()) return false;
        if (pages.empty()) return fail("no pages");
        return true;
    }
};

}  // namespace

// In a rotated region, t runs along the page's u and s runs backwards along its v. The upright
// top-left (0, 0) lands on (u, v2) and the top-right (1, 0) on (u, v).
void AtlasRegion::packedPointToUV(float s, float t, float& outU, float& outV) const {
    if (!rotated) {
        outU = u + s * (u2 - u);
        outV = v + t * (v2 - v);
    } else {
        outU = u + t * (u2 - u);
        outV = v + (1 - s) * (v2 - v);
    }
}

std::unique_ptr<Atlas> Atlas::parse(std::string_view text, std::string* error) {
    auto atlas = std::make_unique<Atlas>();
    Parser parser{*atlas, atlas->pages_, atlas->regions_, error};
    if (!parser.run(text)) return nullptr;
    for (size_t i = 0; i < atlas->pages_.size(); ++i) {
        const AtlasPage& page = atlas->pages_[i];
        // Only pages with a declared size get their UVs here. For the others the UVs stay 0 until
        // settlePageSize() is called with the image's size.
        if (page.width > 0 && page.height > 0 && !atlas->settlePageSize(int(i), page.width, page.height, error))
            return nullptr;
    }
    return atlas;
}

// Searches in file order. A negative index matches any region of that name, so the first one wins.
const AtlasRegion* Atlas::findRegion(std::string_view name, int index) const {
    for (const AtlasRegion& r : regions_) {
        if (r.name == name && (index < 0 || r.index == index)) return &r;
    }
    return nullptr;
}

bool Atlas::settlePageSize(int pageIndex, int imageWidth, int imageHeight, std::string* error) {
    if (pageIndex < 0 || pageIndex >= int(pages_.size())) return false;
    AtlasPage& page = pages_[size_t(pageIndex)];
    // A complete declared size wins over the image's. UVs are fractions of the declared size, so
    // they do not change if the image was loaded at another scale.
    if (page.width <= 0 || page.height <= 0) {
        page.width = imageWidth;
        page.height = imageHeight;
    }
    if (page.width <= 0 || page.height <= 0) {
        if (error) *error = "page '" + page.name + "' has no size";
        return false;
    }
    const float w = float(page.width), h = float(page.height);
    for (AtlasRegion& r : regions_) {
        if (r.page != pageIndex) continue;
        // Width and height are stored upright, so a rotated 100 x 40 region covers 40 x 100 pixels
        // of the page.
        int footW = r.rotated ? r.height : r.width;
        int footH = r.rotated ? r.width : r.height;
        // Touching the edge is allowed: x 900 with a footprint of 124 just fits a page 1024 wide.
        // On failure, regions earlier in the list already have their new UVs.
        if (r.x < 0 || r.y < 0 || r.x + footW > page.width || r.y + footH > page.height) {
            if (error) *error = "region '" + r.name + "' lies outside page '" + page.name + "'";
            return false;
        }
        r.u = float(r.x) / w;
        r.v = float(r.y) / h;
        r.u2 = float(r.x + footW) / w;
        r.v2 = float(r.y + footH) / h;
    }
    return true;
}

}  // namespace skel
