/*
 * Builds a render target in two steps: create allocates it, and init asks the backend for a handle
 * and wraps it in a Texture, with a failed init deleting the object.
 */
#include "engine/render/render_target.h"

#include "engine/base/log.h"
#include "engine/render/render_backend.h"

namespace stage {

RenderTarget* RenderTarget::create(RenderBackend* backend, int width, int height) {
    auto* target = new RenderTarget();
    if (!target->init(backend, width, height)) {
        delete target;
        return nullptr;
    }
    target->autorelease();
    return target;
}

bool RenderTarget::init(RenderBackend* backend, int width, int height) {
    if (!backend || width <= 0 || height <= 0) return false;
    TextureHandle handle = backend->createRenderTarget(width, height);
    if (!handle) {
        logLine("render target %dx%d could not be made", width, height);
        return false;
    }
    auto* texture = new Texture(backend, handle, width, height);
    texture->setDebugName("render target");
    texture_ = texture;
    // texture_ already holds its own reference, so this drops the one from new.
    texture->release();
    return true;
}

}  // namespace stage
