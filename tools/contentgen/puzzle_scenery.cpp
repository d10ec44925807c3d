// The puzzle game's two sceneries, painted from the game's own tables (Classes/PuzzleScenery) so the
// layers fit where the game puts them: the far view (sky, hills) and the middle layer (ground, with a
// window above it where the far view and the visiting characters show) share one backdrop, so the
// two meet without a seam; the layers under the items carry bigger shapes (a pond, snow mounds,
// trees), and the layers in front of the items are tufts and flowers set only in the gaps between
// item positions, so every item stays mostly in sight.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Classes/games/puzzle/PuzzleScenery.h"
#include "tools/content/drawing_kit.h"
#include "tools/content/painter.h"
#include "tools/contentgen/generator.h"

namespace contentgen {
namespace {

using content::Canvas;
using content::circle;
using content::ellipse;
using content::Rgba;
using content::shade;
using namespace content::detail;

// Item pictures are this many design units wide before their zone scale.
constexpr float kItemSize = 72;
// The visiting characters' pictures are this big (half width, half height) about their position.
constexpr float kCharacterHalfWidth = 75, kCharacterHalfHeight = 95;
// Ground line of each scenery, in design units from the bottom (the characters stand on it).
constexpr float kGroundY[PuzzleScenery::kThemeCount] = {275, 334};

struct Colours {
    Rgba skyTop, skyLow, hill, ground, groundDark, accent;
};

Colours coloursOf(int theme) {
    if (theme == PuzzleScenery::kNuvik)
        return {{120, 190, 245, 255}, {225, 242, 255, 255}, {200, 225, 245, 255},
                {240, 248, 255, 255}, {190, 215, 240, 255}, {120, 170, 230, 255}};
    return {{255, 190, 225, 255}, {255, 240, 248, 255}, {170, 220, 120, 255},
            {150, 210, 110, 255}, {100, 160, 70, 255},  {230, 100, 160, 255}};
}

struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed | 1) {}
    float unit() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return float((state >> 33) % 10000) / 10000.f;
    }
    float range(float a, float b) { return a + (b - a) * unit(); }
};

// Where a layer lies on the design area, and the way from design units to its own pixels.
struct Placement {
    float left = 0, bottom = 0;
    int width = 0, height = 0;
    float px(float designX) const { return designX - left; }
    float py(float designY) const { return float(height) - (designY - bottom); }
};

// The whole sky and far hills of a scenery in design pixels (y down); the far layer and the middle
// layer both take their sky from it.
Canvas backdrop(int theme) {
    Colours col = coloursOf(theme);
    int w = int(PuzzleScenery::kWidth) + 16, h = int(PuzzleScenery::kHeight) + 8;
    Canvas c(w, h);
    float ground = PuzzleScenery::kHeight - kGroundY[theme];
    c.verticalGradient(0, 0, w, int(ground) + 40, col.skyTop, col.skyLow);
    sun(c, theme == PuzzleScenery::kNuvik ? 130.f : 940.f, 70, 34);
    Rng rng(theme * 7 + 3);
    for (int k = 0; k < 5; ++k) cloud(c, 90 + k * 210 + rng.range(-30, 30), rng.range(60, 180), rng.range(70, 110), kWhite);
    for (float x = -40; x < w + 80; x += 150) {
        float r = rng.range(80, 120);
        c.fillOutlined(ellipse(x + rng.range(0, 60), ground + 10, r * 1.4f, r * 0.55f), col.hill, content::kInk, 3);
    }
    return c;
}

void copyFrom(Canvas& into, const Canvas& from, const Placement& at) {
    for (int y = 0; y < into.height(); ++y)
        for (int x = 0; x < into.width(); ++x) {
            int dx = int(at.left) + x, dy = int(PuzzleScenery::kHeight - at.bottom) - into.height() + y;
            if (dx >= 0 && dy >= 0 && dx < from.width() && dy < from.height()) into.put(x, y, from.at(dx, dy));
        }
}

Placement placementOf(const PuzzleScenery::Layer& layer, int w, int h) {
    PuzzleScenery::Point centre = PuzzleScenery::centreOf(layer, PuzzleScenery::kWidth, PuzzleScenery::kHeight);
    return {centre.x - w / 2.f, centre.y - h / 2.f, w, h};
}

