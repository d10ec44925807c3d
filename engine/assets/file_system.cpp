/*
 * Names are turned into paths in two ways: reads and size queries look for an existing file
 * through fullPathForFilename, while writes, renames, removals and folder creation place the name
 * with writableFullPath. Stored folders end in a slash unless empty, so joining is plain
 * concatenation. The std::filesystem calls take an error_code, which turns a failure into a return
 * value instead of an exception.
 */
#include "engine/assets/file_system.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/log.h"

namespace stage {

namespace fs = std::filesystem;

namespace {

// An empty path stays empty; adding a slash would turn it into the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// The bytes go to a sibling file that then takes the target's name, so readers of the target see
// the old contents until the rename. Bytes may be any container with data() and size() over
// single-byte elements.
template <class Bytes>
bool writeAtomically(const std::string& path, const Bytes& bytes) {
    std::error_code ec;
    fs::path target(path);
    // An error here is not reported by itself; a folder that is still missing makes the open below
    // fail.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            logLine("file: cannot write %s", path.c_str());
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing pushes buffered bytes out before the stream is tested, so a full disk shows up
        // here rather than in the destructor, where it would go unnoticed.
        out.flush();
        if (!out) {
            logLine("file: writing %s failed", path.c_str());
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    // The block above has closed the stream by now, so the whole file is handed over under its
    // final name.
    fs::rename(temporary, target, ec);
    if (ec) {
        // The message must be logged before the clean-up, because remove overwrites ec.
        logLine("file: cannot rename %s to %s: %s", temporary.c_str(), path.c_str(), ec.message().c_str());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

void FileSystem::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (auto& p : paths) searchPaths_.push_back(withSlash(std::move(p)));
}

void FileSystem::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    if (front) searchPaths_.insert(searchPaths_.begin(), p);
    else searchPaths_.push_back(p);
}

// An empty path switches the writable directory off: lookups skip it, and relative writes are
// taken as given.
void FileSystem::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
    if (!writablePath_.empty()) createDirectory(writablePath_);
}

std::string FileSystem::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    // An absolute name is never retried under the search paths; if no regular file is there, the
    // lookup fails.
    if (filename.front() == '/') return isRegularFile(filename) ? filename : "";
    // With folders "a/" and "b/", the name "x.png" tries "a/x.png" and then "b/x.png", so a file
    // in an earlier folder hides its namesakes.
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    if (!writablePath_.empty() && isRegularFile(writablePath_ + filename)) return writablePath_ + filename;
    // With no search paths set, a relative name is taken from the working directory.
    if (searchPaths_.empty() && isRegularFile(filename)) return filename;
    return "";
}

bool FileSystem::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileSystem::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    if (!path.empty() && path.front() == '/') return fs::is_directory(path, ec);
    for (const auto& dir : searchPaths_) {
        if (fs::is_directory(dir + path, ec)) return true;
    }
    // A relative folder found under no search path is finally tried from the working directory.
    return fs::is_directory(path, ec);
}

std::vector<uint8_t> FileSystem::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        logLine("file: %s not found", filename.c_str());
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logLine("file: cannot read %s", path.c_str());
        return {};
    }
    // The stream-buffer iterators copy raw bytes without skipping whitespace. An empty file and a
    // failed read both give an empty vector; only the log tells them apart.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileSystem::getStringFromFile(const std::string& filename) const {
    auto data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::string FileSystem::writableFullPath(const std::string& path) const {
    if (path.empty() || path.front() == '/' || writablePath_.empty()) return path;
    return writablePath_ + path;
}

bool FileSystem::writeStringToFile(const std::string& contents, const std::string& path) const {
    return writeAtomically(writableFullPath(path), contents);
}

bool FileSystem::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    return writeAtomically(writableFullPath(path), data);
}

bool FileSystem::createDirectory(const std::string& path) const {
    std::error_code ec;
    std::string full = writableFullPath(path);
    fs::create_directories(full, ec);
    // The folder is tested afterwards because create_directories also returns false when the
    // folder was already there.
    bool ok = fs::is_directory(full, ec);
    if (!ok) logLine("file: cannot create folder %s", full.c_str());
    return ok;
}

bool FileSystem::removeFile(const std::string& path) const {
    std::error_code ec;
    // Removing something that does not exist counts as false, since fs::remove reports whether it
    // deleted anything.
    return fs::remove(writableFullPath(path), ec) && !ec;
}

bool FileSystem::renameFile(const std::string& directory, const std::string& from, const std::string& to) const {
    std::string dir = directory.empty() ? "" : withSlash(directory);
    std::error_code ec;
    // Both names get the folder before the writable directory is applied: "dl" and "a" under "/w/"
    // become "/w/dl/a".
    fs::rename(writableFullPath(dir + from), writableFullPath(dir + to), ec);
    if (ec) logLine("file: cannot rename %s to %s: %s", from.c_str(), to.c_str(), ec.message().c_str());
    return !ec;
}

int64_t FileSystem::getFileSize(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return -1;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : int64_t(size);
}

}  // namespace stage
