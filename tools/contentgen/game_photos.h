// The opening and ending pictures of the games.
#pragma once

#include <string>

#include "tools/content/canvas.h"
#include "tools/content/manifest.h"

namespace contentgen {

// Paints into `out` (already of the picture's size) the opening or the ending of the game of
// `theme`; the manifest entry's fields give "facePlace", "symbol", "title", "captionAt" (centre of
// the caption ribbon, pixels above the bottom edge) and "shelf" (height of the card shelf).
void paintGamePhoto(const content::Json& fields, const std::string& theme, bool ending, content::Canvas& out);

}  // namespace contentgen
