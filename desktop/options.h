// The options of the desktop programs (playroom and the showcase), parsed with CLI11.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Exit statuses of the desktop programs.
enum ExitStatus {
    kExitOk = 0,
    kExitBadInput = 2,          // bad options, a missing assets folder, a script that does not parse
    kExitFailedExpectation = 3, // a script's expect-* line did not hold
    kExitChecksLeft = 4,        // the app ended itself before a script's shot or expect-* lines ran
};

struct Options {
    enum class Display { Auto, Window, Headless };

    Display display = Display::Auto;
    std::string assets;        // the content folder
    // The artists' folder, searched before `assets`: its files replace theirs by relative path. Empty
    // for none; without --assets and --art, the project's art/ when it exists.
    std::string art;
    bool noArt = false;        // --no-art: the generated tree alone
    bool watch = false;        // reload the running scene when a file under `art` changes (window)
    std::string writable;      // settings, downloads and face pictures
    bool writableIsDefault = false;  // no --writable given: the per-user folder
    std::string server;        // start-up server address; empty: the embedded server
    bool offline = false;      // no network: the host reports none and no server runs
    bool noGate = false;       // links leave the app without the grown-ups' gate (scripts)
    std::string scenario = "ok";
    std::string script;        // a script file to replay on the virtual clock
    std::string record;        // where recorded play is written as a script
    std::string screenshots;   // where `shot` lines write
    std::string scene;         // menu | game:N | story:S:I
    bool autoPlay = false;     // stories play by themselves for this run (not stored)
    float speed = 1;
    std::optional<uint64_t> seed;
    int width = 1024, height = 614;
    bool fullscreen = false;   // a window at the screen's full size (F11 toggles)
    bool showFps = false;      // frames per second and draw calls in a corner
    // What opens links with a window (tests give their own).
    std::string linkOpener = "xdg-open";

    // True when the run has a window (Auto: when a display is there).
    bool wantsWindow(bool displayAvailable) const;
};

// Parses the command line into `options`. Returns an exit status when the program should stop now:
// 0 after --help, kExitBadInput (with a one-line message on stderr) for bad options or a missing
// assets folder.
std::optional<int> parseOptions(int argc, char** argv, const std::string& description, Options& options);

// The assets folder used when --assets is not given: the one the build generates, else "assets".
std::string defaultAssetsFolder();
// The project's art folder (art/ beside the sources), whether it exists or not.
std::string projectArtFolder();
// A per-user data folder: $XDG_DATA_HOME/playroom, else ~/.local/share/playroom.
std::string defaultWritableFolder();

}  // namespace desktop
