// Whether a font file is whole, judged from its table directory: a font cut short still opens, but
// the glyphs past the cut are missing and its labels show nothing, so it is refused before use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

// True when `bytes` are a TrueType or OpenType font (or a collection) whose tables all lie inside
// the file and include the character map and the glyphs; false with `why` otherwise.
bool isWholeFont(const std::vector<uint8_t>& bytes, std::string* why = nullptr);

}  // namespace stage
