// Placeholder picture looks. Every look is built from a few outlined flat shapes in the shared
// palette; variations (cloud places, colours) come from a hash of the picture's name, never from time.
#include "tools/content/painter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "tools/content/drawing_kit.h"

namespace content {

// Paints a Look onto a new Canvas. paint picks the palette by theme, derives a seed and a margin,
// and hands over to the one painter that matches the look's name; a name without a branch ends as
// a single symbol. Painters size their shapes mostly as fractions of the canvas and draw back to
// front, so the order of calls decides what covers what. Photos, titled scenes and top banners
// call paint again for their parts and blit the result. The small name print goes on last.
const Rgba kInk{59, 42, 32, 255};
const Rgba kCream{255, 246, 224, 255};

namespace {

using namespace detail;

// A linear congruential generator. next() returns the upper 31 bits because the low bits of such a
// generator repeat after short cycles. The seed is made odd, so seeds 6 and 7 give the same
// sequence. Each call advances the state, so an extra draw in a painter shifts everything placed
// after it.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed | 1) {}
    uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(state >> 33);
    }
    // Moves in steps of 1/10000 from 0 up to 0.9999.
    float unit() { return float(next() % 10000) / 10000.f; }
    float range(float a, float b) { return a + (b - a) * unit(); }
};

// The name in small print along the bottom; `inCorner` keeps it in the bottom-left corner, which
// nine-slice stretching leaves as drawn.
void stampName(Canvas& c, const std::string& label, bool inCorner) {
    if (label.empty() || c.width() < 40 || c.height() < 24) return;
    // A twelfth of the height within 9..14: a height of 120 gives 10 and a height of 240 gives 14.
    int px = std::clamp(c.height() / 12, 9, 14);
    if (inCorner) {
        px = 9;
        // A third of the width less the 8 pixels of left padding; a 300 pixel panel leaves 92.
        int room = c.width() / 3 - 8;
        // text() takes a centre, so the width actually drawn is needed to start the label at x =
        // 8: a label 60 wide is centred at 38.
        int w = std::min(textWidth(label, px), room);
        c.text(label, 8 + w / 2.f, c.height() - 16.f, px, kInk, room, 1, kWhite);
        return;
    }
    c.text(label, c.width() / 2.f, c.height() - px * 0.9f, px, kInk, c.width() - 4, 1, kWhite);
}

// Sky, sun, clouds, hills and flowers; the ground line at `horizon` of the height. A night scene
// has no sun (a story puts its own moon in the sky).
void scene(Canvas& c, const Palette& p, float horizon, uint64_t seed, bool wide, bool night = false) {
    int w = c.width(), h = c.height();
    float gy = h * horizon;
    // Reaches past the ground line so that rounding leaves no empty row between sky and ground;
    // the ground is painted over the surplus.
    c.verticalGradient(0, 0, w, int(gy) + 2, p.sky, p.skyLow);
    Rng rng(seed);
    if (!night) sun(c, w - std::min(w, h) * 0.18f, std::min(w, h) * 0.16f, std::min(w, h) * 0.08f);
    // One cloud per 300 pixels and at least two, each in its own slot. At width 900 the centres
    // are 150, 450 and 750 before up to 40 pixels of shift.
    int clouds = std::max(2, w / 300);
    for (int k = 0; k < clouds; ++k)
        cloud(c, (k + 0.5f) * w / clouds + rng.range(-40, 40), rng.range(0.12f, 0.35f) * gy, std::min(h * 0.22f, 120.f),
              kWhite);
    float hill = std::max(40.f, h * 0.18f);
    if (wide) {
        // Wide scenes scroll endlessly side by side: each hill is drawn again one width to either
        // side, so the right edge runs on into the left one without a seam.
        for (float x = 0; x < w; x += hill * 2.2f) {
            // Drawn once per hill, outside the inner loop: the three copies must share the same
            // place or the edges would no longer meet.
            float cx = x + rng.range(0, hill);
            for (float shift : {-float(w), 0.f, float(w)})
                c.fillOutlined(ellipse(cx + shift, gy + hill * 0.2f, hill * 1.6f, hill * 0.7f), shade(p.ground, 0.12f), kInk,
                               outlineFor(hill));
        }
    } else {
        // Starts left of the picture and ends right of it, so hills are cut by both edges instead
        // of leaving gaps there.
        for (float x = -hill; x < w + hill * 2; x += hill * 2.2f)
            c.fillOutlined(ellipse(x + rng.range(0, hill), gy + hill * 0.2f, hill * 1.6f, hill * 0.7f),
                           shade(p.ground, 0.12f), kInk, outlineFor(hill));
    }
    // Covers the lower halves of the hills. The rectangle runs 10 pixels past both sides, which
    // keeps its softened edges out of sight.
    c.fill(roundRect(-10, gy, w + 20, h - gy + 10, 0), p.ground);
    c.verticalGradient(0, int(gy), w, h - int(gy), p.ground, p.groundDark);
    // Tree and house pairs repeat every 512 pixels. At width 1024 the trees stand near 120 and
    // 632, the houses near 380 and 892.
    if (wide)
        for (float x = 120; x < w; x += 512) {
            tree(c, x + rng.range(-30, 30), gy + 6, std::min(h * 0.3f, 130.f), shade(p.ground, -0.15f));
            house(c, x + 260 + rng.range(-40, 40), gy + 4, std::min(h * 0.28f, 110.f), kCream, p.main);
        }
    int flowers = w / 70;
    // Flowers stay clear of the edges of a wide scene, where its copies meet.
    float edge = wide ? 12.f : 0.f;
    for (int k = 0; k < flowers; ++k)
        flower(c, rng.range(edge, float(w) - edge), rng.range(gy + 12, float(h) - 8), rng.range(4, 8),
               kBright[rng.next() % kBright.size()]);
}

