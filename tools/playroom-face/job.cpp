// The writable folder check shared by both jobs.
#include "tools/playroom-face/job.h"

#include <filesystem>

#include <unistd.h>

namespace face_tool {

namespace fs = std::filesystem;

// Creates missing parents too and accepts a folder that already exists, then asks for both write
// and search permission, because adding or renaming an entry in a directory takes both.
bool prepareWritableFolder(const std::string& folder, std::string& error) {
    std::error_code code;
    fs::create_directories(folder, code);
    if (code || !fs::is_directory(folder)) {
        error = "cannot use the folder " + folder + ": " + (code ? code.message() : "not a folder");
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write into the folder " + folder + ": permission denied";
        return false;
    }
    return true;
}

}  // namespace face_tool
