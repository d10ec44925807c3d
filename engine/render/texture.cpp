#include "engine/render/texture.h"

#include "engine/render/render_backend.h"

namespace stage {

Texture::Texture(RenderBackend* backend, uint64_t handle, int width, int height)
    : backend_(backend), handle_(handle), width_(width), height_(height) {}

Texture::~Texture() {
    if (backend_ && handle_) backend_->destroyTexture(handle_);
}

}  // namespace stage
