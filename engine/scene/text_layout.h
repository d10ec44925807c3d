// Line layout for labels: splits UTF-8 text at line breaks, wraps at spaces to a width (breaking
// inside a word only when the word alone does not fit), and places the lines with horizontal and
// vertical alignment and a line height. Pure: it only asks a measuring function for widths.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"

namespace stage::detail {

struct TextLayoutInput {
    std::string text;
    // 0: no wrapping.
    float wrapWidth = 0;
    // Fixed box; 0 on an axis fits the text on that axis.
    Size box;
    // Distance between line tops; the height of one line of glyphs.
    float lineHeight = 0;
    float glyphHeight = 0;
    // 0 left / 1 centre / 2 right; 0 top / 1 centre / 2 bottom.
    int hAlign = 0, vAlign = 0;
};

struct LaidOutLine {
    std::string text;
    // Left edge and top of the line box in the text box (origin bottom left, y up).
    float x = 0, top = 0, width = 0;
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    Size size;
};

using MeasureFunction = std::function<float(std::string_view)>;

TextLayout layoutText(const TextLayoutInput& input, const MeasureFunction& measure);

// Splits `text` into its UTF-8 characters (an invalid byte counts as one character).
std::vector<std::string_view> splitCharacters(std::string_view text);

}  // namespace stage::detail