// The ground of the middle layer: a hedge of bumps along the ground line, grass or snow below it.
void paintGround(Canvas& c, int theme, const Placement& at) {
    Colours col = coloursOf(theme);
    float line = at.py(kGroundY[theme]);
    Rng rng(theme * 13 + 5);
    for (float x = -20; x < c.width() + 40; x += 46)
        c.fillOutlined(circle(x + rng.range(-8, 8), line + 14, rng.range(26, 34)), col.ground, content::kInk, 3);
    c.fill(content::roundRect(-10, line + 14, float(c.width()) + 20, float(c.height()) - line, 0), col.ground);
    c.verticalGradient(0, int(line) + 30, c.width(), c.height() - int(line) - 30, col.ground, col.groundDark);
    for (int k = 0; k < 26; ++k) {
        float x = rng.range(10, float(c.width()) - 10), y = rng.range(line + 40, float(c.height()) - 10);
        if (theme == PuzzleScenery::kNuvik) c.fill(circle(x, y, rng.range(3, 6)), kWhite);
        else flower(c, x, y, rng.range(4, 7), kBright[k % kBright.size()]);
    }
}

// A thick bush (snowy in the snow) standing on the ground over the place where the characters
// wait, so the ones waiting stay out of sight behind it and each hops out from behind it in turn.
void paintHideout(Canvas& c, int theme, const Placement& at) {
    Colours col = coloursOf(theme);
    PuzzleScenery::Point wait = PuzzleScenery::characterWaitAt(theme);
    float cx = at.px(wait.x), ground = at.py(kGroundY[theme]);
    float halfW = kCharacterHalfWidth + 12, top = at.py(wait.y + kCharacterHalfHeight + 10);
    Rgba leaves = theme == PuzzleScenery::kNuvik ? Rgba{214, 232, 250, 255} : shade(col.ground, -0.12f);
    Rgba light = theme == PuzzleScenery::kNuvik ? kWhite : shade(col.ground, 0.15f);
    float r = halfW * 0.55f;
    std::vector<content::Shape> puffs = {content::roundRect(cx - halfW, top + r, halfW * 2, ground - top - r + 20, r * 0.6f),
                                         circle(cx - halfW * 0.45f, top + r, r), circle(cx + halfW * 0.45f, top + r * 1.1f, r),
                                         circle(cx, top + r * 0.8f, r * 0.95f)};
    for (const auto& p : puffs) c.fill(p, content::kInk, 3);
    for (const auto& p : puffs) c.fill(p, leaves);
    for (float dx : {-0.5f, 0.1f, 0.55f}) c.fill(circle(cx + dx * halfW, top + r * 1.6f, r * 0.3f), light);
}

// The middle layer: the backdrop's sky, open above the ground where the characters hop forward,
// so they show there in front of the far view (which carries the same sky); they wait behind a bush.
void paintMiddle(Canvas& c, int theme, const Placement& at) {
    copyFrom(c, backdrop(theme), at);
    PuzzleScenery::Point wait = PuzzleScenery::characterWaitAt(theme);
    float left = at.px(wait.x + PuzzleScenery::kCharacterHop - 110), right = at.px(wait.x + 110);
    float top = at.py(wait.y + 130), bottom = at.py(kGroundY[theme] - 30);
    c.cut(content::roundRect(left, top, right - left, bottom - top, 0));
    paintGround(c, theme, at);
    paintHideout(c, theme, at);
}

