// The art folder review; see art_report.h.
#include "tools/content-check/check/art_report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

namespace contentcheck {
namespace {

namespace fs = std::filesystem;

// File types the app reads; anything else in an art folder is the artist's own.
const std::set<std::string> kReadTypes = {".png", ".jpg", ".jpeg", ".plist", ".json", ".atlas",
                                          ".mp3", ".wav", ".ogg", ".ttf", ".xml"};

// Walks the folder recursively and returns the regular files as sorted paths relative to it, with
// forward slashes. The error-code forms of the walk are used, so a missing folder gives an empty
// list and a failing step ends the loop with what was gathered so far.
std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Hidden files and folders (version control, a desktop's thumbnails) are nobody's content.
        if (!name.empty() && name[0] == '.') {
            // Skipping the folder's own name is not enough: without this the walk would still go
            // down into it and list its files, whose names need not start with a dot.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), folder).generic_string());
    }
    // A directory walk has no fixed order. Sorting keeps the report order stable and decides which
    // name closestName picks on a tie.
    std::sort(files.begin(), files.end());
    return files;
}

// Levenshtein distance with a single row: after pass i, row[j] is the cost of turning the first i
// bytes of `a` into the first j bytes of `b`. Two swapped letters cost 2.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saves the previous pass's value before it is overwritten; the next column needs it
            // as its diagonal.
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// What a replaced file is to the scene that reads it.
std::string describeEntry(const content::Entry& e, const std::string& file) {
    if (e.kind == "sheet")
        return file == e.path ? "sheet" : "page picture of the sheet " + fs::path(e.path).filename().string();
    if (e.kind == "skeleton") return "part of the skeleton " + fs::path(e.path).filename().string();
    std::string text = e.kind;
    int w, h;
    if (e.pair("size", w, h)) text += " " + std::to_string(w) + "x" + std::to_string(h);
    if (e.kind == "picture") {
        // The centre stands unless the manifest gives an array of exactly two numbers.
        float ax = 0.5f, ay = 0.5f;
        if (const content::Json* a = e.member("anchor"); a && a->IsArray() && a->Size() == 2 && (*a)[0].IsNumber() &&
                                                           (*a)[1].IsNumber()) {
            ax = (*a)[0].GetFloat();
            ay = (*a)[1].GetFloat();
        }
        text += ", anchor " + describeAnchor(ax, ay);
    }
    return text;
}

// The entry that reads `file`: its own, its sheet's (the page picture) or its skeleton's.
const content::Entry* readerOf(const content::Catalogue& catalogue, const std::string& file) {
    // An exact path wins. The stem is tried next and counts only for a skeleton, so a picture
    // sharing its stem with another kind of entry is not claimed by it.
    if (const content::Entry* e = catalogue.find(file)) return e;
    if (const content::Entry* e = catalogue.find(stemOf(file)); e && e->kind == "skeleton") return e;
    for (const auto& e : catalogue.entries()) {
        if (e.kind != "sheet") continue;
        if (e.sheetPicture() == file) return &e;
    }
    return nullptr;
}

// Sorts `files` (paths inside an art folder) into replaced, ignored and unread over the tree `root`.
ArtReview reviewFiles(const content::Catalogue& catalogue, const std::string& root, const std::vector<std::string>& files) {
    ArtReview review;
    std::vector<std::string> treeFiles = filesUnder(root);
    // The set answers whether a path exists; the sorted list is kept beside it for the spelling
    // search.
    std::set<std::string> inTree(treeFiles.begin(), treeFiles.end());
    for (const auto& file : files) {
        std::string type = fs::path(file).extension().string();
        // Only the type is compared in lower case. The path keeps its case, so "hero.PNG" passes
        // the type test but does not match "hero.png" in the tree.
        std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (!kReadTypes.count(type)) {
            review.ignored.push_back({file, "not a file type the app reads (kept as the artist's own)"});
            continue;
        }
        const content::Entry* entry = readerOf(catalogue, file);
        // A file without an entry still counts as a replacement when the tree holds one at the
        // same path; it is then reported without a description.
        if (entry || inTree.count(file)) {
            review.replaced.push_back({file, "replaces the placeholder" + (entry ? " (" + describeEntry(*entry, file) + ")" : "")});
            continue;
        }
        std::string message = "nothing reads this file";
        if (std::string near = closestName(file, treeFiles); !near.empty()) message += " (did you mean " + near + "?)";
        review.unread.push_back({file, message});
    }
    return review;
}

}  // namespace

// Names an anchor only when both sides are exactly 0, 0.5 or 1: (0, 1) is "top left", (1, 0.5) is
// "right middle". One other value, as in (0.5, 0.3), makes both print as numbers.
std::string describeAnchor(float x, float y) {
    auto side = [](float v, const char* low, const char* mid, const char* high) -> const char* {
        return v == 0 ? low : v == 0.5f ? mid : v == 1 ? high : nullptr;
    };
    const char* across = side(x, "left", "centre", "right");
    const char* up = side(y, "bottom", "middle", "top");
    if (!across || !up) {
        char text[48];
        std::snprintf(text, sizeof text, "(%g, %g)", x, y);
        return text;
    }
    if (x == 0.5f && y == 0.5f) return "centre";
    if (y == 0.5f) return std::string(across) + " middle";
    return std::string(up) + " " + across;
}

std::string closestName(const std::string& name, const std::vector<std::string>& candidates) {
    std::string best;
    // Allows a quarter of the name's length in edits, but at least 2: 8 bytes allow 2, 20 bytes
    // allow 5. Starting one above the limit lets the strict comparison below accept the limit
    // itself and keep the first of equal candidates.
    size_t bestDistance = std::max<size_t>(2, name.size() / 4) + 1;
    for (const auto& c : candidates) {
        size_t d = editDistance(name, c);
        if (d < bestDistance) bestDistance = d, best = c;
    }
    return best;
}

std::vector<Problem> checkArtFiles(const content::Catalogue& catalogue, const std::string& root, const std::string& art,
                                   const std::vector<std::string>& files, std::vector<Problem>& unread) {
    TreeScope scope;
    scope.overlay = art;
    scope.only = files;
    std::set<std::string> stems;
    // Faults are matched by stem, so one reported against a skeleton's .json is also kept when
    // only its .atlas was asked for.
    for (const auto& f : files) stems.insert(stemOf(f));
    // Story checks look at every story whatever the scope: keep what concerns these files.
    std::vector<Problem> problems;
    for (auto& p : checkTree(catalogue, root, scope))
        if (stems.count(stemOf(p.path))) problems.push_back(std::move(p));
    // Only the asked files are reviewed: a misspelling search over the whole folder would be wasted.
    std::set<std::string> asked(files.begin(), files.end());
    std::vector<std::string> present;
    // Walking the folder instead of trusting `files` drops names that are not there or are hidden,
    // so they are not reported as unread.
    for (auto& f : filesUnder(art))
        if (asked.count(f)) present.push_back(std::move(f));
    unread = reviewFiles(catalogue, root, present).unread;
    return problems;
}

ArtReview reviewArtFolder(const content::Catalogue& catalogue, const std::string& root, const std::string& art) {
    return reviewFiles(catalogue, root, filesUnder(art));
}

}  // namespace contentcheck