// A foreground strip: transparent above the horizon, a bumpy hedge and grass below.
void ground(Canvas& c, const Palette& p, float horizon, uint64_t seed) {
    int w = c.width(), h = c.height();
    float gy = h * horizon;
    Rng rng(seed);
    float bump = std::max(24.f, h * 0.06f);
    // The seed picks one of three tones: the ground colour itself or a darker one by 0.1 or 0.2.
    Rgba hedge = shade(p.ground, -0.1f * float(seed % 3));
    // Bumps overlap by spacing them at 1.6 times a radius base that varies from 0.9 to 1.2.
    for (float x = -bump; x < w + bump; x += bump * 1.6f)
        c.fillOutlined(circle(x + rng.range(-6, 6), gy + bump * 0.4f, bump * rng.range(0.9f, 1.2f)), hedge, kInk, outlineFor(bump * 3));
    // Hides the lower halves of the bumps with their outlines, so only the upper edge of the hedge
    // looks bumpy.
    c.fill(roundRect(-10, gy + bump * 0.4f, w + 20, h - gy, 0), hedge);
    for (int k = 0; k < w / 90; ++k)
        flower(c, rng.range(0, float(w)), rng.range(gy + bump, float(h) - 6), rng.range(4, 8), kBright[rng.next() % kBright.size()]);
}

void road(Canvas& c, const Palette& p, uint64_t seed) {
    int w = c.width(), h = c.height();
    c.fill(roundRect(-5, -5, w + 10, h * 0.35f + 5, 0), p.ground);
    c.verticalGradient(0, int(h * 0.35f), w, int(h * 0.65f) + 1, {120, 124, 134, 255}, {92, 96, 106, 255});
    // The kerb spans 33% to 38% of the height and is painted after grass and asphalt, covering the
    // line at 35% where they meet.
    c.fill(roundRect(-5, h * 0.33f, w + 10, h * 0.05f, 0), {235, 235, 225, 255});
    // Dashes 90 long every 160 pixels, leaving gaps of 70.
    for (float x = 20; x < w; x += 160) c.fill(roundRect(x, h * 0.64f, 90, h * 0.04f, h * 0.02f), {255, 236, 150, 255});
    Rng rng(seed);
    for (int k = 0; k < w / 60; ++k) flower(c, rng.range(0, float(w)), rng.range(6, h * 0.3f), 5, kBright[k % kBright.size()]);
}

void sea(Canvas& c, const Palette& p, float horizon) {
    int w = c.width(), h = c.height();
    float gy = h * horizon;
    c.verticalGradient(0, 0, w, int(gy) + 1, p.sky, p.skyLow);
    sun(c, w * 0.15f, h * 0.15f, h * 0.07f);
    cloud(c, w * 0.5f, h * 0.15f, h * 0.2f, kWhite);
    c.verticalGradient(0, int(gy), w, h - int(gy), {80, 190, 230, 255}, {30, 110, 180, 255});
    // Wave rows lie 40 apart, and the remainder by 80 shifts every other row by 40: y = 220 starts
    // at x = 60, y = 260 at x = 20. With y pointing down, the arc from 200 to 340 degrees passes
    // over the top.
    for (float y = gy + 20; y < h; y += 40)
        for (float x = float(int(y) % 80); x < w; x += 90) arc(c, x, y, 14, 200, 340, 4, {210, 245, 255, 200});
}

void sky(Canvas& c, const Palette& p, uint64_t seed, bool rainbow) {
    int w = c.width(), h = c.height();
    c.verticalGradient(0, 0, w, h, p.sky, p.skyLow);
    Rng rng(seed);
    // The radius shrinks by 14 per band, the same as the band width, so the six bands touch.
    // Painted before the clouds so that these drift in front. kBright must hold at least six
    // colours.
    if (rainbow)
        for (int k = 0; k < 6; ++k) arc(c, w * 0.5f, h * 1.0f, h * 0.8f - k * 14, 180, 360, 14, kBright[k]);
    for (int k = 0; k < std::max(3, w / 200); ++k)
        cloud(c, rng.range(0, float(w)), rng.range(0.1f, 0.9f) * h, rng.range(60, 120), withAlpha(kWhite, 235));
}

void panel(Canvas& c, const Palette& p, const Look& look, int m) {
    float o = outlineFor(std::min(c.width(), c.height()) * 2.f);
    auto body = roundRect(m, m, c.width() - 2 * m, c.height() - 2 * m, std::min(c.width(), c.height()) * 0.12f);
    c.fillOutlined(body, kCream, kInk, o);
    // Without a heading the whole panel is left clear for what the app lays on it.
    if (look.title.empty()) return;
    // The heading bar takes 16% of the canvas height, and the text sits 8% down from the bar's
    // top, which is its middle.
    c.fill(roundRect(m + o * 2, m + o * 2, c.width() - 2 * m - o * 4, c.height() * 0.16f,
                     std::min(c.width(), c.height()) * 0.08f),
           withAlpha(p.main, 200));
    c.text(look.title, c.width() / 2.f, m + o * 2 + c.height() * 0.08f, std::clamp(c.height() / 9, 12, 34), kWhite,
           c.width() - 4 * m, 2, kInk);
    // A symbol under the heading shows what the panel teaches (the story's tap-and-drag hint).
    if (!look.symbol.empty()) {
        // The height left under the heading bar, less both margins and the outline. With height
        // 400, m = 10 and o = 4 it is 336 - 20 - 8 = 308, and the symbol is drawn at 70% of that.
        float room = c.height() * 0.84f - 2 * m - o * 2;
        drawSymbol(c, look.symbol, c.width() / 2.f, m + o * 2 + c.height() * 0.16f + room / 2, room * 0.7f, p.main);
    }
}

