/*
 * Starts the app in a window and works out its CPU share and frame rate from readings taken before
 * and after one run of the window loop. Shorter runs come first, to let the scene settle and to
 * handle the tap if it has one. If the services, the window or the launch fail, nothing is
 * measured and the cost keeps its defaults, whose negative percentage tells the caller.
 */
#include "bench/window/app_cpu.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/resource.h>

#include "Classes/shell/AppDelegate.h"
#include "bench/support/bench_services.h"
#include "desktop/options.h"
#include "desktop/services.h"
#include "desktop/window_loop.h"
#include "engine/runtime/stage.h"
#include "engine/sdl/graphics.h"
#include "engine/sdl/window_backend.h"
#include "host/desktop_host.h"

namespace bench {

namespace {

// User and system time of the whole process, summed over its threads, so it can grow faster than
// wall time.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the window loop for `seconds` of wall time: a quit event posted from a timer ends it.
void runLoopFor(stage::WindowBackend& window, desktop::Services& services, double seconds) {
    desktop::WindowLoop loop(window, services);
    // The loop keeps this thread busy, so the quit comes from another one; SDL lets any thread
    // push events.
    std::thread timer([seconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    loop.run();
    // A thread must be joined before it is destroyed. If the loop ends early, this still waits
    // until the timer has run out.
    timer.join();
}

// SDL copies both events into its queue, where they wait for the next runLoopFor.
void postClick(stage::WindowBackend& window, int x, int y) {
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window.windowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
}

}  // namespace

AppCost appCost(const AppScene& scene, double seconds) {
    namespace fs = std::filesystem;
    // The process id keeps runs going on at the same time out of each other's folder.
    fs::path writable = fs::temp_directory_path() / ("bench-window-" + std::to_string(::getpid()));
    fs::create_directories(writable);
    desktop::Options options;
    options.display = desktop::Options::Display::Window;
    options.assets = assetsDir();
    options.writable = writable.string();
    // The embedded server answers, so the menu comes up without the popup an offline start shows.
    options.offline = false;
    options.seed = 1;
    AppCost cost;
    {
        // The inner scope destroys the services before their writable folder is removed.
        desktop::Services services;
        std::string error;
        if (services.start(options, true, "bench-window", error) && services.graphics().window()) {
            AppDelegate app(&services.host());
            services.setApplication(&app);
            if (app.launch()) {
                stage::Stage::get().replaceScene(scene.build());
                stage::WindowBackend& window = *services.graphics().window();
                // Settle: the scene's opening animations, then the tap that starts play.
                runLoopFor(window, services, 3);
                // A scene that keeps the default tapX of -1 goes straight to the measured run.
                if (scene.tapX >= 0) {
                    postClick(window, scene.tapX, scene.tapY);
                    runLoopFor(window, services, 5);
                }
                double cpuBefore = cpuSeconds();
                uint64_t framesBefore = stage::Stage::get().getFrameCount();
                auto wallBefore = std::chrono::steady_clock::now();
                runLoopFor(window, services, seconds);
                // Wall time is measured, not taken from `seconds`, because starting and ending the
                // loop adds to it.
                double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
                // 3 s of CPU time over 10 s of wall time give 30; two threads busy throughout
                // would give about 200.
                cost.cpuPercent = (cpuSeconds() - cpuBefore) / wall * 100;
                cost.framesPerSecond = double(stage::Stage::get().getFrameCount() - framesBefore) / wall;
            }
            stage::Stage::get().end();
            // The app goes before the services it was handed, as the program's own end does.
            services.setApplication(nullptr);
        }
        services.stop();
    }
    std::error_code ignored;
    // With the error code given, a failed removal does not throw, and the measured cost is still
    // returned.
    fs::remove_all(writable, ignored);
    return cost;
}

}  // namespace bench
