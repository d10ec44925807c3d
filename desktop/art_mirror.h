// The art folder as the running app reads it: a private folder holding a copy of the last good
// version of every art file. A file saved broken stays out of it, so the app keeps the version
// before, however the file was written (copies, unlike links, survive a save that rewrites the file
// in place).
#pragma once

#include <memory>
#include <string>

namespace desktop {

class ArtMirror {
public:
    // A fresh mirror of `art` in the temporary folder; null with `error` when it cannot be made.
    static std::unique_ptr<ArtMirror> make(const std::string& art, std::string& error);
    // Removes the mirror (never the art folder).
    ~ArtMirror();
    ArtMirror(const ArtMirror&) = delete;
    ArtMirror& operator=(const ArtMirror&) = delete;

    // The folder the app searches in place of the art folder.
    const std::string& folder() const { return folder_; }
    // Takes the art folder's version of `path` (inside it), or its removal; false when it cannot.
    bool take(const std::string& path);

private:
    ArtMirror(std::string art, std::string folder) : art_(std::move(art)), folder_(std::move(folder)) {}

    std::string art_;
    std::string folder_;
};

}  // namespace desktop
