// The shared drawing parts.
#include "tools/content/drawing_kit.h"

#include <algorithm>
#include <cmath>

#include "tools/content/painter.h"

namespace content::detail {

// Paints small scenery and face pieces straight onto the caller's canvas, each built from a few
// filled shapes. Positions and sizes are fractions of one size argument, so a piece scales as a
// whole, while outlineFor keeps the line width within fixed limits. Nothing is remembered between
// calls. The order of fills inside a function decides what covers what, and later parts hide the
// seams of earlier ones. Angles are in degrees with y down, which puts 90 at the bottom and 270 at
// the top.
const Rgba kWhite{255, 255, 255, 255};
const std::vector<Rgba> kBright = {{255, 107, 107, 255}, {255, 169, 77, 255}, {255, 212, 59, 255},
                                   {105, 219, 124, 255}, {56, 217, 169, 255}, {77, 171, 247, 255},
                                   {177, 151, 252, 255}, {247, 131, 172, 255}, {192, 138, 90, 255}};

float deg(float d) { return d * float(M_PI) / 180.f; }

// Approximates the curve with 12 straight capsules. Neighbours share an end point, and their round
// ends fill the joint; they also overlap there, so a translucent colour would come out denser at
// the joints. From 20 to 160 degrees each piece spans about 11.7.
void arc(Canvas& c, float cx, float cy, float r, float a0, float a1, float width, Rgba colour) {
    const int steps = 12;
    for (int k = 0; k < steps; ++k) {
        float t0 = deg(a0 + (a1 - a0) * k / steps), t1 = deg(a0 + (a1 - a0) * (k + 1) / steps);
        c.fill(capsule({cx + r * std::cos(t0), cy + r * std::sin(t0)}, {cx + r * std::cos(t1), cy + r * std::sin(t1)},
                       width / 2),
               colour);
    }
}

// Sizes under 42 stay at 1.5 and sizes over 168 at 6; a size of 100 gives about 3.6.
float outlineFor(float size) { return std::clamp(size / 28.f, 1.5f, 6.f); }

void cloud(Canvas& c, float cx, float cy, float s, Rgba colour) {
    float o = outlineFor(s);
    std::vector<Shape> puffs = {ellipse(cx, cy + s * 0.1f, s * 0.55f, s * 0.28f), circle(cx - s * 0.25f, cy, s * 0.22f),
                                circle(cx + s * 0.05f, cy - s * 0.12f, s * 0.28f), circle(cx + s * 0.32f, cy, s * 0.2f)};
    // All the ink goes down before any colour. Outlining puff by puff would leave the ink of later
    // puffs running across earlier ones.
    for (auto& p : puffs) c.fill(p, kInk, o);
    for (auto& p : puffs) c.fill(p, colour);
}

void sun(Canvas& c, float cx, float cy, float r) {
    for (int k = 0; k < 10; ++k) {
        float a = deg(36.f * k);
        // With r = 40 a ray runs from 50 to 64 pixels from the centre, clear of the disc and its
        // outline, which end near 43.
        c.fill(capsule({cx + r * 1.25f * std::cos(a), cy + r * 1.25f * std::sin(a)},
                       {cx + r * 1.6f * std::cos(a), cy + r * 1.6f * std::sin(a)}, r * 0.08f),
               {255, 200, 60, 255});
    }
    c.fillOutlined(circle(cx, cy, r), {255, 214, 77, 255}, {230, 150, 40, 255}, outlineFor(r * 2));
}

void flower(Canvas& c, float cx, float cy, float r, Rgba petal) {
    for (int k = 0; k < 5; ++k) {
        // Taking off 90 points the first petal straight up. Petals of radius 0.7r sit r from the
        // centre and leave a gap of 0.3r there, which the 0.55r middle covers afterwards.
        float a = deg(72.f * k - 90);
        c.fill(circle(cx + r * std::cos(a), cy + r * std::sin(a), r * 0.7f), petal);
    }
    c.fill(circle(cx, cy, r * 0.55f), {255, 214, 77, 255});
}

void tree(Canvas& c, float x, float ground, float s, Rgba leaves) {
    c.fillOutlined(roundRect(x - s * 0.08f, ground - s * 0.5f, s * 0.16f, s * 0.5f, s * 0.05f), {160, 110, 70, 255},
                   kInk, outlineFor(s));
    // The crown reaches down to 0.35s above the ground and the trunk up to 0.5s, so the crown must
    // come second to hide the trunk's top.
    c.fillOutlined(circle(x, ground - s * 0.7f, s * 0.35f), leaves, kInk, outlineFor(s));
    c.fill(circle(x - s * 0.1f, ground - s * 0.8f, s * 0.1f), shade(leaves, 0.3f));
}

void house(Canvas& c, float cx, float ground, float s, Rgba wall, Rgba roof) {
    float o = outlineFor(s);
    c.fillOutlined(roundRect(cx - s * 0.4f, ground - s * 0.55f, s * 0.8f, s * 0.55f, s * 0.04f), wall, kInk, o);
    // The roof's base lies 0.05s below the wall's top edge and covers it, so the wall has to be
    // drawn first.
    c.fillOutlined(polygon({{cx - s * 0.5f, ground - s * 0.5f}, {cx, ground - s * 0.95f}, {cx + s * 0.5f, ground - s * 0.5f}}),
                   roof, kInk, o);
    c.fillOutlined(roundRect(cx - s * 0.1f, ground - s * 0.3f, s * 0.2f, s * 0.3f, s * 0.04f), {160, 110, 70, 255},
                   kInk, o * 0.7f);
    c.fillOutlined(roundRect(cx + s * 0.16f, ground - s * 0.42f, s * 0.16f, s * 0.14f, s * 0.03f), {190, 230, 255, 255},
                   kInk, o * 0.7f);
}

void eyes(Canvas& c, float cx, float cy, float s, const std::string& expression) {
    float dx = s * 0.22f, r = s * 0.09f;
    for (float side : {-1.f, 1.f}) {
        float ex = cx + side * dx;
        if (expression == "happy") {
            arc(c, ex, cy + r * 0.3f, r, 200, 340, r * 0.5f, kInk);
        } else {
            float rr = expression == "surprised" ? r * 1.3f : r;
            c.fillOutlined(ellipse(ex, cy, rr, rr * 1.2f), kWhite, kInk, std::max(1.f, s * 0.012f));
            c.fill(ellipse(ex + rr * 0.1f, cy + rr * 0.1f, rr * 0.55f, rr * 0.7f), kInk);
            c.fill(circle(ex + rr * 0.3f, cy - rr * 0.2f, rr * 0.2f), kWhite);
        }
        if (expression == "throw" || expression == "worried") {
            float tilt = expression == "throw" ? -side : side;
            c.fill(capsule({ex - r, cy - r * 2.f + tilt * r * 0.4f}, {ex + r, cy - r * 2.f - tilt * r * 0.4f}, r * 0.22f), kInk);
        }
    }
}

void mouth(Canvas& c, float cx, float cy, float s, const std::string& expression) {
    // Used directly as a capsule radius below; arc takes a full width and halves it, so those
    // calls pass w * 2 for the same thickness.
    float w = std::max(1.5f, s * 0.035f);
    if (expression == "happy") {
        c.fillOutlined(polygon({{cx - s * 0.18f, cy}, {cx + s * 0.18f, cy}, {cx + s * 0.12f, cy + s * 0.12f},
                                {cx, cy + s * 0.16f}, {cx - s * 0.12f, cy + s * 0.12f}}),
                       {230, 80, 90, 255}, kInk, w);
    } else if (expression == "surprised") {
        c.fillOutlined(ellipse(cx, cy + s * 0.05f, s * 0.07f, s * 0.09f), {200, 60, 70, 255}, kInk, w);
    } else if (expression == "throw") {
        c.fill(capsule({cx - s * 0.1f, cy + s * 0.05f}, {cx + s * 0.1f, cy + s * 0.03f}, w), kInk);
    } else if (expression == "worried") {
        arc(c, cx, cy + s * 0.14f, s * 0.1f, 210, 330, w * 2, kInk);
    } else {
        // Also the mouth for any unknown expression. Going from 20 to 160 passes the bottom of the
        // circle, so the corners turn up; the worried arc passes the top and turns them down.
        arc(c, cx, cy - s * 0.02f, s * 0.13f, 20, 160, w * 2, kInk);
    }
}


}  // namespace content::detail
