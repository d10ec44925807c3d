// The fruit kinds, each by its own outline (an apple round with a leaf, a pear, a bunch of grapes,
// two cherries, a cut kiwi ...), so a child tells them apart by shape, not only by colour.
#include "tools/content/fruit_symbols.h"

#include <cmath>
#include <functional>

#include "tools/content/drawing_kit.h"
#include "tools/content/painter.h"

namespace content::detail {

namespace {

// Draws one fruit, picked by its kind name, from layered shapes centred near (cx, cy) and scaled
// by s. Bodies are plain circles and ellipses, or outlines sampled into polygons where those do
// not suffice, and mostly take the caller's colour with an ink outline. Parts are painted back to
// front, so the order of calls within a branch matters: details go over the body, and highlights
// come after what they lie on. A separate list gives the kind names, and it has to be kept in step
// with the branches by hand.
const Rgba kStem{120, 80, 40, 255};
const Rgba kLeaf{105, 200, 90, 255};
constexpr float kPi = 3.14159265f;

// A body symmetric about x = cx from `top` down to `bottom` (y down), `halfWidth(t)` wide at the
// fraction t of the way down.
Shape profile(float cx, float top, float bottom, const std::function<float(float)>& halfWidth) {
    // The right side is collected downwards and the left side is appended in reverse, so the 82
    // points run once round the body. Appending the left side downwards too would make the outline
    // cross itself.
    std::vector<Point> right, left;
    constexpr int kSteps = 40;
    for (int i = 0; i <= kSteps; ++i) {
        float t = float(i) / kSteps;
        float y = top + (bottom - top) * t;
        float w = halfWidth(t);
        right.push_back({cx + w, y});
        left.push_back({cx - w, y});
    }
    std::vector<Point> points(right.begin(), right.end());
    points.insert(points.end(), left.rbegin(), left.rend());
    return polygon(points);
}

// (x, y) is the top of the fruit. The stem starts 0.04s below it, inside the body, so no gap
// shows; call this after the body is filled.
void stemAndLeaf(Canvas& c, float x, float y, float s, float o) {
    c.fill(capsule({x, y + s * 0.04f}, {x + s * 0.05f, y - s * 0.1f}, s * 0.035f), kStem);
    c.fillOutlined(ellipse(x + s * 0.15f, y - s * 0.08f, s * 0.13f, s * 0.06f), kLeaf, kInk, o);
}

// White at alpha 140 lets the fruit's colour show through, so it must be drawn after the body.
void shine(Canvas& c, float x, float y, float r) { c.fill(circle(x, y, r), withAlpha(kWhite, 140)); }

}  // namespace

// Returns false for an unknown kind and leaves the canvas untouched, since nothing is drawn before
// a branch is chosen. The kind "fruit" is accepted as another name for the apple.
bool drawFruitSymbol(Canvas& c, const std::string& kind, float cx, float cy, float s, Rgba col) {
    const float o = outlineFor(s);
    auto ol = [&](const Shape& sh, Rgba fill) { c.fillOutlined(sh, fill, kInk, o); };
    const Rgba dark = shade(col, -0.3f);
    if (kind == "apple" || kind == "fruit") {
        ol(circle(cx, cy + s * 0.05f, s * 0.38f), col);
        c.fill(capsule({cx, cy - s * 0.3f}, {cx + s * 0.05f, cy - s * 0.45f}, s * 0.04f), kStem);
        ol(ellipse(cx + s * 0.16f, cy - s * 0.38f, s * 0.14f, s * 0.07f), kLeaf);
        shine(c, cx - s * 0.14f, cy - s * 0.08f, s * 0.08f);
    } else if (kind == "orange" || kind == "apricot" || kind == "peach") {
        float r = kind == "apricot" ? s * 0.32f : s * 0.4f;
        ol(circle(cx, cy + s * 0.06f, r), col);
        if (kind == "orange") {
            for (int n = 0; n < 7; ++n) {
                // Steps of 0.9 radians put the seventh dot at 5.4, short of a full turn of about
                // 6.28, so the dots go nearly all the way round without overlapping.
                float a = float(n) * 0.9f;
                c.fill(circle(cx + r * 0.55f * std::cos(a), cy + s * 0.06f + r * 0.55f * std::sin(a), s * 0.018f), dark);
            }
            c.fill(circle(cx, cy + s * 0.06f - r * 0.88f, s * 0.03f), {90, 150, 60, 255});
            c.fillOutlined(ellipse(cx + s * 0.1f, cy - r + s * 0.02f, s * 0.12f, s * 0.05f), kLeaf, kInk, o);
        } else {
            // The crease down one side, the mark of a stone fruit.
            arc(c, cx + r * 0.9f, cy + s * 0.06f, r * 0.95f, 150, 215, o * 1.2f, dark);
            stemAndLeaf(c, cx, cy + s * 0.06f - r, s, o);
        }
        shine(c, cx - r * 0.4f, cy - r * 0.2f, r * 0.18f);
    } else if (kind == "lemon" || kind == "lime") {
        // Lying down, with a point at each end.
        float rx = kind == "lemon" ? s * 0.46f : s * 0.4f, ry = kind == "lemon" ? s * 0.3f : s * 0.3f;
        std::vector<Point> points;
        for (int i = 0; i < 48; ++i) {
            float a = 2 * kPi * float(i) / 48;
            // The twelfth power keeps the extra length to the two ends: it is the full 0.06s at
            // angle 0, but only about 0.011s at 30 degrees. With s = 100 a lemon reaches 52 pixels
            // to each side instead of 46.
            float tip = std::pow(std::abs(std::cos(a)), 12.0f) * s * 0.06f;
            points.push_back({cx + (rx + tip) * std::cos(a), cy + s * 0.05f + ry * std::sin(a)});
        }
        ol(polygon(points), col);
        if (kind == "lime") c.fillOutlined(ellipse(cx + s * 0.05f, cy - ry - s * 0.02f, s * 0.12f, s * 0.05f), kLeaf, kInk, o);
        shine(c, cx - rx * 0.35f, cy - ry * 0.3f, s * 0.06f);
    } else if (kind == "cherry") {
        Point top{cx + s * 0.06f, cy - s * 0.4f};
        // Both stalks are drawn before either cherry. Each ends 0.16s above a centre, inside the
        // 0.19s radius, so the fruit hides its lower end.
        for (Point p : {Point{cx - s * 0.2f, cy + s * 0.2f}, Point{cx + s * 0.2f, cy + s * 0.24f}}) {
            c.fill(capsule(top, {p.x, p.y - s * 0.16f}, s * 0.025f), {90, 150, 60, 255});
        }
        for (Point p : {Point{cx - s * 0.2f, cy + s * 0.2f}, Point{cx + s * 0.2f, cy + s * 0.24f}}) {
            ol(circle(p.x, p.y, s * 0.19f), col);
            shine(c, p.x - s * 0.07f, p.y - s * 0.06f, s * 0.05f);
        }
        c.fillOutlined(ellipse(top.x + s * 0.13f, top.y + s * 0.02f, s * 0.13f, s * 0.055f), kLeaf, kInk, o);
    } else if (kind == "plum") {
        ol(ellipse(cx, cy + s * 0.06f, s * 0.32f, s * 0.4f), col);
        arc(c, cx + s * 0.3f, cy + s * 0.06f, s * 0.36f, 145, 215, o * 1.2f, dark);
        c.fill(capsule({cx, cy - s * 0.32f}, {cx + s * 0.04f, cy - s * 0.44f}, s * 0.03f), kStem);
        shine(c, cx - s * 0.13f, cy - s * 0.1f, s * 0.06f);
    } else if (kind == "mango") {
        // A fat bean leaning over, its top green.
        std::vector<Point> points;
        for (int i = 0; i < 48; ++i) {
            float a = 2 * kPi * float(i) / 48;
            // The cosine factor makes the right half fatter: the half height is about 0.29s at 60
            // degrees but 0.23s at 120. The turn by -25 degrees then lifts that right end, because
            // y points down.
            float x = s * 0.42f * std::cos(a), y = s * 0.3f * std::sin(a) * (1 + 0.25f * std::cos(a));
            float tilt = deg(-25);
            points.push_back({cx + x * std::cos(tilt) - y * std::sin(tilt), cy + s * 0.06f + x * std::sin(tilt) + y * std::cos(tilt)});
        }
        ol(polygon(points), col);
        c.fill(circle(cx + s * 0.3f, cy - s * 0.14f, s * 0.09f), withAlpha({130, 200, 80, 255}, 200));
        c.fill(capsule({cx + s * 0.33f, cy - s * 0.18f}, {cx + s * 0.38f, cy - s * 0.3f}, s * 0.03f), kStem);
        shine(c, cx - s * 0.15f, cy - s * 0.02f, s * 0.06f);
    } else if (kind == "pear" || kind == "quince") {
        // Narrow at the top, wide at the bottom; the quince lumpier and fatter.
        bool quince = kind == "quince";
        float top = cy - s * 0.34f, bottom = cy + s * 0.4f;
        ol(profile(cx, top, bottom,
                   [&](float t) {
                       // Half the body's width before the ends are rounded, as a fraction of s. It
                       // eases from neck to belly along half a cosine wave and then holds, because
                       // min stops the wave at t = 1 / 1.4, about 0.71. A pear goes from 0.13
                       // through 0.255 to 0.38, a quince from 0.2 to 0.4.
                       float neck = (quince ? 0.2f : 0.13f) + (quince ? 0.2f : 0.25f) * (1 - std::cos(kPi * std::min(1.0f, t * 1.4f))) / 2;
                       // About three shallow waves down the side, each at most 0.02s deep.
                       float lumps = quince ? 0.02f * std::sin(t * 18) : 0;
                       return s * (neck + lumps) * std::pow(std::sin(kPi * std::max(0.04f, t)), 0.35f);
                   }),
           col);
        stemAndLeaf(c, cx, top + s * 0.01f, s, o);
        shine(c, cx - s * 0.14f, cy + s * 0.12f, s * 0.06f);
    } else if (kind == "grape") {
        // A bunch: rows of berries narrowing downwards under a stem.
        c.fill(capsule({cx, cy - s * 0.34f}, {cx + s * 0.04f, cy - s * 0.46f}, s * 0.03f), kStem);
        c.fillOutlined(ellipse(cx + s * 0.16f, cy - s * 0.38f, s * 0.14f, s * 0.06f), kLeaf, kInk, o);
        const int rows[] = {4, 3, 2, 1};
        float r = s * 0.1f;
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < rows[row]; ++k) {
                // Subtracting half of the last index centres each row on cx. With s = 100, r is 10
                // and the four top berries sit at -28.5, -9.5, 9.5 and 28.5. Steps of 1.9r and
                // 1.7r are less than a berry's width, so berries overlap and lower rows lie in
                // front.
                float x = cx + (float(k) - float(rows[row] - 1) / 2) * r * 1.9f, y = cy - s * 0.22f + float(row) * r * 1.7f;
                ol(circle(x, y, r), col);
                shine(c, x - r * 0.35f, y - r * 0.35f, r * 0.25f);
            }
        }
    } else if (kind == "berry") {
        // A strawberry: wide shoulders, a rounded point, seeds and a green crown.
        float top = cy - s * 0.28f, bottom = cy + s * 0.46f;
        ol(profile(cx, top, bottom, [&](float t) { return s * 0.4f * std::pow(std::sin(kPi * (0.5f + 0.5f * t)), 0.7f) * std::min(1.0f, t * 6); }),
           col);
        for (int row = 0; row < 3; ++row) {
            for (int k = -1; k <= 1; ++k) {
                float y = top + s * (0.16f + 0.16f * float(row));
                // The seeds close up as the body narrows: the spacing is 0.2s, 0.15s and 0.1s from
                // top to bottom. The middle row is shifted by 0.05s, so the seeds do not line up
                // in columns.
                float x = cx + float(k) * s * (0.2f - 0.05f * float(row)) + (row % 2 ? s * 0.05f : 0);
                c.fill(ellipse(x, y, s * 0.02f, s * 0.03f), {255, 230, 120, 255});
            }
        }
        // The crown comes last so that it covers the body's top edge.
        ol(star(cx, top, s * 0.2f, s * 0.07f, 5, 90), {90, 170, 70, 255});
    } else if (kind == "kiwi") {
        // Cut in half: brown skin, green flesh, a ring of seeds round a pale middle.
        ol(circle(cx, cy + s * 0.04f, s * 0.42f), {140, 100, 60, 255});
        // For a kiwi the caller's colour is the flesh; the skin keeps its fixed brown and shows as
        // a rim between radius 0.36s and 0.42s. The seeds sit at 0.2s, between the pale middle and
        // that rim.
        c.fill(circle(cx, cy + s * 0.04f, s * 0.36f), col);
        c.fill(circle(cx, cy + s * 0.04f, s * 0.12f), {235, 245, 200, 255});
        for (int n = 0; n < 12; ++n) {
            float a = deg(30.f * float(n));
            c.fill(ellipse(cx + s * 0.2f * std::cos(a), cy + s * 0.04f + s * 0.2f * std::sin(a), s * 0.025f, s * 0.025f), kInk);
        }
    } else {
        return false;
    }
    return true;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each name here has a branch in drawFruitSymbol; a new one needs both. The alias
// "fruit" is left out, so going through the list gives no apple twice.
const std::vector<std::string>& fruitSymbols() {
    static const std::vector<std::string> kinds = {"apple", "orange", "lemon", "lime", "cherry", "plum", "peach",
                                                   "mango", "pear", "quince", "grape", "berry", "kiwi", "apricot"};
    return kinds;
}

}  // namespace content::detail
