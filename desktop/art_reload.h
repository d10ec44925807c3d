// Reloading art while the window runs: a changed file of the art folder is checked first (the
// content checker's judgement, given by the program); a good one is taken into the mirror the app
// reads, the stores forget it and the running scene is made again, so the change shows on the same
// screen. A broken one stays out: the app keeps the version before and the window's corner says what
// is wrong, until the file is saved good. F5 takes every pending file and makes the scene again.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/art_notice.h"
#include "desktop/art_watch.h"

namespace stage {
class Assets;
class Audio;
}

namespace desktop {

class ArtMirror;

// "game0_0_en/hero" for "game0_0_en/hero.atlas": the files of a sheet or a skeleton share it, so a
// fault of one holds back its companions.
std::string companionStem(const std::string& path);

// What an app offers to show the scene it runs again, built from the files as they are now.
class SceneRemaker {
public:
    virtual ~SceneRemaker() = default;
    // Makes the running scene again and shows it; false when this scene cannot be made again (the
    // change then shows when it is next opened).
    virtual bool remakeRunningScene() = 0;
};

// One finding about an art file: `blocks` keeps the file out (broken, wrong size); others are news.
struct ArtFinding {
    std::string path;
    std::string message;
    bool blocks = true;
};
// Judges `files` (paths inside the art folder) as the content checker does, over `assets` with `art`.
using ArtJudge = std::function<std::vector<ArtFinding>(const std::string& assets, const std::string& art,
                                                       const std::vector<std::string>& files)>;

class ArtReloader {
public:
    struct Parts {
        std::string assets, art;
        ArtMirror* mirror = nullptr;
        ArtJudge judge;            // none: every file is taken
        SceneRemaker* remaker = nullptr;
        stage::Assets* stores = nullptr;
        stage::Audio* audio = nullptr;
        bool watch = false;        // look for changes by itself (else only on F5)
    };
    explicit ArtReloader(Parts parts);
    ~ArtReloader();

    // After every frame: looks for changes when watching, hides old news.
    void afterFrame();
    // F5: takes what changed (and was held back) and makes the scene again whatever happened.
    void reloadNow();

    // What the corner shows ("" when nothing).
    std::string notice() const { return notice_.text(); }
    // Files held back as broken.
    const std::set<std::string>& heldBack() const { return pending_; }

private:
    void take(const std::vector<std::string>& changed, bool remakeAnyway);

    Parts parts_;
    FolderWatch watch_;
    CornerNotice notice_;
    std::set<std::string> pending_;
};

}  // namespace desktop
