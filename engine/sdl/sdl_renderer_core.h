// The drawing shared by the window and the software target: textures, batches through
// SDL_RenderGeometryRaw, clip rectangles, blend modes, nested render targets and read-back, all on one
// SDL_Renderer. Private to stage_sdl.
#pragma once

#include <SDL.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/render_backend.h"

namespace stage::detail {

class SdlRendererCore {
public:
    // Draws with `renderer` (not owned); `smooth` picks linear filtering for scaled textures.
    SdlRendererCore(SDL_Renderer* renderer, bool smooth);
    ~SdlRendererCore();

    TextureHandle createTexture(int width, int height, const uint8_t* rgba);
    TextureHandle createRenderTarget(int width, int height);
    void destroyTexture(TextureHandle texture);
    SDL_Texture* texture(TextureHandle handle) const;

    // Makes `target` (null: the renderer's default) the drawing target, cleared to `clear`.
    void beginTarget(SDL_Texture* target, Color4B clear, const AffineTransform& worldToPixel);
    // Goes back to the target before the last beginTarget; false when none is left.
    bool endTarget();
    void submit(const DrawBatch& batch);
    // Pixels of the current target.
    PixelBuffer readPixels();
    // Drops every target pushed so far (start of a frame).
    void resetTargets() { stack_.clear(); }

private:
    struct TargetState {
        SDL_Texture* target;
        AffineTransform worldToPixel;
    };
    void applyTarget(const TargetState& state);
    void setClip(const DrawBatch& batch);
    // Draws `count` indices of the converted vertices.
    void drawTriangles(SDL_Texture* texture, const uint16_t* indices, size_t count);
    void drawWithTurnedCopies(SDL_Texture* texture, const DrawBatch& batch);
    void drawAsFan(SDL_Texture* texture, const SDL_Vertex* corners);
    // Smooth filtering only where a batch is scaled or turned: texels laid one to one onto pixels
    // are sampled as they are, as the software target draws them, which costs a software
    // rasteriser far less (the window's at 1024 x 614 with no GPU).
    void chooseFiltering(SDL_Texture* texture, const DrawBatch& batch);

    SDL_Renderer* renderer_;
    bool smooth_;
    TextureHandle next_ = 1;
    std::unordered_map<TextureHandle, SDL_Texture*> textures_;
    // Each smooth texture's filtering as last set.
    std::unordered_map<SDL_Texture*, SDL_ScaleMode> filtering_;
    // The window's textures without a single see-through pixel (the software target keeps
    // blending them, as its pictures were always drawn).
    std::unordered_set<SDL_Texture*> opaque_;
    std::vector<TargetState> stack_;
    AffineTransform worldToPixel_;
    bool clipOn_ = false;
    PixelRect clip_;
    std::vector<SDL_Vertex> scratch_;
    // The software renderer needs turned quads drawn as rotated copies.
    bool softwareQuirks_ = false;
};

// SDL's blend mode for ours.
SDL_BlendMode toSdl(BlendMode mode);

}  // namespace stage::detail
