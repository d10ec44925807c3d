// The renderer nodes draw through: textured triangles with vertex colours, batched by texture,
// blend mode and clip, and handed to a RenderBackend (SDL window, software target, or a counter).
// Coordinates given to it are world design units (origin bottom left); the backend maps them to pixels.
// A new draw call starts only when the texture, blend mode or clip changes (or a batch is full).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/geometry.h"

namespace stage {

class Texture;
class RenderBackend;
class RenderTarget;

enum class BlendMode : uint8_t {
    Alpha,     // source-over with straight alpha
    Additive,  // source added onto the destination (glows, flower particles)
    Opaque,    // no blending
};

// One vertex: position in world design units, texture coordinate (0..1, v down), colour.
struct Vertex {
    Vec2 position;
    float u = 0, v = 0;
    Color4B color;
};

class Renderer {
public:
    explicit Renderer(RenderBackend* backend);
    ~Renderer();

    // ---- world
    // The design area mapped onto the whole target (exact fit); default 1024 x 614.
    void setDesignSize(Size size);
    Size designSize() const { return designSize_; }

    // ---- frame
    // Starts a frame cleared to `clearColour` with the world-to-target transform of the stage.
    void beginFrame(Color4B clearColour);
    // Flushes what is queued and finishes the frame.
    void endFrame();
    // Draw calls handed to the backend since beginFrame.
    int drawCallCount() const { return drawCalls_; }
    // Triangles handed to the backend since beginFrame.
    int triangleCount() const { return triangles_; }

    // ---- render targets (transitions capture scenes into them)
    // Flushes, then draws into `target` (the design area fills it) until endTarget. Targets nest.
    void beginTarget(RenderTarget& target, Color4B clearColour);
    void endTarget();

    // ---- drawing
    // Queues triangles; `texture` null draws untextured (vertex colour only). Indices refer to `vertices`.
    void drawTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount);
    // Queues one quad given corners in the order bottom-left, bottom-right, top-left, top-right.
    void drawQuad(const Texture* texture, BlendMode blend, const Vertex corners[4]);
    // Reserves one quad in the current batch and returns its four corners to fill (same order as
    // drawQuad); the fast path sprites use.
    Vertex* appendQuad(const Texture* texture, BlendMode blend);
    // Hands every queued triangle to the backend.
    void flush();

    // ---- clipping (world design units; nested clips intersect)
    void pushClip(const Rect& worldRect);
    void popClip();

    RenderBackend* backend() const { return backend_; }

private:
    struct Batch {
        const Texture* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
    };
    struct TargetState {
        AffineTransform worldToPixel;
        std::vector<Rect> clips;
    };
    static constexpr size_t kMaxBatchVertices = size_t(UINT16_MAX) + 1;
    void switchBatch(const Texture* texture, BlendMode blend, size_t extraVertices);
    // Makes room for `vertexCount` more vertices and `indexCount` more indices.
    void reserveMore(size_t vertexCount, size_t indexCount);
    // appendQuad's slow path: a new batch, a full one, or a queue to grow.
    void prepareQuad(const Texture* texture, BlendMode blend);
    AffineTransform worldToPixelFor(int pixelWidth, int pixelHeight) const;

    RenderBackend* backend_;
    Size designSize_{1024, 614};
    Batch current_;
    // The queue: the first vertexCount_ / indexCount_ entries are queued. The vectors only grow, so
    // queuing writes into place instead of constructing entries each time.
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    size_t vertexCount_ = 0;
    size_t indexCount_ = 0;
    size_t vertexRoom_ = 0;  // vertices the batch can take: the queue's size, at most kMaxBatchVertices
    size_t indexRoom_ = 0;   // the index queue's size
    std::vector<Rect> clips_;
    AffineTransform worldToPixel_;
    std::vector<TargetState> targetStack_;
    int drawCalls_ = 0;
    int triangles_ = 0;
};

// Inline: sprites call this once a quad, thousands of times a frame.
inline Vertex* Renderer::appendQuad(const Texture* texture, BlendMode blend) {
    if (texture != current_.texture || blend != current_.blend || vertexCount_ + 4 > vertexRoom_ ||
        indexCount_ + 6 > indexRoom_)
        prepareQuad(texture, blend);
    const auto base = uint16_t(vertexCount_);
    uint16_t* quad = indices_.data() + indexCount_;
    quad[0] = base;
    quad[1] = uint16_t(base + 1);
    quad[2] = uint16_t(base + 2);
    quad[3] = uint16_t(base + 2);
    quad[4] = uint16_t(base + 1);
    quad[5] = uint16_t(base + 3);
    indexCount_ += 6;
    Vertex* corners = vertices_.data() + vertexCount_;
    vertexCount_ += 4;
    return corners;
}

}  // namespace stage
