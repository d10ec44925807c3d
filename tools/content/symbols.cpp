// Symbols: the small drawings on icons, cards and objects, each a few outlined flat shapes.
#include <algorithm>
#include <cmath>
#include <set>

#include "tools/content/drawing_kit.h"
#include "tools/content/fruit_symbols.h"
#include "tools/content/painter.h"

namespace content {

using namespace detail;

// Maps a symbol name to a drawing built from flat shapes, and tells callers beforehand whether a
// name is known. isKnownSymbol looks in its own set and then in the fruit list; drawSymbol walks
// one chain of name tests and paints straight onto the canvas it is given. The set and the chain
// are separate, so a new name has to be added to both. Within a branch later shapes cover earlier
// ones, so the order of the calls is part of the picture.
bool isKnownSymbol(const std::string& symbol) {
    // Built on the first call and kept. The match is exact, so "Star" is not known.
    static const std::set<std::string> symbols = {
        "star",    "heart",  "home",      "house",   "cancel",  "close",    "option",   "setup",     "gear",    "pause",
        "sound_on", "sound_off", "wifi",  "tools",   "maintenance", "privacy", "shield", "check",     "check_on", "play",
        "youtube", "arrow",  "car",       "plane",   "fish",    "whale",    "cloud",    "storm",     "fruit",   "apple",
        "cookie",  "pan",    "drop",      "raindrop", "water",  "ball",     "wand",     "hurdle",    "note",    "music",
        "drum",    "rabbit", "bunny",     "hammer",  "basket",  "rocket",   "float",    "smoke",     "smog",    "flame",
        "fire",    "spark",  "effect",    "rainbow", "snow",    "snowflake", "shadow",  "bubble",    "think",   "hand",
        "book",    "storybook", "gift",   "flower",    "tree",    "moon",    "sun",      "ad",       "megaphone", "pot",     "cooking",
        "puzzle",  "search", "kid",       "bear",    "cat",     "dog",      "frog",     "magician",  "fox",
        "airplane", "jet_flame", "hammer_kid", "two_cooks", "cookie_star", "cookie_heart", "cookie_berry",
        "cookie_flower", "guitar", "trumpet", "keyboard", "violin", "flute"};
    // Fruit names come from the fruit module's own list, so one added there is known here without
    // a change to the set above.
    const auto& fruits = fruitSymbols();
    return symbols.count(symbol) != 0 || std::find(fruits.begin(), fruits.end(), symbol) != fruits.end();
}

// Draws around the centre (cx, cy), with coordinates written as fractions of s and y growing
// downward: at s = 100, cy + s * 0.45f is 45 below the centre. col tints only the branches that
// use it; others, such as star, heart and flame, have fixed colours. An unmatched name does not
// fail but gets the lettered disc at the end.
void drawSymbol(Canvas& c, const std::string& symbol, float cx, float cy, float s, Rgba col) {
    // One outline width, taken from the whole symbol's size, so small parts get the same line as
    // large ones.
    float o = outlineFor(s);
    // For shapes with an ink edge. Details painted with c.fill directly, such as eyes and
    // highlights, go without one.
    auto ol = [&](const Shape& sh, Rgba fill) { c.fillOutlined(sh, fill, kInk, o); };
    const std::string& k = symbol;
    if (k == "star") {
        // At s = 92 the two radii are 46 and 20.
        ol(star(cx, cy, s / 2, s / 4.6f, 5), {255, 212, 59, 255});
    } else if (k == "heart") {
        ol(polygon({{cx, cy + s * 0.42f}, {cx - s * 0.48f, cy - s * 0.05f}, {cx - s * 0.3f, cy - s * 0.35f}, {cx, cy - s * 0.15f},
                    {cx + s * 0.3f, cy - s * 0.35f}, {cx + s * 0.48f, cy - s * 0.05f}}),
           {255, 107, 107, 255});
    } else if (k == "home" || k == "house") {
        // The y passed is the ground line, near the bottom of the symbol. "home" is coloured from
        // col, while "house" ignores it for fixed cream and red.
        house(c, cx, cy + s * 0.45f, s, k == "home" ? col : kCream, k == "home" ? shade(col, -0.3f) : Rgba{240, 82, 82, 255});
    } else if (k == "cancel" || k == "close") {
        // Both bars are painted in ink before either gets its colour. Outlining them one after the
        // other would run the second bar's ink edge across the first at the crossing.
        c.fill(capsule({cx - s * 0.32f, cy - s * 0.32f}, {cx + s * 0.32f, cy + s * 0.32f}, s * 0.12f), kInk, o);
        c.fill(capsule({cx + s * 0.32f, cy - s * 0.32f}, {cx - s * 0.32f, cy + s * 0.32f}, s * 0.12f), kInk, o);
        c.fill(capsule({cx - s * 0.32f, cy - s * 0.32f}, {cx + s * 0.32f, cy + s * 0.32f}, s * 0.12f), col);
        c.fill(capsule({cx + s * 0.32f, cy - s * 0.32f}, {cx - s * 0.32f, cy + s * 0.32f}, s * 0.12f), col);
    } else if (k == "option" || k == "setup" || k == "gear") {
        // Eight points with radii as close as 0.48 and 0.36 read as the teeth of a wheel instead
        // of a star.
        ol(star(cx, cy, s * 0.48f, s * 0.36f, 8, -90), col);
        // The hub is a darker disc, not a hole, so the background does not show through.
        c.fill(circle(cx, cy, s * 0.16f), shade(col, -0.35f));
    } else if (k == "pause") {
        // The bars span -0.3 to -0.1 and 0.1 to 0.3, leaving a gap as wide as one bar.
        ol(roundRect(cx - s * 0.3f, cy - s * 0.35f, s * 0.2f, s * 0.7f, s * 0.06f), col);
        ol(roundRect(cx + s * 0.1f, cy - s * 0.35f, s * 0.2f, s * 0.7f, s * 0.06f), col);
    } else if (k == "sound_on" || k == "sound_off") {
        // The speaker is common to both names; only what stands to its right differs.
        ol(polygon({{cx - s * 0.4f, cy - s * 0.15f}, {cx - s * 0.2f, cy - s * 0.15f}, {cx + s * 0.05f, cy - s * 0.4f},
                    {cx + s * 0.05f, cy + s * 0.4f}, {cx - s * 0.2f, cy + s * 0.15f}, {cx - s * 0.4f, cy + s * 0.15f}}),
           col);
        if (k == "sound_on") {
            // Angle 0 points right, so -50 to 50 opens the waves away from the speaker, both
            // centred on the cone's edge.
            arc(c, cx + s * 0.05f, cy, s * 0.22f, -50, 50, s * 0.07f, col);
            arc(c, cx + s * 0.05f, cy, s * 0.38f, -50, 50, s * 0.07f, col);
        } else {
            c.fill(capsule({cx + s * 0.15f, cy - s * 0.18f}, {cx + s * 0.45f, cy + s * 0.18f}, s * 0.06f), {240, 82, 82, 255});
            c.fill(capsule({cx + s * 0.45f, cy - s * 0.18f}, {cx + s * 0.15f, cy + s * 0.18f}, s * 0.06f), {240, 82, 82, 255});
        }
    } else if (k == "wifi") {
        // At s = 100 the radii are 16, 32 and 48. With y downward, 270 degrees is straight up, so
        // 225 to 315 is the upper quarter.
        for (int r = 1; r <= 3; ++r) arc(c, cx, cy + s * 0.3f, s * 0.16f * r, 225, 315, s * 0.08f, col);
        c.fill(circle(cx, cy + s * 0.3f, s * 0.07f), col);
    } else if (k == "tools" || k == "maintenance") {
        c.fill(capsule({cx - s * 0.3f, cy + s * 0.3f}, {cx + s * 0.2f, cy - s * 0.2f}, s * 0.09f), col, o);
        c.fill(capsule({cx - s * 0.3f, cy + s * 0.3f}, {cx + s * 0.2f, cy - s * 0.2f}, s * 0.09f), col);
        // The head comes after the handle and covers its upper end.
        ol(circle(cx + s * 0.25f, cy - s * 0.25f, s * 0.17f), col);
        c.fill(circle(cx + s * 0.32f, cy - s * 0.32f, s * 0.08f), shade(col, -0.5f));
    } else if (k == "privacy" || k == "shield") {
        ol(polygon({{cx, cy - s * 0.45f}, {cx + s * 0.38f, cy - s * 0.3f}, {cx + s * 0.3f, cy + s * 0.2f}, {cx, cy + s * 0.45f},
                    {cx - s * 0.3f, cy + s * 0.2f}, {cx - s * 0.38f, cy - s * 0.3f}}),
           col);
        // Angles 20 to 160 lie below the centre when y grows downward, so the stroke sags like a
        // smile.
        arc(c, cx, cy - s * 0.02f, s * 0.14f, 20, 160, s * 0.06f, kWhite);
    } else if (k == "check" || k == "check_on") {
        // "check" is the empty box; only "check_on" gets the tick.
        ol(roundRect(cx - s * 0.4f, cy - s * 0.4f, s * 0.8f, s * 0.8f, s * 0.12f), kWhite);
        if (k == "check_on") {
            // The two strokes share the point (-0.04, 0.2), which closes the corner of the tick.
            c.fill(capsule({cx - s * 0.22f, cy}, {cx - s * 0.04f, cy + s * 0.2f}, s * 0.08f), {60, 170, 80, 255});
            c.fill(capsule({cx - s * 0.04f, cy + s * 0.2f}, {cx + s * 0.28f, cy - s * 0.25f}, s * 0.08f), {60, 170, 80, 255});
        }
    } else if (k == "play" || k == "youtube") {
        // Plain "play" is a bare white triangle and needs a darker ground behind it; "youtube"
        // brings its own red plate.
        if (k == "youtube") ol(roundRect(cx - s * 0.45f, cy - s * 0.32f, s * 0.9f, s * 0.64f, s * 0.16f), {240, 50, 50, 255});
        // The corners' x values -0.14, 0.22 and -0.14 average about -0.02, so the triangle looks
        // centred although its extent is not.
        c.fill(polygon({{cx - s * 0.14f, cy - s * 0.2f}, {cx + s * 0.22f, cy}, {cx - s * 0.14f, cy + s * 0.2f}}), kWhite);
    } else if (k == "arrow") {
        // The tip is at -0.45, so the arrow points left.
        ol(polygon({{cx - s * 0.45f, cy}, {cx - s * 0.05f, cy - s * 0.38f}, {cx - s * 0.05f, cy - s * 0.15f}, {cx + s * 0.4f, cy - s * 0.15f},
                    {cx + s * 0.4f, cy + s * 0.15f}, {cx - s * 0.05f, cy + s * 0.15f}, {cx - s * 0.05f, cy + s * 0.38f}}),
           col);
    } else if (k == "car") {
        ol(roundRect(cx - s * 0.45f, cy - s * 0.05f, s * 0.9f, s * 0.3f, s * 0.1f), col);
        // The cabin reaches 0.05 s into the body and is drawn later, so it sits over the body's
        // top edge without a gap.
        ol(roundRect(cx - s * 0.25f, cy - s * 0.28f, s * 0.45f, s * 0.28f, s * 0.1f), shade(col, 0.2f));
        c.fill(roundRect(cx - s * 0.18f, cy - s * 0.22f, s * 0.14f, s * 0.16f, s * 0.04f), {200, 235, 255, 255});
        c.fill(roundRect(cx + s * 0.01f, cy - s * 0.22f, s * 0.14f, s * 0.16f, s * 0.04f), {200, 235, 255, 255});
        // side mirrors one wheel to the other end; both come last to overlap the lower edge of the
        // body.
        for (float side : {-1.f, 1.f}) {
            ol(circle(cx + side * s * 0.26f, cy + s * 0.27f, s * 0.13f), {60, 60, 70, 255});
            c.fill(circle(cx + side * s * 0.26f, cy + s * 0.27f, s * 0.05f), {220, 220, 220, 255});
        }
    } else if (k == "plane") {
        // The nose is on the right: the window sits at +0.25 and the tail fin between -0.38 and
        // -0.2.
        ol(ellipse(cx, cy, s * 0.45f, s * 0.14f), col);
        ol(polygon({{cx - s * 0.05f, cy}, {cx + s * 0.15f, cy}, {cx - s * 0.1f, cy + s * 0.4f}, {cx - s * 0.25f, cy + s * 0.4f}}),
           shade(col, -0.2f));
        ol(polygon({{cx - s * 0.38f, cy - s * 0.02f}, {cx - s * 0.3f, cy - s * 0.3f}, {cx - s * 0.2f, cy - s * 0.3f}, {cx - s * 0.2f, cy}}),
           shade(col, -0.2f));
        c.fill(circle(cx + s * 0.25f, cy - s * 0.03f, s * 0.06f), {200, 235, 255, 255});
    } else if (k == "airplane") {
        // A side view flying right, 1.75 times as wide as high (for wide frames): open cockpit on
        // top, left of the middle, where a pilot's head goes; propeller at the nose.
        float h = s;
        Rgba dark = shade(col, -0.25f);
        // The tail fin is drawn first so that the fuselage hides its root.
        ol(polygon({{cx - h * 0.8f, cy - h * 0.02f}, {cx - h * 0.86f, cy - h * 0.42f}, {cx - h * 0.68f, cy - h * 0.42f},
                    {cx - h * 0.5f, cy - h * 0.04f}}),
           dark);
        ol(polygon({{cx - h * 0.86f, cy + h * 0.02f}, {cx - h * 0.6f, cy - h * 0.1f}, {cx + h * 0.55f, cy - h * 0.12f},
                    {cx + h * 0.75f, cy}, {cx + h * 0.7f, cy + h * 0.2f}, {cx - h * 0.5f, cy + h * 0.22f}}),
           col);
        // The dark ellipse is the cockpit opening, painted over the fuselage's upper edge.
        c.fill(ellipse(cx - h * 0.18f, cy - h * 0.1f, h * 0.22f, h * 0.06f), shade(col, -0.6f));
        ol(polygon({{cx + h * 0.12f, cy - h * 0.1f}, {cx + h * 0.2f, cy - h * 0.3f}, {cx + h * 0.3f, cy - h * 0.11f}}),
           withAlpha({200, 235, 255, 255}, 230));
        ol(roundRect(cx - h * 0.35f, cy + h * 0.06f, h * 0.7f, h * 0.14f, h * 0.06f), dark);
        ol(ellipse(cx + h * 0.78f, cy + h * 0.06f, h * 0.05f, h * 0.36f), {110, 110, 120, 255});
        ol(circle(cx + h * 0.78f, cy + h * 0.06f, h * 0.07f), {255, 212, 59, 255});
        // x is the top of each strut; the strut leans 0.04 h to the right and the wheel is centred
        // under its lower end.
        for (float x : {-0.2f, 0.3f}) {
            c.fill(capsule({cx + h * x, cy + h * 0.2f}, {cx + h * (x + 0.04f), cy + h * 0.36f}, h * 0.03f), kInk);
            ol(circle(cx + h * (x + 0.04f), cy + h * 0.38f, h * 0.07f), {60, 60, 70, 255});
        }
    } else if (k == "fish" || k == "whale") {
        // Scales the fish body to 0.8 of the whale's. The half widths come to 0.32 + 0.05 = 0.37 s
        // for a whale and 0.256 + 0.05 = 0.306 s for a fish.
        float big = k == "whale" ? 1.f : 0.8f;
        // The tail goes first: its front corner at 0.2 s * big lies inside the body, which then
        // covers it.
        ol(polygon({{cx + s * 0.2f * big, cy}, {cx + s * 0.48f, cy - s * 0.22f}, {cx + s * 0.48f, cy + s * 0.22f}}), shade(col, -0.2f));
        ol(ellipse(cx - s * 0.05f, cy, s * 0.32f * big + s * 0.05f, s * 0.22f * big), col);
        c.fill(circle(cx - s * 0.2f, cy - s * 0.05f, s * 0.05f), kInk);
        c.fill(circle(cx - s * 0.19f, cy - s * 0.06f, s * 0.015f), kWhite);
    } else if (k == "cloud" || k == "storm") {
        // Both names share the cloud shape; "storm" makes it grey and adds a bolt afterwards, so
        // the bolt's top shows over the cloud.
        cloud(c, cx, cy - s * 0.05f, s * 0.9f, k == "storm" ? Rgba{150, 150, 170, 255} : kWhite);
        if (k == "storm")
            ol(polygon({{cx, cy + s * 0.05f}, {cx + s * 0.12f, cy + s * 0.05f}, {cx + s * 0.02f, cy + s * 0.22f}, {cx + s * 0.12f, cy + s * 0.22f},
                        {cx - s * 0.08f, cy + s * 0.48f}, {cx - s * 0.02f, cy + s * 0.28f}, {cx - s * 0.1f, cy + s * 0.28f}}),
               {255, 212, 59, 255});
    } else if (drawFruitSymbol(c, k, cx, cy, s, col)) {
    } else if (k == "cookie") {
        // Reached only when drawFruitSymbol returned false; a true result ends the chain there
        // with nothing more to draw.
        ol(circle(cx, cy, s * 0.42f), col);
        for (int n = 0; n < 6; ++n) {
            // Six chips 60 degrees apart, turned by 15 degrees.
            float a = deg(60.f * n + 15);
            c.fill(circle(cx + s * 0.22f * std::cos(a), cy + s * 0.22f * std::sin(a), s * 0.05f), {110, 70, 40, 255});
        }
    } else if (k == "cookie_star" || k == "cookie_heart" || k == "cookie_berry" || k == "cookie_flower") {
        // The cookie kinds by their shape; the colour says how far baked.
        Rgba dots = k == "cookie_berry" ? Rgba{220, 40, 80, 255} : Rgba{110, 70, 40, 255};
        if (k == "cookie_star") {
            ol(star(cx, cy, s * 0.48f, s * 0.26f, 5), col);
        } else if (k == "cookie_heart") {
            ol(polygon({{cx, cy + s * 0.44f}, {cx - s * 0.48f, cy - s * 0.02f}, {cx - s * 0.36f, cy - s * 0.36f}, {cx - s * 0.12f, cy - s * 0.4f},
                        {cx, cy - s * 0.2f}, {cx + s * 0.12f, cy - s * 0.4f}, {cx + s * 0.36f, cy - s * 0.36f}, {cx + s * 0.48f, cy - s * 0.02f}}),
               col);
        } else if (k == "cookie_flower") {
            for (int n = 0; n < 6; ++n) {
                // The petals are centred 0.25 s out with radius 0.2 s, so the flower reaches 0.45
                // s from its centre.
                float a = deg(60.f * n);
                ol(circle(cx + s * 0.25f * std::cos(a), cy + s * 0.25f * std::sin(a), s * 0.2f), col);
            }
            // This disc in the petals' colour hides their outlines where they overlap in the
            // middle; the yellow centre goes on top.
            c.fill(circle(cx, cy, s * 0.3f), col);
            c.fill(circle(cx, cy, s * 0.12f), {255, 200, 40, 255});
        } else {
            // The berry cookie is a plain round one, told apart by its red dots.
            ol(circle(cx, cy, s * 0.42f), col);
        }
        if (k != "cookie_flower") {
            for (int n = 0; n < 5; ++n) {
                float a = deg(72.f * n + 20);
                // The ring of dots is a little flatter than a circle and lowered by 0.03 s. At s =
                // 100 the first dot, at 20 degrees, lies 15 right of the centre and 4.8 + 3 = 7.8
                // below it.
                c.fill(circle(cx + s * 0.16f * std::cos(a), cy + s * 0.14f * std::sin(a) + s * 0.03f, s * 0.045f), dots);
            }
        }
    } else if (k == "two_cooks") {
        // Two cooks side by side without heads (the game puts a bunny's head and the child's face on
        // them), their hands meeting in front: drawn for a picture 340 x 260, s its height.
        struct Cook {
            // Centre line and top of the body, as fractions of the picture's height from its
            // top-left corner.
            float x, neck;
            Rgba body;
        };
        for (Cook cook : {Cook{0.381f, 0.24f, {247, 131, 172, 255}}, Cook{0.942f, 0.33f, {105, 219, 124, 255}}}) {
            // 0.654 is half of 340 / 260, the picture's half width measured in heights. At s = 260
            // the first cook's neck falls at about (99, 62) from the top left.
            float bx = cx - s * 0.654f + s * cook.x, top = cy - s * 0.5f + s * cook.neck;
            for (float side : {-1.f, 1.f})
                c.fillOutlined(capsule({bx + side * s * 0.15f, top + s * 0.12f}, {bx + side * s * 0.05f, top + s * 0.14f}, s * 0.05f),
                               cook.body, kInk, o);
            c.fillOutlined(ellipse(bx, top + s * 0.3f, s * 0.2f, s * 0.3f), cook.body, kInk, o);
            c.fill(ellipse(bx, top + s * 0.36f, s * 0.12f, s * 0.18f), shade(cook.body, 0.45f));
        }
    } else if (k == "pan") {
        c.fill(capsule({cx + s * 0.3f, cy}, {cx + s * 0.5f, cy}, s * 0.06f), {90, 60, 40, 255}, o);
        c.fill(capsule({cx + s * 0.3f, cy}, {cx + s * 0.5f, cy}, s * 0.06f), {90, 60, 40, 255});
        // The pan's left-shifted disc ends at 0.33 s and covers the start of the handle at 0.3 s.
        ol(circle(cx - s * 0.05f, cy, s * 0.38f), {80, 84, 96, 255});
        c.fill(circle(cx - s * 0.05f, cy, s * 0.3f), {120, 126, 140, 255});
    } else if (k == "drop" || k == "raindrop" || k == "water") {
        // An alpha of 220 lets a little of the background through the water.
        ol(polygon({{cx, cy - s * 0.45f}, {cx + s * 0.28f, cy + s * 0.05f}, {cx + s * 0.2f, cy + s * 0.32f}, {cx, cy + s * 0.42f},
                    {cx - s * 0.2f, cy + s * 0.32f}, {cx - s * 0.28f, cy + s * 0.05f}}),
           withAlpha({120, 200, 255, 255}, 220));
        c.fill(circle(cx - s * 0.08f, cy + s * 0.05f, s * 0.06f), withAlpha(kWhite, 200));
    } else if (k == "ball") {
        ol(circle(cx, cy, s * 0.4f), col);
        arc(c, cx, cy, s * 0.28f, 200, 340, s * 0.07f, kWhite);
    } else if (k == "wand") {
        c.fill(capsule({cx - s * 0.35f, cy + s * 0.35f}, {cx + s * 0.12f, cy - s * 0.12f}, s * 0.06f), kInk, o);
        c.fill(capsule({cx - s * 0.35f, cy + s * 0.35f}, {cx + s * 0.12f, cy - s * 0.12f}, s * 0.06f), {110, 70, 40, 255});
        // Drawn last and centred just beyond the tip, so the star hides the end of the stick.
        ol(star(cx + s * 0.18f, cy - s * 0.18f, s * 0.26f, s * 0.11f, 5), col);
    } else if (k == "hurdle") {
        // The posts come before the bar, which overlaps their tops by 0.05 s.
        for (float side : {-1.f, 1.f}) ol(roundRect(cx + side * s * 0.35f - s * 0.05f, cy - s * 0.1f, s * 0.1f, s * 0.5f, s * 0.03f), {240, 240, 240, 255});
        ol(roundRect(cx - s * 0.48f, cy - s * 0.25f, s * 0.96f, s * 0.2f, s * 0.05f), col);
        // Gives four slanted stripes, at -0.35, -0.1, 0.15 and 0.4. The limit of 0.45 lies well
        // clear of the last value and of the next one, 0.65, so float rounding cannot change the
        // count.
        for (float x = -0.35f; x < 0.45f; x += 0.25f)
            c.fill(polygon({{cx + s * x, cy - s * 0.25f}, {cx + s * (x + 0.1f), cy - s * 0.25f}, {cx + s * (x + 0.02f), cy - s * 0.05f},
                            {cx + s * (x - 0.08f), cy - s * 0.05f}}),
                   kWhite);
    } else if (k == "note" || k == "music") {
        c.fill(capsule({cx + s * 0.12f, cy - s * 0.4f}, {cx + s * 0.12f, cy + s * 0.2f}, s * 0.05f), kInk);
        ol(ellipse(cx - s * 0.02f, cy + s * 0.24f, s * 0.17f, s * 0.12f), col);
        c.fill(capsule({cx + s * 0.12f, cy - s * 0.4f}, {cx + s * 0.35f, cy - s * 0.25f}, s * 0.05f), kInk);
    } else if (k == "guitar") {
        c.fill(capsule({cx + s * 0.05f, cy + s * 0.05f}, {cx + s * 0.38f, cy - s * 0.38f}, s * 0.05f), {120, 80, 50, 255}, o);
        c.fill(capsule({cx + s * 0.05f, cy + s * 0.05f}, {cx + s * 0.38f, cy - s * 0.38f}, s * 0.05f), {170, 120, 70, 255});
        // Two overlapping discs form the body; they follow the neck and cover its lower end. The
        // sound hole below is placed where they overlap.
        ol(circle(cx - s * 0.12f, cy + s * 0.18f, s * 0.2f), col);
        ol(circle(cx + s * 0.02f, cy + s * 0.02f, s * 0.14f), col);
        c.fill(circle(cx - s * 0.07f, cy + s * 0.12f, s * 0.06f), kInk);
    } else if (k == "trumpet") {
        ol(roundRect(cx - s * 0.42f, cy - s * 0.05f, s * 0.55f, s * 0.1f, s * 0.05f), col);
        ol(polygon({{cx + s * 0.1f, cy - s * 0.06f}, {cx + s * 0.42f, cy - s * 0.22f}, {cx + s * 0.42f, cy + s * 0.22f},
                    {cx + s * 0.1f, cy + s * 0.06f}}),
           col);
        // Three valves at -0.2, -0.1 and 0. Each is 0.15 s tall from -0.2 s, so it ends on the
        // tube's top edge at -0.05 s.
        for (int v = 0; v < 3; ++v) ol(roundRect(cx - s * (0.2f - 0.1f * v), cy - s * 0.2f, s * 0.05f, s * 0.15f, s * 0.02f), col);
    } else if (k == "keyboard") {
        ol(roundRect(cx - s * 0.42f, cy - s * 0.16f, s * 0.84f, s * 0.32f, s * 0.04f), kWhite);
        // Six evenly spaced places with the third left empty, which makes the groups of two and
        // three black keys of a piano octave.
        for (int key = 0; key < 6; ++key)
            if (key != 2) c.fill(roundRect(cx - s * 0.3f + s * 0.12f * key, cy - s * 0.16f, s * 0.06f, s * 0.18f, 0), kInk);
    } else if (k == "violin") {
        ol(ellipse(cx, cy + s * 0.12f, s * 0.16f, s * 0.22f), col);
        ol(ellipse(cx, cy - s * 0.12f, s * 0.12f, s * 0.14f), col);
        c.fill(capsule({cx, cy - s * 0.2f}, {cx, cy - s * 0.45f}, s * 0.035f), kInk);
        // The bow is painted last so that it crosses over the body and neck.
        c.fill(capsule({cx - s * 0.4f, cy + s * 0.3f}, {cx + s * 0.35f, cy - s * 0.25f}, s * 0.02f), {120, 80, 50, 255});
    } else if (k == "flute") {
        ol(capsule({cx - s * 0.45f, cy + s * 0.12f}, {cx + s * 0.45f, cy - s * 0.12f}, s * 0.05f), col);
        // The holes follow the tube's slope: it rises 0.24 s over a run of 0.9 s, about 0.027 s
        // for each step of 0.1 s.
        for (int hole = 0; hole < 4; ++hole) c.fill(circle(cx - s * 0.1f + s * 0.1f * hole, cy + s * 0.027f - s * 0.027f * hole, s * 0.02f), kInk);
    } else if (k == "drum") {
        ol(roundRect(cx - s * 0.38f, cy - s * 0.2f, s * 0.76f, s * 0.45f, s * 0.08f), col);
        // The skin is centred on the shell's top edge and drawn after it, which makes the drum
        // look round.
        ol(ellipse(cx, cy - s * 0.2f, s * 0.38f, s * 0.12f), kCream);
    } else if (k == "rabbit" || k == "bunny") {
        // Ears go before the head, which covers their lower ends.
        for (float side : {-1.f, 1.f}) ol(ellipse(cx + side * s * 0.12f, cy - s * 0.28f, s * 0.07f, s * 0.2f), kWhite);
        ol(circle(cx, cy + s * 0.08f, s * 0.26f), kWhite);
        c.fill(circle(cx - s * 0.09f, cy + s * 0.03f, s * 0.03f), kInk);
        c.fill(circle(cx + s * 0.09f, cy + s * 0.03f, s * 0.03f), kInk);
        c.fill(circle(cx, cy + s * 0.12f, s * 0.03f), {255, 130, 150, 255});
    } else if (k == "hammer") {
        c.fill(capsule({cx - s * 0.3f, cy + s * 0.35f}, {cx + s * 0.05f, cy - s * 0.05f}, s * 0.06f), {150, 100, 60, 255}, o);
        c.fill(capsule({cx - s * 0.3f, cy + s * 0.35f}, {cx + s * 0.05f, cy - s * 0.05f}, s * 0.06f), {150, 100, 60, 255});
        ol(roundRect(cx - s * 0.12f, cy - s * 0.38f, s * 0.5f, s * 0.3f, s * 0.08f), col);
    } else if (k == "basket") {
        ol(polygon({{cx - s * 0.42f, cy - s * 0.05f}, {cx + s * 0.42f, cy - s * 0.05f}, {cx + s * 0.3f, cy + s * 0.38f}, {cx - s * 0.3f, cy + s * 0.38f}}),
           {200, 140, 70, 255});
        // Angles 180 to 360 are the upper half, so the handle arches over the rim from inside both
        // of its corners.
        arc(c, cx, cy - s * 0.05f, s * 0.32f, 180, 360, s * 0.06f, {150, 100, 50, 255});
    } else if (k == "rocket") {
        ol(ellipse(cx, cy, s * 0.16f, s * 0.42f), kWhite);
        ol(circle(cx, cy - s * 0.1f, s * 0.08f), {120, 200, 255, 255});
        // The flame starts inside the hull's lower end and points down, so the rocket flies
        // upward.
        ol(polygon({{cx - s * 0.05f, cy + s * 0.38f}, {cx + s * 0.05f, cy + s * 0.38f}, {cx, cy + s * 0.5f}}), {255, 150, 40, 255});
    } else if (k == "float") {
        ol(circle(cx, cy, s * 0.3f), kWhite);
        c.fill(roundRect(cx - s * 0.3f, cy - s * 0.3f, s * 0.6f, s * 0.3f, s * 0.1f), {240, 82, 82, 255});
        c.fill(capsule({cx, cy - s * 0.45f}, {cx, cy - s * 0.3f}, s * 0.03f), kInk);
    } else if (k == "smoke" || k == "smog") {
        // Four puffs that alternate left and right while rising and shrinking. At s = 100 the
        // first is 18 left and 15 below with radius 28, the last 18 right and 21 above with radius
        // 16. Being translucent, they look denser where they overlap.
        for (int n = 0; n < 4; ++n)
            c.fill(circle(cx + s * (0.18f * (n % 2 ? 1 : -1)), cy - s * 0.12f * n + s * 0.15f, s * (0.28f - n * 0.04f)),
                   withAlpha({140, 140, 150, 255}, 200));
    } else if (k == "flame" || k == "fire") {
        ol(polygon({{cx, cy - s * 0.45f}, {cx + s * 0.28f, cy}, {cx + s * 0.18f, cy + s * 0.38f}, {cx - s * 0.18f, cy + s * 0.38f}, {cx - s * 0.28f, cy}}),
           {255, 140, 40, 255});
        // The yellow core lies inside the orange shape and has no ink edge, so it reads as glow
        // and not as a separate object.
        c.fill(polygon({{cx, cy - s * 0.1f}, {cx + s * 0.14f, cy + s * 0.12f}, {cx + s * 0.08f, cy + s * 0.32f}, {cx - s * 0.08f, cy + s * 0.32f},
                        {cx - s * 0.14f, cy + s * 0.12f}}),
               {255, 220, 60, 255});
    } else if (k == "jet_flame") {
        // A flame blowing out to the left, 1.6 times as wide as high (behind a boosted plane).
        ol(polygon({{cx + s * 0.75f, cy - s * 0.3f}, {cx - s * 0.2f, cy - s * 0.42f}, {cx - s * 0.8f, cy}, {cx - s * 0.2f, cy + s * 0.42f},
                    {cx + s * 0.75f, cy + s * 0.3f}}),
           {255, 140, 40, 255});
        // The core shares the flat right edge at 0.75 s, the end that meets the plane.
        c.fill(polygon({{cx + s * 0.75f, cy - s * 0.15f}, {cx, cy - s * 0.2f}, {cx - s * 0.4f, cy}, {cx, cy + s * 0.2f},
                        {cx + s * 0.75f, cy + s * 0.15f}}),
               {255, 220, 60, 255});
    } else if (k == "spark" || k == "effect") {
        c.fill(star(cx, cy, s * 0.5f, s * 0.12f, 4, -90), withAlpha({255, 240, 140, 255}, 230));
        // Turned 45 degrees against the larger star, so its four short points fall between the
        // long ones.
        c.fill(star(cx, cy, s * 0.3f, s * 0.08f, 4, -45), withAlpha(kWhite, 230));
    } else if (k == "rainbow") {
        // Radii step down by 0.06 s, the same as the stroke width, so the bands touch without
        // gaps: at s = 100 they run from 48 to 18. The loop reads the first six entries of
        // kBright, outermost band first.
        for (int n = 0; n < 6; ++n) arc(c, cx, cy + s * 0.3f, s * (0.48f - n * 0.06f), 180, 360, s * 0.06f, kBright[n]);
    } else if (k == "snow" || k == "snowflake") {
        // Three bars through the centre at 0, 60 and 120 degrees make six arms.
        for (int n = 0; n < 3; ++n) {
            float a = deg(60.f * n);
            c.fill(capsule({cx - s * 0.4f * std::cos(a), cy - s * 0.4f * std::sin(a)}, {cx + s * 0.4f * std::cos(a), cy + s * 0.4f * std::sin(a)},
                           s * 0.06f),
                   kWhite);
        }
        c.fill(circle(cx, cy, s * 0.12f), kWhite);
    } else if (k == "shadow") {
        // Low alpha and no outline, so that whatever is beneath still shows.
        c.fill(ellipse(cx, cy, s * 0.48f, s * 0.16f), {30, 30, 40, 90});
    } else if (k == "bubble" || k == "think") {
        ol(ellipse(cx, cy - s * 0.08f, s * 0.46f, s * 0.34f), kWhite);
        // The two shrinking circles lead to the lower left, towards whoever is thinking.
        ol(circle(cx - s * 0.3f, cy + s * 0.32f, s * 0.07f), kWhite);
        ol(circle(cx - s * 0.4f, cy + s * 0.44f, s * 0.04f), kWhite);
    } else if (k == "hand") {
        ol(ellipse(cx, cy, s * 0.22f, s * 0.28f), {255, 220, 185, 255});
        // Three fingers that spread slightly, from 0.12 s apart at the palm to 0.14 s at the tips.
        for (int n = -1; n <= 1; ++n) ol(capsule({cx + n * s * 0.12f, cy - s * 0.2f}, {cx + n * s * 0.14f, cy - s * 0.42f}, s * 0.06f), {255, 220, 185, 255});
    } else if (k == "book") {
        ol(roundRect(cx - s * 0.42f, cy - s * 0.3f, s * 0.84f, s * 0.6f, s * 0.05f), col);
        c.fill(roundRect(cx - s * 0.36f, cy - s * 0.25f, s * 0.34f, s * 0.5f, s * 0.03f), kWhite);
        c.fill(roundRect(cx + s * 0.02f, cy - s * 0.25f, s * 0.34f, s * 0.5f, s * 0.03f), kWhite);
    } else if (k == "storybook") {
        // An open picture book: two fanned pages with lines of text on a red cover, so it reads as
        // a book in any colour it is drawn on.
        ol(polygon({{cx - s * 0.5f, cy - s * 0.2f}, {cx, cy - s * 0.1f}, {cx + s * 0.5f, cy - s * 0.2f},
                    {cx + s * 0.5f, cy + s * 0.34f}, {cx, cy + s * 0.44f}, {cx - s * 0.5f, cy + s * 0.34f}}),
           {240, 82, 82, 255});
        // side mirrors the page across the spine at cx, where both pages meet.
        for (float side : {-1.f, 1.f}) {
            ol(polygon({{cx, cy - s * 0.2f}, {cx + side * s * 0.44f, cy - s * 0.32f}, {cx + side * s * 0.44f, cy + s * 0.26f},
                        {cx, cy + s * 0.36f}}),
               kWhite);
            for (int n = 0; n < 3; ++n) {
                float y = cy - s * 0.12f + n * s * 0.13f;
                // Each line climbs 0.07 s over a run of 0.26 s, nearly the same slope as the
                // page's edge at 0.12 over 0.44, so the text lies flat on the page.
                c.fill(capsule({cx + side * s * 0.08f, y + s * 0.02f}, {cx + side * s * 0.34f, y - s * 0.05f}, s * 0.025f),
                       {150, 175, 210, 255});
            }
        }
    } else if (k == "gift") {
        ol(roundRect(cx - s * 0.38f, cy - s * 0.2f, s * 0.76f, s * 0.55f, s * 0.05f), col);
        c.fill(roundRect(cx - s * 0.06f, cy - s * 0.2f, s * 0.12f, s * 0.55f, 0), {255, 212, 59, 255});
        // The lid follows the ribbon and covers its top end.
        ol(roundRect(cx - s * 0.42f, cy - s * 0.32f, s * 0.84f, s * 0.14f, s * 0.04f), shade(col, 0.2f));
    } else if (k == "flower") {
        flower(c, cx, cy, s * 0.2f, col);
    } else if (k == "tree") {
        // Placed by its ground line like the house, and green whatever col is.
        tree(c, cx, cy + s * 0.45f, s, {90, 180, 70, 255});
    } else if (k == "moon") {
        ol(circle(cx, cy, s * 0.4f), {255, 236, 150, 255});
        // The crescent comes from cutting a second circle out. The cut is made on the canvas and
        // not on the moon shape, so other paint already under that circle is affected as well.
        c.cut(circle(cx + s * 0.2f, cy - s * 0.12f, s * 0.3f));
    } else if (k == "sun") {
        sun(c, cx, cy, s * 0.3f);
    } else if (k == "ad" || k == "megaphone") {
        ol(polygon({{cx - s * 0.35f, cy - s * 0.12f}, {cx + s * 0.3f, cy - s * 0.4f}, {cx + s * 0.3f, cy + s * 0.4f}, {cx - s * 0.35f, cy + s * 0.12f}}),
           col);
    } else if (k == "pot" || k == "cooking") {
        ol(roundRect(cx - s * 0.38f, cy - s * 0.15f, s * 0.76f, s * 0.5f, s * 0.12f), col);
        // The wider rim is drawn last, over the pot's top edge.
        ol(roundRect(cx - s * 0.45f, cy - s * 0.22f, s * 0.9f, s * 0.12f, s * 0.05f), shade(col, -0.2f));
    } else if (k == "puzzle" || k == "search") {
        // Both names draw a magnifying glass; its lens is slightly translucent.
        ol(circle(cx - s * 0.08f, cy - s * 0.08f, s * 0.28f), withAlpha({200, 235, 255, 255}, 230));
        // The handle begins where the diagonal leaves the lens: -0.08 + 0.28 * 0.707 is about
        // 0.12.
        c.fill(capsule({cx + s * 0.12f, cy + s * 0.12f}, {cx + s * 0.38f, cy + s * 0.38f}, s * 0.08f), kInk);
    } else if (k == "hammer_kid") {
        // A child holding a big mallet out to the lower left, its head right of the middle; drawn for
        // a picture 230 x 260 (s its width): the game lays the child's face over the head at (135, 85)
        // from the top left and swings the picture about its bottom edge at 80 % of its width.
        float hx = cx, hy = cy;
        // The shaft goes before the child so that the body covers it, and its upper end at (0.02,
        // 0.02) is where the hand is placed later.
        c.fill(capsule({hx - s * 0.3f, hy + s * 0.33f}, {hx + s * 0.02f, hy + s * 0.02f}, s * 0.035f), {150, 100, 60, 255}, o);
        c.fill(capsule({hx - s * 0.3f, hy + s * 0.33f}, {hx + s * 0.02f, hy + s * 0.02f}, s * 0.035f), {150, 100, 60, 255});
        ol(roundRect(hx - s * 0.48f, hy + s * 0.26f, s * 0.32f, s * 0.2f, s * 0.05f), {230, 90, 80, 255});
        c.fill(roundRect(hx - s * 0.46f, hy + s * 0.28f, s * 0.06f, s * 0.16f, s * 0.02f), withAlpha(kWhite, 120));
        // The child is a complete picture made by paint and then copied in. The sizes are cut to
        // whole pixels: at s = 230 it is 170 x 211.
        Canvas fig = paint({"character", "", "", "kid", "", "#69db7c", "happy", "2"}, int(s * 0.74f), int(s * 0.92f));
        // The shift of 0.087 s puts the figure's middle at 115 + 20 = 135 in a picture 230 wide,
        // in line with the face the game adds. Changing either number moves the head away from
        // that face.
        c.blit(fig, hx + s * 0.087f - fig.width() / 2.f, hy - s * 0.5f, 1);
        // Arm and hand are painted after the figure, so they lie over the body and close around
        // the end of the shaft.
        ol(capsule({hx + s * 0.1f, hy - s * 0.02f}, {hx + s * 0.02f, hy + s * 0.02f}, s * 0.05f), {105, 219, 124, 255});
        ol(circle(hx + s * 0.02f, hy + s * 0.02f, s * 0.05f), {255, 220, 185, 255});
    } else if (k == "kid" || k == "bear" || k == "cat" || k == "dog" || k == "frog" || k == "magician" || k == "fox") {
        // The name itself is handed to paint to select the figure, so each name in this condition
        // must be one paint understands. The picture is 0.8 as wide as it is high.
        Canvas fig = paint({"character", "", "", k, "", "", "happy", "1"}, int(s * 0.8f), int(s));
        // Centred by the figure's real size, after the cut to whole pixels.
        c.blit(fig, cx - fig.width() / 2.f, cy - fig.height() / 2.f, 1);
    } else {
        ol(circle(cx, cy, s * 0.4f), col);
        // The first letter in upper case stands for the unmatched name; an empty name leaves the
        // disc blank.
        if (!k.empty()) c.text(std::string(1, char(toupper(k[0]))), cx, cy, int(s * 0.45f), kWhite, 0, 1, kInk);
    }
}


}  // namespace content
