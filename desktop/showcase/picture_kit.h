// Pictures the showcase draws for itself and writes as files into its scratch folder: simple shapes on
// transparent margins, and a small sheet packer that trims those margins, turns tall pictures on
// their side (90 degrees clockwise) and writes a property-list sheet, so scenes can show sheet frames
// next to the single pictures they came from.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/image.h"

namespace showcase {

enum class Shape { Star, Ball, Heart, Leaf, Bar, Tile };

// A `width` x `height` picture of `shape` in `colour`, with a darker rim and transparent margins.
stage::Image drawShape(Shape shape, int width, int height, stage::Color4B colour);

// Writes `image` as <scratch>/<name>; returns the full path ("" on failure).
std::string savePicture(const std::string& name, const stage::Image& image);

// Packs `pictures` into <scratch>/<stem>.png and <stem>.plist in layout `format` (2 or 3); frame names
// are the pictures' names. Returns the plist's full path ("" on failure).
std::string packSheet(const std::string& stem, const std::vector<std::pair<std::string, stage::Image>>& pictures,
                      int format);

// Installed by the program before scenes are built.
void setPictureCodec(stage::ImageCodec* codec);

}  // namespace showcase
