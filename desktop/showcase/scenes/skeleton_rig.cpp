/*
 * Generates a complete skeleton export in memory: a JSON description, an atlas text and the
 * picture page they refer to. The JSON is assembled from the bone and slot tables, two computed
 * meshes and three animations, while the atlas comes from the region table. The parts are tied
 * together only by names, bone positions in the list and pixel rectangles, so a change to one
 * table usually needs a matching change elsewhere. Nothing is kept between calls; each rig is
 * built afresh from constant tables and the fur colour.
 */
#include "desktop/showcase/scenes/skeleton_rig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace showcase {
namespace {

// Used for both the drawn page and the size line of the atlas, so the two can't disagree.
constexpr int kPage = 256;
constexpr int kTailBones = 11;
// Position of "tail1" in the list from bones(), where 19 bones (0 to 18) come before it. Adding or
// removing a bone ahead of the tail means changing this number, or the tail mesh binds to the
// wrong bones.
constexpr int kFirstTailBone = 19;

// Clamps before the cast, since converting a float outside 0 to 255 to uint8_t is undefined. Alpha
// is kept, so darkening never makes a pixel more transparent.
stage::Color4B shade(stage::Color4B c, float k) {
    auto f = [k](uint8_t v) { return uint8_t(std::clamp(float(v) * k, 0.0f, 255.0f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// Fills the ellipse inscribed in (x, y, w, h) with a darker rim.
void fillEllipse(stage::Image& img, int x, int y, int w, int h, stage::Color4B c) {
    const float cx = x + w / 2.0f, cy = y + h / 2.0f, rx = w / 2.0f, ry = h / 2.0f;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            // Measures from the pixel's centre, hence the 0.5, which keeps the shape symmetric.
            // `d` is the squared distance scaled to 1 at the edge, so the rim from 0.8 covers
            // roughly the outer tenth of the radius.
            float dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry, d = dx * dx + dy * dy;
            if (d <= 1) img.setPixel(i, j, d > 0.8f ? shade(c, 0.75f) : c);
        }
    }
}

void fillRect(stage::Image& img, int x, int y, int w, int h, stage::Color4B c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) img.setPixel(i, j, c);
}

// An upward-pointing triangle filling (x, y, w, h).
void fillTriangle(stage::Image& img, int x, int y, int w, int h, stage::Color4B c) {
    for (int j = 0; j < h; ++j) {
        // Rows widen downwards. For the 24 x 30 ear, row 0 has a half width of 0.4 and sets no
        // pixel, row 1 has 0.8 and sets two, and the last row fills all 24.
        float half = w / 2.0f * float(j + 1) / float(h);
        for (int i = 0; i < w; ++i)
            if (std::fabs(i + 0.5f - w / 2.0f) <= half) img.setPixel(x + i, y + j, c);
    }
}

struct Region {
    const char* name;
    int x, y, w, h;
};
// These rectangles must match the coordinates drawPage paints at, which are written out separately
// there. The names are what the slots and the two meshes use to find their pictures.
const Region kRegions[] = {
    {"body", 0, 0, 70, 90},  {"belly", 72, 0, 48, 60}, {"head", 122, 0, 72, 64}, {"face", 196, 0, 48, 32},
    {"ear", 196, 34, 24, 30}, {"arm", 0, 96, 14, 32},  {"hand", 16, 96, 16, 16},  {"leg", 34, 96, 18, 34},
    {"foot", 54, 96, 26, 14}, {"tail", 0, 136, 176, 36},
};

stage::Image drawPage(stage::Color4B fur) {
    const stage::Color4B cream{250, 236, 210, 255}, dark{60, 40, 40, 255};
    // Starts fully transparent, because the shapes set only their own pixels and the rest of each
    // region must stay clear.
    stage::Image page = stage::Image::filled(kPage, kPage, {0, 0, 0, 0});
    fillEllipse(page, 0, 0, 70, 90, fur);
    fillEllipse(page, 72, 0, 48, 60, cream);
    fillEllipse(page, 122, 0, 72, 64, fur);
    fillEllipse(page, 122 + 16, 30, 40, 34, cream);
    // Face: two eyes with a glint and a nose, on a clear ground.
    fillEllipse(page, 196 + 6, 4, 12, 14, dark);
    fillEllipse(page, 196 + 30, 4, 12, 14, dark);
    fillRect(page, 196 + 9, 6, 3, 3, {255, 255, 255, 255});
    fillRect(page, 196 + 33, 6, 3, 3, {255, 255, 255, 255});
    fillEllipse(page, 196 + 19, 20, 10, 8, dark);
    fillTriangle(page, 196, 34, 24, 30, fur);
    fillTriangle(page, 196 + 6, 44, 12, 18, dark);
    fillRect(page, 0, 96, 14, 32, shade(fur, 0.85f));
    fillEllipse(page, 16, 96, 16, 16, dark);
    fillRect(page, 34, 96, 18, 34, shade(fur, 0.8f));
    fillEllipse(page, 54, 96, 26, 14, dark);
    // Tail: fur fading into a white tip.
    for (int i = 0; i < 176; ++i) {
        float t = i / 175.0f;
        stage::Color4B c = t < 0.75f ? fur : cream;
        // The half height swells from 10 at the ends towards 18 in the middle. Truncation stops it
        // at 17, so the tallest column is 34 pixels and stays inside the 36-pixel region, centred
        // on row 154.
        int half = int(10 + 8 * std::sin(t * 3.14159f));
        fillRect(page, i, 136 + 18 - half, 1, 2 * half, c);
    }
    return page;
}

std::string atlasText() {
    std::ostringstream out;
    // The blank first line opens a page entry in this text format. The page name must equal the
    // file name under which the caller saves the picture.
    out << "\nfox.png\nsize: " << kPage << "," << kPage << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Region& r : kRegions) {
        // "orig" equals "size" and the offset is zero because the regions are packed untrimmed;
        // index -1 marks a region that isn't part of a numbered sequence.
        out << r.name << "\n  rotate: false\n  xy: " << r.x << ", " << r.y << "\n  size: " << r.w << ", " << r.h
            << "\n  orig: " << r.w << ", " << r.h << "\n  offset: 0, 0\n  index: -1\n";
    }
    return out.str();
}

// Position and rotation (in degrees) are relative to the parent. A null parent marks the root.
struct Bone {
    const char* name;
    const char* parent;
    float x, y, rotation;
};

// Order matters twice: a parent must come before its children, and the meshes refer to bones by
// position, with hips as 1, torso as 2 and the tail from 19.
std::vector<Bone> bones() {
    std::vector<Bone> list = {
        {"root", nullptr, 0, 0, 0},      {"hips", "root", 0, 62, 0},       {"torso", "hips", 0, 4, 0},
        {"neck", "torso", 0, 70, 0},     {"head", "neck", 0, 8, 0},        {"earL", "head", -20, 50, 18},
        {"earR", "head", 20, 50, -18},   {"armL", "torso", -36, 56, 0},    {"forearmL", "armL", 0, -26, 0},
        {"handL", "forearmL", 0, -24, 0}, {"armR", "torso", 36, 56, 0},    {"forearmR", "armR", 0, -26, 0},
        {"handR", "forearmR", 0, -24, 0}, {"legL", "hips", -14, 0, 0},     {"shinL", "legL", 0, -28, 0},
        {"footL", "shinL", 0, -28, 0},   {"legR", "hips", 14, 0, 0},       {"shinR", "legR", 0, -28, 0},
        {"footR", "shinR", 0, -28, 0},
    };
    static const char* kTail[kTailBones] = {"tail1", "tail2", "tail3", "tail4", "tail5", "tail6",
                                            "tail7", "tail8", "tail9", "tail10", "tail11"};
    // The first tail bone leaves the hips at 165 degrees; each later one sits 14 units along its
    // parent with no turn of its own, so the tail is straight at rest.
    for (int i = 0; i < kTailBones; ++i)
        list.push_back({kTail[i], i == 0 ? "hips" : kTail[i - 1], i == 0 ? -26.0f : 14.0f, i == 0 ? 4.0f : 0.0f, i == 0 ? 165.0f : 0.0f});
    return list;
}

// The offset places the picture's centre in the space of its bone, and the size is the drawn size,
// which may differ from the region's: the forearms squeeze the 32-high arm picture to 28.
struct Slot {
    const char* name;
    const char* bone;
    const char* attachment;  // "" for a mesh built below
    float x, y, w, h;
};
// Slots draw in this order, first at the back: the tail and right limbs lie behind the body, the
// ears behind the head, and the left arm in front of everything.
const Slot kSlots[] = {
    {"tail", "tail1", "", 0, 0, 0, 0},
    {"armR", "armR", "arm", 0, -13, 14, 32},       {"forearmR", "forearmR", "arm", 0, -12, 14, 28},
    {"handR", "handR", "hand", 0, -4, 16, 16},     {"legR", "legR", "leg", 0, -14, 18, 34},
    {"shinR", "shinR", "leg", 0, -14, 18, 30},     {"footR", "footR", "foot", 5, -2, 26, 14},
    {"body", "torso", "body", 0, 38, 70, 90},      {"belly", "hips", "", 0, 0, 0, 0},
    {"legL", "legL", "leg", 0, -14, 18, 34},       {"shinL", "shinL", "leg", 0, -14, 18, 30},
    {"footL", "footL", "foot", -5, -2, 26, 14},    {"earL", "earL", "ear", 0, 12, 24, 30},
    {"earR", "earR", "ear", 0, 12, 24, 30},        {"head", "head", "head", 0, 28, 72, 64},
    {"face0_0", "head", "face", 0, 30, 48, 32},    {"armL", "armL", "arm", 0, -13, 14, 32},
    {"forearmL", "forearmL", "arm", 0, -12, 14, 28}, {"handL", "handL", "hand", 0, -4, 16, 16},
};

// The tail: a strip of 12 columns along the tail chain, each vertex bound to two bones.
std::string tailMesh() {
    std::ostringstream uvs, vertices, triangles;
    const int columns = kTailBones + 1;
    for (int i = 0; i < columns; ++i) {
        for (int row = 0; row < 2; ++row) {
            float y = row == 0 ? 9.0f : -9.0f;
            uvs << (i || row ? ", " : "") << float(i) / float(columns - 1) << ", " << row;
            // Column i starts at tail bone i, but there are 12 columns and 11 bones, so the last
            // column stays on the last bone and sits at its far end, x 14.
            int bone = kFirstTailBone + std::min(i, kTailBones - 1);
            if (i == 0 || i == columns - 1) {
                vertices << (i || row ? ", " : "") << "1, " << bone << ", " << (i == 0 ? 0 : 14) << ", " << y << ", 1";
            } else {
                // Both bindings name the same resting point, since each bone starts 14 units along
                // the one before. Column 5 takes 0.75 from bone 24 and 0.25 from bone 23, which
                // softens the bend at the joint. The weights must add up to 1.
                vertices << ", 2, " << bone << ", 0, " << y << ", 0.75, " << bone - 1 << ", 14, " << y << ", 0.25";
            }
        }
    }
    for (int i = 0; i + 1 < columns; ++i) {
        int a = 2 * i;
        // Vertices come in pairs per column, so column i owns 2i and 2i + 1. The first cell gives
        // triangles 0, 1, 2 and 1, 3, 2.
        triangles << (i ? ", " : "") << a << ", " << a + 1 << ", " << a + 2 << ", " << a + 1 << ", " << a + 3 << ", " << a + 2;
    }
    return R"({ "type": "mesh", "path": "tail", "uvs": [ )" + uvs.str() + " ], \"triangles\": [ " + triangles.str() +
           " ], \"vertices\": [ " + vertices.str() + " ], \"hull\": 24, \"width\": 176, \"height\": 36 }";
}

// The belly: a 3 x 3 grid blended from the hips (bottom) to the torso (top).
std::string bellyMesh() {
    std::ostringstream uvs, vertices, triangles;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Rows lie at 70, 40 and 10 above the hips, whose weight goes 0, 0.5, 1 from top to
            // bottom. The torso starts 4 units above the hips, so its copy of each point uses y -
            // 4 to land on the same spot.
            float x = -24 + 24.0f * c, y = 70 - 30.0f * r, hipsWeight = r / 2.0f;
            uvs << (r || c ? ", " : "") << c / 2.0f << ", " << r / 2.0f;
            vertices << (r || c ? ", " : "") << "2, 1, " << x << ", " << y << ", " << hipsWeight << ", 2, " << x << ", "
                     << y - 4 << ", " << 1 - hipsWeight;
        }
    }
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            // `a` is the cell's upper left vertex and a + 3 the one below it; the last cell has a
            // = 4 and uses vertices 4, 5, 7 and 8.
            int a = r * 3 + c;
            triangles << (r || c ? ", " : "") << a << ", " << a + 3 << ", " << a + 1 << ", " << a + 1 << ", " << a + 3 << ", " << a + 4;
        }
    }
    return R"({ "type": "mesh", "path": "belly", "uvs": [ )" + uvs.str() + " ], \"triangles\": [ " + triangles.str() +
           " ], \"vertices\": [ " + vertices.str() + " ], \"hull\": 8, \"width\": 48, \"height\": 60 }";
}

