// Fonts for labels: a FontFace measures and rasterises one line of UTF-8 text at one pixel size (and
// outline width); the FontRasterizer opens faces from font files (stage_sdl implements it with
// SDL_ttf); the font store caches faces by file, size and outline. Line layout is the label's job.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/assets/image.h"

namespace stage {

class FileSystem;

class FontFace {
public:
    virtual ~FontFace() = default;
    // Pixels from the top of a line to the baseline.
    virtual int ascent() const = 0;
    // Height of one line of glyphs in pixels (ascent + descent).
    virtual int height() const = 0;
    // The font's own advised distance between baselines.
    virtual int lineSkip() const = 0;
    // Width in pixels of one line of text (no line breaks inside).
    virtual int measureWidth(std::string_view utf8) const = 0;
    // One line rasterised white, coverage in alpha; height() tall (plus the outline); empty for "".
    virtual Image renderLine(std::string_view utf8) const = 0;
    // Extra pixels the outline adds on each side.
    virtual int outline() const = 0;
    // True if the font has a glyph for this Unicode code point.
    virtual bool hasGlyph(char32_t codePoint) const = 0;
};

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    // Opens the font file at `fullPath` at `pixelSize` with an outline of `outlinePixels` (0 = none);
    // null when the file is missing or not a font.
    virtual std::unique_ptr<FontFace> open(const std::string& fullPath, int pixelSize, int outlinePixels) = 0;
};

class FontStore {
public:
    FontStore(FileSystem* files, FontRasterizer* rasterizer);

    // The face of font file `filename` at `pixelSize` (and outline); null with a log line when the file
    // is missing or broken (a file cut short counts as broken). With fallback fonts set, characters
    // the font lacks are drawn from the first fallback that has them (Korean text in a Latin font).
    // Faces stay cached until removeAll.
    std::shared_ptr<FontFace> face(const std::string& filename, int pixelSize, int outlinePixels = 0);
    void removeAll() {
        faces_.clear();
        wholeFonts_.clear();
    }
    size_t size() const { return faces_.size(); }

    // Font files (full paths or names) tried in order for characters a label's own font lacks.
    void setFallbackFonts(std::vector<std::string> files);
    const std::vector<std::string>& getFallbackFonts() const { return fallbacks_; }

private:
    std::shared_ptr<FontFace> openFace(const std::string& filename, int pixelSize, int outlinePixels, bool quiet);
    // Whether the font file at `path` is whole (isWholeFont), checked once per file.
    bool isWhole(const std::string& path);

    std::vector<std::string> fallbacks_;
    FileSystem* files_;
    FontRasterizer* rasterizer_;
    std::map<std::tuple<std::string, int, int>, std::shared_ptr<FontFace>> faces_;
    std::map<std::string, bool> wholeFonts_;
};

}  // namespace stage
