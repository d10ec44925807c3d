/*
 * Collects triangles into one vertex and index queue and turns each run sharing a texture, blend
 * mode and clip into a DrawBatch. Drawing calls go through switchBatch, which may flush, then
 * reserveMore, and then write into the queue. flush reads the clip stack and worldToPixel_ as they
 * stand at that moment, so pushClip, popClip, beginTarget and endTarget flush before changing
 * them. beginFrame instead drops whatever is still queued.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_backend.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace stage {

namespace {

PixelRect toPixels(const Rect& world, const AffineTransform& worldToPixel) {
    Rect r = worldToPixel.applyToRect(world);
    int x0 = int(std::lround(r.minX())), y0 = int(std::lround(r.minY()));
    int x1 = int(std::lround(r.maxX())), y1 = int(std::lround(r.maxY()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Renderer::Renderer(RenderBackend* backend) : backend_(backend) { reserveMore(4096, 6144); }

Renderer::~Renderer() = default;

void Renderer::setDesignSize(Size size) {
    if (!size.isEmpty()) designSize_ = size;
}

AffineTransform Renderer::worldToPixelFor(int pixelWidth, int pixelHeight) const {
    // Exact fit: the design area is stretched over the whole target; world y grows up, pixels down.
    float sx = float(pixelWidth) / designSize_.width;
    float sy = float(pixelHeight) / designSize_.height;
    // With the default 1024 x 614 design on a 2048 x 1228 target, both scales are 2: world y 0
    // lands on pixel 1228 and y 614 on pixel 0.
    return {sx, 0, 0, -sy, 0, float(pixelHeight)};
}

void Renderer::beginFrame(Color4B clearColour) {
    vertexCount_ = 0;
    indexCount_ = 0;
    clips_.clear();
    targetStack_.clear();
    current_ = {};
    drawCalls_ = 0;
    triangles_ = 0;
    worldToPixel_ = worldToPixelFor(backend_->targetWidth(), backend_->targetHeight());
    backend_->beginFrame(clearColour, worldToPixel_);
}

void Renderer::endFrame() {
    flush();
    backend_->endFrame();
}

void Renderer::beginTarget(RenderTarget& target, Color4B clearColour) {
    flush();
    // Moving the clips out lets the target start unclipped; endTarget puts them back.
    targetStack_.push_back({worldToPixel_, std::move(clips_)});
    clips_.clear();
    worldToPixel_ = worldToPixelFor(target.width(), target.height());
    backend_->beginRenderTarget(target.texture()->handle(), clearColour, worldToPixel_);
}

void Renderer::endTarget() {
    if (targetStack_.empty()) return;
    // Has to come before the restore below, because flush still needs the target's own transform
    // and clips.
    flush();
    backend_->endRenderTarget();
    worldToPixel_ = targetStack_.back().worldToPixel;
    clips_ = std::move(targetStack_.back().clips);
    targetStack_.pop_back();
}

void Renderer::switchBatch(const Texture* texture, BlendMode blend, size_t extraVertices) {
    bool changed = texture != current_.texture || blend != current_.blend;
    if (changed || vertexCount_ + extraVertices > kMaxBatchVertices) {
        flush();
        current_ = {texture, blend};
    }
}

void Renderer::reserveMore(size_t vertexCount, size_t indexCount) {
    // Doubling keeps growth rare; a frame's queue settles at its largest size.
    if (vertexCount_ + vertexCount > vertices_.size())
        vertices_.resize(std::max(vertices_.size() * 2, vertexCount_ + vertexCount));
    if (indexCount_ + indexCount > indices_.size())
        indices_.resize(std::max(indices_.size() * 2, indexCount_ + indexCount));
    // Capped because indices are 16-bit: a queue grown to 80000 vertices still offers a batch only
    // 65536.
    vertexRoom_ = std::min(vertices_.size(), kMaxBatchVertices);
    indexRoom_ = indices_.size();
}

void Renderer::prepareQuad(const Texture* texture, BlendMode blend) {
    // Comes first because it may flush, which resets the counts that reserveMore measures from.
    switchBatch(texture, blend, 4);
    reserveMore(4, 6);
}

void Renderer::drawTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0 || vertexCount > kMaxBatchVertices) return;
    switchBatch(texture, blend, vertexCount);
    reserveMore(vertexCount, indexCount);
    // switchBatch has kept vertexCount_ + vertexCount within 65536, so base plus an index below
    // vertexCount fits in 16 bits.
    auto base = uint16_t(vertexCount_);
    std::copy(vertices, vertices + vertexCount, vertices_.data() + vertexCount_);
    vertexCount_ += vertexCount;
    uint16_t* out = indices_.data() + indexCount_;
    size_t kept = 0;
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] < vertexCount) out[kept++] = uint16_t(base + indices[i]);
    }
    // Drop a trailing partial triangle left by out-of-range indices.
    indexCount_ += kept - kept % 3;
}

void Renderer::drawQuad(const Texture* texture, BlendMode blend, const Vertex corners[4]) {
    std::copy(corners, corners + 4, appendQuad(texture, blend));
}

void Renderer::flush() {
    if (indexCount_ == 0) {
        vertexCount_ = 0;
        return;
    }
    DrawBatch batch;
    // The handle is read here and not when queuing, so a queued texture must stay alive until the
    // flush.
    batch.texture = current_.texture ? current_.texture->handle() : 0;
    batch.blend = current_.blend;
    if (!clips_.empty()) {
        batch.clipped = true;
        batch.clip = toPixels(clips_.back(), worldToPixel_);
    }
    batch.vertices = vertices_.data();
    batch.vertexCount = vertexCount_;
    batch.indices = indices_.data();
    batch.indexCount = indexCount_;
    // An empty clip hides the whole batch: it is neither submitted nor counted, but the queue is
    // still emptied below.
    bool visible = !batch.clipped || (batch.clip.w > 0 && batch.clip.h > 0);
    if (visible) {
        backend_->submit(batch);
        ++drawCalls_;
        triangles_ += int(indexCount_ / 3);
    }
    vertexCount_ = 0;
    indexCount_ = 0;
}

void Renderer::pushClip(const Rect& worldRect) {
    flush();
    clips_.push_back(clips_.empty() ? worldRect : intersect(clips_.back(), worldRect));
}

void Renderer::popClip() {
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
}

}  // namespace stage
