// The showcase's list of scenes. Each file in scenes/ adds its own at start-up:
//
//     namespace { const bool added = showcase::addScene({"sprites", "Sheet frames next to single pictures",
//                                                        &buildSpritesScene, 0.5f}); }
//
// The showcase program shows them one after another in a window, or headless steps each on the
// virtual clock for `captureSeconds` and writes out/showcase/<name>.png. Scenes make their own pictures
// (see picture_kit.h) and use Debian's fonts, so they need nothing from the content pipeline.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace stage {
class Scene;
}

namespace showcase {

struct SceneEntry {
    // Screenshot name (letters, digits, '-'); also what --scene picks.
    std::string name;
    // One line shown in the window title and the program's listing.
    std::string description;
    // Makes the scene (autoreleased); null skips it with a log line.
    std::function<stage::Scene*()> build;
    // Virtual time the scene runs before its screenshot is taken.
    float captureSeconds = 1.0f;
};

// Adds a scene; returns true so it can initialise a file-level constant. Order: by name.
bool addScene(SceneEntry entry);
// Every scene added, sorted by name.
std::vector<SceneEntry> scenes();
// Folder where scenes may write pictures and sheets they make at start (exists; emptied at exit).
const std::string& scratchFolder();

}  // namespace showcase