// Rotate keys at `times` with `angles`, Bezier-eased between each pair.
std::string rotateKeys(const std::vector<float>& times, const std::vector<float>& angles) {
    std::ostringstream out;
    out << "\"rotate\": [ ";
    for (size_t i = 0; i < times.size(); ++i) {
        out << (i ? ", " : "") << "{ \"time\": " << times[i] << ", \"angle\": " << angles[i];
        // A curve describes the way to the next key, so the last key has none. The omitted c2 and
        // c4 take the format's defaults, 0 and 1, giving a slow start and end.
        if (i + 1 < times.size()) out << ", \"curve\": 0.25, \"c3\": 0.75";
        out << " }";
    }
    out << " ]";
    return out.str();
}

// The first and last keys of each bone agree, so the 1.2 s loop closes without a jump. The torso
// keys at 0 and 1.2 leave out the scale, which then defaults to 1.
std::string idleAnimation() {
    std::ostringstream out;
    out << R"("1": { "bones": {)"
        << R"( "torso": { "scale": [ { "time": 0, "curve": 0.25, "c3": 0.75 }, { "time": 0.6, "x": 1.03, "y": 0.97, "curve": 0.25, "c3": 0.75 }, { "time": 1.2 } ] },)"
        << R"( "head": { )" << rotateKeys({0, 0.6f, 1.2f}, {0, 6, 0}) << " },"
        << R"( "armL": { )" << rotateKeys({0, 0.6f, 1.2f}, {-8, 8, -8}) << " },"
        << R"( "armR": { )" << rotateKeys({0, 0.6f, 1.2f}, {8, -8, 8}) << " },"
        << R"( "earL": { )" << rotateKeys({0, 0.3f, 1.2f}, {0, 10, 0}) << " }";
    for (int k = 0; k < kTailBones; ++k) {
        std::vector<float> times, angles;
        for (int i = 0; i <= 4; ++i) {
            times.push_back(0.3f * i);
            // Five keys a quarter turn apart make one full sine period, so the tail loops too. The
            // first bone goes 0, 9, 0, -9, 0; each further bone is 0.55 radians ahead, which makes
            // a wave run along the tail.
            angles.push_back(9 * std::sin(i * 1.5708f + k * 0.55f));
        }
        out << ", \"tail" << k + 1 << "\": { " << rotateKeys(times, angles) << " }";
    }
    out << " } }";
    return out.str();
}

