// The engine showcase: one scene per capability group, in a window (mouse is touch, Escape quits,
// scenes change every few seconds, see --seconds) or headless, where each scene runs on the
// virtual clock and its screenshot goes to out/showcase/<name>.png.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "desktop/program.h"
#include "desktop/scene_sequence_app.h"
#include "desktop/services.h"
#include "desktop/showcase/picture_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"
#include "engine/sdl/graphics.h"
#include "engine/sdl/window_backend.h"

namespace {

// An empty `only` means every scene and an empty `script` means no replay. With neither `headless`
// nor `window` set, main() decides by whether a display is available.
struct ShowcaseOptions {
    bool headless = false, window = false, list = false;
    std::string out = "out/showcase";
    std::string only;
    float seconds = 4;
    std::string script;
};

// Wires the program's services into the stage; undone on destruction so nothing outlives them.
class StageServices {
public:
    // The picture writer keeps a reference to `graphics`, so callers declare the graphics first
    // and this object after it; destruction then runs in the reverse order.
    explicit StageServices(stage::Graphics& graphics) {
        stage::Stage& s = stage::Stage::get();
        s.setRenderer(&graphics.renderer());
        s.setAssets(&graphics.assets());
        s.setPictureWriter([&graphics](const stage::PixelBuffer& pixels, const std::string& path) {
            return graphics.savePixels(pixels, path);
        });
        showcase::setPictureCodec(&graphics.codec());
    }
    ~StageServices() {
        stage::Stage& s = stage::Stage::get();
        // The stage lets go of its scenes and the pool is drained while renderer and assets are
        // still set, so objects destroyed here can still reach them. Clearing the pointers first
        // would take that away.
        s.reset();
        stage::ReleasePool::shared().drain();
        s.setRenderer(nullptr);
        s.setAssets(nullptr);
        showcase::setPictureCodec(nullptr);
    }
};

// Matches the whole name, case included, and keeps the sorted order of scenes(). An unknown name
// gives an empty list.
std::vector<showcase::SceneEntry> chosenScenes(const ShowcaseOptions& options) {
    std::vector<showcase::SceneEntry> chosen;
    for (auto& entry : showcase::scenes()) {
        if (options.only.empty() || entry.name == options.only) chosen.push_back(entry);
    }
    return chosen;
}

bool startScene(const showcase::SceneEntry& entry) {
    stage::Stage& s = stage::Stage::get();
    // Clears the previous scene before the next one is built. Seeding comes after this and before
    // build(), so random numbers drawn while building are repeatable too.
    s.reset();
    // A fixed seed per scene, so every run writes the same screenshots.
    stage::randomSeed(2021);
    // An entry without a build function counts as a failed scene; calling an empty std::function
    // would throw.
    stage::Scene* scene = entry.build ? entry.build() : nullptr;
    if (!scene) {
        stage::logLine("showcase: scene %s could not be made", entry.name.c_str());
        return false;
    }
    s.runWithScene(scene);
    return true;
}

// Runs each chosen scene in turn on one stage. A scene that cannot be built or saved is counted
// and the rest still run, but the exit status becomes 1.
int runHeadless(const ShowcaseOptions& options) {
    auto graphics = stage::Graphics::create({});
    if (!graphics) return 1;
    StageServices services(*graphics);
    stage::Stage& s = stage::Stage::get();
    s.setClock(stage::Clock::Mode::Virtual);
    int written = 0, failed = 0;
    for (const auto& entry : chosenScenes(options)) {
        if (!startScene(entry)) {
            ++failed;
            continue;
        }
        // Rounds to whole frames, since truncating could lose one to floating-point error: 0.55 s
        // at 1/60 s per frame is 33 frames. The minimum of 1 lets a capture time of 0 still step a
        // frame before the screenshot.
        int frames = std::max(1, int(std::lround(entry.captureSeconds / s.getAnimationInterval())));
        for (int i = 0; i < frames; ++i) s.stepFrame(s.getAnimationInterval());
        std::string path = options.out + "/" + entry.name + ".png";
        if (s.saveScreenshot(path)) {
            std::printf("%-28s %s\n", path.c_str(), entry.description.c_str());
            ++written;
        } else {
            ++failed;
        }
    }
    std::printf("showcase: %d screenshots in %s%s\n", written, options.out.c_str(), failed ? " (some failed)" : "");
    return failed ? 1 : 0;
}

// Window input goes to the stage; Escape (the back key) or closing the window ends the program.
class WindowInput : public stage::WindowEvents {
public:
    // Set by the back key or a quit event while events are pumped; runWindow() tests it at the top
    // of its loop, so the current frame still finishes.
    bool quit = false;
    void onTouchBegan(stage::Vec2 p) override { stage::Stage::get().queueTouch(stage::TouchPhase::Began, 0, p); }
    void onTouchMoved(stage::Vec2 p) override { stage::Stage::get().queueTouch(stage::TouchPhase::Moved, 0, p); }
    void onTouchEnded(stage::Vec2 p) override { stage::Stage::get().queueTouch(stage::TouchPhase::Ended, 0, p); }
    void onBackKey() override { quit = true; }
    void onFocusLost() override {}
    void onFocusGained() override {}
    void onQuit() override { quit = true; }
};

int runWindow(const ShowcaseOptions& options) {
    stage::Graphics::Options graphicsOptions;
    graphicsOptions.window = true;
    graphicsOptions.title = "Showcase";
    auto graphics = stage::Graphics::create(graphicsOptions);
    if (!graphics) return 1;
    StageServices services(*graphics);
    stage::Stage& s = stage::Stage::get();
    s.setClock(stage::Clock::Mode::Real);
    s.setDrawEveryFrame(true);
    auto scenes = chosenScenes(options);
    // Guards the indexing and the modulo below. main() has already turned away an unknown --scene,
    // so this happens when no scenes are registered.
    if (scenes.empty()) return 1;
    WindowInput input;
    size_t index = 0;
    startScene(scenes[index]);
    double shownSince = 0;
    while (!input.quit) {
        if (!graphics->window()->pumpEvents(input)) break;
        s.runFrame();
        // A scene stays at least one second past its capture moment, even if --seconds is shorter:
        // with the default 4, a capture at 5 s keeps it for 6 s.
        if (s.clock().elapsedSeconds() - shownSince > std::max(options.seconds, scenes[index].captureSeconds + 1)) {
            // Wraps to the first scene after the last; with a single scene chosen, that scene
            // starts again.
            index = (index + 1) % scenes.size();
            startScene(scenes[index]);
            shownSince = s.clock().elapsedSeconds();
        }
        // The wait is turned into whole milliseconds. The max with zero matters because a negative
        // value cast to Uint32 could become a huge delay.
        SDL_Delay(Uint32(std::max(0.0, s.clock().secondsUntilNextFrame(s.getAnimationInterval())) * 1000));
    }
    return 0;
}

// A script drives the scenes through the desktop program: its services (virtual audio with the
// heard log), its script runner and its exit statuses; the scenes follow one another as in the window.
int runScript(const ShowcaseOptions& options) {
    desktop::Options run;
    run.display = options.window ? desktop::Options::Display::Window : desktop::Options::Display::Headless;
    // Assets and writable data both point into the scratch folder, so what the run stores there
    // goes away at exit.
    run.assets = showcase::scratchFolder();
    run.writable = showcase::scratchFolder() + "/writable";
    run.offline = true;
    run.script = options.script;
    run.screenshots = options.out;
    std::vector<desktop::SceneSequenceApp::Entry> entries;
    for (const auto& entry : chosenScenes(options)) {
        // Same minimum showing time as in runWindow().
        entries.push_back({entry.name, entry.build, std::max(options.seconds, entry.captureSeconds + 1)});
    }
    desktop::ProgramInfo info;
    info.windowTitle = "Showcase";
    int status = desktop::runWithOptions(run, info, [&](desktop::Services& services, const desktop::Options&) {
        // The codec belongs to the services handed to this callback, so it can't be set earlier.
        // It is cleared after the run so that no pointer to it stays behind.
        showcase::setPictureCodec(&services.graphics().codec());
        return std::make_unique<desktop::SceneSequenceApp>(entries);
    });
    showcase::setPictureCodec(nullptr);
    return status;
}

}  // namespace