// A button's title in the room between `left` and `right` on a face of height `h`. A title that one
// line would shrink below two thirds of its size goes on two, broken at the space nearest its
// middle, so a small button's "More apps" stays readable.
void buttonTitle(Canvas& c, const std::string& title, float left, float right, float cy, float h) {
    const int room = int(right - left), px = std::max(8, int(h * 0.42f)), outline = std::max(1, int(h / 24));
    const float cx = (left + right) / 2;
    size_t space = std::string::npos;
    for (size_t i = title.find(' '); i != std::string::npos; i = title.find(' ', i + 1)) {
        // Doubled so that the middle of an odd length stays whole. In "Play the game" (13 bytes)
        // the spaces at 4 and 8 score 5 and 3, so the second is taken; on a tie the earlier one
        // stays. Lengths are bytes, but a cut at a space cannot split a UTF-8 character.
        auto offMiddle = [&](size_t at) { return std::abs(2 * double(at) - double(title.size())); };
        if (space == std::string::npos || offMiddle(i) < offMiddle(space)) space = i;
    }
    // One line is kept up to one and a half times the room: with a room of 100, a title 150 wide
    // is only shrunk, one of 151 is broken. A title without a space stays on one line whatever its
    // width.
    if (space == std::string::npos || 2 * textWidth(title, px) <= 3 * room) {
        c.text(title, cx, cy, px, kWhite, room, outline, kInk);
        return;
    }
    const std::string lines[] = {title.substr(0, space), title.substr(space + 1)};
    int linePx = std::max(8, int(h * 0.34f));
    // Both lines share one size. The second is measured at the size the first has already forced,
    // so the wider one decides: 100 wide at size 20 in a room of 80 gives 16. Below the floor of
    // 6, text() still shrinks to the room it is given.
    for (const std::string& line : lines) {
        const int w = textWidth(line, linePx);
        if (w > room) linePx = std::max(6, linePx * room / w);
    }
    // The two centres end up 1.2 font sizes apart.
    const float gap = linePx * 0.6f;
    c.text(lines[0], cx, cy - gap, linePx, kWhite, room, outline, kInk);
    c.text(lines[1], cx, cy + gap, linePx, kWhite, room, outline, kInk);
}

void button(Canvas& c, const Palette& p, const Look& look, int m) {
    int w = c.width() - 2 * m, h = c.height() - 2 * m;
    float o = outlineFor(h);
    // A colour that cannot be parsed falls back to the palette's main colour.
    Rgba base = look.colour.empty() ? p.main : parseColour(look.colour, p.main);
    // The darker body has the full height and the lighter face above it only 86%, which leaves a
    // dark lip along the bottom.
    c.fillOutlined(roundRect(m, m, w, h, h * 0.45f), shade(base, -0.25f), kInk, o);
    c.fill(roundRect(m, m, w, h * 0.86f, h * 0.45f), base);
    c.fill(roundRect(m + h * 0.25f, m + h * 0.1f, w - h * 0.5f, h * 0.22f, h * 0.11f), withAlpha(kWhite, 110));
    // The symbol is centred at 0.55h and about 0.6h big, so it ends near 0.85h; the title starts
    // at 0.95h. For h = 100 and m = 4 that is 89 and 99.
    if (!look.symbol.empty()) drawSymbol(c, look.symbol, m + h * 0.55f, m + h * 0.45f, h * 0.6f, kWhite);
    if (look.title.empty()) return;
    // With a symbol on the left the title keeps to the room right of it, so the two never overlap.
    float left = look.symbol.empty() ? m + h * 0.3f : m + h * 0.95f, right = m + w - h * 0.3f;
    buttonTitle(c, look.title, left, right, m + h * 0.44f, float(h));
}

void icon(Canvas& c, const Palette& p, const Look& look, int m) {
    float s = std::min(c.width(), c.height()) - 2 * m;
    float cx = c.width() / 2.f, cy = c.height() / 2.f;
    Rgba base = look.colour.empty() ? p.main : parseColour(look.colour, p.main);
    c.fillOutlined(circle(cx, cy, s / 2), kWhite, kInk, outlineFor(s));
    // Smaller than the white disc beneath, so a white ring of at least 2 pixels stays between the
    // colour and the outline.
    c.fill(circle(cx, cy, s / 2 - std::max(2.f, s * 0.07f)), base);
    // A title is printed over the symbol, at the same centre.
    drawSymbol(c, look.symbol.empty() ? "star" : look.symbol, cx, cy, s * 0.55f, kWhite);
    if (!look.title.empty()) c.text(look.title, cx, cy, int(s * 0.4f), kWhite, int(s * 0.8f), 1, kInk);
}

void card(Canvas& c, const Palette& p, const Look& look, int m) {
    int w = c.width() - 2 * m, h = c.height() - 2 * m;
    float o = outlineFor(std::min(w, h));
    Rgba base = look.colour.empty() ? p.main : parseColour(look.colour, p.main);
    c.fillOutlined(roundRect(m, m, w, h, std::min(w, h) * 0.12f), base, kInk, o);
    // The inset is 7% of the width on all four sides, which is why the height loses 14% of the
    // width and not of itself: the coloured frame stays equally thick on tall cards.
    c.fill(roundRect(m + w * 0.07f, m + w * 0.07f, w * 0.86f, h - w * 0.14f, std::min(w, h) * 0.08f), kWhite);
    float cx = c.width() / 2.f, cy = m + h * 0.45f;
    if (!look.symbol.empty()) drawSymbol(c, look.symbol, cx, cy, std::min(w, h) * 0.55f, base);
    // Without a symbol the title takes the centre at 55% of the short side; with one it moves
    // below it, to 80% of the height, at 20%.
    if (!look.title.empty())
        c.text(look.title, cx, look.symbol.empty() ? cy : m + h * 0.8f,
               int(std::min(w, h) * (look.symbol.empty() ? 0.55f : 0.2f)), base, int(w * 0.8f),
               std::max(1, int(o / 2)), kInk);
}

