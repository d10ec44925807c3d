// Temporary files beside their targets, renamed together; see file_batch.h.
#include "tools/playroom-face/file_batch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

namespace face_tool {

namespace fs = std::filesystem;

namespace {

// New contents reach the folder in two phases. First stage makes a temporary beside each target
// and records the pair in staged_, and the caller or stageBytes fills it; then commit checks and
// syncs the whole list before its first rename. The destructor unlinks what an uncommitted batch
// recorded, so an early return needs no cleanup. A failed stageBytes can leave its entry in the
// list, so drop the batch then instead of committing it.
bool syncFile(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// write may take only part of the buffer, so the loop moves on by what was accepted until nothing
// is left; empty input succeeds without a call.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= size_t(written);
    }
    return true;
}

}  // namespace

FileBatch::FileBatch(std::string folder) : folder_(std::move(folder)) {}

FileBatch::~FileBatch() {
    if (committed_) return;
    // After a commit that failed midway, the files already renamed no longer exist under their
    // temporary names, so unlinking those does nothing.
    for (const Staged& file : staged_) ::unlink(file.temporary.c_str());
}

std::string FileBatch::stage(const std::string& name, std::string& error) {
    // A hidden name, so the app never takes a half-written file for a picture it reads.
    std::string pattern = (fs::path(folder_) / ("." + name + ".XXXXXX")).string();
    // mkstemp overwrites the six X's in place, so from here on pattern is the real path.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = "cannot write into " + folder_ + ": " + std::strerror(errno);
        return {};
    }
    // mkstemp makes the file private; the pictures are ordinary files like those they replace.
    ::fchmod(fd, 0644);
    ::close(fd);
    staged_.push_back({pattern, (fs::path(folder_) / name).string()});
    return pattern;
}

bool FileBatch::stageBytes(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) {
    std::string path = stage(name, error);
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0 && writeAll(fd, bytes);
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
    return ok;
}

bool FileBatch::commit(std::string& error) {
    for (const Staged& file : staged_) {
        std::error_code ignored;
        fs::file_status status = fs::symlink_status(file.target, ignored);
        // symlink_status does not follow links, so a symbolic link counts as in the way too, while
        // a missing target passes.
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            error = file.target + " is in the way (not a regular file); nothing was replaced";
            return false;
        }
        if (!syncFile(file.temporary, O_RDONLY)) {
            error = "cannot save " + file.temporary + ": " + std::strerror(errno) + "; nothing was replaced";
            return false;
        }
    }
    for (const Staged& file : staged_) {
        if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            // The first entry is recognised by its address, which works because the loop holds
            // references, not copies.
            error = "cannot replace " + file.target + ": " + std::strerror(errno) +
                    (&file == &staged_.front() ? "; nothing was replaced" : "; the files before it were replaced");
            return false;
        }
    }
    // Makes the renames themselves survive a power cut.
    syncFile(folder_, O_RDONLY | O_DIRECTORY);
    committed_ = true;
    return true;
}

std::vector<std::string> FileBatch::targets() const {
    std::vector<std::string> paths;
    for (const Staged& file : staged_) paths.push_back(file.target);
    return paths;
}

}  // namespace face_tool
