// One file as our loaders read it: --info prints a JSON summary, --preview draws it, and the
// contact sheet shows every picture and sheet frame of a tree at small size with its name.
#pragma once

#include <string>

namespace contentcheck {

// JSON text describing `file` (sheet, atlas, skeleton, picture, sound, string table, font); false
// with a one-line `error` when the file is broken or of an unknown kind.
bool describeFile(const std::string& file, std::string& json, std::string& error);
// Draws `file` into the PNG `out`: a sheet's frames with their names, a skeleton in its set-up pose
// and at a few moments of each animation, a picture as it is.
bool previewFile(const std::string& file, const std::string& out, std::string& error);
// One PNG of every picture, sheet frame and skeleton under `assets`, grouped by folder.
bool writeContactSheet(const std::string& assets, const std::string& out, std::string& error, int* cellCount = nullptr);

}  // namespace contentcheck
