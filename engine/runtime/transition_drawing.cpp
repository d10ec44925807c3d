// Shared transition drawing helpers.
#include "engine/runtime/transition_drawing.h"

#include <algorithm>

#include "engine/render/render_backend.h"
#include "engine/render/render_target.h"
#include "engine/runtime/stage.h"

namespace stage::detail {

// Helpers for transitions that draw through a full-screen quad or an off-screen target. The quad
// covers the visible design area, with v running against y.
void fullScreenQuad(Vertex corners[4], Color4B colour) {
    Size size = Stage::get().getVisibleSize();
    const Vec2 positions[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        corners[i].position = positions[i];
        corners[i].u = uv[i][0];
        corners[i].v = uv[i][1];
        corners[i].color = colour;
    }
}

// Adding 0.5 rounds to the nearest step, so 0.5 gives 128; clamping first keeps the cast in range.
uint8_t alphaOf(float amount) { return uint8_t(std::clamp(amount, 0.0f, 1.0f) * 255.0f + 0.5f); }

bool ensureScreenTarget(Renderer& renderer, RefPtr<RenderTarget>& target) {
    RenderBackend* backend = renderer.backend();
    if (!backend) return false;
    int w = backend->targetWidth(), h = backend->targetHeight();
    // A target of the right size is reused across frames; a changed screen size replaces it.
    if (target && target->width() == w && target->height() == h) return true;
    target = RenderTarget::create(backend, w, h);
    return bool(target);
}

}  // namespace stage::detail
