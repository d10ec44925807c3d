// A sprite frame: a rectangle of a texture, possibly packed rotated (90 degrees clockwise) and trimmed
// (transparent borders cut, with the offset that restores the untrimmed placement). Sprites made from
// a frame have the untrimmed size as content size; the packed pixels sit inside that box.
#pragma once

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace stage {

class SpriteFrame : public Ref {
public:
    // Corners of a textured quad in the frame's content space (origin bottom left) and their texture
    // coordinates (0..1, v down), in the order bottom-left, bottom-right, top-left, top-right.
    struct Quad {
        Vec2 position[4];
        Vec2 uv[4];
    };

    // A frame of `texture`: `rect` in texture pixels (top-left origin, upright size), `offset` of the
    // trimmed centre from the untrimmed centre (y up), untrimmed `originalSize`. Autoreleased.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    // A plain rectangle of `texture` (top-left origin), not rotated, not trimmed.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);

    bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    Texture* getTexture() const { return texture_.get(); }
    // Packed rectangle in texture pixels (top-left origin, upright width and height).
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

    // Where the packed pixels sit inside the untrimmed box (content space, origin bottom left).
    Rect trimmedRect() const;
    // The quad drawing the whole frame upright.
    Quad fullQuad() const;
    // The quad drawing only `region` (content space) of the frame; false when the region misses the
    // packed pixels. Progress bars and clipped sprites use it.
    bool quadFor(const Rect& region, Quad& out) const;

private:
    Vec2 texelToUv(float x, float y) const;
    // Texture coordinate of upright point (s right, t down) over the packed image, each 0..1.
    Vec2 sample(float s, float t) const;

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace stage
