/*
 * Draws simple shapes with smooth edges, writes them as PNG files and packs several pictures into
 * one sheet with a property list. A shape is a distance function sampled at each pixel centre, and
 * the distance picks both the colour and the alpha. All PNG writing goes through savePicture() and
 * the one shared codec, so setPictureCodec() has to come first; without a codec savePicture() and
 * packSheet() return "". packSheet() trims, places, copies and saves the sheet, and writes the
 * list only once the PNG is on disk.
 */
#include "desktop/showcase/picture_kit.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "desktop/showcase/showcase_registry.h"
#include "engine/base/log.h"

namespace showcase {

using stage::Color4B;
using stage::Image;

namespace {

// Borrowed, not owned: whoever installs it must keep it alive while pictures are being saved.
stage::ImageCodec* codec = nullptr;

// Inside test of each shape in a unit box: x, y in -1..1 (y down); negative inside, in box units.
float shapeDistance(Shape shape, float x, float y) {
    // The sign decides inside or outside; the size matters only near the edge, where drawShape()
    // turns it into coverage and rim. For Ball the centre gives -0.8 and the point (1, 0) gives
    // 0.2.
    switch (shape) {
        case Shape::Ball: return std::hypot(x, y) - 0.8f;
        // Covers 0.9 of the width and 0.5 of the height: 198 x 55 pixels of a 220 x 110 picture.
        case Shape::Bar: return std::max(std::fabs(x) - 0.9f, std::fabs(y) - 0.5f);
        case Shape::Tile: return std::max(std::fabs(x), std::fabs(y)) - 1.0f;
        // Reaches 0.75 / 0.8 = 0.94 to each side and 0.75 up and down.
        case Shape::Leaf: return std::hypot(x * 0.55f, y) - 0.75f + 0.25f * std::fabs(x);
        case Shape::Heart: {
            // Two round lobes over a point: the union of two circles and a triangle.
            float lobe = std::min(std::hypot(x + 0.4f, y + 0.3f), std::hypot(x - 0.4f, y + 0.3f)) - 0.45f;
            // The triangle's top edge is at y = -0.15 and its tip at y = 0.85. The limit of 0.85
            // on |x| matches the lobes' outer reach, 0.4 + 0.45, so no corners stick out.
            float point = std::max({-(y + 0.15f), y - 0.85f + std::fabs(x) * 1.05f, std::fabs(x) - 0.85f});
            return std::min(lobe, point * 0.7f);
        }
        case Shape::Star: {
            // The angle is 0 straight up and grows clockwise, which puts one of the five tips at
            // the top.
            float angle = std::atan2(x, -y), r = std::hypot(x, y);
            // fmod keeps the sign of its input, so five whole turns are added to make the angle
            // positive first. The result runs from 0 to 1 within each fifth of a turn.
            float sector = std::fmod(angle + 10 * float(M_PI), 2 * float(M_PI) / 5) / (2 * float(M_PI) / 5);
            // The radius is 0.85 at a tip (sector 0 or 1) and 0.38 in the notch between two tips
            // (sector 0.5).
            float edge = 0.38f + 0.47f * std::fabs(sector * 2 - 1);
            return r - edge;
        }
    }
    return 1;
}

Color4B shade(Color4B c, float k) {
    // Clamped before the cast so that a bright channel does not overflow: 230 * 1.25 = 287.5
    // becomes 255.
    auto s = [k](uint8_t v) { return uint8_t(std::clamp(float(v) * k, 0.0f, 255.0f)); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

// Bounds of the opaque pixels; empty when the picture is clear.
void opaqueBounds(const Image& image, int& x0, int& y0, int& x1, int& y1) {
    // Starts inside out, so a clear picture leaves x1 < x0, which is how the caller recognises it.
    x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixel(x, y).a) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
}

// w and h stay upright even when `rotated` is set; the space taken in the sheet is then h wide and
// w high.
struct Packed {
    std::string name;
    int sx, sy, w, h;  // trimmed rectangle in the source (top-left origin), upright size
    int sourceW, sourceH;
    bool rotated;
    int x = 0, y = 0;  // position in the sheet
};

std::string geometryPair(double a, double b) {
    std::ostringstream s;
    s << "{" << a << "," << b << "}";
    return s.str();
}

}  // namespace

void setPictureCodec(stage::ImageCodec* c) { codec = c; }

Image drawShape(Shape shape, int width, int height, Color4B colour) {
    Image image = Image::filled(width, height, {0, 0, 0, 0});
    const Color4B rim = shade(colour, 0.55f), light = shade(colour, 1.25f);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            float x = (px + 0.5f) / width * 2 - 1, y = (py + 0.5f) / height * 2 - 1;
            float d = shapeDistance(shape, x, y);
            // The size of one pixel in box units, by the shorter side: 2 / 110 = 0.018 for a 220 x
            // 110 picture.
            float pixel = 2.0f / float(std::min(width, height));
            // Smooths the edge over one pixel: half a pixel inside gives 1, on the edge 0.5, half
            // a pixel outside 0.
            float cover = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            if (cover <= 0) continue;
            // A darker rim a few pixels wide and a lighter top for a friendly flat look.
            Color4B c = d > -3 * pixel ? rim : (y < -0.2f ? light : colour);
            // A white dot up and to the left shows which way up and round the picture is.
            if (d < -3 * pixel && std::hypot(x + 0.3f, y + 0.05f) < 0.13f) c = {255, 255, 255, 255};
            // Coverage replaces the alpha of the given colour, so shapes are opaque inside
            // whatever alpha was passed.
            c.a = uint8_t(std::lround(cover * 255));
            image.setPixel(px, py, c);
        }
    }
    return image;
}

