// The lock that says a writable folder is in use by the app. A running playroom holds it shared
// (several may run on one folder); playroom-face takes it alone while it writes the child's faces
// and name, and refuses while any app holds it, since the app would otherwise save the old name
// back over the new one. The kernel drops the lock with the process, so a crash never leaves the
// folder locked; the lock file itself stays, empty.
#pragma once

#include <string>

namespace desktop {

class WritableLock {
public:
    enum class Mode { Shared, Exclusive };
    enum class Outcome { Taken, Busy, Failed };
    static constexpr const char* kFileName = ".playroom.lock";

    WritableLock() = default;
    ~WritableLock();
    WritableLock(const WritableLock&) = delete;
    WritableLock& operator=(const WritableLock&) = delete;

    // Takes the lock of `folder` (which must exist) without waiting: Busy when another process holds it
    // in a way that excludes `mode`, Failed (with `error`) when the lock file cannot be opened.
    Outcome take(const std::string& folder, Mode mode, std::string& error);
    // Takes it, trying again for up to `seconds` while it is busy.
    Outcome takeWithin(const std::string& folder, Mode mode, double seconds, std::string& error);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

}  // namespace desktop
