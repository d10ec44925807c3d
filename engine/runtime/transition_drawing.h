// Drawing helpers the transitions share: a quad over the design area and a screen-sized target.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/render/renderer.h"

namespace stage {

class RenderTarget;

namespace detail {

// Four corners covering the design area (BL BR TL TR) in `colour`, with the texture coordinates of
// a render target (the design area fills it, v down).
void fullScreenQuad(Vertex corners[4], Color4B colour);
// 0..1 to an alpha byte.
uint8_t alphaOf(float amount);
// Makes `target` a render target the size of the screen (kept while the size holds); false if the
// backend cannot make one.
bool ensureScreenTarget(Renderer& renderer, RefPtr<RenderTarget>& target);

}  // namespace detail
}  // namespace stage
