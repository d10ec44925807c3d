// Holds an assets tree against the manifests: every file a manifest names must be there, readable,
// of the right format, carry the frames, animations, slots, events and keys the code needs, and be
// of a plausible size. One line per fault.
#pragma once

#include <string>
#include <vector>

#include "tools/content/manifest.h"

namespace contentcheck {

struct Problem {
    std::string path;
    std::string message;
};

// Which files a check looks at.
struct TreeScope {
    // A folder searched before the tree: its files replace the tree's (as a second search path does).
    std::string overlay;
    // When not empty, only the entries that read one of these files (same path, or same folder and
    // stem, as a sheet and its picture or a skeleton and its atlas) are checked.
    std::vector<std::string> only;
};

// The folder and stem of a path, which a file's companions share: "game0_0_en/hero" for
// "game0_0_en/hero.atlas" and "game0_0_en/hero.png".
std::string stemOf(const std::string& path);

// Every fault of `root` against `catalogue`, sorted by path.
std::vector<Problem> checkTree(const content::Catalogue& catalogue, const std::string& root,
                               const TreeScope& scope = {});

// The keys a string table holds, read as the app reads it (a "key" element, then the next element
// whatever its name, pair after pair); false with `error` when it is not such a table.
bool readStringTable(const std::string& text, std::vector<std::pair<std::string, std::string>>& pairs,
                     std::string& error);

}  // namespace contentcheck
