#include "engine/sdl/sdl_renderer_core.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace stage::detail {

namespace {

// SDL's software renderer turns two triangles forming an axis-aligned rectangle into a plain picture
// copy and loses a 90-degree turn of the texture coordinates on the way (rotated sheet frames). Such
// "turned" quads are drawn here as a rotated copy instead, which the software renderer does exactly.
bool same(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// True when the triangle maps texels onto pixels one to one (unscaled; turned only by quarter
// turns or mirrored), wherever it lies; `t` holds texel coordinates. Degenerate triangles map
// nothing and pass.
bool mapsTexelsOntoPixels(const SDL_Vertex* const v[3], const SDL_FPoint t[3]) {
    float px1 = v[1]->position.x - v[0]->position.x, py1 = v[1]->position.y - v[0]->position.y;
    float px2 = v[2]->position.x - v[0]->position.x, py2 = v[2]->position.y - v[0]->position.y;
    float det = px1 * py2 - px2 * py1;
    if (std::fabs(det) < 1e-6f) return true;
    float tx1 = t[1].x - t[0].x, ty1 = t[1].y - t[0].y, tx2 = t[2].x - t[0].x, ty2 = t[2].y - t[0].y;
    // The texel change per pixel step along x (a, c) and along y (b, d).
    float a = (tx1 * py2 - tx2 * py1) / det, b = (tx2 * px1 - tx1 * px2) / det;
    float c = (ty1 * py2 - ty2 * py1) / det, d = (ty2 * px1 - ty1 * px2) / det;
    auto unit = [](float f) { return std::fabs(std::fabs(f) - 1) < 1e-3f; };
    auto zero = [](float f) { return std::fabs(f) < 1e-3f; };
    return (unit(a) && zero(b) && zero(c) && unit(d)) || (zero(a) && unit(b) && unit(c) && zero(d));
}

bool isQuadPattern(const uint16_t* i) {
    return i[1] == i[0] + 1 && i[2] == i[0] + 2 && i[3] == i[0] + 2 && i[4] == i[0] + 1 && i[5] == i[0] + 3;
}

// Bottom edge (corners 0 -> 1) runs along v instead of u.
bool isTurnedQuad(const SDL_Vertex* v) {
    return same(v[0].tex_coord.x, v[1].tex_coord.x) && !same(v[0].tex_coord.y, v[1].tex_coord.y);
}

struct TurnedCopy {
    SDL_Rect source;
    SDL_FRect destination;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color colour;
};

// Works out the rotated copy that draws quad `v` (corners bottom-left, bottom-right, top-left,
// top-right) of a texture `tw` x `th`; false when it is not an axis-aligned, evenly coloured quad on
// whole texels.
bool turnedCopyFor(const SDL_Vertex* v, int tw, int th, TurnedCopy& out) {
    float x0 = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float x1 = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float y0 = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    float y1 = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    float u0 = std::min({v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x, v[3].tex_coord.x});
    float u1 = std::max({v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x, v[3].tex_coord.x});
    float t0 = std::min({v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y, v[3].tex_coord.y});
    float t1 = std::max({v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y, v[3].tex_coord.y});
    for (int i = 0; i < 4; ++i) {
        bool onX = same(v[i].position.x, x0) || same(v[i].position.x, x1);
        bool onY = same(v[i].position.y, y0) || same(v[i].position.y, y1);
        const SDL_Color& c = v[i].color;
        if (!onX || !onY || c.r != v[0].color.r || c.g != v[0].color.g || c.b != v[0].color.b || c.a != v[0].color.a)
            return false;
    }
    float sx = u0 * float(tw), sy = t0 * float(th), sw = (u1 - u0) * float(tw), sh = (t1 - t0) * float(th);
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
    if (!whole(sx) || !whole(sy) || !whole(sw) || !whole(sh) || sw < 1 || sh < 1) return false;
    // Each candidate maps a source corner (a, b in {0, 1}, y down) to the corner of the drawn box.
    struct Candidate {
        double angle;
        SDL_RendererFlip flip;
    };
    const Candidate candidates[] = {{-90, SDL_FLIP_NONE}, {90, SDL_FLIP_NONE}, {-90, SDL_FLIP_HORIZONTAL}, {90, SDL_FLIP_HORIZONTAL}};
    for (const auto& c : candidates) {
        bool fits = true;
        for (int i = 0; i < 4 && fits; ++i) {
            float a = same(v[i].tex_coord.x, u0) ? 0.f : 1.f, b = same(v[i].tex_coord.y, t0) ? 0.f : 1.f;
            if (c.flip == SDL_FLIP_HORIZONTAL) a = 1 - a;
            // Clockwise turn: (a, b) -> (1 - b, a); anticlockwise: (a, b) -> (b, 1 - a).
            float px = c.angle > 0 ? 1 - b : b, py = c.angle > 0 ? a : 1 - a;
            fits = same(v[i].position.x, px > 0.5f ? x1 : x0) && same(v[i].position.y, py > 0.5f ? y1 : y0);
        }
        if (!fits) continue;
        // SDL turns the destination box about its centre: give it the unturned shape.
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, w = x1 - x0, h = y1 - y0;
        out.source = {int(std::lround(sx)), int(std::lround(sy)), int(std::lround(sw)), int(std::lround(sh))};
        out.destination = {cx - h / 2, cy - w / 2, h, w};
        out.angle = c.angle;
        out.flip = c.flip;
        out.colour = v[0].color;
        return true;
    }
    return false;
}

// True when every pixel of `rgba` is fully opaque.
bool isOpaque(const uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

}  // namespace

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

SdlRendererCore::SdlRendererCore(SDL_Renderer* renderer, bool smooth) : renderer_(renderer), smooth_(smooth) {
    SDL_RendererInfo info;
    softwareQuirks_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRendererCore::~SdlRendererCore() {
    for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture);
}

TextureHandle SdlRendererCore::createTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        logLine("render: cannot make a %dx%d texture: %s", width, height, SDL_GetError());
        return 0;
    }
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (smooth_ && isOpaque(rgba, size_t(width) * height)) opaque_.insert(texture);
    textures_[next_] = texture;
    return next_++;
}

