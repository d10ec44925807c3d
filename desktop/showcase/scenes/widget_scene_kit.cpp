/*
 * Paints small textures from per-pixel formulas and builds captions, backdrops and timed touches
 * for scenes. A picture function makes a name from its arguments and hands picture() a paint
 * lambda, which runs when the texture store lacks that name. The shapes share signed distances in
 * pixels, negative inside, which coverage() turns into soft edges. Touches are timers on a node
 * that feed the stage's queue later.
 */
#include "desktop/showcase/scenes/widget_scene_kit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/assets/assets.h"
#include "engine/assets/image.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace showcase {

using namespace stage;

namespace {

constexpr const char* kCaptionFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kPi = std::numbers::pi_v<float>;

// The stored picture `name`, drawn by `paint` into a `width` x `height` image the first time.
Texture* picture(const std::string& name, int width, int height, const std::function<Color4B(float, float)>& paint) {
    Assets* assets = Assets::current();
    if (!assets) return nullptr;
    std::string key = "showcase/" + name;
    // A known key returns here, so painting and upload are skipped and `paint` is not called.
    if (Texture* known = assets->textures().getTextureForKey(key)) return known;
    Image image = Image::filled(width, height, {0, 0, 0, 0});
    for (int y = 0; y < height; ++y) {
        // Colours are sampled at pixel centres, so a 4 pixel row asks for x = 0.5, 1.5, 2.5 and
        // 3.5. Row 0 is the top.
        for (int x = 0; x < width; ++x) image.setPixel(x, y, paint(x + 0.5f, y + 0.5f));
    }
    return assets->textures().addImage(image, key);
}

std::string sizeName(const char* base, int a, int b = 0) {
    return std::string(base) + "_" + std::to_string(a) + "x" + std::to_string(b) + ".png";
}

// Signed distance from (x, y) to a rounded box centred at (cx, cy) with half sizes (hx, hy).
float roundBoxDistance(float x, float y, float cx, float cy, float hx, float hy, float radius) {
    // Measures how far the point lies past the centre of the nearest corner arc. With half sizes
    // 10 and radius 4, a point 9 across and 10 down from the centre gives qx = 3 and qy = 4, so
    // the distance is 5 - 4 = 1, just outside.
    float qx = std::abs(x - cx) - (hx - radius), qy = std::abs(y - cy) - (hy - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The min term counts only when both q values are negative; at the centre of that same box it
    // gives -6 - 4 = -10.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A ramp one pixel wide: 1 at -0.5 or deeper, 0.5 on the edge, 0 from 0.5 outwards.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Color4B withAlpha(Color4B c, float alpha) { return {c.r, c.g, c.b, uint8_t(std::lround(c.a * alpha))}; }

// `t` must stay within 0 to 1, or the cast to a byte can wrap. From 200 to 100 at t = 0.25 a
// channel becomes 175.
Color4B mix(Color4B a, Color4B b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

bool insideStar(float x, float y, float cx, float cy, float outer) {
    // Ten corners alternating between the outer and inner radius, first one straight up.
    float inner = outer * 0.45f;
    bool inside = false;
    // j trails i by one corner and starts at 9, so the first edge closes the outline.
    for (int i = 0, j = 9; i < 10; j = i++) {
        float ri = i % 2 ? inner : outer, rj = j % 2 ? inner : outer;
        float ai = -kPi / 2 + i * kPi / 5, aj = -kPi / 2 + j * kPi / 5;
        float xi = cx + ri * std::cos(ai), yi = cy + ri * std::sin(ai);
        float xj = cx + rj * std::cos(aj), yj = cy + rj * std::sin(aj);
        // Each edge crossed to the right of the point flips the result, so an odd count means
        // inside. The first test also rules out level edges, which keeps the division from having
        // a zero divisor.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

}  // namespace

// ---- pictures

Texture* panelPicture(int size, int radius, int border, Color4B fill, Color4B edge) {
    float half = size / 2.0f;
    return picture(sizeName("panel", size, radius * 100 + border), size, size, [=](float x, float y) {
        float d = roundBoxDistance(x, y, half, half, half - 0.5f, half - 0.5f, float(radius));
        // Adding `border` moves the ramp inwards. With a border of 3, d = -1 is pure edge colour,
        // d = -3 an even mix and d = -4 pure fill.
        Color4B c = mix(edge, fill, coverage(d + border));
        return withAlpha(c, coverage(d));
    });
}

Texture* softDotPicture(int size) {
    float half = size / 2.0f;
    return picture(sizeName("dot", size), size, size, [=](float x, float y) {
        float r = std::hypot(x - half, y - half) / half;
        float a = std::clamp(1 - r, 0.0f, 1.0f);
        // The smoothstep curve flattens the fade at centre and rim: a = 0.5 gives alpha 128, a =
        // 0.25 gives 40.
        return Color4B{255, 255, 255, uint8_t(std::lround(255 * a * a * (3 - 2 * a)))};
    });
}

Texture* starPicture(int size) {
    float half = size / 2.0f;
    return picture(sizeName("star", size), size, size, [=](float x, float y) {
        // 4 x 4 samples per pixel for a smooth edge.
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
            for (int sx = 0; sx < 4; ++sx) hits += insideStar(x - 0.5f + (sx + 0.5f) / 4, y - 0.5f + (sy + 0.5f) / 4, half, half, half - 1);
        }
        // All 16 hits give 255, and 8 hits give 127 because the division drops the fraction.
        return Color4B{255, 255, 255, uint8_t(hits * 255 / 16)};
    });
}

Texture* barPicture(int width, int height, Color4B colour) {
    float hx = width / 2.0f, hy = height / 2.0f;
    std::string name = sizeName("bar", width, height) + std::to_string(colour.r * 65536 + colour.g * 256 + colour.b);
    return picture(name, width, height, [=](float x, float y) {
        // The radius equals the box's shorter half size, which makes the ends half circles: 100 x
        // 20 gives a 49.5 x 9.5 box with radius 9.5.
        float d = roundBoxDistance(x, y, hx, hy, hx - 0.5f, hy - 0.5f, std::min(hx, hy) - 0.5f);
        Color4B light = mix(colour, {255, 255, 255, 255}, 0.45f);
        return withAlpha(mix(light, colour, std::clamp(y / height * 1.6f, 0.0f, 1.0f)), coverage(d));
    });
}

Texture* hillsPicture(int width, int height, Color4B colour, float waves, float seed) {
    std::string name = sizeName("hills", width, height) + std::to_string(int(waves * 10 + seed * 1000));
    return picture(name, width, height, [=](float x, float y) {
        // Whole numbers of waves across the width, so two copies side by side join without a seam.
        float t = 2 * kPi * x / width;
        // Height of the ridge above the bottom edge; the sines keep it between 0.23 and 0.87 of
        // the picture's height.
        float ridge = height * (0.55f + 0.22f * std::sin(waves * t + seed) + 0.1f * std::sin((2 * waves + 1) * t + seed * 1.7f));
        // y grows downwards, so depth is positive below the ridge. At height 100 and ridge 60, y =
        // 50 is 10 deep and gets darkened by 0.1.
        float depth = y - (height - ridge);
        return withAlpha(mix(colour, {0, 0, 0, 255}, std::clamp(depth / height, 0.0f, 0.35f)), std::clamp(depth + 0.5f, 0.0f, 1.0f));
    });
}

// ---- scene furniture

Label* addCaption(Node* parent, const std::string& text, Vec2 position, float size) {
    Label* label = Label::create(text, kCaptionFont, size);
    label->enableOutline({20, 20, 40, 255}, 2);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    parent->addChild(label, 100);
    return label;
}

void addBackdrop(Scene* scene, Color4B bottom, Color4B top) {
    Texture* gradient = picture(sizeName("gradient", bottom.r * 65536 + bottom.g * 256 + bottom.b,
                                        top.r * 65536 + top.g * 256 + top.b),
                                4, 64, [=](float, float y) { return mix(top, bottom, y / 64); });
    if (!gradient) return;
    Sprite* backdrop = Sprite::createWithTexture(gradient);
    Size visible = Stage::get().getVisibleSize();
    backdrop->setAnchorPoint({0, 0});
    // Stretches the 4 x 64 texture over the visible area, so these divisors must match the size
    // passed to picture().
    backdrop->setScale(visible.width / 4, visible.height / 64);
    scene->addChild(backdrop, -100);
}

// ---- scripted touches

namespace {

// The serial number gives each touch its own timer name, so several can wait on one timeline. The
// lambda copies phase and point because it runs after this call has returned.
void touchAt(Node* timeline, float seconds, TouchPhase phase, Vec2 point) {
    static int serial = 0;
    timeline->scheduleOnce([phase, point](float) { Stage::get().queueTouch(phase, 0, point); }, seconds,
                           "scripted-touch-" + std::to_string(++serial));
}

}  // namespace

// These three share touch id 0 and so act as one finger. Their order comes from `seconds` alone,
// so a caller must time press, moves and release in that order.
void pressAt(Node* timeline, float seconds, Vec2 point) { touchAt(timeline, seconds, TouchPhase::Began, point); }
void moveAt(Node* timeline, float seconds, Vec2 point) { touchAt(timeline, seconds, TouchPhase::Moved, point); }
void releaseAt(Node* timeline, float seconds, Vec2 point) { touchAt(timeline, seconds, TouchPhase::Ended, point); }

}  // namespace showcase
