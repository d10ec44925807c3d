// Canvas drawing by signed distances, SDL_ttf text and SDL_image files.
#include "tools/content/canvas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace content {
namespace {

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The initialiser of a function-local static runs once even when several threads arrive together,
// so callers may call this freely before using the libraries.
void ensureLibraries() {
    static bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        TTF_Init();
        return true;
    }();
    (void)done;
}

struct FontFiles {
    std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string hangul = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
};

FontFiles& fontFiles() {
    static FontFiles files;
    return files;
}

// SDL_ttf is not safe across threads; pictures are painted on several.
std::recursive_mutex& textMutex() {
    // Recursive because text() holds the lock while it calls textWidth(), which takes it again; a
    // plain mutex would deadlock there.
    static std::recursive_mutex m;
    return m;
}

// Decides the face for a whole string: a single byte of 0x80 or more selects the hangul file. The
// cast matters where char is signed, since such bytes would be negative and pass the test.
bool isAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Fonts stay open for the program's life, keyed by (hangul, size, outline), and close at its end.
struct FontCache {
    std::map<std::tuple<bool, int, int>, TTF_Font*> fonts;
    ~FontCache() {
        for (auto& [key, f] : fonts)
            if (f) TTF_CloseFont(f);
    }
};

// The caller must hold textMutex(), as the cache has no lock of its own. The outline is a setting
// of the opened font, so each outline width needs its own entry. A failed open is stored as null
// too, and the file is not tried again for that key.
TTF_Font* font(bool hangul, int px, int outline) {
    ensureLibraries();
    static FontCache cache;
    auto key = std::make_tuple(hangul, px, outline);
    auto it = cache.fonts.find(key);
    if (it != cache.fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((hangul ? fontFiles().hangul : fontFiles().latin).c_str(), px);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    cache.fonts[key] = f;
    return f;
}

// The surface borrows the canvas's pixels without copying, so the canvas must outlive it and keep
// its size. Freeing the surface leaves the pixels alone. The const_cast is there for SDL's
// signature; the callers here just read.
SDL_Surface* surfaceOf(const Canvas& c) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(c.pixels().data()), c.width(), c.height(), 32,
                                              c.width() * 4, SDL_PIXELFORMAT_RGBA32);
}

// Takes ownership of `loaded` and frees it whether or not the conversion succeeds. On failure
// `out` keeps its old content.
bool canvasFromSurface(SDL_Surface* loaded, Canvas& out, std::string& error) {
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out = Canvas(rgba->w, rgba->h);
    // Copied row by row because a surface's pitch may be larger than width * 4, while canvas rows
    // are packed without gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                    out.pixels().data() + size_t(y) * rgba->w * 4);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

// Accepts "#RRGGBB" and "#RRGGBBAA": "#FF8000" gives 255, 128, 0 with alpha 255. A wrong length, a
// missing '#' or a pair in which stoi finds no number gives the fallback.
Rgba parseColour(const std::string& text, Rgba fallback) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return fallback;
    auto hex = [&](size_t at) { return uint8_t(std::stoi(text.substr(at, 2), nullptr, 16)); };
    try {
        return {hex(1), hex(3), hex(5), text.size() == 9 ? hex(7) : uint8_t(255)};
    } catch (...) {
        return fallback;
    }
}

