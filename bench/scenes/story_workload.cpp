/*
 * Times how long story pages take to build, play and turn, and prints the averages. Each page is
 * built once with empty caches to find the slowest, which is then built twenty times cold and
 * twenty times warm. That page plays on the stage with its steps and draws timed apart, and the
 * page turns come last. The parts share one stage and one set of caches, so their order matters:
 * the warm builds count on the cold ones before them.
 */
#include "bench/scenes/story_workload.h"

#include <chrono>
#include <algorithm>
#include <cstdio>

#include "Classes/frame/GameKit.h"
#include "Classes/story/StoryOpener.h"
#include "Classes/story/StoryScene.h"
#include "engine/assets/assets.h"
#include "engine/base/ref.h"
#include "engine/render/counting_backend.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"
#include "skeleton/skeleton_store.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60;
constexpr int kBuilds = 20;
constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 900;
constexpr int kLongStory = 0;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Empties the caches a page fills, then loads again what the opener loads once per story.
void emptyCaches() {
    stage::Assets* assets = stage::Stage::get().assets();
    assets->textures().removeAllTextures();
    assets->sheets().removeAll();
    skel::SkeletonStore::shared().clear();
    StoryOpener::loadThumbnails(kLongStory);
    GameKit::loadSharedInterface();
}

// Milliseconds to build page `page` (built and released, never started).
double timeBuild(int page, bool cold) {
    if (cold) emptyCaches();
    // The clock starts after the caches are emptied and is read before the page is released, so
    // neither is counted.
    auto start = Clock::now();
    stage::RefPtr<StoryScene> built(StoryScene::create(kLongStory, page));
    double ms = millisecondsSince(start);
    built = nullptr;
    // Drained here so that what this build left in the pool is not freed inside a later timed
    // stretch.
    stage::ReleasePool::shared().drain();
    return ms;
}

double averageBuild(int page, bool cold) {
    double total = 0;
    for (int i = 0; i < kBuilds; ++i) total += timeBuild(page, cold);
    return total / kBuilds;
}

// The page shown now, or null.
StoryScene* shownPage(stage::Stage& stage) {
    stage::Scene* scene = stage.getRunningScene();
    // Only the scene's first child is looked at; a node of another type there gives null through
    // the cast.
    return scene && !scene->getChildren().empty() ? dynamic_cast<StoryScene*>(scene->getChildren().front()) : nullptr;
}

// Forward turns through the story: the frame that runs each turn's posted step (start the page
// built in advance, begin the page-turn transition), stepped and drawn.
void printPageTurn(stage::Stage& stage, int pages) {
    stage.runWithScene(StoryOpener::createScene(kLongStory, 1));
    double total = 0, slowest = 0;
    int turns = 0;
    // The last page has nothing to turn to: five pages give four turns, one page gives none.
    for (int page = 1; page < pages; ++page) {
        // Ninety untimed frames, a second and a half of stage time, pass before each turn is asked
        // for.
        for (int frame = 0; frame < 90; ++frame) stage.stepFrame(kFrame), stage.drawFrame();
        StoryScene* shown = shownPage(stage);
        if (!shown) break;
        shown->navigation().turnTo(page + 1);
        auto start = Clock::now();
        stage.stepFrame(kFrame);
        stage.drawFrame();
        double ms = millisecondsSince(start);
        total += ms, slowest = std::max(slowest, ms), ++turns;
    }
    // Without a single turn the average below would divide by zero.
    if (turns == 0) return;
    std::printf("story page turn: %.3f ms\n", total / turns);
    std::printf("  (the frame running the turn step, over %d forward turns; the slowest %.3f ms)\n", turns, slowest);
}

}  // namespace

bool printStoryFigures(stage::CountingBackend& backend) {
    StoryOpener::loadThumbnails(kLongStory);
    GameKit::loadSharedInterface();
    // Page 1 is built just to learn the page count and is released before the timing starts.
    stage::RefPtr<StoryScene> first(StoryScene::create(kLongStory, 1));
    int pages = first->pageCount();
    first = nullptr;
    if (pages < 1) {
        std::fprintf(stderr, "bench-scenes: the demo story has no pages\n");
        return false;
    }
    int heaviest = 1;
    double slowest = 0;
    for (int page = 1; page <= pages; ++page) {
        double ms = timeBuild(page, true);
        // Only a strictly slower page takes over: builds of 12, 30 and 30 ms leave heaviest at 2.
        if (ms > slowest) slowest = ms, heaviest = page;
    }
    // Cold goes first, as its last build leaves the caches filled for the warm builds on the next
    // line.
    std::printf("story page build: %.3f ms\n", averageBuild(heaviest, true));
    std::printf("story page build warm: %.3f ms\n", averageBuild(heaviest, false));
    std::printf("  (page %d of story %d, the heaviest to build; caches emptied before each cold build)\n",
                heaviest, kLongStory);

    stage::Stage& stage = stage::Stage::get();
    stage.runWithScene(StoryOpener::createScene(kLongStory, heaviest));
    double update = 0, draw = 0;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
        auto start = Clock::now();
        stage.stepFrame(kFrame);
        double stepMs = millisecondsSince(start);
        auto drawStart = Clock::now();
        stage.drawFrame();
        double drawMs = millisecondsSince(drawStart);
        // The first 120 frames run uncounted, so the sums cover frames 120 to 1019, the 900 they
        // are divided by.
        if (frame >= kWarmUpFrames) update += stepMs, draw += drawMs;
    }
    std::printf("story update: %.3f ms\n", update / kMeasuredFrames);
    std::printf("story draw submit: %.3f ms\n", draw / kMeasuredFrames);
    // Read before the page turns, which draw further frames.
    std::printf("  (%d draw calls, %d triangles in the last frame)\n", backend.frame().drawCalls,
                backend.frame().triangles);
    printPageTurn(stage, pages);
    stage.reset();
    return true;
}

}  // namespace bench
