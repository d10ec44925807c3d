/*
 * Gathers scene entries added during static initialisation, hands out sorted copies of the list,
 * and makes a per-process scratch folder on first request.
 */
#include "desktop/showcase/showcase_registry.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace showcase {

namespace {

// A function-local static is built on first use, so addScene() works whichever file's constants
// are initialised first.
std::vector<SceneEntry>& registry() {
    static std::vector<SceneEntry> entries;
    return entries;
}

// The scratch folder lives as long as the program and is removed at exit.
struct Scratch {
    std::string path;
    Scratch() {
        // The process id keeps two showcases running at once out of each other's folder.
        auto dir = std::filesystem::temp_directory_path() / ("showcase-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        path = dir.string() + "/";
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

bool addScene(SceneEntry entry) {
    registry().push_back(std::move(entry));
    return true;
}

std::vector<SceneEntry> scenes() {
    std::vector<SceneEntry> sorted = registry();
    std::sort(sorted.begin(), sorted.end(), [](const SceneEntry& a, const SceneEntry& b) { return a.name < b.name; });
    return sorted;
}

const std::string& scratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

}  // namespace showcase