// Moving the hips lifts the torso, legs and tail with them, as all descend from that bone. Keys
// without "y" mean 0, so the fox is back on the ground at 0.8 s, when "land" fires.
std::string hopAnimation() {
    return R"("2": {
      "bones": {
        "hips": { "translate": [ { "time": 0, "curve": 0.2, "c2": 0.6, "c3": 0.5 }, { "time": 0.35, "y": 70, "curve": 0.5, "c3": 0.8, "c4": 0.4 }, { "time": 0.8 } ] },
        "armL": { )" + rotateKeys({0, 0.3f, 0.8f}, {0, -150, 0}) + R"( },
        "armR": { )" + rotateKeys({0, 0.3f, 0.8f}, {0, 150, 0}) + R"( },
        "legL": { )" + rotateKeys({0, 0.35f, 0.8f}, {0, -25, 0}) + R"( },
        "legR": { )" + rotateKeys({0, 0.35f, 0.8f}, {0, 25, 0}) + R"( },
        "tail1": { )" + rotateKeys({0, 0.35f, 0.8f}, {0, -30, 0}) + R"( }
      },
      "events": [ { "time": 0.05, "name": "hop" }, { "time": 0.8, "name": "land" } ] })";
}

// Keys only the left arm and forearm: the upper arm rises and rocks between -160 and -130 while
// the forearm swings 20 degrees either way.
std::string waveAnimation() {
    return R"("wave": { "bones": {
        "armL": { )" + rotateKeys({0, 0.3f, 0.6f, 0.9f}, {0, -160, -130, -160}) + R"( },
        "forearmL": { )" + rotateKeys({0, 0.3f, 0.6f, 0.9f}, {0, -20, 20, -20}) + R"( } } })";
}

