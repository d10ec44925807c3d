/*
 * Opens fonts through SDL_ttf and turns UTF-8 lines into widths or white RGBA pictures. The
 * rasteriser starts the library and each opened face starts it once more; SDL_ttf counts its
 * starts, so either may be destroyed first. An empty line, or one SDL_ttf rejects, gives width 0
 * or an empty picture without a log line.
 */
#include "engine/sdl/sdl_font_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <string>

#include "engine/base/log.h"

namespace stage {

namespace {

// One opened font; holds its own reference on the font library so it may outlive the rasteriser.
class SdlFontFace : public FontFace {
public:
    SdlFontFace(TTF_Font* font, int outline) : font_(font), outline_(outline) {}
    ~SdlFontFace() override {
        // The font closes first, since this quit may be the last one and shut the library down.
        TTF_CloseFont(font_);
        TTF_Quit();
    }

    int ascent() const override { return TTF_FontAscent(font_); }
    int height() const override { return TTF_FontHeight(font_); }
    int lineSkip() const override { return TTF_FontLineSkip(font_); }
    int outline() const override { return outline_; }
    bool hasGlyph(char32_t codePoint) const override { return TTF_GlyphIsProvided32(font_, Uint32(codePoint)) != 0; }

    int measureWidth(std::string_view utf8) const override {
        if (utf8.empty()) return 0;
        // A string_view need not end in a zero byte, which SDL_ttf relies on, so the text is
        // copied.
        std::string text(utf8);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    Image renderLine(std::string_view utf8) const override {
        Image image;
        if (utf8.empty()) return image;
        std::string text(utf8);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return image;
        // Fixes the byte order as R, G, B, A, whatever layout SDL_ttf rendered in.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) return image;
        image.width = rgba->w;
        image.height = rgba->h;
        image.rgba.resize(size_t(rgba->w) * rgba->h * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(image.rgba.data() + size_t(y) * rgba->w * 4,
                        static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(rgba->w) * 4);
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return image;
    }

private:
    TTF_Font* font_;
    int outline_;
};

}  // namespace

SdlFontRasterizer::SdlFontRasterizer() {
    ready_ = TTF_Init() == 0;
    if (!ready_) logLine("font: the font library did not start: %s", TTF_GetError());
}

SdlFontRasterizer::~SdlFontRasterizer() {
    if (ready_) TTF_Quit();
}

std::unique_ptr<FontFace> SdlFontRasterizer::open(const std::string& fullPath, int pixelSize, int outlinePixels) {
    // This second start is the reference the new face will own. The failure path below gives it
    // back; otherwise the face's destructor does.
    if (!ready_ || TTF_Init() != 0) return nullptr;
    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!font) {
        logLine("font: cannot open %s: %s", fullPath.c_str(), TTF_GetError());
        TTF_Quit();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outlinePixels > 0) TTF_SetFontOutline(font, outlinePixels);
    return std::make_unique<SdlFontFace>(font, outlinePixels);
}

}  // namespace stage
