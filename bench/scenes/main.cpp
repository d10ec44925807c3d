// bench-scenes: frame cost of the app's heaviest scenes, each game at its busiest (the car driving
// with the most objects on screen, ...), stepped on the virtual clock. Prints, per game,
//   <game> update: X ms         per frame, every update and action (no drawing)
//   <game> draw submit: Y ms    per frame, scene traversal and batch building into the counting backend
// and for the car
//   car frame software: Z ms    per frame, a whole frame drawn into the software target
// against a frame budget of 16.7 ms (goal: update + draw submit within 1 ms a game), and then the
// story player's figures (story_workload.h): page build cold and warm, update and draw submit.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Classes/games/airplane/GameAirplane.h"
#include "Classes/games/band/GameBand.h"
#include "Classes/games/car/GameCar.h"
#include "Classes/games/cooking/GameCooking.h"
#include "Classes/frame/GameFactory.h"
#include "Classes/games/fish/GameFish.h"
#include "Classes/games/fruit/GameFruit.h"
#include "Classes/games/jump/GameJump.h"
#include "Classes/games/magic/GameMagic.h"
#include "Classes/games/puzzle/GamePuzzle.h"
#include "Classes/games/rabbit/GameRabbit.h"
#include "bench/scenes/airplane_workload.h"
#include "bench/scenes/band_workload.h"
#include "bench/scenes/car_workload.h"
#include "bench/scenes/cooking_workload.h"
#include "bench/scenes/fish_workload.h"
#include "bench/scenes/fruit_workload.h"
#include "bench/scenes/jump_workload.h"
#include "bench/scenes/magic_workload.h"
#include "bench/scenes/puzzle_workload.h"
#include "bench/scenes/rabbit_workload.h"
#include "bench/scenes/story_workload.h"
#include "bench/support/bench_services.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/render/counting_backend.h"
#include "engine/render/renderer.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/sdl/graphics.h"
#include "engine/sdl/sdl_font_rasterizer.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/store/settings_store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 900;

using bench::assetsDir;
using bench::Services;

// Nodes in the tree below `node`, itself included.
int countNodes(const stage::Node* node) {
    int count = 1;
    for (const stage::Node* child : node->getChildren()) count += countNodes(child);
    return count;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Brings a game's scene back to its busiest before frame number `frame` is stepped.
using Workload = std::function<void(int frame)>;

// A game timed at its busiest: its printed name, its index and its workload.
struct GameBench {
    const char* name;
    int index;
    std::function<Workload(GameScene*)> workload;
};

template <class GameT, class WorkloadT>
GameBench benchOf(const char* name, int index) {
    return {name, index, [](GameScene* game) -> Workload {
                auto workload = std::make_shared<WorkloadT>(static_cast<GameT*>(game));
                return [workload](int frame) { workload->prepareFrame(frame); };
            }};
}

// One line a game.
const GameBench kGameBenches[] = {
    benchOf<GameCar, bench::CarWorkload>("car", 0),
    benchOf<GameAirplane, bench::AirplaneWorkload>("airplane", 7),
    benchOf<GameRabbit, bench::RabbitWorkload>("rabbit", 3),
    benchOf<GameCooking, bench::CookingWorkload>("cooking", 4),
    benchOf<GameJump, bench::JumpWorkload>("jump", 8),
    benchOf<GameBand, bench::BandWorkload>("band", 1),
    benchOf<GameMagic, bench::MagicWorkload>("magic", 9),
    benchOf<GameFish, bench::FishWorkload>("fish", 2),
    benchOf<GameFruit, bench::FruitWaveWorkload>("fruit", 6),
    benchOf<GamePuzzle, bench::PuzzleWorkload>("puzzle", 5),
};

// Opens game `index`, starts the run and waits out the countdown; null when the game cannot start.
GameScene* openGame(int index) {
    stage::Stage& stage = stage::Stage::get();
    stage.runWithScene(GameFactory::createScene(index));
    stage.stepFrame(kFrame);
    auto* game = dynamic_cast<GameScene*>(stage.getRunningScene()->getChildren().front());
    if (!game) return nullptr;
    for (int i = 0; i < 120 && !(game->startButton && game->startButton->isEnabled()); ++i) stage.stepFrame(kFrame);
    stage.queueTouch(stage::TouchPhase::Began, 0, {512, 307});
    stage.queueTouch(stage::TouchPhase::Ended, 0, {512, 307});
    for (int i = 0; i < 6 * 60; ++i) stage.stepFrame(kFrame);
    return game->isStarted() ? game : nullptr;
}

// Runs the busy play; `frameWork` does (and times) one frame, returning its milliseconds.
double averageFrame(const Workload& workload, const std::function<double()>& frameWork) {
    double total = 0;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
        workload(frame);
        double ms = frameWork();
        if (frame >= kWarmUpFrames) total += ms;
    }
    return total / kMeasuredFrames;
}

}  // namespace

