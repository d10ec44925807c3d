/*
 * Builds one seeded set of sprite placements and turns it into the same motion twice: as an engine
 * scene driven by repeating actions, and as a plain array loop that computes each quad itself.
 * Both draw on placements() and the same sheet grid, so their costs can be compared. The speeds,
 * the drift period and the cell arithmetic must therefore change in both places together.
 */
#include "bench/draw/sprite_field.h"

#include <cmath>
#include <random>

#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace bench {

using namespace stage;

namespace {

constexpr float kDrift = 40;      // design units each way
constexpr float kHalfCycle = 1;   // seconds per drift
constexpr float kTurn = 360;      // degrees per two seconds

struct Placement {
    float x, y, dx, dy;
    int frame;
};

// The fixed seed gives equal lists for equal counts. Centres start at least 40 units inside a 1024
// x 614 area, so a drift of 40 never carries one outside it.
std::vector<Placement> placements(int count) {
    std::mt19937 random(2021);
    std::uniform_real_distribution<float> px(40, 984), py(40, 574), dir(-1, 1);
    std::vector<Placement> out;
    for (int i = 0; i < count; ++i) {
        float a = dir(random) * 3.14159f;
        out.push_back({px(random), py(random), std::cos(a) * kDrift, std::sin(a) * kDrift, i % 16});
    }
    return out;
}

}  // namespace

Image sheetPicture() {
    Image sheet = Image::filled(128, 128, {0, 0, 0, 0});
    for (int f = 0; f < 16; ++f) {
        int ox = (f % 4) * kSpriteSize, oy = (f / 4) * kSpriteSize;
        // The two-pixel transparent rim keeps neighbouring frames from touching in the sheet.
        for (int y = 2; y < kSpriteSize - 2; ++y)
            for (int x = 2; x < kSpriteSize - 2; ++x)
                sheet.setPixel(ox + x, oy + y, {uint8_t(60 + f * 12), uint8_t(255 - f * 10), uint8_t(x * 8), 255});
    }
    return sheet;
}

Texture* makeSheet(Assets& assets) { return assets.textures().addImage(sheetPicture(), "bench/sheet"); }

Scene* makeSpriteScene(Assets& assets, int count) {
    Texture* texture = makeSheet(assets);
    Scene* scene = Scene::create();
    for (const auto& p : placements(count)) {
        Rect rect(float((p.frame % 4) * kSpriteSize), float((p.frame / 4) * kSpriteSize), kSpriteSize, kSpriteSize);
        Sprite* sprite = Sprite::createWithFrame(SpriteFrame::createWithTexture(texture, rect));
        sprite->setPosition(p.x, p.y);
        // The two opposite moves last as long as one full turn, two seconds, so every repeat
        // starts from the original place and angle.
        auto* drift = Sequence::create({MoveBy::create(kHalfCycle, {p.dx, p.dy}), MoveBy::create(kHalfCycle, {-p.dx, -p.dy})});
        sprite->runAction(RepeatForever::create(Spawn::create({drift, RotateBy::create(2 * kHalfCycle, kTurn)})));
        scene->addChild(sprite);
    }
    return scene;
}

PlainSpriteLoop::PlainSpriteLoop(int count) {
    for (const auto& p : placements(count)) {
        // Frame 6 sits in column 2, row 1, which gives u0 = 0.5 and v0 = 0.25; a cell spans a
        // quarter of the sheet.
        float u0 = float((p.frame % 4) * kSpriteSize) / 128, v0 = float((p.frame / 4) * kSpriteSize) / 128;
        movers_.push_back({p.x, p.y, p.dx, p.dy, 0, kTurn / (2 * kHalfCycle), 0, u0, v0, u0 + 0.25f, v0 + 0.25f});
    }
    vertices_.resize(movers_.size() * 4);
    indices_.resize(movers_.size() * 6);
}

void PlainSpriteLoop::step(float dt) {
    const float half = kSpriteSize / 2.0f;
    for (size_t i = 0; i < movers_.size(); ++i) {
        Mover& m = movers_[i];
        m.phase += dt;
        // Forwards for the first half cycle, back for the second.
        float direction = std::fmod(m.phase, 2 * kHalfCycle) < kHalfCycle ? 1.0f : -1.0f;
        m.x += direction * m.dx / kHalfCycle * dt;
        m.y += direction * m.dy / kHalfCycle * dt;
        m.angle += m.spin * dt;
        // Y points up here, so the negated angle makes a positive spin turn clockwise.
        float radians = -m.angle * 3.14159265f / 180, c = std::cos(radians), s = std::sin(radians);
        const float cx[4] = {-half, half, -half, half}, cy[4] = {-half, -half, half, half};
        // Picture rows run downwards, so the two lower corners, listed first, take v1.
        const float us[4] = {m.u0, m.u1, m.u0, m.u1}, vs[4] = {m.v1, m.v1, m.v0, m.v0};
        Vertex* out = &vertices_[i * 4];
        for (int k = 0; k < 4; ++k) {
            out[k].position = {m.x + c * cx[k] - s * cy[k], m.y + s * cx[k] + c * cy[k]};
            out[k].u = us[k];
            out[k].v = vs[k];
            out[k].color = {255, 255, 255, 255};
        }
        int base = int(i * 4);
        int* q = &indices_[i * 6];
        // The two triangles share the edge between corners 1 and 2; sprite 2 yields 8, 9, 10 and
        // 10, 9, 11.
        q[0] = base, q[1] = base + 1, q[2] = base + 2, q[3] = base + 2, q[4] = base + 1, q[5] = base + 3;
    }
}

}  // namespace bench
