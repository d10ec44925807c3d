// What the fuzz targets share: a scratch folder on a memory file system (tmpfs when there is one),
// so a loader that reads a file can be handed each input as a file without touching the disk, and
// a check that stops the run when an invariant of the loader is broken.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// A folder of this process's own, made once, on /dev/shm when it is there.
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path dir = base / ("playroom-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir.string() + "/";
    }();
    return folder;
}

// Writes `size` bytes to `name` in the scratch folder; returns its full path.
inline std::string writeScratch(const std::string& name, const uint8_t* bytes, size_t size) {
    std::string path = scratchFolder() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    return path;
}

// Stops the run with a message when a loader broke one of its promises.
inline void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

}  // namespace fuzz
