// The shared main of the desktop programs; see program.h.
#include "desktop/program.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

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

// After each scripted frame: the host's return from links, the app's own end, and with a window its
// events and real-time pacing, so a script can be watched.
ScriptRunner::AfterFrame frameHook(Services& services, WindowLoop* window, float speed) {
    return [&services, window, speed]() -> std::optional<int> {
        services.host().update();
        if (window) {
            if (!window->pumpOnce()) return kExitOk;
            float interval = stage::Stage::get().getAnimationInterval();
            std::this_thread::sleep_for(std::chrono::duration<double>(interval / speed));
        }
        if (auto stop = stopRequest()) return stop;
        return services.exitRequest();
    };
}

int playScript(const Script& script, const Options& options, Services& services, stage::Application& app,
               WindowLoop* window) {
    stage::TestDriver driver(&app);
    ScriptRunner runner(driver, options.screenshots, frameHook(services, window, options.speed));
    return runner.run(script);
}

int playTour(const Options& options, Services& services, stage::Application& app) {
    std::string script = findTourScript();
    if (script.empty()) {
        std::cerr << "no tour script found (desktop/tour/tour.script)\n";
        return kExitBadInput;
    }
    stage::TestDriver driver(&app);
    return runTour(driver, script, options.screenshots, frameHook(services, nullptr, options.speed));
}

// The tour shows a first start (logo, consent, menu), so unless a folder was named it runs in a
// fresh one and leaves the player's own settings alone.
std::string makeTourWritableFolder() {
    std::string pattern = (fs::temp_directory_path() / "playroom-tour-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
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
    bool window = givenOptions.wantsWindow(stage::WindowBackend::isDisplayAvailable());
    Options options = givenOptions;
    std::string tourFolder;
    if (!script && !window && options.writableIsDefault) {
        tourFolder = makeTourWritableFolder();
        if (!tourFolder.empty()) options.writable = tourFolder;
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

    std::unique_ptr<WindowLoop> loop;
    if (stage::WindowBackend* backend = services.graphics().window()) loop = std::make_unique<WindowLoop>(*backend, services);
    int status = kExitOk;
    if (script) status = playScript(*script, options, services, *app, loop.get());
    else if (!loop) status = playTour(options, services, *app);
    else status = loop->run();

    if (auto stop = stopRequest()) {
        std::cerr << "stopped by signal " << *stop - 128 << "\n";
        status = *stop;
    }
    services.stop();
    services.setApplication(nullptr);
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
