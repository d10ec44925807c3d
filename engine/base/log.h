// The engine's log: one line per event to stderr and, when set, to a file. No levels.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace stage {

// Writes one printf-style line (a newline is added).
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes one line as it stands.
void logText(const std::string& line);
// Also appends every line to this file (empty path: stop).
void setLogFile(const std::string& path);
// Silences stderr output (lines still reach the file and the observer); for quiet test runs.
void setLogToStderr(bool enabled);
// Calls `observer` with every line (tests read the log through it); empty function removes it.
void setLogObserver(std::function<void(const std::string&)> observer);

}  // namespace stage
