// The fruit kinds drawn as symbols: each kind by its own outline.
#pragma once

#include <string>
#include <vector>

#include "tools/content/canvas.h"

namespace content::detail {

// Draws the fruit `kind` ("fruit" is an apple) centred at (cx, cy), about `s` big, in `col`; false
// when `kind` is not a fruit.
bool drawFruitSymbol(Canvas& c, const std::string& kind, float cx, float cy, float s, Rgba col);
// The fruit kinds by name.
const std::vector<std::string>& fruitSymbols();

}  // namespace content::detail