// Moves the channels towards white for a positive amount and towards black for a negative one,
// leaving alpha as it is. A value of 100 becomes 178 at 0.5 and 50 at -0.5. The amount must stay
// within -1 to 1, or the result leaves the byte range.
Rgba shade(Rgba c, float amount) {
    auto mix = [&](uint8_t v) {
        float target = amount > 0 ? 255.f : 0.f;
        float t = std::fabs(amount);
        return uint8_t(std::lround(v + (target - v) * t));
    };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

Rgba withAlpha(Rgba c, uint8_t a) { return {c.r, c.g, c.b, a}; }

// Shapes share one convention: the distance is negative inside, zero on the edge and positive
// outside, in pixels. The four numbers are the left, top, right and bottom bounds that fill() and
// cut() scan, so bounds that are too tight would clip the shape.
Shape circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

// An approximate distance: the scaled radius k minus 1, divided by the length of its gradient to
// turn it back into pixels. With rx 10 and ry 5, a point 12 right of the centre has k 1.2 and
// gradient 0.1, which gives 2. The lower limit on the radii avoids division by zero.
Shape ellipse(float cx, float cy, float rx, float ry) {
    rx = std::max(rx, 0.5f);
    ry = std::max(ry, 0.5f);
    return {[=](float x, float y) {
                float px = x - cx, py = y - cy;
                float k = std::hypot(px / rx, py / ry);
                // At the centre k is 0 and the gradient can't be computed, so the depth to the
                // nearest edge is returned directly.
                if (k < 1e-4f) return -std::min(rx, ry);
                float g = std::hypot(px / (rx * rx), py / (ry * ry)) / k;
                return (k - 1) / std::max(g, 1e-6f);
            },
            cx - rx, cy - ry, cx + rx, cy + ry};
}

// Measures the distance to an inner box shrunk by the radius, then subtracts the radius, which
// rounds the corners. The radius is limited to half the shorter side so that the inner box can't
// turn negative.
Shape roundRect(float x, float y, float w, float h, float radius) {
    radius = std::min(radius, std::min(w, h) / 2);
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return {[=](float px, float py) {
                float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
                float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
                // `outside` covers points beyond the inner box and the min term those within it.
                // For a 20 by 10 box with radius 2, the centre gives 0 - 3 - 2 = -5, half the
                // height.
                return outside + std::min(std::max(qx, qy), 0.f) - radius;
            },
            x, y, x + w, y + h};
}

Shape capsule(Point a, Point b, float radius) {
    return {[=](float x, float y) {
                float dx = b.x - a.x, dy = b.y - a.y;
                float len2 = dx * dx + dy * dy;
                // Projects the point onto the segment and clamps to its ends, which makes the caps
                // round. When both ends coincide t is 0 and the shape is a circle.
                float t = len2 > 0 ? clamp01(((x - a.x) * dx + (y - a.y) * dy) / len2) : 0;
                return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) - radius;
            },
            std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
            std::max(a.y, b.y) + radius};
}

// The bounds start inverted so that the first point sets them. With no points they stay inverted,
// and fill() and cut() have nothing to scan.
Shape polygon(std::vector<Point> pts) {
    Shape s;
    s.left = s.top = 1e9f;
    s.right = s.bottom = -1e9f;
    for (auto p : pts) {
        s.left = std::min(s.left, p.x);
        s.right = std::max(s.right, p.x);
        s.top = std::min(s.top, p.y);
        s.bottom = std::max(s.bottom, p.y);
    }
    s.distance = [pts](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        // j trails i by one, starting at the last point, so the closing edge is included without
        // repeating the first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Point a = pts[j], b = pts[i];
            float dx = b.x - a.x, dy = b.y - a.y;
            float len2 = dx * dx + dy * dy;
            float t = len2 > 0 ? clamp01(((x - a.x) * dx + (y - a.y) * dy) / len2) : 0;
            best = std::min(best, std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)));
            // Even-odd test: an edge crossing the ray to the right of the point flips `inside`.
            // The uneven comparison counts a corner shared by two edges once and skips level
            // edges, so dy is not zero in the division.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * dx / dy) inside = !inside;
        }
        return inside ? -best : best;
    };
    return s;
}