// Shapes under the items: a pond and bushes in the meadow, snow mounds, an igloo and pines in the snow.
void paintUnderItems(Canvas& c, int theme, const std::string& frame) {
    Colours col = coloursOf(theme);
    float w = float(c.width()), h = float(c.height());
    if (theme == PuzzleScenery::kFenny) {
        c.fillOutlined(ellipse(w * 0.5f, h * 0.62f, w * 0.42f, h * 0.3f), {110, 200, 240, 255}, content::kInk, 4);
        c.fill(ellipse(w * 0.42f, h * 0.56f, w * 0.22f, h * 0.1f), {190, 235, 255, 255});
        for (float side : {-1.f, 1.f})
            c.fillOutlined(circle(w * 0.5f + side * w * 0.4f, h * 0.45f, h * 0.2f), shade(col.ground, -0.1f), content::kInk, 3);
        return;
    }
    if (frame.find("bg3") != std::string::npos) {
        c.fillOutlined(ellipse(w * 0.5f, h * 0.75f, w * 0.48f, h * 0.28f), col.ground, content::kInk, 4);
        float ix = w * 0.3f, iy = h * 0.55f, r = h * 0.22f;
        c.fillOutlined(ellipse(ix, iy, r * 1.3f, r), kWhite, content::kInk, 4);
        c.fill(content::roundRect(ix - r * 0.3f, iy - r * 0.1f, r * 0.6f, r * 1.1f, r * 0.3f), {80, 110, 150, 255});
        for (int k = 0; k < 3; ++k) arc(c, ix, iy + r * 0.05f, r * (0.35f + 0.3f * k), 180, 360, 2, col.accent);
        return;
    }
    c.fillOutlined(ellipse(w * 0.5f, h * 0.8f, w * 0.46f, h * 0.2f), col.ground, content::kInk, 4);
    for (int k = 0; k < 3; ++k) tree(c, w * (0.2f + 0.3f * k), h * 0.78f, h * 0.55f, {60, 150, 110, 255});
}

// Front layer: bushes and flowers only where they keep clear of every item position behind them.
void paintInFront(Canvas& c, int theme, const Placement& at) {
    Colours col = coloursOf(theme);
    struct Hole {
        float x, y, r;
    };
    std::vector<Hole> holes;
    for (const PuzzleScenery::Zone& zone : PuzzleScenery::zones(theme))
        for (PuzzleScenery::Point p : zone.positions) holes.push_back({at.px(p.x), at.py(p.y), kItemSize * zone.scale / 2});
    auto clear = [&](float x, float y, float r) {
        for (const Hole& hole : holes)
            if (std::hypot(x - hole.x, y - hole.y) < hole.r * 0.85f + r * 0.5f) return false;
        return true;
    };
    Rng rng(uint64_t(theme * 17 + int64_t(at.left) + 1000));
    // Bushes first, sparse and bigger towards the bottom, then flowers in the gaps that are left.
    for (float y = float(c.height()) - 10; y > 14; y -= 24)
        for (float x = 12; x < c.width() - 12; x += 30) {
            float r = rng.range(14, 22), jx = x + rng.range(-8, 8), jy = y + rng.range(-6, 6);
            if (rng.unit() > 0.15f + 0.55f * (jy / float(c.height())) || !clear(jx, jy, r)) continue;
            c.fillOutlined(circle(jx, jy, r), shade(col.ground, rng.range(-0.15f, 0.05f)), content::kInk, 2.5f);
            c.fill(circle(jx - r * 0.3f, jy - r * 0.3f, r * 0.35f), shade(col.ground, 0.25f));
        }
    for (int k = 0; k < c.width() / 25; ++k) {
        float x = rng.range(8, float(c.width()) - 8), y = rng.range(float(c.height()) * 0.4f, float(c.height()) - 6);
        if (clear(x, y, 8)) flower(c, x, y, rng.range(5, 8), kBright[size_t(k) % kBright.size()]);
    }
}

int themeOfFrame(const std::string& frame) { return frame.rfind("nuvik", 0) == 0 ? PuzzleScenery::kNuvik : PuzzleScenery::kFenny; }

}  // namespace

bool paintPuzzleLayer(const std::string& frame, int width, int height, bool stamp, Canvas& out) {
    int theme = themeOfFrame(frame);
    for (const PuzzleScenery::Layer& layer : PuzzleScenery::layers(theme)) {
        if (frame != layer.frame) continue;
        Placement at = placementOf(layer, width, height);
        out = Canvas(width, height);
        bool inFront = layer.z > PuzzleScenery::kItemZ;
        if (layer.z == 0) copyFrom(out, backdrop(theme), at);
        else if (layer.centred) paintMiddle(out, theme, at);
        else if (!inFront) paintUnderItems(out, theme, frame);
        else paintInFront(out, theme, at);
        // Its name in small print when asked, in a corner; front layers stay clear for the items.
        if (stamp && !inFront) out.text(frame, 60, float(height) - 10, 10, content::kInk, 110, 1, kWhite);
        return true;
    }
    return false;
}

}  // namespace contentgen
