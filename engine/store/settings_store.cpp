// Settings kept as one JSON object; see settings_store.h for the guarantees.
#include "engine/store/settings_store.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/base/checked_number.h"
#include "engine/base/json_text.h"
#include "engine/base/log.h"

namespace stage {

namespace fs = std::filesystem;

namespace {

// Each save writes its own temporary file, named for the process and the save, so two processes
// (or two stores) on one folder never write into each other's file before the rename.
std::string temporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> saves{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(saves++);
}

// Removes temporary files that saves cut short left beside `path`: the old shared name, and those of
// processes that no longer run (another running process may be between its write and its rename).
void removeLeftoverTemporaries(const std::string& path) {
    std::error_code error;
    fs::remove(path + ".tmp", error);
    fs::path folder = fs::path(path).parent_path();
    const std::string prefix = fs::path(path).filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(folder.empty() ? fs::path(".") : folder, error)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        bool gone = pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        if (gone || pid == ::getpid()) fs::remove(entry.path(), error);
    }
}

// A free name beside `path` for a file that could not be read: "<path>.corrupt", then ".corrupt-2", ...
std::string setAsidePathFor(const std::string& path) {
    std::string candidate = path + ".corrupt";
    std::error_code error;
    // Counting starts at 2 because the bare suffix is the first name: with "s.json.corrupt" and
    // "s.json.corrupt-2" taken, the result is "s.json.corrupt-3". An error from exists() reads as
    // false and ends the loop.
    for (int n = 2; fs::exists(candidate, error); ++n) candidate = path + ".corrupt-" + std::to_string(n);
    return candidate;
}

bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file inserts no characters, which sets the fail bit on `buffer`, not on `in`, so it
    // still counts as read, with empty text.
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// Writes `text` to `path`, forces it to disk and closes it; false on any failure.
bool writeDurably(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* data = text.data();
    size_t left = text.size();
    // write() may take only part of the data: if 60 of 100 bytes go out, the next round starts at
    // byte 60 with 40 left.
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            ::close(fd);
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    // The result is held back so that close() runs even when the sync failed; both must succeed.
    bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// Makes the rename itself durable.
void syncDirectoryOf(const std::string& path) {
    // A bare file name has an empty parent, which stands for the current directory.
    fs::path parent = fs::path(path).parent_path();
    int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SettingsStore::~SettingsStore() {
    if (dirty_) flush();
}

bool SettingsStore::open(const std::string& path) {
    if (dirty_) flush();
    path_ = path;
    values_.clear();
    dirty_ = false;

    std::error_code error;
    // A temporary file left by a write that never finished holds nothing the real file lacks.
    removeLeftoverTemporaries(path);
    if (!fs::exists(path, error)) return true;

    std::string text;
    if (!readWholeFile(path, text)) {
        logLine("settings: cannot read %s", path.c_str());
        return false;
    }
    rapidjson::Document document;
    std::string why;
    // One value too large for a double loses only itself (read as null below), not the whole file.
    stage::JsonOptions options;
    options.nonFiniteAsNull = true;
    if (!parseJson(text, document, &why, options) || !document.IsObject()) {
        std::string aside = setAsidePathFor(path);
        fs::rename(path, aside, error);
        logLine("settings: %s is corrupt (%s); set aside as %s, defaults apply", path.c_str(),
                why.empty() ? "not an object" : why.c_str(), error ? "(could not move it)" : aside.c_str());
        return false;
    }
    for (auto& member : document.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const auto& value = member.value;
        if (value.IsNull()) logLine("settings: ignoring %s in %s (not a usable value)", key.c_str(), path.c_str());
        else if (value.IsBool()) values_[key] = value.GetBool();
        else if (value.IsInt64()) values_[key] = int64_t(value.GetInt64());
        else if (value.IsNumber()) values_[key] = value.GetDouble();
        else if (value.IsString()) values_[key] = std::string(value.GetString(), value.GetStringLength());
        else logLine("settings: ignoring %s in %s (not a bool, number or string)", key.c_str(), path.c_str());
    }
    return true;
}

bool SettingsStore::flush() {
    if (path_.empty()) {
        // With no file to write to, nothing counts as unsaved.
        dirty_ = false;
        return true;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    // The writer refuses what JSON cannot hold (a non-finite number); such a file is never written.
    bool written = writer.StartObject();
    for (const auto& [key, value] : values_) {
        // Once one writer call fails, the && skips the rest and `written` stays false to the end.
        written = written && writer.Key(key.c_str(), rapidjson::SizeType(key.size()));
        written = written && std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Each alternative is written so that it reloads as the same type: the integer 2
            // becomes 2, while the double 2.0 becomes 2.0.
            if constexpr (std::is_same_v<T, bool>) return writer.Bool(v);
            else if constexpr (std::is_same_v<T, int64_t>) return writer.Int64(v);
            else if constexpr (std::is_same_v<T, double>) return writer.Double(v);
            else return writer.String(v.c_str(), rapidjson::SizeType(v.size()));
        }, value);
    }
    written = written && writer.EndObject() && writer.IsComplete();
    if (!written) {
        logLine("settings: a value of %s cannot be written as JSON; the file keeps its old values", path_.c_str());
        return false;
    }
    std::string text(buffer.GetString(), buffer.GetSize());
    text += '\n';

    std::error_code error;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, error);
    // Lies in the target's own directory, so the rename stays within one file system, where it can
    // replace the file in a single step.
    std::string temporary = temporaryPathFor(path_);
    // The text must be on disk before the rename; otherwise a crash could leave the real name
    // pointing at incomplete data.
    if (!writeDurably(temporary, text)) {
        logLine("settings: cannot write %s (%s); %s keeps its old values", temporary.c_str(),
                std::strerror(errno), path_.c_str());
        fs::remove(temporary, error);
        // dirty_ stays set, so a later flush() or the destructor tries again.
        return false;
    }
    fs::rename(temporary, path_, error);
    if (error) {
        logLine("settings: cannot replace %s (%s); it keeps its old values", path_.c_str(), error.message().c_str());
        fs::remove(temporary, error);
        return false;
    }
    syncDirectoryOf(path_);
    dirty_ = false;
    return true;
}

const SettingsStore::Value* SettingsStore::find(const std::string& key) const {
    // The pointer leads into values_ and holds only until that entry is erased.
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

namespace {

// The numeric reading of a value, when it has one.
std::optional<double> asNumber(const std::variant<bool, int64_t, double, std::string>& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    // Above 2^53 this may round: 9007199254740993 becomes 9007199254740992. Anything stored by
    // setInt() is exact.
    if (auto* i = std::get_if<int64_t>(&value)) return double(*i);
    if (auto* d = std::get_if<double>(&value)) return *d;
    // Text is not parsed, so a stored "12" has no numeric reading and the numeric getters give
    // their default.
    return std::nullopt;
}

}  // namespace

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    const Value* value = find(key);
    if (!value) return defaultValue;
    auto number = asNumber(*value);
    // Any nonzero number is true, 0.5 included.
    return number ? *number != 0.0 : defaultValue;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    const Value* value = find(key);
    if (!value) return defaultValue;
    // A stored number outside int's range is a bad value: the default applies.
    auto number = asNumber(*value);
    return number ? intOr(*number, defaultValue) : defaultValue;
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    return checkedFloat(getDouble(key, defaultValue)).value_or(defaultValue);
}

double SettingsStore::getDouble(const std::string& key, double defaultValue) const {
    const Value* value = find(key);
    if (!value) return defaultValue;
    auto number = asNumber(*value);
    return number ? *number : defaultValue;
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const Value* value = find(key);
    if (!value) return defaultValue;
    auto* text = std::get_if<std::string>(value);
    return text ? *text : defaultValue;
}

void SettingsStore::put(const std::string& key, Value value) {
    // JSON has no NaN or infinity; writing one would leave a file that no longer parses.
    if (auto* number = std::get_if<double>(&value); number && !std::isfinite(*number)) {
        logLine("settings: ignoring %s = %f (not a finite number)", key.c_str(), *number);
        return;
    }
    auto it = values_.find(key);
    // Variants are equal only when they hold the same type, so replacing the integer 1 with the
    // double 1.0 counts as a change.
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void SettingsStore::setBool(const std::string& key, bool value) { put(key, value); }
void SettingsStore::setInt(const std::string& key, int value) { put(key, int64_t(value)); }
// Widening picks the variant's double alternative; 0.1f is kept as about 0.100000001.
void SettingsStore::setFloat(const std::string& key, float value) { put(key, double(value)); }
void SettingsStore::setDouble(const std::string& key, double value) { put(key, value); }
void SettingsStore::setString(const std::string& key, const std::string& value) { put(key, value); }

void SettingsStore::remove(const std::string& key) {
    // Removing a missing key changes nothing and so causes no write.
    if (values_.erase(key) != 0) dirty_ = true;
}

void SettingsStore::clear() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

}  // namespace stage
