/*
 * Ties a backend texture to a reference-counted object and keeps a process-wide count of those
 * objects.
 */
#include "engine/render/texture.h"

#include "engine/render/render_backend.h"

namespace stage {

namespace {
int64_t liveTextures = 0;
}

// Serials start at 1, so a stored 0 finds no backend in the destructor.
Texture::Texture(RenderBackend* backend, uint64_t handle, int width, int height)
    : backendSerial_(backend ? backend->serial() : 0), handle_(handle), width_(width), height_(height) {
    ++liveTextures;
}

int64_t Texture::liveCount() { return liveTextures; }

Texture::~Texture() {
    --liveTextures;
    if (!handle_) return;
    if (RenderBackend* backend = RenderBackend::find(backendSerial_)) backend->destroyTexture(handle_);
}

}  // namespace stage
