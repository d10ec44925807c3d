// Holds the story folders of an assets tree against what their page files name, read with the
// player's own page reader: every page up to "total", the files each page names (background,
// pictures, skeletons, sounds, music, narration for each caption text), the required keys, and a
// thumbnail frame per page in the story's thumbnail atlas.
#pragma once

#include <string>
#include <vector>

#include "tools/content-check/check/tree_check.h"
#include "tools/content/manifest.h"

namespace contentcheck {

class EngineReaders;

// Faults of every story whose first page file the catalogue names ("story%d_%d_en/story1_data.json").
std::vector<Problem> checkStories(const content::Catalogue& catalogue, const std::string& root,
                                  EngineReaders& readers);

}  // namespace contentcheck