void glyph(Canvas& c, const Palette& p, const Look& look, int m, uint64_t seed) {
    float s = std::min(c.width(), c.height()) - 2 * m;
    float cx = c.width() / 2.f, cy = c.height() / 2.f;
    // Without a colour of its own the seed chooses one, so glyphs with different titles can differ
    // in colour.
    Rgba base = look.colour.empty() ? kBright[seed % kBright.size()] : parseColour(look.colour, p.main);
    c.fillOutlined(star(cx, cy, s / 2, s * 0.4f, 12, -90), base, kInk, outlineFor(s));
    c.fill(circle(cx, cy, s * 0.36f), shade(base, 0.35f));
    c.text(look.title, cx, cy, int(s * 0.52f), kWhite, int(s * 0.7f), std::max(1, int(s / 30)), kInk);
}

void character(Canvas& c, const Palette& p, const Look& look, int m, uint64_t seed) {
    float w = c.width() - 2.f * m, h = c.height() - 2.f * m;
    float s = std::min(w, h);
    float cx = c.width() / 2.f, top = float(m);
    Rgba fur = look.colour.empty() ? kBright[seed % kBright.size()] : parseColour(look.colour, p.main);
    float o = outlineFor(s);
    std::string kind = look.symbol.empty() ? "bear" : look.symbol;
    // An empty pose is 1, and text that atoi reads as zero or less is raised to 1.
    int pose = look.pose.empty() ? 1 : std::max(1, std::atoi(look.pose.c_str()));
    float headR = s * 0.24f, headY = top + h * 0.3f;
    float bodyY = top + h * 0.66f;
    // Arms and legs move with the pose number.
    float armUp = (pose % 3 == 2) ? -1.f : (pose % 3 == 0 ? 0.3f : 0.8f);
    for (float side : {-1.f, 1.f}) {
        float lift = side > 0 ? armUp : (pose % 2 == 0 ? -0.6f : 0.8f);
        c.fillOutlined(capsule({cx + side * s * 0.18f, bodyY - h * 0.08f},
                               {cx + side * s * 0.38f, bodyY + lift * h * 0.12f}, s * 0.06f),
                       fur, kInk, o);
        // Even poses put the feet at 0.16s from the middle and odd poses at 0.08s, which reads as
        // a step when poses alternate.
        float step = (pose % 2 == 0 ? side : -side) * s * 0.04f;
        c.fillOutlined(capsule({cx + side * s * 0.1f, bodyY + h * 0.12f}, {cx + side * s * 0.12f + step, top + h - s * 0.05f},
                               s * 0.065f),
                       shade(fur, -0.15f), kInk, o);
    }
    // Painted after the limbs so that the body covers their inner ends.
    c.fillOutlined(ellipse(cx, bodyY, s * 0.22f, h * 0.2f), fur, kInk, o);
    c.fill(ellipse(cx, bodyY + h * 0.03f, s * 0.13f, h * 0.12f), shade(fur, 0.45f));
    // Ears come before the head, whose circle hides their lower parts. A kind not named in these
    // branches gets the round ears of the last one.
    if (kind == "bunny" || kind == "rabbit") {
        for (float side : {-1.f, 1.f})
            c.fillOutlined(ellipse(cx + side * headR * 0.45f, headY - headR * 1.25f, headR * 0.22f, headR * 0.6f), fur,
                           kInk, o);
    } else if (kind == "cat" || kind == "fox") {
        for (float side : {-1.f, 1.f})
            c.fillOutlined(polygon({{cx + side * headR * 0.3f, headY - headR * 0.7f}, {cx + side * headR * 0.9f, headY - headR * 1.2f},
                                    {cx + side * headR * 0.95f, headY - headR * 0.3f}}),
                           fur, kInk, o);
    } else if (kind == "kid" || kind == "magician") {
        // hair or a hat drawn after the head
    } else {
        for (float side : {-1.f, 1.f})
            c.fillOutlined(circle(cx + side * headR * 0.78f, headY - headR * 0.72f, headR * 0.32f), fur, kInk, o);
    }
    Rgba skin = (kind == "kid" || kind == "magician") ? Rgba{255, 220, 185, 255} : fur;
    c.fillOutlined(circle(cx, headY, headR), skin, kInk, o);
    // Hair and hat lie on top of the head, so unlike the ears they have to follow it.
    if (kind == "kid") c.fillOutlined(ellipse(cx, headY - headR * 0.6f, headR * 0.95f, headR * 0.5f), {120, 80, 50, 255}, kInk, o);
    if (kind == "magician")
        c.fillOutlined(polygon({{cx - headR, headY - headR * 0.6f}, {cx, headY - headR * 2.2f}, {cx + headR, headY - headR * 0.6f}}),
                       {120, 90, 220, 255}, kInk, o);
    c.fill(ellipse(cx, headY + headR * 0.35f, headR * 0.5f, headR * 0.35f), shade(skin, 0.4f));
    eyes(c, cx, headY - headR * 0.1f, headR * 2, look.expression);
    mouth(c, cx, headY + headR * 0.35f, headR * 2, look.expression);
    for (float side : {-1.f, 1.f}) c.fill(circle(cx + side * headR * 0.6f, headY + headR * 0.25f, headR * 0.12f), {255, 150, 160, 150});
    if (!look.holding.empty()) drawSymbol(c, look.holding, cx, bodyY + h * 0.02f, s * 0.62f, shade(fur, -0.3f));
    if (look.notes)
        for (float side : {-1.f, 1.f})
            drawSymbol(c, "note", cx + side * s * 0.36f, headY - headR * (side > 0 ? 0.9f : 0.3f), s * 0.26f, {255, 212, 59, 255});
}

// A character with a title holds it up on a board in front of its tummy (the rabbits carry their
// item's number); the board's colour follows the title, so every picture of one title matches.
void heldSign(Canvas& c, const Look& look, int m) {
    float w = c.width() - 2.f * m, h = c.height() - 2.f * m;
    float s = std::min(w, h);
    float cx = c.width() / 2.f, cy = m + h * 0.64f;
    // The board's width follows the shorter side and its height the full height, while the title
    // may use 90% of the width before it is shrunk.
    float bw = s * 0.7f, bh = h * 0.26f;
    Rgba edge = kBright[hashOf(look.title) % kBright.size()];
    c.fillOutlined(roundRect(cx - bw / 2, cy - bh / 2, bw, bh, bh * 0.2f), kWhite, edge, outlineFor(s) * 2);
    c.text(look.title, cx, cy, int(bh * 0.7f), edge, int(bw * 0.9f), std::max(1, int(s / 40)), kInk);
}

