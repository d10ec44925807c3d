// Inspecting a skeleton export for artists and the content checker: a summary as JSON text and a
// preview picture (set-up pose plus a few moments of each animation) drawn through the engine's
// software target. Implemented in the `skeleton_inspect` library (it needs stage_sdl).
#pragma once

#include <string>

namespace skel {

struct PreviewOptions {
    int tileSize = 160;      // pixels per pose
    int momentsPerAnimation = 3;
    int maxAnimations = 12;  // rows beyond this are left out (the summary still lists them all)
};

// Summary of `jsonPath` read with the atlas beside it (same stem, ".atlas"):
// {"kind":"skeleton","file","version","bones","slots","skins":[...],
//  "animations":[{"name","duration"}],"events":[...],"atlas":{"file","pages":[...],"regions"},
//  "unplayed":[...],"problems":[...]}. Counts are numbers; durations seconds. A missing or broken
// atlas is a problem in the summary (the JSON is then read without it); an unreadable or broken
// JSON file gives "" and `error`.
std::string describeSkeleton(const std::string& jsonPath, std::string* error);

// Writes a PNG to `pngPath`: row 0 the set-up pose, then one row per animation with its first,
// middle and last moments, all at one scale, names captioned when the DejaVu font is installed.
// False with `error` when the export does not load (atlas and page pictures included) or the
// picture cannot be written.
bool previewSkeleton(const std::string& jsonPath, const std::string& pngPath, std::string* error,
                     const PreviewOptions& options = {});

}  // namespace skel
