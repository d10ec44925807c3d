// The engine's log: stderr, an optional file and an optional observer, one line per call.
#include "engine/base/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace stage {
namespace {

// Sends each line to up to three places: stderr, a file and an observer. logLine formats its
// arguments and passes the result to logText, which writes under one mutex and then calls the
// observer. The setters take the same mutex, so a target cannot change halfway through a write.
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool toStderr = true;
    std::function<void(const std::string&)> observer;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void logText(const std::string& line) {
    LogState& s = state();
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
        if (s.file) {
            std::fprintf(s.file, "%s\n", line.c_str());
            // Flushed per line, so that lines already logged survive a crash of the process.
            std::fflush(s.file);
        }
        observer = s.observer;
    }
    // Outside the lock, so an observer may log in turn.
    if (observer) observer(line);
}

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves `args` for
    // the real formatting.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (needed > 0) {
        // One extra for the terminating zero that vsnprintf writes: a 12-character line needs 13
        // bytes.
        std::vector<char> buffer(size_t(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), size_t(needed));
    }
    va_end(args);
    logText(line);
}

void setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return;
    s.file = std::fopen(path.c_str(), "a");
    // Written directly, since logText would lock the mutex already held here, and it is not
    // recursive.
    if (!s.file) std::fprintf(stderr, "log: cannot open %s for writing\n", path.c_str());
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

void setLogObserver(std::function<void(const std::string&)> observer) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.observer = std::move(observer);
}

}  // namespace stage