// A hungry eater seen over the table: a big head low in the picture, its mouth a quarter up from the
// bottom edge (the cooking game sends the cookies just under it, and drools beside it), both arms up
// with a fork and a spoon.
void eater(Canvas& c, const Palette& p, const Look& look, int m, uint64_t seed) {
    float w = c.width() - 2.f * m, h = c.height() - 2.f * m;
    float cx = c.width() / 2.f, bottom = m + h;
    Rgba fur = look.colour.empty() ? kBright[seed % kBright.size()] : parseColour(look.colour, p.main);
    float o = outlineFor(std::min(w, h));
    // Bounded by both sides, so the head fits wide as well as tall pictures.
    float headR = std::min(w * 0.32f, h * 0.25f);
    // The mouth's height is settled first and the head is placed from it, so changing the head
    // size does not move the mouth line much. At w = 300, h = 400 and m = 0 the radius is 96,
    // mouthY 304 and headY 260.8.
    float mouthY = bottom - h * 0.24f;
    float headY = mouthY - headR * 0.45f;
    for (float side : {-1.f, 1.f}) {
        Point hand{cx + side * w * 0.36f, m + h * 0.2f};
        // The arm starts inside the head's circle, which is painted later and hides the joint.
        c.fillOutlined(capsule({cx + side * headR * 0.7f, headY}, hand, w * 0.065f), fur, kInk, o);
        // Fork on the left, spoon on the right, held up.
        c.fillOutlined(capsule({hand.x, hand.y}, {hand.x, m + h * 0.02f}, w * 0.025f), {190, 195, 205, 255}, kInk, o / 2);
        if (side > 0) c.fillOutlined(ellipse(hand.x, m + h * 0.05f, w * 0.05f, h * 0.05f), {190, 195, 205, 255}, kInk, o / 2);
        // The fist follows the cutlery so that it closes over the end of the handle.
        c.fillOutlined(circle(hand.x, hand.y, w * 0.06f), fur, kInk, o);
    }
    if (look.symbol == "cat") {
        for (float side : {-1.f, 1.f})
            c.fillOutlined(polygon({{cx + side * headR * 0.3f, headY - headR * 0.7f}, {cx + side * headR * 0.9f, headY - headR * 1.25f},
                                    {cx + side * headR * 0.95f, headY - headR * 0.3f}}),
                           fur, kInk, o);
    } else {
        for (float side : {-1.f, 1.f})
            c.fillOutlined(circle(cx + side * headR * 0.78f, headY - headR * 0.72f, headR * 0.32f), fur, kInk, o);
    }
    c.fillOutlined(circle(cx, headY, headR), fur, kInk, o);
    c.fill(ellipse(cx, headY + headR * 0.4f, headR * 0.55f, headR * 0.4f), shade(fur, 0.4f));
    eyes(c, cx, headY - headR * 0.15f, headR * 2, look.expression);
    mouth(c, cx, mouthY - headR * 0.1f, headR * 2, look.expression);
}

void thumbnail(Canvas& c, const Palette& p, const Look& look, int m) {
    int w = c.width() - 2 * m, h = c.height() - 2 * m;
    float o = outlineFor(std::min(w, h));
    c.fillOutlined(roundRect(m, m, w, h, std::min(w, h) * 0.18f), kWhite, kInk, o);
    // The scene is painted on a canvas of its own, four outline widths smaller, and set in by two,
    // which leaves an even white border. Going by the title alone, its seed gives the same scenery
    // to thumbnails of the same title, theme and size.
    Canvas inner(w - int(o * 4), h - int(o * 4));
    scene(inner, p, 0.62f, hashOf(look.title), false);
    c.blit(inner, m + o * 2, m + o * 2, 1);
    drawSymbol(c, look.symbol.empty() ? "star" : look.symbol, c.width() / 2.f, m + h * 0.45f, std::min(w, h) * 0.45f,
               p.main);
    if (!look.title.empty())
        c.text(look.title, c.width() / 2.f, m + h * 0.84f, std::max(9, h / 6), kWhite, w - 8, 2, kInk);
}

void title(Canvas& c, const Palette& p, const Look& look, int m) {
    float h = float(c.height() - 2 * m);
    // The band fills the middle 70% of the height, and its radius is half of that, so both ends
    // are fully round.
    c.fill(roundRect(m, m + h * 0.15f, c.width() - 2 * m, h * 0.7f, h * 0.35f), withAlpha(kWhite, 170));
    c.text(look.title, c.width() / 2.f, c.height() / 2.f, int(h * 0.42f), p.main, c.width() - 2 * m - int(h * 0.4f),
           std::max(2, int(h / 16)), kInk);
    drawSymbol(c, "star", m + h * 0.35f, c.height() / 2.f, h * 0.4f, {255, 212, 59, 255});
    drawSymbol(c, "star", c.width() - m - h * 0.35f, c.height() / 2.f, h * 0.4f, {255, 212, 59, 255});
}

// A cloud as wide as the picture (platforms to stand on): a flat base under a row of puffs.
void wideCloud(Canvas& c, int m) {
    float w = float(c.width() - 2 * m), h = float(c.height() - 2 * m);
    float o = outlineFor(h * 2);
    std::vector<Shape> puffs = {roundRect(m + h * 0.1f, m + h * 0.45f, w - h * 0.2f, h * 0.5f, h * 0.25f)};
    // At least two puffs, because the spacing below divides by n - 1. At w = 400 and h = 100 there
    // are five, 77.5 apart, with radii of 45 and 38 that still overlap.
    int n = std::max(2, int(w / (h * 0.8f)));
    for (int k = 0; k < n; ++k) {
        float cx = m + h * 0.45f + (w - h * 0.9f) * float(k) / float(n - 1);
        puffs.push_back(circle(cx, m + h * 0.5f, h * (k % 2 ? 0.38f : 0.45f)));
    }
    // All shapes are painted widened in ink first and in white afterwards, so the ink remains only
    // around the whole cloud. Outlining them one by one would leave lines between the puffs.
    for (auto& p : puffs) c.fill(p, kInk, o);
    for (auto& p : puffs) c.fill(p, kWhite);
    c.fill(roundRect(m + h * 0.3f, m + h * 0.72f, w - h * 0.6f, h * 0.12f, h * 0.06f), {214, 232, 250, 255});
}

