// File access for the engine and the app: asset search paths (relative names are looked up in each
// path in turn), the writable directory (settings, downloads, face pictures), and whole-file reads and
// writes. Every call reports failure by its return value and a log line; nothing throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

class FileSystem {
public:
    // ---- search paths
    // Replaces the asset search paths (folders; a trailing slash is optional). Earlier paths win.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // ---- writable directory (always ends with '/'; created on demand)
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return writablePath_; }

    // ---- lookup
    // The full path of `filename`: absolute paths as they stand, else the first search path holding it,
    // else the writable directory holding it; "" when it exists nowhere.
    std::string fullPathForFilename(const std::string& filename) const;
    // True if `filename` resolves to an existing regular file.
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    // ---- reading (empty on a missing or unreadable file, with a log line)
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // ---- writing (paths are used as given; relative ones are taken inside the writable directory)
    // Writes `contents` through a temporary file and a rename, so a crash never leaves half a file.
    bool writeStringToFile(const std::string& contents, const std::string& path) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
    // Creates the folder and its parents; true if it exists afterwards.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // Renames `from` to `to` inside `directory` (or full paths when `directory` is empty).
    bool renameFile(const std::string& directory, const std::string& from, const std::string& to) const;
    // Size in bytes; -1 when missing.
    int64_t getFileSize(const std::string& filename) const;

private:
    std::string writableFullPath(const std::string& path) const;

    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace stage