Shape star(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
    std::vector<Point> pts;
    for (int k = 0; k < points * 2; ++k) {
        // Corners alternate between outer and inner, 180 / points degrees apart, which is 36 for
        // five points. The first outer corner lies at rotationDeg; as y grows downwards, -90 makes
        // it point up.
        float a = (rotationDeg + 180.f * k / points) * float(M_PI) / 180.f;
        float r = k % 2 == 0 ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(pts);
}

Canvas::Canvas(int width, int height, Rgba fill) : width_(width), height_(height) {
    // Four bytes per pixel in R, G, B, A order, row after row. A negative side allocates nothing,
    // and the widening to size_t comes before the multiplication so that large sizes don't
    // overflow int.
    pixels_.resize(size_t(std::max(width, 0)) * std::max(height, 0) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

// Outside the canvas reads as fully transparent, which lets crop() reach past the edges.
Rgba Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::put(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float sa = c.a / 255.f * coverage;
    if (sa <= 0) return;
    uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    float da = p[3] / 255.f;
    float oa = sa + da * (1 - sa);
    auto channel = [&](uint8_t s, uint8_t d) {
        // Dividing by the resulting alpha turns the weighted sum back into a plain colour. Over a
        // transparent pixel the source colour therefore comes out unchanged, whatever colour bytes
        // lay there.
        return uint8_t(std::lround((s * sa + d * da * (1 - sa)) / std::max(oa, 1e-6f)));
    };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = uint8_t(std::lround(oa * 255));
}

void Canvas::fill(const Shape& shape, Rgba colour, float grow) {
    // The box is widened by `grow` and one more pixel for the soft edge, then clipped to the
    // canvas.
    int x0 = std::max(0, int(std::floor(shape.left - grow - 1)));
    int y0 = std::max(0, int(std::floor(shape.top - grow - 1)));
    int x1 = std::min(width_ - 1, int(std::ceil(shape.right + grow + 1)));
    int y1 = std::min(height_ - 1, int(std::ceil(shape.bottom + grow + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = shape.distance(x + 0.5f, y + 0.5f) - grow;
            // Measured from the pixel's centre, coverage falls from 1 at half a pixel inside the
            // edge to 0 at half a pixel outside, with 0.5 on the edge itself.
            float coverage = clamp01(0.5f - d);
            if (coverage > 0) blend(x, y, colour, coverage);
        }
}

void Canvas::fillOutlined(const Shape& shape, Rgba colour, Rgba outlineColour, float outline) {
    // The grown shape is painted first and the body over it, so just the rim stays visible. A
    // translucent body colour lets the outline colour show through.
    if (outline > 0) fill(shape, outlineColour, outline);
    fill(shape, colour);
}

// Scales alpha down by the coverage fill() would use, leaving the colour bytes alone. The clipped
// box keeps the direct pixel access in range.
void Canvas::cut(const Shape& shape) {
    int x0 = std::max(0, int(std::floor(shape.left - 1))), y0 = std::max(0, int(std::floor(shape.top - 1)));
    int x1 = std::min(width_ - 1, int(std::ceil(shape.right + 1))), y1 = std::min(height_ - 1, int(std::ceil(shape.bottom + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float coverage = clamp01(0.5f - shape.distance(x + 0.5f, y + 0.5f));
            uint8_t& a = pixels_[(size_t(y) * width_ + x) * 4 + 3];
            a = uint8_t(std::lround(a * (1 - coverage)));
        }
}

void Canvas::verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int row = std::max(0, y); row < std::min(height_, y + h); ++row) {
        // Counted from y and not from the first visible row, so a gradient cut off by the canvas
        // keeps its colours. Dividing by h - 1 lets the last row reach `bottom` exactly; a single
        // row takes `top`.
        float t = h > 1 ? float(row - y) / (h - 1) : 0;
        Rgba c{uint8_t(std::lround(top.r + (bottom.r - top.r) * t)), uint8_t(std::lround(top.g + (bottom.g - top.g) * t)),
               uint8_t(std::lround(top.b + (bottom.b - top.b) * t)), uint8_t(std::lround(top.a + (bottom.a - top.a) * t))};
        for (int col = std::max(0, x); col < std::min(width_, x + w); ++col) blend(col, row, c, 1);
    }
}

int Canvas::text(const std::string& utf8, float cx, float cy, int px, Rgba colour, int maxWidth, int outline,
                 Rgba outlineColour) {
    if (utf8.empty() || px < 4) return 0;
    std::lock_guard<std::recursive_mutex> lock(textMutex());
    bool hangul = !isAscii(utf8);
    if (maxWidth > 0) {
        int w = textWidth(utf8, px);
        // Shrinks in proportion: size 20 at width 200 with a limit of 100 becomes 10. The size
        // doesn't drop below 6 here, so long text can still exceed maxWidth. The outline is not
        // counted in the measured width.
        if (w > maxWidth) px = std::max(6, px * maxWidth / w);
    }
    // Text is rendered in white and just its alpha is used, as coverage for the wanted colour.
    // Returns the width of the rendered surface, or 0 when the font or a surface is missing.
    auto draw = [&](TTF_Font* f, Rgba c, int shift) {
        if (!f) return 0;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return 0;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return 0;
        int left = int(std::lround(cx - rgba->w / 2.f)) + shift, top = int(std::lround(cy - rgba->h / 2.f)) + shift;
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x) {
                uint8_t a = static_cast<uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
                if (a) blend(left + x, top + y, c, a / 255.f);
            }
        int w = rgba->w;
        SDL_FreeSurface(rgba);
        return w;
    };
    // The outline face renders a surface larger by the outline on each side; centring both by their own
    // size keeps them aligned.
    if (outline > 0) draw(font(hangul, px, outline), outlineColour, 0);
    // Drawn last so that it lies over the outline; the returned width is that of the text without
    // it.
    return draw(font(hangul, px, 0), colour, 0);
}

// Draws `src` scaled with its top-left corner at x, y, whose fractions are dropped. Blending keeps
// what lies under transparent parts.
void Canvas::blit(const Canvas& src, float x, float y, float scale) {
    if (src.empty() || scale <= 0) return;
    int w = int(std::lround(src.width() * scale)), h = int(std::lround(src.height() * scale));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // Box filter over the source pixels this destination pixel covers.
            int sx0 = int(col / scale), sy0 = int(row / scale);
            // At least one source pixel is taken. At scale 0.5, column 3 averages source columns 6
            // and 7; at scale 2 it repeats column 1.
            int sx1 = std::max(sx0 + 1, std::min(src.width(), int((col + 1) / scale)));
            int sy1 = std::max(sy0 + 1, std::min(src.height(), int((row + 1) / scale)));
            float r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    Rgba p = src.at(sx, sy);
                    float pa = p.a / 255.f;
                    // Weighted by alpha, so the hidden colour of transparent pixels doesn't bleed
                    // into the edges.
                    r += p.r * pa;
                    g += p.g * pa;
                    b += p.b * pa;
                    a += pa;
                    ++n;
                }
            if (a <= 0) continue;
            // The mean colour goes in as opaque and the mean alpha as coverage: one opaque red and
            // one transparent pixel give pure red at 0.5.
            Rgba c{uint8_t(r / a), uint8_t(g / a), uint8_t(b / a), 255};
            blend(int(x) + col, int(y) + row, c, a / n);
        }
}

// Any alpha above 0 counts, even a faint soft edge. A fully transparent canvas returns false and
// leaves the four outputs untouched.
bool Canvas::opaqueBounds(int& x, int& y, int& w, int& h) const {
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int row = 0; row < height_; ++row)
        for (int col = 0; col < width_; ++col)
            if (pixels_[(size_t(row) * width_ + col) * 4 + 3]) {
                minX = std::min(minX, col);
                maxX = std::max(maxX, col);
                minY = std::min(minY, row);
                maxY = std::max(maxY, row);
            }
    if (maxX < 0) return false;
    x = minX;
    y = minY;
    w = maxX - minX + 1;
    h = maxY - minY + 1;
    return true;
}

// The result is w by h even where the area reaches past the canvas; those parts are transparent.
Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) out.put(col, row, at(x + col, y + row));
    return out;
}

