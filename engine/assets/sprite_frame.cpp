/*
 * Maps a possibly trimmed and rotated piece of a texture to quads in the space of its untrimmed
 * box. Drawing goes through quadFor, which clips a region to the packed pixels, expresses each
 * corner as a fraction of them, and lets sample turn that into a texture coordinate. Content space
 * has y up and the texture has y down, so the flip happens once, in quadFor.
 */
#include "engine/assets/sprite_frame.h"

#include <algorithm>

namespace stage {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    return makeAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, {}, rect.size);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    // texelToUv divides by the texture's size without a null check, so a frame must not exist
    // without one.
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize.isEmpty() ? rect.size : originalSize;
    return true;
}

Rect SpriteFrame::trimmedRect() const {
    // Centres the packed box, then shifts it: 40 wide in 100 with offset 10 starts at 30 + 10 =
    // 40.
    float x0 = (originalSize_.width - rect_.size.width) / 2 + offset_.x;
    float y0 = (originalSize_.height - rect_.size.height) / 2 + offset_.y;
    return {x0, y0, rect_.size.width, rect_.size.height};
}

Vec2 SpriteFrame::texelToUv(float x, float y) const {
    return {x / float(texture_->width()), y / float(texture_->height())};
}

Vec2 SpriteFrame::sample(float s, float t) const {
    const float w = rect_.size.width, h = rect_.size.height;
    // Rotated frames were turned 90 degrees clockwise before packing: upright (s, t) sits at
    // texel (x + (1 - t) h, y + s w).
    if (rotated_) return texelToUv(rect_.origin.x + (1 - t) * h, rect_.origin.y + s * w);
    return texelToUv(rect_.origin.x + s * w, rect_.origin.y + t * h);
}

SpriteFrame::Quad SpriteFrame::fullQuad() const {
    Quad quad;
    quadFor(trimmedRect(), quad);
    return quad;
}

bool SpriteFrame::quadFor(const Rect& region, Quad& out) const {
    Rect trimmed = trimmedRect();
    float x0 = std::max(region.minX(), trimmed.minX()), x1 = std::min(region.maxX(), trimmed.maxX());
    float y0 = std::max(region.minY(), trimmed.minY()), y1 = std::min(region.maxY(), trimmed.maxY());
    // Merely touching edges count as a miss, and out is then left untouched.
    if (x1 <= x0 || y1 <= y0 || trimmed.size.isEmpty()) return false;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
        float s = (corners[i].x - trimmed.minX()) / trimmed.size.width;
        float t = 1 - (corners[i].y - trimmed.minY()) / trimmed.size.height;
        out.position[i] = corners[i];
        out.uv[i] = sample(s, t);
    }
    return true;
}

}  // namespace stage
