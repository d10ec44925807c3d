// The artists' table of every file the code reads, scene by scene: its kind, its size, the anchor the
// scene places it by and what the scene needs of it, written as Markdown from the manifests.
#pragma once

#include <string>

#include "tools/content/manifest.h"

namespace contentcheck {

std::string layoutTable(const content::Catalogue& catalogue);

}  // namespace contentcheck
