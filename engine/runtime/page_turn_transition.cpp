// Page turn: the page (a captured scene) is a grid whose right part is wrapped round a cylinder
// rolling to the left. Columns are emitted left to right, so the parts rolled furthest (which lie
// over the rest) are drawn last.
#include "engine/runtime/page_turn_transition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/render_target.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/transition_drawing.h"

namespace stage {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

PageTurnTransition* PageTurnTransition::create(float seconds, Scene* incoming, bool backwards) {
    return makeAutoreleased<PageTurnTransition>(seconds, incoming, backwards);
}

bool PageTurnTransition::init(float seconds, Scene* incoming, bool backwards) {
    backwards_ = backwards;
    return initWithDuration(seconds, incoming);
}

void PageTurnTransition::buildMesh(float curl, Size page) {
    const float w = page.width, h = page.height;
    const float radius = w / 10;
    const float tilt = h * 0.35f;  // the fold leans, so the bottom corner leads
    // The fold travels from the right edge until even the roll has left the screen.
    const float foldStart = w, foldEnd = -radius - tilt;
    const float fold = foldStart + (foldEnd - foldStart) * curl;

    vertices_.resize(size_t(kColumns + 1) * (kRows + 1));
    for (int row = 0; row <= kRows; ++row) {
        float y = h * float(row) / kRows;
        float foldX = fold + tilt * (y / h);
        for (int col = 0; col <= kColumns; ++col) {
            float x = w * float(col) / kColumns;
            Vertex& vertex = vertices_[size_t(row) * (kColumns + 1) + size_t(col)];
            vertex.u = x / w;
            vertex.v = 1 - y / h;
            float d = x - foldX;
            float shade = 1;
            float placedX = x;
            if (d > 0) {
                float angle = d / radius;
                if (angle < kPi) {
                    placedX = foldX + radius * std::sin(angle);
                    // Darkens as the page turns away, then shows its (dimmer) back.
                    shade = angle < kPi / 2 ? 1 - 0.3f * angle / (kPi / 2) : 0.55f + 0.15f * (angle - kPi / 2) / (kPi / 2);
                } else {
                    placedX = foldX - (d - kPi * radius);
                    shade = 0.7f;
                }
            }
            vertex.position = {placedX, y};
            uint8_t level = uint8_t(std::clamp(shade, 0.0f, 1.0f) * 255);
            vertex.color = {level, level, level, 255};
        }
    }
    // The lifted page darkens the scene under it just beyond the roll.
    const float shadowWidth = radius * 0.6f;
    shadow_.resize(size_t(kRows + 1) * 2);
    for (int row = 0; row <= kRows; ++row) {
        float y = h * float(row) / kRows;
        float edge = fold + tilt * (y / h) + radius;
        Vertex& dark = shadow_[size_t(row) * 2];
        Vertex& light = shadow_[size_t(row) * 2 + 1];
        dark.position = {edge, y};
        light.position = {edge + shadowWidth, y};
        dark.color = {0, 0, 0, uint8_t(110 * (1 - curl))};
        light.color = {0, 0, 0, 0};
    }
    shadowIndices_.clear();
    for (int row = 0; row < kRows; ++row) {
        uint16_t bl = uint16_t(row * 2), br = uint16_t(row * 2 + 1), tl = uint16_t(row * 2 + 2), tr = uint16_t(row * 2 + 3);
        shadowIndices_.insert(shadowIndices_.end(), {bl, br, tl, br, tr, tl});
    }
    indices_.clear();
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 0; row < kRows; ++row) {
            auto at = [&](int r, int c) { return uint16_t(r * (kColumns + 1) + c); };
            uint16_t bl = at(row, col), br = at(row, col + 1), tl = at(row + 1, col), tr = at(row + 1, col + 1);
            indices_.insert(indices_.end(), {bl, br, tl, br, tr, tl});
        }
    }
}

void PageTurnTransition::drawTransition(Renderer& renderer, float t) {
    // Forwards the old scene is the page rolling off; backwards the new one rolls back on.
    Scene* pageScene = backwards_ ? getInScene() : getOutScene();
    Scene* underScene = backwards_ ? getOutScene() : getInScene();
    if (!detail::ensureScreenTarget(renderer, page_)) {
        drawScene(renderer, t < 0.5f ? getOutScene() : getInScene());  // no targets: cut at half time
        return;
    }
    renderer.beginTarget(*page_, {0, 0, 0, 255});
    drawScene(renderer, pageScene);
    renderer.endTarget();
    drawScene(renderer, underScene);
    float curl = backwards_ ? 1 - t : t;
    buildMesh(curl, Stage::get().getVisibleSize());
    renderer.drawTriangles(nullptr, BlendMode::Alpha, shadow_.data(), shadow_.size(), shadowIndices_.data(),
                           shadowIndices_.size());
    renderer.drawTriangles(page_->texture(), BlendMode::Alpha, vertices_.data(), vertices_.size(), indices_.data(),
                           indices_.size());
}

}  // namespace stage