std::string savePicture(const std::string& name, const Image& image) {
    std::string path = scratchFolder() + name;
    if (!codec || !codec->savePng(image, path)) {
        stage::logLine("showcase: cannot write %s", path.c_str());
        return "";
    }
    return path;
}

std::string packSheet(const std::string& stem, const std::vector<std::pair<std::string, Image>>& pictures, int format) {
    std::vector<Packed> packed;
    for (const auto& [name, image] : pictures) {
        int x0, y0, x1, y1;
        opaqueBounds(image, x0, y0, x1, y1);
        if (x1 < x0) continue;
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        // Only pictures taller than wide are turned: 20 x 50 takes 50 x 20 in the sheet, and a
        // square stays upright.
        packed.push_back({name, x0, y0, w, h, image.width, image.height, h > w});
    }
    // Shelves left to right, 2 pixels apart.
    const int sheetWidth = 512;
    int x = 2, y = 2, shelf = 0;
    for (auto& p : packed) {
        int pw = p.rotated ? p.h : p.w, ph = p.rotated ? p.w : p.h;
        // Keeps 2 pixels free at the right edge as well, so a picture placed at x = 2 may be up to
        // 508 wide.
        if (x + pw + 2 > sheetWidth) {
            x = 2;
            // The next shelf starts below the tallest picture of this one.
            y += shelf + 2;
            shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += pw + 2;
        shelf = std::max(shelf, ph);
    }
    int sheetHeight = y + shelf + 2;
    Image sheet = Image::filled(sheetWidth, sheetHeight, {0, 0, 0, 0});
    for (size_t i = 0; i < packed.size(); ++i) {
        const Packed& p = packed[i];
        const Image& source = pictures[i].second;
        for (int yy = 0; yy < p.h; ++yy)
            for (int xx = 0; xx < p.w; ++xx) {
                Color4B c = source.pixel(p.sx + xx, p.sy + yy);
                // Turned 90 degrees clockwise: upright (x, y) lands at (h - 1 - y, x).
                if (p.rotated) sheet.setPixel(p.x + (p.h - 1 - yy), p.y + xx, c);
                else sheet.setPixel(p.x + xx, p.y + yy, c);
            }
    }
    if (savePicture(stem + ".png", sheet).empty()) return "";

    std::ostringstream plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (const auto& p : packed) {
        // How far the trimmed part's centre lies from the source's centre, with y up. In a 100 x
        // 100 source, a 40 x 40 part at (10, 20) gives (-20, 10): left of the centre and above it.
        double ox = p.sx + p.w / 2.0 - p.sourceW / 2.0, oy = p.sourceH / 2.0 - (p.sy + p.h / 2.0);
        plist << "<key>" << p.name << "</key><dict>";
        // Layout 3 has its own key names; any other number gets those of layout 2. In both, the
        // rectangle's position is in the sheet but its size is the upright one, so a reader must
        // swap width and height for a turned frame.
        if (format == 3) {
            plist << "<key>spriteOffset</key><string>" << geometryPair(ox, oy) << "</string>"
                  << "<key>spriteSize</key><string>" << geometryPair(p.w, p.h) << "</string>"
                  << "<key>spriteSourceSize</key><string>" << geometryPair(p.sourceW, p.sourceH) << "</string>"
                  << "<key>textureRect</key><string>{" << geometryPair(p.x, p.y) << "," << geometryPair(p.w, p.h)
                  << "}</string><key>textureRotated</key>" << (p.rotated ? "<true/>" : "<false/>");
        } else {
            plist << "<key>frame</key><string>{" << geometryPair(p.x, p.y) << "," << geometryPair(p.w, p.h)
                  << "}</string><key>offset</key><string>" << geometryPair(ox, oy) << "</string>"
                  << "<key>rotated</key>" << (p.rotated ? "<true/>" : "<false/>")
                  << "<key>sourceSize</key><string>" << geometryPair(p.sourceW, p.sourceH) << "</string>";
        }
        plist << "</dict>\n";
    }
    plist << "</dict><key>metadata</key><dict><key>format</key><integer>" << format
          << "</integer><key>size</key><string>" << geometryPair(sheetWidth, sheetHeight)
          << "</string><key>textureFileName</key><string>" << stem << ".png</string></dict></dict></plist>\n";
    std::string path = scratchFolder() + stem + ".plist";
    std::ofstream(path) << plist.str();
    return path;
}

}  // namespace showcase