TextureHandle SdlRendererCore::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        logLine("render: cannot make a %dx%d render target: %s", width, height, SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    textures_[next_] = texture;
    return next_++;
}

void SdlRendererCore::destroyTexture(TextureHandle handle) {
    auto it = textures_.find(handle);
    if (it == textures_.end()) return;
    for (auto& state : stack_) {
        if (state.target == it->second) state.target = nullptr;
    }
    filtering_.erase(it->second);
    opaque_.erase(it->second);
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

SDL_Texture* SdlRendererCore::texture(TextureHandle handle) const {
    auto it = textures_.find(handle);
    return it == textures_.end() ? nullptr : it->second;
}

void SdlRendererCore::applyTarget(const TargetState& state) {
    SDL_SetRenderTarget(renderer_, state.target);
    worldToPixel_ = state.worldToPixel;
    // Changing the target resets the clip; forget ours so the next batch sets it again.
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
}

void SdlRendererCore::beginTarget(SDL_Texture* target, Color4B clear, const AffineTransform& worldToPixel) {
    stack_.push_back({target, worldToPixel});
    applyTarget(stack_.back());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

bool SdlRendererCore::endTarget() {
    if (stack_.size() <= 1) return false;
    stack_.pop_back();
    applyTarget(stack_.back());
    return true;
}

void SdlRendererCore::setClip(const DrawBatch& batch) {
    if (batch.clipped == clipOn_ && (!clipOn_ || batch.clip == clip_)) return;
    clipOn_ = batch.clipped;
    clip_ = batch.clip;
    if (clipOn_) {
        SDL_Rect rect{clip_.x, clip_.y, clip_.w, clip_.h};
        SDL_RenderSetClipRect(renderer_, &rect);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlRendererCore::submit(const DrawBatch& batch) {
    if (!batch.vertices || !batch.indices || batch.indexCount < 3) return;
    SDL_Texture* texture = batch.texture ? this->texture(batch.texture) : nullptr;
    // A texture destroyed while still queued draws nothing rather than an untextured block.
    if (batch.texture && !texture) return;
    setClip(batch);
    SDL_BlendMode blend = toSdl(batch.blend);

    scratch_.resize(batch.vertexCount);
    const AffineTransform& m = worldToPixel_;
    uint8_t leastAlpha = 255;
    for (size_t i = 0; i < batch.vertexCount; ++i) {
        const Vertex& v = batch.vertices[i];
        leastAlpha = std::min(leastAlpha, v.color.a);
        SDL_Vertex& out = scratch_[i];
        out.position.x = m.a * v.position.x + m.c * v.position.y + m.tx;
        out.position.y = m.b * v.position.x + m.d * v.position.y + m.ty;
        if (softwareQuirks_) {
            // The software renderer copies rectangles with their edges rounded on their own, leaving
            // hairline gaps between neighbouring quads; whole-pixel corners make them meet.
            out.position.x = std::round(out.position.x);
            out.position.y = std::round(out.position.y);
        }
        out.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord = {v.u, v.v};
    }
    // Blending an opaque picture gives the picture itself; the window's rasteriser is spared the
    // reading and mixing of what lies below (a tenth of the menu's CPU without a GPU).
    if (blend == SDL_BLENDMODE_BLEND && texture && leastAlpha == 255 && opaque_.count(texture)) blend = SDL_BLENDMODE_NONE;
    if (texture) SDL_SetTextureBlendMode(texture, blend);
    else SDL_SetRenderDrawBlendMode(renderer_, blend);
    if (texture && softwareQuirks_) {
        drawWithTurnedCopies(texture, batch);
        return;
    }
    if (texture && smooth_) chooseFiltering(texture, batch);
    drawTriangles(texture, batch.indices, batch.indexCount);
}

void SdlRendererCore::chooseFiltering(SDL_Texture* texture, const DrawBatch& batch) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    for (size_t i = 0; i + 2 < batch.indexCount; i += 3) {
        const uint16_t* corner = batch.indices + i;
        if (std::max({corner[0], corner[1], corner[2]}) >= scratch_.size()) break;
        const SDL_Vertex* v[3] = {&scratch_[corner[0]], &scratch_[corner[1]], &scratch_[corner[2]]};
        SDL_FPoint t[3];
        for (int k = 0; k < 3; ++k) t[k] = {v[k]->tex_coord.x * float(tw), v[k]->tex_coord.y * float(th)};
        if (!mapsTexelsOntoPixels(v, t)) {
            mode = SDL_ScaleModeLinear;
            break;
        }
    }
    auto [it, added] = filtering_.try_emplace(texture, SDL_ScaleModeLinear);
    if (it->second == mode) return;
    // The renderer queues draws and reads a texture's filtering when it runs them: run the queued
    // ones with the filtering they were queued with.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(texture, mode);
    it->second = mode;
}

void SdlRendererCore::drawTriangles(SDL_Texture* texture, const uint16_t* indices, size_t count) {
    if (count < 3) return;
    const SDL_Vertex* first = scratch_.data();
    int stride = int(sizeof(SDL_Vertex));
    if (SDL_RenderGeometryRaw(renderer_, texture, &first->position.x, stride, &first->color, stride,
                              &first->tex_coord.x, stride, int(scratch_.size()), indices, int(count),
                              int(sizeof(uint16_t))) != 0) {
        logLine("render: drawing failed: %s", SDL_GetError());
    }
}

void SdlRendererCore::drawWithTurnedCopies(SDL_Texture* texture, const DrawBatch& batch) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const uint16_t* indices = batch.indices;
    size_t runStart = 0;
    for (size_t i = 0; i + 5 < batch.indexCount; i += 6) {
        const uint16_t* q = indices + i;
        if (!isQuadPattern(q) || q[0] + 3u >= scratch_.size() || !isTurnedQuad(&scratch_[q[0]])) continue;
        // Triangles queued before this quad go first, so the drawing order stays.
        drawTriangles(texture, indices + runStart, i - runStart);
        runStart = i + 6;
        const SDL_Vertex* corners = &scratch_[q[0]];
        TurnedCopy copy;
        if (turnedCopyFor(corners, tw, th, copy)) {
            SDL_SetTextureColorMod(texture, copy.colour.r, copy.colour.g, copy.colour.b);
            SDL_SetTextureAlphaMod(texture, copy.colour.a);
            SDL_RenderCopyExF(renderer_, texture, &copy.source, &copy.destination, copy.angle, nullptr, copy.flip);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        } else {
            drawAsFan(texture, corners);
        }
    }
    drawTriangles(texture, indices + runStart, batch.indexCount - runStart);
}

void SdlRendererCore::drawAsFan(SDL_Texture* texture, const SDL_Vertex* corners) {
    // Four triangles around the centre are no rectangle to the software renderer, so it keeps the
    // turned texture coordinates (a part of a turned frame, an unevenly tinted one).
    SDL_Vertex fan[5] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
    fan[4].position = {(corners[0].position.x + corners[3].position.x) / 2, (corners[0].position.y + corners[3].position.y) / 2};
    fan[4].tex_coord = {(corners[0].tex_coord.x + corners[3].tex_coord.x) / 2, (corners[0].tex_coord.y + corners[3].tex_coord.y) / 2};
    auto mid = [](Uint8 a, Uint8 b, Uint8 c, Uint8 d) { return Uint8((a + b + c + d) / 4); };
    fan[4].color = {mid(corners[0].color.r, corners[1].color.r, corners[2].color.r, corners[3].color.r),
                    mid(corners[0].color.g, corners[1].color.g, corners[2].color.g, corners[3].color.g),
                    mid(corners[0].color.b, corners[1].color.b, corners[2].color.b, corners[3].color.b),
                    mid(corners[0].color.a, corners[1].color.a, corners[2].color.a, corners[3].color.a)};
    // Around the rim: bottom-left, bottom-right, top-right, top-left.
    const int indices[12] = {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0};
    if (SDL_RenderGeometry(renderer_, texture, fan, 5, indices, 12) != 0) logLine("render: drawing failed: %s", SDL_GetError());
}

PixelBuffer SdlRendererCore::readPixels() {
    PixelBuffer pixels;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return pixels;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (target) SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    pixels.width = w;
    pixels.height = h;
    pixels.rgba.resize(size_t(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), w * 4) != 0) {
        logLine("render: cannot read pixels: %s", SDL_GetError());
        return {};
    }
    return pixels;
}

}  // namespace stage::detail