// Width and height swap, and the top-left pixel moves to the top right. Undoes
// rotatedCounterClockwise().
Canvas Canvas::rotatedClockwise() const {
    Canvas out(height_, width_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.put(height_ - 1 - y, x, at(x, y));
    return out;
}

// The top-left pixel moves to the bottom left: on a canvas 3 wide, (0, 0) goes to (0, 2).
Canvas Canvas::rotatedCounterClockwise() const {
    Canvas out(height_, width_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.put(y, width_ - 1 - x, at(x, y));
    return out;
}

bool Canvas::savePng(const std::string& path) const {
    ensureLibraries();
    SDL_Surface* s = surfaceOf(*this);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool Canvas::saveJpg(const std::string& path, int quality) const {
    ensureLibraries();
    // JPEG has no alpha: flatten onto white first.
    Canvas flat(width_, height_, {255, 255, 255, 255});
    // At scale 1 this is plain alpha blending, so transparent pixels stay white.
    flat.blit(*this, 0, 0, 1);
    SDL_Surface* s = surfaceOf(flat);
    if (!s) return false;
    bool ok = IMG_SaveJPG(s, path.c_str(), quality) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool Canvas::load(const std::string& path, Canvas& out, std::string& error) {
    ensureLibraries();
    // A failed IMG_Load gives null, which canvasFromSurface turns into the error text.
    return canvasFromSurface(IMG_Load(path.c_str()), out, error);
}

bool Canvas::loadBytes(const std::vector<uint8_t>& bytes, Canvas& out, std::string& error) {
    ensureLibraries();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes SDL_image close `rw` itself. The bytes are read in place, so they must stay
    // unchanged until the call returns.
    return canvasFromSurface(IMG_Load_RW(rw, 1), out, error);
}

// An empty name keeps the current file. Call this before text is measured or drawn: the font cache
// doesn't know file names, so sizes already opened keep their old face.
void setFontFiles(const std::string& latin, const std::string& hangul) {
    if (!latin.empty()) fontFiles().latin = latin;
    if (!hangul.empty()) fontFiles().hangul = hangul;
}

// Width without an outline. It returns 0 when the font can't be opened or measured, and text()
// then skips the shrinking.
int textWidth(const std::string& utf8, int px) {
    std::lock_guard<std::recursive_mutex> lock(textMutex());
    TTF_Font* f = font(!isAscii(utf8), px, 0);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace content
