// A string table: the words of the menu and the game shell, looked up by key. Tables ship as XML
// documents whose root "dict" holds key/value element pairs in the manner of a property list's
// dictionary; one per language ("strings_game_en.xml"). A missing or broken table is empty.
#pragma once

#include <string>
#include <unordered_map>

namespace stage {
class FileSystem;
}

class StringTable {
public:
    StringTable() = default;

    // ---- loading
    // Reads `filename` through the asset search paths; empty (with a log line) when missing or broken.
    static StringTable loadFile(const stage::FileSystem& files, const std::string& filename);
    // Same, through the running app's file access.
    static StringTable load(const std::string& filename);
    // Parses an XML document held in memory; empty when it does not parse.
    static StringTable parse(const std::string& xml);
    // "strings_game%s.xml" with the language suffix ("_en" → "strings_game_en.xml").
    static std::string gameTableName(const std::string& languageSuffix);

    // ---- lookup (exact key)
    // The text under `key`; empty when the key is absent.
    const std::string& get(const std::string& key) const;
    bool has(const std::string& key) const { return texts_.count(key) != 0; }
    size_t size() const { return texts_.size(); }
    bool empty() const { return texts_.empty(); }

private:
    std::unordered_map<std::string, std::string> texts_;
};
