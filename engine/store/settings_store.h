// The settings store: typed values under string keys that outlive a run, kept as a small JSON object
// in one file of the writable directory. Reads never fail (a missing key or a value of another kind
// gives the caller's default); writes stay in memory until flush(), which replaces the file
// atomically (temporary file, flush to disk, rename), so an interrupted write keeps the old file.
// A file that does not parse is set aside under another name, with a log line, and the defaults apply.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace stage {

class SettingsStore {
public:
    SettingsStore() = default;
    // Opens the store kept in `path` (see open()).
    explicit SettingsStore(const std::string& path) { open(path); }
    // Flushes unsaved changes.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // ---- file
    // Loads the values kept in `path`, replacing those in memory (unsaved changes are flushed to the
    // old file first). A missing file is an empty store; a corrupt one is set aside. False only when
    // the file exists but could not be read or parsed.
    bool open(const std::string& path);
    const std::string& path() const { return path_; }
    // Writes every value to the file atomically; true when the file now holds them. Without a path
    // the values stay in memory only (true).
    bool flush();
    // True when there are changes that flush() has not written yet.
    bool hasUnsavedChanges() const { return dirty_; }

    // ---- reading (numbers convert between int, float and bool; strings only read as strings)
    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    double getDouble(const std::string& key, double defaultValue = 0.0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    // ---- writing (kept in memory until flush())
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    // Drops every value (the file keeps them until the next flush()).
    void clear();

private:
    using Value = std::variant<bool, int64_t, double, std::string>;
    void put(const std::string& key, Value value);
    const Value* find(const std::string& key) const;

    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace stage