// A rocket as big as the picture: body, nose, fins and a flame (`flicker` varies its length); a
// round window at the look's face place, where a game lays a face.
void rocket(Canvas& c, const Palette& p, const Look& look, int m, float flicker) {
    float w = float(c.width() - 2 * m), h = float(c.height() - 2 * m);
    float cx = c.width() / 2.f, top = float(m);
    float o = outlineFor(std::min(w, h));
    float bodyTop = top + h * 0.08f, bodyBottom = top + h * 0.78f;
    // From 14% of the height at flicker 0 to 20% at 1. As the body ends at 78%, the tip stays
    // within 98%. Flame and fins are painted before the body, which lies over them.
    float flame = h * (0.14f + 0.06f * flicker);
    c.fillOutlined(polygon({{cx - w * 0.18f, bodyBottom - h * 0.02f}, {cx + w * 0.18f, bodyBottom - h * 0.02f}, {cx, bodyBottom + flame}}),
                   {255, 170, 50, 255}, kInk, o);
    for (float side : {-1.f, 1.f})
        c.fillOutlined(polygon({{cx + side * w * 0.2f, bodyBottom - h * 0.25f}, {cx + side * w * 0.48f, bodyBottom},
                                {cx + side * w * 0.2f, bodyBottom - h * 0.04f}}),
                       p.main, kInk, o);
    c.fillOutlined(ellipse(cx, (bodyTop + bodyBottom) / 2, w * 0.36f, (bodyBottom - bodyTop) / 2), kWhite, kInk, o);
    c.fill(ellipse(cx, bodyTop + h * 0.1f, w * 0.22f, h * 0.09f), p.main);
    // The face place is in canvas pixels and takes no account of the margin; faceSize is the
    // diameter. A size of zero leaves the window out.
    if (look.faceSize > 0) {
        c.fillOutlined(circle(look.faceX, look.faceY, look.faceSize / 2), {120, 200, 255, 255}, kInk, o);
        c.fill(circle(look.faceX, look.faceY, look.faceSize / 2 - o * 2), {190, 230, 255, 255});
    }
}

void light(Canvas& c) {
    float cx = c.width() / 2.f, cy = c.height() / 2.f, r = std::min(cx, cy);
    // Sixteen rays start every 22.5 degrees and are 11 wide, so light and gap are about equal.
    for (int k = 0; k < 16; ++k) {
        float a0 = deg(22.5f * k), a1 = deg(22.5f * k + 11);
        c.fill(polygon({{cx, cy}, {cx + r * std::cos(a0), cy + r * std::sin(a0)}, {cx + r * std::cos(a1), cy + r * std::sin(a1)}}),
               {255, 236, 140, 120});
    }
    // Eight faint discs from 0.8r down to 0.1r lie on one another. The outer ring gets one layer
    // and the centre all eight, which adds up to about 44% cover there.
    for (int k = 8; k >= 1; --k) c.fill(circle(cx, cy, r * 0.1f * k), {255, 250, 200, uint8_t(18)});
}

// A promotion's picture: the popup prints its text on a calm dark ribbon across the top, so the
// scene keeps to the room under the ribbon and nothing of it is hidden there. The ribbon stops
// short of the right corner, where popups put their close button.
void promotionPhoto(Canvas& c, const Palette& p, const Look& look, uint64_t seed) {
    const float o = outlineFor(float(c.height()));
    // captionAt is measured up from the bottom edge: with height 400 and captionAt 350 the
    // ribbon's centre is at y = 50 and its height 48.
    const float y = c.height() - look.captionAt, h = std::max(30.f, c.height() * 0.12f);
    // The clamp leaves the scene at least one row however low the ribbon lies.
    const int below = std::clamp(int(y + h / 2 + o * 2), 0, c.height() - 1);
    // Filled with the colour the scene's sky begins with, so no edge shows where the view is
    // joined on.
    c.verticalGradient(0, 0, c.width(), below + 1, p.sky, p.sky);
    Canvas view(c.width(), c.height() - below);
    scene(view, p, 0.68f, seed, false);
    if (!look.symbol.empty())
        drawSymbol(view, look.symbol, view.width() * 0.76f, view.height() * 0.6f, view.height() * 0.42f, p.main);
    c.blit(view, 0, float(below), 1);
    // At least 55 pixels stay free on either side, and the ribbon is 690 wide at most.
    const float w = std::min(c.width() - 110.f, 690.f);
    c.fillOutlined(roundRect((c.width() - w) / 2, y - h / 2, w, h, h / 2), withAlpha(shade(p.main, -0.35f), 215),
                   withAlpha(kWhite, 200), o * 0.6f);
}

