// bench-window: the engine in a real window (under a private Xvfb when no display is set).
//   window N sprites: engine X ms, raw Y ms, ratio Z
//       N moving, turning sprites (bench-draw's field) a frame, vsync off, against a raw SDL2 loop
//       drawing the same field with one SDL_RenderGeometry call in the same window; alternating
//       batches, medians of nine (goal: ratio at most 1.05)
//   window menu|game|story cpu: X %
//       the process's CPU over 10 s of the idle menu, the car game in play and a story page, in
//       percent of one core (goal: at most 50 %)
//   window: no GPU; drawn by the software rasteriser on the window's own thread (or with N threads)
//       without a GPU, the figures depend on it (LP_NUM_THREADS=N sets another count)
// `bench-window sprites` or `bench-window cpu` runs one half.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "Classes/frame/GameFactory.h"
#include "Classes/menu/MainScene.h"
#include "Classes/story/StoryOpener.h"
#include "bench/window/app_cpu.h"
#include "bench/window/sprite_race.h"
#include "bench/window/virtual_display.h"
#include "engine/base/log.h"

int main(int argc, char** argv) {
    const char* only = argc > 1 ? argv[1] : "";
    bool sprites = !*only || std::strcmp(only, "sprites") == 0, cpu = !*only || std::strcmp(only, "cpu") == 0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::VirtualDisplay display;
    if (!display.ready()) {
        std::printf("bench-window: skipped (no display, and no Xvfb installed: PLAYROOM_OPTIONAL_DEPS=1 make deps)\n");
        return 0;
    }
    stage::setLogToStderr(false);
    // The first window tells how it is drawn.
    static std::atomic<bool> shown{false};
    stage::setLogObserver([](const std::string& line) {
        if (line.find("software rasteriser") == std::string::npos || shown.exchange(true)) return;
        std::printf("%s\n", line.c_str());
    });
    for (int count : {1000, 10000}) {
        if (!sprites) break;
        bench::RaceResult r;
        if (!bench::raceSprites(count, 9, r)) {
            std::printf("bench-window: no window opens on this display\n");
            return 1;
        }
        std::printf("window %d sprites: engine %.2f ms, raw %.2f ms, ratio %.2f\n", count, r.engineMs, r.rawMs,
                    r.engineMs / r.rawMs);
        std::printf("  batches: engine %.2f-%.2f ms, raw %.2f-%.2f ms\n", r.engineLow, r.engineHigh, r.rawLow, r.rawHigh);
    }
    // The car's start button is in the middle of its opening.
    const bench::AppScene scenes[] = {
        {"menu", [] { return MainScene::createScene(); }},
        {"game", [] { return GameFactory::createScene(0); }, 512, 307},
        {"story", [] { return StoryOpener::createScene(1, 1); }},
    };
    for (const auto& scene : scenes) {
        if (!cpu) break;
        bench::AppCost cost = bench::appCost(scene, 10);
        if (cost.cpuPercent < 0) {
            std::printf("window %s cpu: no window\n", scene.name.c_str());
            continue;
        }
        std::printf("window %s cpu: %.0f %%\n", scene.name.c_str(), cost.cpuPercent);
        std::printf("  at %.1f frames a second\n", cost.framesPerSecond);
    }
    return 0;
}
