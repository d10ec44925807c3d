// The art mirror; see art_mirror.h.
#include "desktop/art_mirror.h"

#include <cstdlib>
#include <filesystem>

namespace desktop {

namespace fs = std::filesystem;

// mkdtemp writes the real name over the X's, so from then on `pattern` is the folder's path. The
// mirror owns that folder before the first copy, so each early return below also removes it with
// whatever was copied.
std::unique_ptr<ArtMirror> ArtMirror::make(const std::string& art, std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "playroom-art-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a folder for the art in " + fs::temp_directory_path().string();
        return nullptr;
    }
    std::unique_ptr<ArtMirror> mirror(new ArtMirror(art, pattern));
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(art, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec) && !mirror->take(fs::relative(it->path(), art, ec).generic_string())) {
            error = "cannot take " + it->path().string() + " into " + pattern;
            return nullptr;
        }
    }
    // An error ends the loop just as the last entry does; only `ec` tells the two apart.
    if (ec) {
        error = "cannot read the art folder " + art + ": " + ec.message();
        return nullptr;
    }
    return mirror;
}

ArtMirror::~ArtMirror() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

// The old copy is removed first, so a file gone from the art folder is gone here too and counts as
// taken. The parent folders are made because a new file may lie in a new subfolder.
bool ArtMirror::take(const std::string& path) {
    fs::path from = fs::path(art_) / path, to = fs::path(folder_) / path;
    std::error_code ec;
    fs::remove(to, ec);
    if (!fs::exists(from, ec)) return true;
    fs::create_directories(to.parent_path(), ec);
    if (ec) return false;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

}  // namespace desktop
