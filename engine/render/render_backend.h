// The one interface between the renderer and a drawing device: textures from RGBA pixels, batches of
// textured triangles with a blend mode and an optional clip, render targets, and reading the result.
// Backends: the SDL window and off-screen software target (engine/sdl/), and a counter (counting_backend.h).
// Positions arrive in world design units; the backend maps them to pixels with the transform given
// at the start of a frame or of a render target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/renderer.h"

namespace stage {

// A backend texture; 0 means "none" (untextured drawing).
using TextureHandle = uint64_t;

// A rectangle in target pixels, origin top left, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// One draw call: triangles sharing a texture, a blend mode and a clip.
struct DrawBatch {
    TextureHandle texture = 0;
    BlendMode blend = BlendMode::Alpha;
    bool clipped = false;
    PixelRect clip;
    const Vertex* vertices = nullptr;
    size_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    size_t indexCount = 0;
};

// Pixels read back from a target: RGBA, 4 bytes per pixel, rows top to bottom.
struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), y counted from the top; transparent black outside.
    Color4B at(int x, int y) const;
};

class RenderBackend {
public:
    RenderBackend();
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    // ---- identity (textures outliving their backend must not reach a later one at the same address)
    // A number no other backend of this process has or had.
    uint64_t serial() const { return serial_; }
    // The live backend with this serial, or null once it is gone.
    static RenderBackend* find(uint64_t serial);

    // ---- textures
    // Uploads `width` x `height` straight-alpha RGBA pixels; returns 0 on failure.
    virtual TextureHandle createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;

    // ---- frames
    // Size of the screen target in pixels.
    virtual int targetWidth() const = 0;
    virtual int targetHeight() const = 0;
    // Starts drawing into the screen target cleared to `clear`; `worldToPixel` maps world units to pixels.
    virtual void beginFrame(Color4B clear, const AffineTransform& worldToPixel) = 0;
    // Finishes the frame (presents it in a window).
    virtual void endFrame() = 0;
    // Draws one batch into the current target.
    virtual void submit(const DrawBatch& batch) = 0;

    // ---- render targets (their handle is also a texture handle)
    // Creates an off-screen target of `width` x `height` pixels; 0 on failure.
    virtual TextureHandle createRenderTarget(int width, int height) = 0;
    // Redirects drawing into `target`, cleared to `clear`, with its own world-to-pixel transform.
    virtual void beginRenderTarget(TextureHandle target, Color4B clear, const AffineTransform& worldToPixel) = 0;
    // Goes back to drawing into the previous target (render targets nest).
    virtual void endRenderTarget() = 0;

    // ---- reading back
    // Copies what the current target holds; empty if the backend keeps no pixels.
    virtual PixelBuffer readPixels() = 0;

private:
    uint64_t serial_;
};

}  // namespace stage
