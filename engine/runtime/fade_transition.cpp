// Fades: through a colour (an overlay quad) and cross (both scenes captured, blended by alpha).
#include "engine/runtime/fade_transition.h"

#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/runtime/transition_drawing.h"

namespace stage {
using detail::alphaOf;
using detail::ensureScreenTarget;
using detail::fullScreenQuad;

FadeTransition* FadeTransition::create(float seconds, Scene* incoming, Color3B colour) {
    return makeAutoreleased<FadeTransition>(seconds, incoming, colour);
}

bool FadeTransition::init(float seconds, Scene* incoming, Color3B colour) {
    colour_ = colour;
    return initWithDuration(seconds, incoming);
}

void FadeTransition::drawTransition(Renderer& renderer, float t) {
    // First half: the old scene under a thickening colour; second half: the new one as it clears.
    bool firstHalf = t < 0.5f;
    drawScene(renderer, firstHalf ? getOutScene() : getInScene());
    float cover = firstHalf ? t * 2 : (1 - t) * 2;
    Vertex corners[4];
    fullScreenQuad(corners, {colour_.r, colour_.g, colour_.b, alphaOf(cover)});
    if (corners[0].color.a > 0) renderer.drawQuad(nullptr, BlendMode::Alpha, corners);
}

CrossFadeTransition* CrossFadeTransition::create(float seconds, Scene* incoming) {
    return makeAutoreleased<CrossFadeTransition>(seconds, incoming);
}

void CrossFadeTransition::drawTransition(Renderer& renderer, float t) {
    if (!ensureScreenTarget(renderer, outTarget_) || !ensureScreenTarget(renderer, inTarget_)) {
        drawScene(renderer, t < 0.5f ? getOutScene() : getInScene());  // no targets: cut at half time
        return;
    }
    renderer.beginTarget(*outTarget_, {0, 0, 0, 255});
    drawScene(renderer, getOutScene());
    renderer.endTarget();
    renderer.beginTarget(*inTarget_, {0, 0, 0, 255});
    drawScene(renderer, getInScene());
    renderer.endTarget();
    Vertex corners[4];
    fullScreenQuad(corners, {255, 255, 255, 255});
    renderer.drawQuad(outTarget_->texture(), BlendMode::Opaque, corners);
    fullScreenQuad(corners, {255, 255, 255, alphaOf(t)});
    renderer.drawQuad(inTarget_->texture(), BlendMode::Alpha, corners);
}

}  // namespace stage
