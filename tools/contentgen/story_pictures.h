// Pictures for the story player's endless vertical scrolls: two copies of a picture stacked one on
// the other must meet without a seam, which an ordinary scene (sky light at the top, ground at the
// bottom) never does.
#pragma once

#include "tools/content/canvas.h"
#include "tools/content/painter.h"

namespace contentgen {

// `look` painted into the upper half and mirrored into the lower half, so the picture's top and
// bottom rows are alike and stacked copies scroll without a seam.
content::Canvas paintTiledVertically(const content::Look& look, int width, int height);

}  // namespace contentgen
