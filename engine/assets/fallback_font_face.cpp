/*
 * Text is cut into runs by the first face that holds each character; measuring adds up the runs'
 * widths, and drawing pastes their pictures into one line. Both go through runs(), so they split a
 * string at the same places. The vertical metrics are worked out once, in the constructor, and
 * later place each run on the baseline. Face 0 is the primary, and it also takes characters that
 * no face has.
 */
#include "engine/assets/fallback_font_face.h"

#include <algorithm>

namespace stage::detail {

char32_t decodeUtf8(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // The lead byte is read before any length check, so the caller must keep i below text.size().
    unsigned char lead = byte(i);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask drops the length bits: for EA B0 80 the lead gives A, and the two six-bit tails
    // turn it into 2B0 and then AC00.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only one byte is skipped, so the next call can start on the byte that broke the
            // sequence.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return cp;
}

FallbackFontFace::FallbackFontFace(std::shared_ptr<FontFace> primary, std::vector<std::shared_ptr<FontFace>> fallbacks) {
    faces_.push_back(std::move(primary));
    for (auto& f : fallbacks) faces_.push_back(std::move(f));
    for (const auto& f : faces_) {
        ascent_ = std::max(ascent_, f->ascent());
        // Ascent and descent are maximised apart: faces of 16+4 and 14+6 need a line of 16+6 = 22,
        // though each is 20 high.
        descent_ = std::max(descent_, f->height() - f->ascent());
        lineSkip_ = std::max(lineSkip_, f->lineSkip());
    }
}

bool FallbackFontFace::hasGlyph(char32_t codePoint) const {
    return std::any_of(faces_.begin(), faces_.end(), [&](const auto& f) { return f->hasGlyph(codePoint); });
}

std::vector<FallbackFontFace::Run> FallbackFontFace::runs(std::string_view utf8) const {
    std::vector<Run> out;
    size_t runFace = 0, runStart = 0, i = 0;
    while (i < utf8.size()) {
        size_t start = i;
        char32_t cp = decodeUtf8(utf8, i);
        // Spaces stay in the run they are in; other characters go to the first face that has them.
        size_t face = runFace;
        if (cp != ' ') {
            face = 0;
            while (face < faces_.size() && !faces_[face]->hasGlyph(cp)) ++face;
            if (face == faces_.size()) face = 0;
        }
        // With Latin in face 0 and Hangul in face 1, "A", a Hangul syllable, a space and "B" give
        // three runs, the space staying with the syllable. The second test avoids an empty run
        // when the very first character needs a fallback.
        if (face != runFace && start > runStart) {
            out.push_back({runFace, utf8.substr(runStart, start - runStart)});
            runStart = start;
        }
        runFace = face;
    }
    if (utf8.size() > runStart) out.push_back({runFace, utf8.substr(runStart)});
    return out;
}

int FallbackFontFace::measureWidth(std::string_view utf8) const {
    int width = 0;
    for (const auto& run : runs(utf8)) width += faces_[run.face]->measureWidth(run.text);
    return width;
}

Image FallbackFontFace::renderLine(std::string_view utf8) const {
    std::vector<Run> parts = runs(utf8);
    if (parts.size() == 1 && parts[0].face == 0) return faces_[0]->renderLine(utf8);
    std::vector<Image> images;
    int width = 0, pad = 0;
    for (const auto& run : parts) {
        images.push_back(faces_[run.face]->renderLine(run.text));
        // Each rasterised run carries the outline margin on both sides; runs overlap by it.
        pad = faces_[run.face]->outline();
        // With a margin of 2, pictures 24 and 14 wide need 24 + 10 = 34 pixels; the second starts
        // at x = 20.
        width += std::max(0, images.back().width - (images.size() > 1 ? 2 * pad : 0));
    }
    Image line = Image::filled(std::max(1, width), height() + 2 * pad, {0, 0, 0, 0});
    int x = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        const Image& image = images[k];
        // Lowers a face with a smaller ascent onto the shared baseline: 20 against 16 starts it 4
        // rows down.
        int y = ascent_ - faces_[parts[k].face]->ascent();
        for (int row = 0; row < image.height; ++row)
            for (int col = 0; col < image.width; ++col) {
                Color4B c = image.pixel(col, row);
                // Runs meet at their outline margins: keep the stronger coverage.
                if (c.a > line.pixel(x + col, y + row).a) line.setPixel(x + col, y + row, c);
            }
        x += image.width - 2 * pad;
    }
    return line;
}

}  // namespace stage::detail
