// What an art folder does to an assets tree: which placeholders its files replace (and, for pictures,
// the size and anchor the scene gives them), which of its files nothing reads (a misspelt name, a
// sheet page the app never loads), and which are the artist's own working files.
#pragma once

#include <string>
#include <vector>

#include "tools/content-check/check/tree_check.h"
#include "tools/content/manifest.h"

namespace contentcheck {

struct ArtReview {
    // One line per art file that replaces a placeholder: "picture 720x420, anchor bottom centre".
    std::vector<Problem> replaced;
    // Working files (sources of a paint program, notes): kept, read by nothing, not a fault.
    std::vector<Problem> ignored;
    // Files of a type the app reads at a path it never reads from.
    std::vector<Problem> unread;
};

// Reviews every file of `art` against the tree `root` (what the generator wrote) and `catalogue`.
ArtReview reviewArtFolder(const content::Catalogue& catalogue, const std::string& root, const std::string& art);

// The faults of `files` (paths inside `art`) over the tree `root`: those of the entries that read
// them, and "nothing reads this file" for a file no entry reads (in `unread`, as it harms nothing).
std::vector<Problem> checkArtFiles(const content::Catalogue& catalogue, const std::string& root, const std::string& art,
                                   const std::vector<std::string>& files, std::vector<Problem>& unread);

// "bottom centre" for (0.5, 0), "(0.3, 0.7)" when it has no name.
std::string describeAnchor(float x, float y);

// The closest of `candidates` to `name` when it is near enough to be a misspelling; "" otherwise.
std::string closestName(const std::string& name, const std::vector<std::string>& candidates);

}  // namespace contentcheck