void photo(Canvas& c, const Palette& p, const Look& look, uint64_t seed) {
    if (look.captionAt > 0) {
        promotionPhoto(c, p, look, seed);
        return;
    }
    scene(c, p, 0.68f, seed, false);
    float o = outlineFor(float(c.height()));
    if (look.faceSize > 0) {
        // The body is sized from the face: a face of 100 gives a body 208 by 260, set with its top
        // 67.6 above the face centre so that its drawn head lies behind the disc.
        float size = look.faceSize * 2.6f;
        Canvas body = paint({"character", look.theme, "", "kid", "", look.colour, "happy", "2"}, int(size * 0.8f), int(size));
        c.blit(body, look.faceX - body.width() / 2.f, look.faceY - size * 0.32f + size * 0.06f, 1);
        // The face hole: the game lays the child's face picture exactly here.
        c.fillOutlined(circle(look.faceX, look.faceY, look.faceSize / 2), {255, 236, 214, 255}, kInk, o);
        c.fill(circle(look.faceX, look.faceY, look.faceSize / 2 - o * 2), withAlpha(kWhite, 90));
    }
    if (look.face2Size > 0) {
        float size = look.face2Size * 2.6f;
        Canvas body = paint({"character", look.theme, "", "bear", "", "#c08a5a", "happy", "3"}, int(size * 0.8f), int(size));
        c.blit(body, look.face2X - body.width() / 2.f, look.face2Y - size * 0.26f, 1);
        c.fillOutlined(circle(look.face2X, look.face2Y, look.face2Size / 2), {255, 236, 214, 255}, kInk, o);
    }
    // The game's own thing (a car, a fish, a wand...) beside the child.
    if (!look.symbol.empty()) {
        float s = c.height() * 0.42f;
        // With the face in the right half the symbol moves to the left; otherwise it goes right.
        // The second face plays no part in this choice.
        float x = look.faceSize > 0 && look.faceX > c.width() / 2.f ? c.width() * 0.22f : c.width() * 0.76f;
        drawSymbol(c, look.symbol, x, c.height() * 0.6f, s, p.main);
    }
    if (!look.title.empty())
        c.text(look.title, c.width() / 2.f, c.height() * 0.12f, c.height() / 10, kWhite, c.width() - 40, 3, kInk);
}

}  // namespace

bool isKnownLook(const std::string& look) {
    // "object" has no branch in paint and reaches its final symbol case. A new look needs a name
    // here and a branch there, or it would be drawn as a symbol too.
    static const std::set<std::string> looks = {"bar",   "button", "card",  "character", "cloud", "eater", "rocket", "face",      "glyph",     "ground",
                                                "icon",  "landscape", "light", "overlay", "panel",  "photo",     "rainbow_sky",
                                                "road",  "scene",  "sea",   "sky",       "slot",      "thumbnail", "title",
                                                "title_top", "object"};
    return looks.count(look) != 0;
}

uint64_t hashOf(const std::string& text) {
    uint64_t h = 1469598103934665603ULL;
    // Read as unsigned char so that UTF-8 bytes above 127 do not turn negative and spread over the
    // upper bits. The product wraps at 64 bits. Changing these steps moves or recolours whatever
    // painters place by seed.
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 1099511628211ULL;
    }
    return h;
}

Palette paletteFor(const std::string& theme) {
    static const std::map<std::string, Palette> palettes = {
        {"menu", {{86, 180, 72, 255}, {255, 169, 77, 255}, {255, 212, 59, 255}, {120, 200, 255, 255}, {205, 238, 255, 255}, {124, 207, 90, 255}, {82, 160, 62, 255}}},
        {"car", {{240, 82, 82, 255}, {77, 171, 247, 255}, {255, 212, 59, 255}, {110, 195, 255, 255}, {210, 240, 255, 255}, {124, 207, 90, 255}, {90, 170, 70, 255}}},
        {"band", {{150, 110, 230, 255}, {247, 131, 172, 255}, {255, 212, 59, 255}, {150, 130, 220, 255}, {230, 210, 255, 255}, {200, 150, 90, 255}, {150, 100, 60, 255}}},
        {"fish", {{32, 160, 200, 255}, {56, 217, 169, 255}, {255, 212, 59, 255}, {120, 210, 250, 255}, {220, 248, 255, 255}, {80, 190, 230, 255}, {30, 110, 180, 255}}},
        {"rabbit", {{70, 170, 80, 255}, {255, 169, 77, 255}, {255, 212, 59, 255}, {140, 215, 255, 255}, {225, 246, 255, 255}, {130, 200, 80, 255}, {90, 150, 50, 255}}},
        {"cooking", {{245, 140, 50, 255}, {255, 212, 59, 255}, {240, 82, 82, 255}, {255, 220, 170, 255}, {255, 244, 225, 255}, {230, 190, 140, 255}, {190, 140, 90, 255}}},
        {"puzzle", {{230, 100, 160, 255}, {177, 151, 252, 255}, {255, 212, 59, 255}, {255, 200, 230, 255}, {255, 240, 248, 255}, {150, 210, 110, 255}, {100, 160, 70, 255}}},
        {"fruit", {{235, 170, 20, 255}, {240, 82, 82, 255}, {105, 219, 124, 255}, {150, 220, 255, 255}, {240, 252, 255, 255}, {150, 210, 90, 255}, {100, 160, 60, 255}}},
        {"airplane", {{60, 140, 230, 255}, {255, 107, 107, 255}, {255, 212, 59, 255}, {90, 170, 250, 255}, {200, 235, 255, 255}, {124, 207, 90, 255}, {82, 160, 62, 255}}},
        {"jump", {{60, 90, 210, 255}, {255, 169, 77, 255}, {255, 212, 59, 255}, {7, 77, 198, 255}, {140, 200, 255, 255}, {124, 207, 90, 255}, {82, 160, 62, 255}}},
        {"magic", {{140, 80, 210, 255}, {56, 217, 169, 255}, {255, 212, 59, 255}, {110, 80, 190, 255}, {220, 190, 255, 255}, {150, 120, 200, 255}, {100, 80, 150, 255}}},
        {"night", {{240, 110, 140, 255}, {120, 190, 255, 255}, {255, 212, 59, 255}, {18, 28, 78, 255}, {58, 72, 140, 255}, {52, 110, 70, 255}, {30, 70, 45, 255}}},
        {"story", {{240, 110, 140, 255}, {120, 190, 255, 255}, {255, 212, 59, 255}, {150, 210, 255, 255}, {235, 248, 255, 255}, {140, 210, 100, 255}, {90, 160, 60, 255}}},
        {"popup", {{214, 120, 60, 255}, {86, 180, 72, 255}, {255, 212, 59, 255}, {255, 230, 190, 255}, {255, 246, 224, 255}, {200, 160, 110, 255}, {150, 110, 70, 255}}},
    };
    auto it = palettes.find(theme);
    // An unknown theme gets the "menu" colours, so that row must stay: at() throws without it. The
    // palette is returned by value, which lets paint change its main colour for one picture.
    return it != palettes.end() ? it->second : palettes.at("menu");
}

