// Manifests: one JSON file per scene or game listing every asset file it reads, with its kind and
// what the code needs of it (picture size, sheet frames, skeleton animations, sound length, string
// keys). The generator makes the files from them; the checker holds an assets tree against them.
//
// A manifest is {"covers": text, "folder": "game0_0_en/", "theme": name, "files": [entry, ...]}.
// Entry paths are taken inside "folder" unless they start with "/" (then from the assets root).
// An entry (or a sheet frame) with "range": [first, last] or "each": [values] stands for one entry
// per value i; "range2"/"each2" add a second variable j. Strings may then hold {i}, {i+1}, {i-1},
// {i:02}, {i+1:02}, {i*2+1}, {letter} ("a" for 0), {LETTER} and the same with j; "pick":
// {"symbol": [a, b, ...]} hands the k-th copy the k-th value of each list (cycling).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace content {

using Json = rapidjson::Value;

struct Entry {
    std::string manifest;  // manifest file stem, e.g. "game_car"
    std::string path;      // relative to the assets root
    std::string kind;      // picture, face, sheet, skeleton, effect, music, speech, font, strings, json
    const Json* fields = nullptr;

    std::string text(const char* key, const std::string& fallback = "") const;
    double number(const char* key, double fallback = 0) const;
    bool flag(const char* key, bool fallback = false) const;
    // A two-number array such as "size": [w, h]; false when absent.
    bool pair(const char* key, int& a, int& b) const;
    const Json* member(const char* key) const;
    // A sheet's page picture, from the assets root: its "texture" beside the sheet, or the sheet's
    // own name with ".png".
    std::string sheetPicture() const;
};

struct ManifestInfo {
    std::string name;
    std::string covers;
    size_t entryCount = 0;
};

class Catalogue {
public:
    Catalogue();
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Loads every *.json of `dir` in name order; false when the folder holds none or one is broken.
    bool loadDirectory(const std::string& dir);
    // Loads one manifest file; false (and a problem line) when it is not a valid manifest.
    bool loadFile(const std::string& file);
    // Adds one manifest given as JSON text, named `name` (tests and the scenario reader use it).
    bool loadText(const std::string& name, const std::string& jsonText);

    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<ManifestInfo>& manifests() const { return manifests_; }
    // The entry for `path`, or null.
    const Entry* find(const std::string& path) const;
    // Faults in the manifests themselves: broken JSON, unknown kinds, conflicting duplicates.
    const std::vector<std::string>& problems() const { return problems_; }

    // A fresh value owned by the catalogue (for entries made in code).
    Json& makeValue();
    rapidjson::MemoryPoolAllocator<>& allocator() { return pool_; }
    // Adds an entry made in code (e.g. from the server scenarios); duplicates are skipped.
    void addEntry(const std::string& manifest, Json& fields);

private:
    void addExpanded(const std::string& manifest, const std::string& folder, const std::string& theme,
                     const Json& raw);

    rapidjson::MemoryPoolAllocator<> pool_;
    std::deque<Json> values_;
    std::vector<Entry> entries_;
    std::map<std::string, size_t> byPath_;
    std::vector<ManifestInfo> manifests_;
    std::vector<std::string> problems_;
};

// Expands {i...}/{j...}/{letter} placeholders of `pattern`; exposed for tests.
std::string expandPlaceholders(const std::string& pattern, int i, int j);
// The kinds a manifest may use.
bool isKnownKind(const std::string& kind);

}  // namespace content