std::string skeletonJson() {
    std::ostringstream out;
    out << R"({ "skeleton": { "hash": "fox", "spine": "3.8.99", "x": -120, "y": -10, "width": 240, "height": 260 },)" << "\n\"bones\": [";
    const std::vector<Bone> list = bones();
    for (size_t i = 0; i < list.size(); ++i) {
        const Bone& b = list[i];
        out << (i ? ",\n" : "\n") << "  { \"name\": \"" << b.name << "\"";
        // The root writes its name only; its zero position and rotation are the format's defaults.
        if (b.parent) out << ", \"parent\": \"" << b.parent << "\", \"x\": " << b.x << ", \"y\": " << b.y << ", \"rotation\": " << b.rotation;
        out << " }";
    }
    out << "\n],\n\"slots\": [";
    bool first = true;
    for (const Slot& s : kSlots) {
        out << (first ? "\n" : ",\n") << "  { \"name\": \"" << s.name << "\", \"bone\": \"" << s.bone
            << "\", \"attachment\": \"" << (*s.attachment ? s.attachment : s.name) << "\" }";
        first = false;
    }
    out << "\n],\n\"skins\": [ { \"name\": \"default\", \"attachments\": {";
    first = true;
    for (const Slot& s : kSlots) {
        out << (first ? "\n" : ",\n") << "  \"" << s.name << "\": { \"" << (*s.attachment ? s.attachment : s.name) << "\": ";
        // Meshes are chosen by slot name, so a further mesh slot needs its own branch here as well
        // as an empty attachment in the table.
        if (std::string(s.name) == "tail") out << tailMesh();
        else if (std::string(s.name) == "belly") out << bellyMesh();
        else out << "{ \"x\": " << s.x << ", \"y\": " << s.y << ", \"width\": " << s.w << ", \"height\": " << s.h << " }";
        out << " }";
        first = false;
    }
    // Events are declared before the animations that fire them; "land" carries the default integer
    // 1.
    out << "\n} } ],\n\"events\": { \"hop\": {}, \"land\": { \"int\": 1 } },\n\"animations\": {\n"
        << idleAnimation() << ",\n" << hopAnimation() << ",\n" << waveAnimation() << "\n} }\n";
    return out.str();
}

}  // namespace

// The initialisers follow the field order of SkeletonRig. The tint reaches only the page, so rigs
// of different colours share identical JSON and atlas text.
SkeletonRig buildFoxRig(stage::Color4B tint) {
    return {skeletonJson(), atlasText(), drawPage(tint)};
}

}  // namespace showcase
