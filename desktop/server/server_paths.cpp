// Default data folders of the start-up server; see server_paths.h.
#include "desktop/server/server_paths.h"

#include <filesystem>

namespace desktop {

namespace fs = std::filesystem;

namespace {

// Finds the server's data folders, preferring installed data beside the program over the folder
// fixed at build time; a candidate counts when it holds a "scenarios" directory.
bool holdsScenarios(const fs::path& folder) {
    std::error_code error;
    return !folder.empty() && fs::is_directory(folder / "scenarios", error);
}

}  // namespace

std::string programFolder() {
    std::error_code error;
    // On Linux this link points to the running executable, whatever the working directory.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

std::string defaultServerDataRoot() {
    // Order matters: the first match wins.
    for (const fs::path& candidate : {fs::path(programFolder()) / "server", fs::path(PLAYROOM_SERVER_DATA_DIR)}) {
        if (holdsScenarios(candidate)) return candidate.string();
    }
    return {};
}

std::string builtAssetsFolder() {
    return PLAYROOM_BUILT_ASSETS_DIR;
}

std::string picturesFolderIn(const std::string& assetsRoot) {
    return (fs::path(assetsRoot) / "server" / "pictures").string();
}

}  // namespace desktop