int main() {
    stage::setLogToStderr(false);
    std::string writable = (std::filesystem::temp_directory_path() / "playroom-bench-scenes/").string();
    std::filesystem::create_directories(writable);
    stage::Stage& stage = stage::Stage::get();

    for (const GameBench& bench : kGameBenches) {
        stage::CountingBackend backend;
        stage::SdlImageCodec codec;
        stage::SdlFontRasterizer fonts;
        stage::Assets assets(&backend, &codec, &fonts);
        stage::Renderer renderer(&backend);
        Services services(assets, renderer, writable);
        GameScene* game = openGame(bench.index);
        if (!game) {
            std::fprintf(stderr, "bench-scenes: the %s game did not start (are the assets built in %s?)\n", bench.name,
                         assetsDir().c_str());
            return 1;
        }
        double drawTotal = 0;
        double update = averageFrame(bench.workload(game), [&] {
            auto start = Clock::now();
            stage.stepFrame(kFrame);
            double stepMs = millisecondsSince(start);
            auto drawStart = Clock::now();
            stage.drawFrame();
            drawTotal += millisecondsSince(drawStart);
            return stepMs;
        });
        // drawTotal holds the warm-up frames too; the average is over all frames drawn.
        double drawSubmit = drawTotal / (kWarmUpFrames + kMeasuredFrames);
        std::printf("%s update: %.3f ms\n", bench.name, update);
        std::printf("%s draw submit: %.3f ms\n", bench.name, drawSubmit);
        std::printf("  (%d nodes, %d draw calls, %d triangles in the last frame)\n",
                    countNodes(stage.getRunningScene()), backend.frame().drawCalls, backend.frame().triangles);
    }
    {
        stage::Graphics::Options options;
        options.window = false;
        auto graphics = stage::Graphics::create(options);
        if (!graphics) {
            std::fprintf(stderr, "bench-scenes: no software target\n");
            return 1;
        }
        Services services(graphics->assets(), graphics->renderer(), writable);
        const GameBench& car = kGameBenches[0];
        GameScene* game = openGame(car.index);
        if (!game) return 1;
        double frame = averageFrame(car.workload(game), [&] {
            auto start = Clock::now();
            stage.stepFrame(kFrame);
            stage.drawFrame();
            return millisecondsSince(start);
        });
        std::printf("car frame software: %.3f ms\n", frame);
        // The scene as timed, to look at: PLAYROOM_BENCH_SCREENSHOT=path.png.
        if (const char* shot = std::getenv("PLAYROOM_BENCH_SCREENSHOT")) graphics->saveScreenshot(shot);
    }
    {
        stage::CountingBackend backend;
        stage::SdlImageCodec codec;
        stage::SdlFontRasterizer fonts;
        stage::Assets assets(&backend, &codec, &fonts);
        stage::Renderer renderer(&backend);
        Services services(assets, renderer, writable);
        if (!bench::printStoryFigures(backend)) return 1;
    }
    std::filesystem::remove_all(writable);
    return 0;
}