// Returns 2 for options that don't fit together or an unknown scene; otherwise the status comes
// from the chosen run.
int main(int argc, char** argv) {
    ShowcaseOptions options;
    CLI::App app{"The engine showcase: one scene per capability group"};
    app.add_flag("--headless", options.headless, "Render off-screen and write screenshots");
    app.add_flag("--window", options.window, "Open a window even when none is expected");
    app.add_flag("--list", options.list, "List the scenes and stop");
    app.add_option("--out", options.out, "Folder for the screenshots")->capture_default_str();
    app.add_option("--scene", options.only, "Only this scene");
    app.add_option("--seconds", options.seconds, "Seconds each scene shows in the window")->capture_default_str();
    app.add_option("--script", options.script, "Replay a script over the scenes (see desktop/script.h)")
        ->check(CLI::ExistingFile);
    // This macro returns from main() itself on a parse error or --help, so the checks below see
    // parsed options.
    CLI11_PARSE(app, argc, argv);
    if (options.headless && options.window) {
        std::fprintf(stderr, "showcase: choose --headless or --window, not both\n");
        return 2;
    }
    if (options.list) {
        for (const auto& entry : showcase::scenes()) std::printf("%-24s %s\n", entry.name.c_str(), entry.description.c_str());
        return 0;
    }
    // Checked before any graphics start, so a mistyped name gets a message instead of an empty
    // run.
    if (!options.only.empty() && chosenScenes(options).empty()) {
        std::fprintf(stderr, "showcase: no scene called %s (see --list)\n", options.only.c_str());
        return 2;
    }
    // Comes before the display check: a script runs headless unless --window is given, even where
    // a display is available.
    if (!options.script.empty()) return runScript(options);
    bool window = options.window || (!options.headless && stage::WindowBackend::isDisplayAvailable());
    return window ? runWindow(options) : runHeadless(options);
}
