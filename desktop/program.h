// The shared main of the desktop programs (playroom and the showcase): parse the options, install the
// services, launch the application, then play a script (--script), the headless tour (headless
// without a script) or the window in real time, and end with the right exit status.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "desktop/art_reload.h"
#include "desktop/options.h"

namespace stage {
class Application;
}

namespace desktop {

class Services;

struct ProgramInfo {
    std::string description;            // for --help
    std::string windowTitle = "My Game";
    // How a window run with an art folder judges a changed art file before taking it; none: taken as
    // it is. The application may offer to make its running scene again (SceneRemaker).
    ArtJudge judgeArt;
};

// Makes the application once the services exist; null (after printing why) ends the program with
// kExitBadInput.
using ApplicationFactory = std::function<std::unique_ptr<stage::Application>(Services& services, const Options& options)>;

// Runs a whole program; returns its exit status.
int runProgram(int argc, char** argv, const ProgramInfo& info, const ApplicationFactory& makeApplication);

// The same with options already parsed (tests use it).
int runWithOptions(const Options& options, const ProgramInfo& info, const ApplicationFactory& makeApplication);

}  // namespace desktop
