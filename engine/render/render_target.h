// An off-screen picture the renderer can draw into and then draw as a texture (scene transitions
// capture the outgoing and incoming scenes this way). Reference-counted; the texture lives as long
// as someone holds either.
#pragma once

#include <cstddef>

#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace stage {

class RenderBackend;

class RenderTarget : public Ref {
public:
    // Makes a `width` x `height` pixel target on `backend`, autoreleased; null if the backend cannot.
    static RenderTarget* create(RenderBackend* backend, int width, int height);

    // The target's pixels as a texture (v down, the design area fills it).
    Texture* texture() const { return texture_.get(); }
    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }

    bool init(RenderBackend* backend, int width, int height);

private:
    RefPtr<Texture> texture_;
};

}  // namespace stage
