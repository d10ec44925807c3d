// A font face made of a primary face and fallbacks: each character is drawn by the first face that
// has it, so Korean text shows in a Latin-only font. Runs of one face are measured and rasterised
// together and sit on one shared baseline. Private to the font store.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/font_store.h"

namespace stage::detail {

class FallbackFontFace : public FontFace {
public:
    FallbackFontFace(std::shared_ptr<FontFace> primary, std::vector<std::shared_ptr<FontFace>> fallbacks);

    int ascent() const override { return ascent_; }
    int height() const override { return ascent_ + descent_; }
    int lineSkip() const override { return lineSkip_; }
    int outline() const override { return faces_.front()->outline(); }
    bool hasGlyph(char32_t codePoint) const override;
    int measureWidth(std::string_view utf8) const override;
    Image renderLine(std::string_view utf8) const override;

private:
    struct Run {
        size_t face;
        std::string_view text;
    };
    // Splits `utf8` into runs of characters drawn by the same face.
    std::vector<Run> runs(std::string_view utf8) const;

    std::vector<std::shared_ptr<FontFace>> faces_;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
};

// Decodes the UTF-8 character starting at `text[i]`, advancing `i`; invalid bytes give U+FFFD.
char32_t decodeUtf8(std::string_view text, size_t& i);

}  // namespace stage::detail
