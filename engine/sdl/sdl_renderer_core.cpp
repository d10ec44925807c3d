#include "engine/sdl/sdl_renderer_core.h"

#include "engine/base/log.h"

namespace stage::detail {

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

SdlRendererCore::SdlRendererCore(SDL_Renderer* renderer, bool smooth) : renderer_(renderer), smooth_(smooth) {}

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
    if (texture) SDL_SetTextureBlendMode(texture, blend);
    else SDL_SetRenderDrawBlendMode(renderer_, blend);

    scratch_.resize(batch.vertexCount);
    const AffineTransform& m = worldToPixel_;
    for (size_t i = 0; i < batch.vertexCount; ++i) {
        const Vertex& v = batch.vertices[i];
        SDL_Vertex& out = scratch_[i];
        out.position.x = m.a * v.position.x + m.c * v.position.y + m.tx;
        out.position.y = m.b * v.position.x + m.d * v.position.y + m.ty;
        out.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord = {v.u, v.v};
    }
    const SDL_Vertex* first = scratch_.data();
    int stride = int(sizeof(SDL_Vertex));
    if (SDL_RenderGeometryRaw(renderer_, texture, &first->position.x, stride, &first->color, stride,
                              &first->tex_coord.x, stride, int(batch.vertexCount), batch.indices,
                              int(batch.indexCount), int(sizeof(uint16_t))) != 0) {
        logLine("render: drawing failed: %s", SDL_GetError());
    }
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
