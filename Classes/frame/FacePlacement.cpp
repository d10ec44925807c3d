/*
 * Turns a face's stored width, angle and number into the scale and position of its sprite.
 * scaleFor runs first, since seatedPosition takes the resulting x scale to convert the file's
 * offset into picture units.
 */
#include "Classes/frame/FacePlacement.h"

#include <cmath>

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
}

stage::Vec2 FacePlacement::scaleFor(stage::Size contentSize) const {
    if (contentSize.width <= 0 || contentSize.height <= 0) return {1, 1};
    if (size >= 0) {
        float s = float(size) / contentSize.width;
        return {s, s};
    }
    // Only x stays negative: size -100 on a 200 x 400 picture gives -0.5 and 0.25.
    return {float(size) / contentSize.width, -float(size) / contentSize.height};
}

stage::Vec2 FacePlacement::seatedPosition(float scaleX, int offset) const {
    if (faceIndex >= kFirstUnshiftedFace) return position;
    // 270 degrees less the turn points along the face's own downward axis.
    float a = float(270 - angle) * kDegreesToRadians;
    float shift = scaleX * float(offset);
    return {position.x + shift * std::cos(a), position.y + shift * std::sin(a)};
}
