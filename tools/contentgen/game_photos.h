// The opening and ending pictures of the games, and the start cue the frame pulses over the opening.
#pragma once

#include <string>

#include "tools/content/canvas.h"
#include "tools/content/manifest.h"

namespace contentgen {

// Paints into `out` (already of the picture's size) the opening or the ending of the game of
// `theme`; the manifest entry's fields give "facePlace", "symbol", "title", "captionAt" (centre of
// the caption ribbon, pixels above the bottom edge) and "shelf" (height of the card shelf).
void paintGamePhoto(const content::Json& fields, const std::string& theme, bool ending, content::Canvas& out);
// A round play button with a hand tapping it, filling `out`.
void paintStartCue(content::Canvas& out);

}  // namespace contentgen
