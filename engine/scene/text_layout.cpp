/*
 * Turns a text into placed lines. Each paragraph is wrapped greedily by measuring whole candidate
 * lines instead of adding up word widths, then the finished lines are measured again to size the
 * box and align them within it, with y growing upward.
 */
#include "engine/scene/text_layout.h"

#include <algorithm>

namespace stage::detail {

namespace {

// Reads the sequence length from the lead byte's high bits: 0xC3 >> 5 is 0x6, so 2 bytes. A stray
// continuation byte gives 1, so splitCharacters always moves forward.
size_t characterLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

std::vector<std::string_view> splitParagraphs(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // Runs one past the end to emit the last paragraph: "a\n" gives "a" and an empty line, and
    // empty text gives one empty line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            std::string_view line = text.substr(start, i - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            out.push_back(line);
            start = i + 1;
        }
    }
    return out;
}

// Breaks one word that is wider than `width` into pieces that fit (at least one character each).
void breakWord(std::string_view word, float width, const MeasureFunction& measure, std::vector<std::string>& out,
               std::string& current) {
    // `current` may arrive holding the start of a line, and it leaves holding the last piece, so
    // the next word can continue on that line.
    for (std::string_view ch : splitCharacters(word)) {
        std::string candidate = current + std::string(ch);
        if (!current.empty() && measure(candidate) > width) {
            out.push_back(current);
            current = std::string(ch);
        } else {
            current = candidate;
        }
    }
}

void wrapParagraph(std::string_view paragraph, float width, const MeasureFunction& measure, std::vector<std::string>& out) {
    if (width <= 0 || measure(paragraph) <= width) {
        out.emplace_back(paragraph);
        return;
    }
    std::string current;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t space = paragraph.find(' ', i);
        size_t end = space == std::string_view::npos ? paragraph.size() : space;
        std::string_view word = paragraph.substr(i, end - i);
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        // With one unit per character and width 10, "hello worlds" measures 12, so "hello" is
        // emitted and "worlds" starts the next line.
        if (measure(candidate) <= width) {
            current = candidate;
        } else if (!current.empty() && measure(word) <= width) {
            out.push_back(current);
            current = std::string(word);
        } else {
            // The word alone is too wide: it continues the current line and breaks where it must.
            if (!current.empty()) current += " ";
            // At width 4, "ab cdefgh" becomes "ab c", "defg" and, still in `current`, "h".
            breakWord(word, width, measure, out, current);
        }
        i = end + 1;
    }
    out.push_back(current);
}

}  // namespace

std::vector<std::string_view> splitCharacters(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < text.size();) {
        // A sequence cut off by the end of the text is shortened to the bytes that remain.
        size_t n = std::min(characterLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

TextLayout layoutText(const TextLayoutInput& input, const MeasureFunction& measure) {
    TextLayout layout;
    // A fixed box width takes precedence over wrapWidth.
    float wrap = input.box.width > 0 ? input.box.width : input.wrapWidth;
    std::vector<std::string> texts;
    for (std::string_view paragraph : splitParagraphs(input.text)) wrapParagraph(paragraph, wrap, measure, texts);

    float widest = 0;
    std::vector<float> widths;
    for (const auto& t : texts) {
        widths.push_back(measure(t));
        widest = std::max(widest, widths.back());
    }
    // The last line adds only its glyph height: three lines at line height 20 and glyph height 16
    // take 56, not 60.
    const float textHeight = texts.empty() ? 0 : input.lineHeight * float(texts.size() - 1) + input.glyphHeight;
    // Without a fixed width the box shrinks to the widest line, capped at wrapWidth because a
    // single character can be wider than that.
    layout.size.width = input.box.width > 0 ? input.box.width : (input.wrapWidth > 0 ? std::min(widest, input.wrapWidth) : widest);
    layout.size.height = input.box.height > 0 ? input.box.height : textHeight;

    // Top of the first line. For a box 100 high and text of 56 it is 100 for top, 78 for centre
    // and 56 for bottom alignment.
    float blockTop = layout.size.height;
    if (input.vAlign == 1) blockTop = layout.size.height - (layout.size.height - textHeight) / 2;
    else if (input.vAlign == 2) blockTop = textHeight;

    for (size_t i = 0; i < texts.size(); ++i) {
        LaidOutLine line;
        line.text = texts[i];
        line.width = widths[i];
        line.top = blockTop - input.lineHeight * float(i);
        if (input.hAlign == 1) line.x = (layout.size.width - line.width) / 2;
        else if (input.hAlign == 2) line.x = layout.size.width - line.width;
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

}  // namespace stage::detail
