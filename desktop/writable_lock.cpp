// The writable folder's lock; see writable_lock.h.
#include "desktop/writable_lock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace desktop {

WritableLock::~WritableLock() { release(); }

void WritableLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

WritableLock::Outcome WritableLock::take(const std::string& folder, Mode mode, std::string& error) {
    // A lock already held goes first: flock ties a lock to its open file, so a second open here
    // could be refused by this object's own lock. A Busy or Failed result therefore leaves nothing
    // held.
    release();
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // Close-on-exec keeps a launched program from inheriting the descriptor, which would hold the
    // lock after this one is closed.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    int taken;
    do {
        taken = ::flock(fd, (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    if (taken != 0) {
        // Tested before close, which may change errno; Busy leaves `error` untouched.
        const bool busy = errno == EWOULDBLOCK;
        if (!busy) error = "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return busy ? Outcome::Busy : Outcome::Failed;
    }
    fd_ = fd;
    return Outcome::Taken;
}

WritableLock::Outcome WritableLock::takeWithin(const std::string& folder, Mode mode, double seconds, std::string& error) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        Outcome outcome = take(folder, mode, error);
        // The deadline is checked after a try, so zero seconds still tries once; Failed returns
        // without a retry.
        if (outcome != Outcome::Busy || std::chrono::steady_clock::now() >= until) return outcome;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace desktop
