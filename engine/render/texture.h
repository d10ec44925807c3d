// A picture uploaded to the render backend. Reference-counted: every sprite showing it holds a
// reference, so emptying a store never pulls a texture from under a node still drawing it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace stage {

class RenderBackend;

class Texture : public Ref {
public:
    // Wraps a backend texture handle of `width` x `height` pixels (the backend creates it).
    Texture(RenderBackend* backend, uint64_t handle, int width, int height);
    ~Texture() override;
    // Number of textures alive in the process, cached or not (for leak checks).
    static int64_t liveCount();

    int width() const { return width_; }
    int height() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // The backend's own handle for this texture.
    uint64_t handle() const { return handle_; }
    // Where it came from (file path or a made-up name), for logs.
    void setDebugName(std::string name) { debugName_ = std::move(name); }
    const std::string& debugName() const { return debugName_; }

private:
    // The backend is found again by serial when the texture goes, so one that outlives it is harmless.
    uint64_t backendSerial_;
    uint64_t handle_;
    int width_, height_;
    std::string debugName_;
};

}  // namespace stage
