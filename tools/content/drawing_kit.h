// Drawing parts the looks and the symbols share: the palette's fixed colours, outlined arcs, and
// small scenery and face pieces (clouds, sun, flowers, trees, houses, eyes, mouths).
#pragma once

#include <string>
#include <vector>

#include "tools/content/canvas.h"

namespace content::detail {

extern const Rgba kWhite;
extern const std::vector<Rgba> kBright;

float deg(float d);
// Outline width that suits a shape about `size` pixels big.
float outlineFor(float size);
// A thick arc from angle a0 to a1 (degrees, y down) of radius r.
void arc(Canvas& c, float cx, float cy, float r, float a0, float a1, float width, Rgba colour);
void cloud(Canvas& c, float cx, float cy, float s, Rgba colour);
void sun(Canvas& c, float cx, float cy, float r);
void flower(Canvas& c, float cx, float cy, float r, Rgba petal);
void tree(Canvas& c, float x, float ground, float s, Rgba leaves);
void house(Canvas& c, float cx, float ground, float s, Rgba wall, Rgba roof);
// Two eyes and a mouth for an expression: rest, happy, surprised, throw, worried.
void eyes(Canvas& c, float cx, float cy, float s, const std::string& expression);
void mouth(Canvas& c, float cx, float cy, float s, const std::string& expression);

}  // namespace content::detail
