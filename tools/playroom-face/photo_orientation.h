// Photos from phones are often stored sideways with an EXIF note of how to turn them; the decoder
// ignores that note, so the photo job turns the picture upright itself before looking for the face.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/content/canvas.h"

namespace face_tool {

// The EXIF orientation (1-8) of a JPEG file's bytes; 1 (upright) when it has none or for a PNG.
int exifOrientation(const std::vector<uint8_t>& bytes);
// `photo` turned and mirrored as EXIF orientation `orientation` asks, so that it stands upright.
content::Canvas upright(const content::Canvas& photo, int orientation);

}  // namespace face_tool
