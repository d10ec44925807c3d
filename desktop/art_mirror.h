// The art folder as the running app reads it: a private folder holding the last good version of
// every art file, as hard links (copies where links cannot be made). A file saved broken stays out of
// it, so the app keeps showing the version before; a paint program that saves by writing a new file
// and renaming it over the old one leaves that old version in the mirror's link untouched.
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