Canvas paintFace(int size, const std::string& expression, Rgba skin) {
    Canvas c(size, size);
    float s = float(size), cx = s / 2, cy = s / 2;
    float o = std::max(2.f, s / 48);
    // Head and hair are offset so that both keep 3% of the size free: the head ends at 0.5 + 0.03
    // + 0.44 = 0.97 and the hair starts at 0.2 - 0.17 = 0.03.
    c.fillOutlined(circle(cx, cy + s * 0.03f, s * 0.44f), skin, kInk, o);
    c.fillOutlined(ellipse(cx, cy - s * 0.3f, s * 0.4f, s * 0.17f), {120, 78, 48, 255}, kInk, o);
    for (float side : {-1.f, 1.f}) c.fill(circle(cx + side * s * 0.26f, cy + s * 0.16f, s * 0.06f), {255, 150, 160, 160});
    eyes(c, cx, cy - s * 0.02f, s * 0.85f, expression);
    mouth(c, cx, cy + s * 0.2f, s * 0.85f, expression);
    return c;
}

Canvas paint(const Look& look, int width, int height) {
    // At least one pixel each way, so a size of zero still yields a canvas.
    Canvas c(std::max(1, width), std::max(1, height));
    Palette p = paletteFor(look.theme);
    // Changing the palette itself carries the look's colour into painters that read only p.main,
    // such as the panel heading and the title.
    if (!look.colour.empty()) p.main = parseColour(look.colour, p.main);
    // Pose and expression are left out, so pictures that differ only in these keep the same chosen
    // colour and scenery.
    uint64_t seed = hashOf(look.name + look.title + look.symbol);
    // A negative margin asks for the default, a fourteenth of the shorter side and at least 2: 280
    // by 140 gives 10.
    int m = look.margin >= 0 ? look.margin : std::max(2, std::min(width, height) / 14);
    const std::string& k = look.look;
    if (k == "scene") {
        scene(c, p, look.horizon, seed, false, look.theme == "night");
        // A titled scene (the logo) carries its name on a banner in the sky.
        if (!look.title.empty()) {
            // The banner is a copy of the look with its stamp off, as the name is printed once on
            // the whole scene. At 1000 by 400 it is 700 by 100 and lies at (150, 120).
            Look banner = look;
            banner.look = "title";
            banner.stamp = false;
            int bw = width * 7 / 10, bh = std::max(24, height / 4);
            c.blit(paint(banner, bw, bh), (width - bw) / 2.f, height * 0.3f, 1);
        }
    }
    else if (k == "landscape") scene(c, p, look.horizon, seed, true);
    else if (k == "road") road(c, p, seed);
    else if (k == "ground") ground(c, p, look.horizon, seed);
    else if (k == "sea") sea(c, p, look.horizon);
    else if (k == "sky") sky(c, p, seed, false);
    else if (k == "rainbow_sky") sky(c, p, seed, true);
    else if (k == "photo") photo(c, p, look, seed);
    else if (k == "panel") panel(c, p, look, m);
    else if (k == "button") button(c, p, look, m);
    else if (k == "icon") icon(c, p, look, m);
    else if (k == "card") card(c, p, look, m);
    else if (k == "glyph") glyph(c, p, look, m, seed);
    else if (k == "eater") eater(c, p, look, m, seed);
    else if (k == "character") {
        character(c, p, look, m, seed);
        if (!look.title.empty()) heldSign(c, look, m);
    }
    else if (k == "thumbnail") thumbnail(c, p, look, m);
    else if (k == "title") title(c, p, look, m);
    else if (k == "title_top") {
        // The banner fills the top quarter; the rest stays clear (the menu centres this picture
        // between its two rows of thumbnails, so only its top must show).
        Look banner = look;
        // The banner keeps the stamp setting and prints the name itself if it is large enough,
        // which is why "title_top" is left out of the stamping at the end.
        banner.look = "title";
        c.blit(paint(banner, width, std::max(24, height / 4)), 0, 0, 1);
    }
    else if (k == "light") light(c);
    else if (k == "cloud") wideCloud(c, m);
    else if (k == "rocket") rocket(c, p, look, m, float(seed % 3) / 2);
    else if (k == "slot")
        c.fillOutlined(roundRect(m, m, width - 2 * m, height - 2 * m, std::min(width, height) * 0.2f),
                       withAlpha(kWhite, 120), withAlpha(kInk, 160), outlineFor(float(std::min(width, height))));
    else if (k == "bar") {
        // The symbol "frame" selects the empty cream holder with a 3 pixel outline; any other
        // value gives the green filling without one.
        bool frame = look.symbol == "frame";
        c.fillOutlined(roundRect(m, m, width - 2 * m, height - 2 * m, (height - 2 * m) / 2.f),
                       frame ? kCream : Rgba{105, 219, 124, 255}, kInk, frame ? 3.f : 0.f);
    } else if (k == "overlay") c = Canvas(width, height, look.colour.empty() ? Rgba{10, 20, 60, 200} : parseColour(look.colour, {}));
    else if (k == "face") c = paintFace(std::min(width, height), look.expression, {255, 222, 190, 255});
    else drawSymbol(c, look.symbol.empty() ? "star" : look.symbol, width / 2.f, height / 2.f,
                    std::min(width, height) - 2.f * m, p.main);
    // Small pictures go without a name. Panels get it in the corner, other looks along the bottom
    // edge.
    if (look.stamp && k != "overlay" && k != "face" && k != "light" && k != "slot" && k != "title_top" && width >= 48 &&
        height >= 40)
        stampName(c, look.name, k == "panel");
    return c;
}

}  // namespace content
