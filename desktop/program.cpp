// The shared main of the desktop programs; see program.h.
#include "desktop/program.h"

#include <chrono>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include <unistd.h>

#include "desktop/art_mirror.h"
#include "desktop/frame_meter.h"
#include "desktop/play_recorder.h"
#include "desktop/script_runner.h"
#include "desktop/services.h"
#include "desktop/stop_signals.h"
#include "desktop/tour_runner.h"
#include "desktop/window_loop.h"
#include "engine/app.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/test_driver.h"
#include "engine/sdl/graphics.h"
#include "engine/sdl/window_backend.h"
#include "host/desktop_host.h"

namespace desktop {

namespace {
namespace fs = std::filesystem;

// What a run may add after every frame: recorded play, the frame meter and the art reloader.
struct FrameExtras {
    PlayRecorder* recorder = nullptr;
    FrameMeter* meter = nullptr;
    ArtReloader* art = nullptr;

    void afterFrame() const {
        if (recorder) recorder->afterFrame();
        if (meter) meter->afterFrame();
        if (art) art->afterFrame();
    }
};

// After each scripted frame: the host's return from links, the app's own end, and with a window its
// events and real-time pacing, so a script can be watched.
ScriptRunner::AfterFrame frameHook(Services& services, WindowLoop* window, float speed, FrameExtras extras) {
    return [&services, window, speed, extras]() -> std::optional<int> {
        services.host().update();
        extras.afterFrame();
        if (window) {
            if (!window->pumpOnce()) return kExitOk;
            float interval = stage::Stage::get().getAnimationInterval();
            std::this_thread::sleep_for(std::chrono::duration<double>(interval / speed));
        }
        if (auto stop = stopRequest()) return stop;
        return services.exitRequest();
    };
}

// A script's trips to the background and back go through the services, as the window's do, so
// recorded play hears them apart from the host's trips for links.
class TripsThroughServices : public stage::Application {
public:
    TripsThroughServices(Services& services, stage::Application& app) : services_(services), app_(app) {}
    bool launch() override { return app_.launch(); }
    void enterBackground() override { services_.enterBackground(); }
    void enterForeground() override { services_.enterForeground(); }

private:
    Services& services_;
    stage::Application& app_;
};

int playScript(const Script& script, const Options& options, Services& services, stage::Application& app,
               WindowLoop* window, FrameExtras extras) {
    TripsThroughServices trips(services, app);
    stage::TestDriver driver(&trips);
    ScriptRunner runner(driver, options.screenshots, frameHook(services, window, options.speed, extras));
    return runner.run(script);
}

int playTour(const Options& options, Services& services, stage::Application& app, FrameExtras extras) {
    std::string script = findTourScript();
    if (script.empty()) {
        std::cerr << "no tour script found (desktop/tour/tour.script)\n";
        return kExitBadInput;
    }
    TripsThroughServices trips(services, app);
    stage::TestDriver driver(&trips);
    return runTour(driver, script, options.screenshots, frameHook(services, nullptr, options.speed, extras));
}

// Differs between two launches in the same second, and between two programs started together.
uint64_t launchSeed() {
    auto now = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    return now ^ (uint64_t(::getpid()) << 40);
}

// The tour shows a first start (logo, consent, menu), so unless a folder was named it runs in a
// fresh one and leaves the player's own settings alone.
std::string makeTourWritableFolder() {
    std::string pattern = (fs::temp_directory_path() / "playroom-tour-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The options a replay of a recording needs to start where the recording did.
std::string replayOptionsOf(const Options& options) {
    std::string text;
    if (options.offline) text += " --offline";
    else if (!options.server.empty()) text += " --server " + options.server;
    else text += " --scenario " + options.scenario;
    if (!options.scene.empty()) text += " --scene " + options.scene;
    if (options.noGate) text += " --no-gate";
    if (options.width != 1024 || options.height != 614) {
        text += " --size " + std::to_string(options.width) + "x" + std::to_string(options.height);
    }
    return text;
}

// A recording that could not be written would be found out only at the end: try the place first.
// Nor may it replace the script being played, which the recording would overwrite.
bool canWriteRecording(const std::string& path, const std::string& script, std::string& error) {
    std::error_code unknown;
    if (!script.empty() && fs::equivalent(path, script, unknown)) {
        error = "--record: " + path + " is the script being played; record into another file";
        return false;
    }
    std::string probe = path + ".part";
    bool ok = bool(std::ofstream(probe, std::ios::binary | std::ios::trunc));
    std::error_code ignored;
    fs::remove(probe, ignored);
    if (!ok) error = "--record: cannot write " + path;
    return ok;
}

}  // namespace

int runWithOptions(const Options& givenOptions, const ProgramInfo& info, const ApplicationFactory& makeApplication) {
    // A script with a typo fails before anything starts.
    std::optional<Script> script;
    std::string error;
    if (!givenOptions.script.empty() && !(script = loadScript(givenOptions.script, error))) {
        std::cerr << error << "\n";
        return kExitBadInput;
    }
    if (!givenOptions.record.empty() && !canWriteRecording(givenOptions.record, givenOptions.script, error)) {
        std::cerr << error << "\n";
        return kExitBadInput;
    }
    bool window = givenOptions.wantsWindow(stage::WindowBackend::isDisplayAvailable());
    Options options = givenOptions;
    // Every run has a seed: --seed, else a recording's own, else the tour's, else one from the clock,
    // so each launch asks the gate other digits and deals the games otherwise.
    if (!options.seed && script && script->seed) options.seed = script->seed;
    if (!options.seed && !script && !window) options.seed = kTourSeed;
    if (!options.seed) options.seed = launchSeed();
    std::string tourFolder;
    if (!script && !window && options.writableIsDefault) {
        tourFolder = makeTourWritableFolder();
        if (!tourFolder.empty()) options.writable = tourFolder;
    }
    // With a window the app reads the art through a mirror, so a file saved broken keeps its version
    // before; headless runs read the art folder once, as it is.
    std::string artFolder = options.art;
    std::unique_ptr<ArtMirror> mirror;
    if (window && !artFolder.empty()) {
        if (!(mirror = ArtMirror::make(artFolder, error))) {
            std::cerr << error << "\n";
            return kExitBadInput;
        }
        options.art = mirror->folder();
    } else if (options.watch) {
        std::cerr << "--watch reloads in a window only; this run reads the art folder once\n";
    }
    Services services;
    if (!services.start(options, window, info.windowTitle, error)) {
        std::cerr << error << "\n";
        return kExitBadInput;
    }
    std::unique_ptr<stage::Application> app = makeApplication(services, options);
    if (!app) return kExitBadInput;
    services.setApplication(app.get());
    if (!app->launch()) {
        std::cerr << "the application did not start\n";
        return 1;
    }

    std::unique_ptr<PlayRecorder> recorder;
    if (!options.record.empty()) {
        recorder = std::make_unique<PlayRecorder>(*options.seed, options.screenshots, replayOptionsOf(options));
        services.setTripObserver([&recorder](bool background) { recorder->noteTrip(background); });
    }
    std::unique_ptr<FrameMeter> meter;
    if (options.showFps) meter = std::make_unique<FrameMeter>();
    FrameExtras extras{recorder.get(), meter.get()};

    std::unique_ptr<ArtReloader> reloader;
    if (mirror) {
        ArtReloader::Parts parts;
        parts.assets = options.assets;
        parts.art = artFolder;
        parts.mirror = mirror.get();
        parts.judge = info.judgeArt;
        parts.remaker = dynamic_cast<SceneRemaker*>(app.get());
        parts.stores = &services.graphics().assets();
        parts.audio = &services.audio();
        parts.watch = options.watch;
        reloader = std::make_unique<ArtReloader>(std::move(parts));
        extras.art = reloader.get();
    }
    std::unique_ptr<WindowLoop> loop;
    if (stage::WindowBackend* backend = services.graphics().window()) {
        loop = std::make_unique<WindowLoop>(*backend, services);
        loop->setAfterFrame([extras] { extras.afterFrame(); });
        if (reloader) loop->setReloadKey([&reloader] { reloader->reloadNow(); });
    }
    int status = kExitOk;
    if (script) status = playScript(*script, options, services, *app, loop.get(), extras);
    else if (!loop) status = playTour(options, services, *app, extras);
    else status = loop->run();
    if (auto stop = stopRequest()) {
        std::cerr << "stopped by signal " << *stop - 128 << "\n";
        status = *stop;
    }
    if (recorder) {
        services.setTripObserver({});
        if (recorder->finish(options.record, services.exitRequest().has_value(), error)) {
            std::cout << "recorded " << recorder->stepCount() << " steps into " << options.record << "\n";
        } else {
            std::cerr << error << "\n";
            if (status == kExitOk) status = 1;
        }
        recorder.reset();
    }
    reloader.reset();
    meter.reset();

    // The app goes before the services it was handed: its last act takes the host out of the bridge.
    services.setApplication(nullptr);
    app.reset();
    services.stop();
    if (!tourFolder.empty()) {
        std::error_code ignored;
        fs::remove_all(tourFolder, ignored);
    }
    return status;
}

int runProgram(int argc, char** argv, const ProgramInfo& info, const ApplicationFactory& makeApplication) {
    catchStopSignals();
    Options options;
    if (auto status = parseOptions(argc, argv, info.description, options)) return *status;
    return runWithOptions(options, info, makeApplication);
}

}  // namespace desktop
