/*
 * Plays games one after another in a single running app and counts what is alive at each ending.
 * The constructor swaps in routes that skip games without a scripted child and seed the random
 * numbers; the destructor puts the app's own back. A run goes from open to playToEnding, then goOn
 * and playToEnding again for each further game.
 */
#include "tests/children/continuous_play.h"

#include <cstdio>
#include <memory>

#include "Classes/frame/GameFactory.h"
#include "engine/actions/action_manager.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/render/texture.h"
#include "engine/runtime/scheduler.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "tests/children/scripted_children.h"

namespace children {

namespace {
// Where a child taps the ending to go on: above the home button's row.
constexpr stage::Vec2 kGoOnTap{512, 400};
// Seconds for the next game to be on screen after a tap on
// the ending (1.5 s of the ending's own fade, 3 s of the scene fade).
constexpr float kGoOnPatience = 8;
}  // namespace

std::string LiveCounts::describe() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "nodes %lld, objects %lld, textures %lld (cached %zu), frames %zu, sheets %zu, sounds %zu, "
                  "updates %zu, timers %zu, actions %zu",
                  (long long)nodes, (long long)objects, (long long)textures, cachedTextures, frames, sheets, sounds,
                  updates, timers, actions);
    return line;
}

LiveCounts countLive() {
    // Objects waiting in the pool for release would otherwise be counted as alive.
    stage::ReleasePool::shared().drain();
    stage::Stage& stage = stage::Stage::get();
    LiveCounts counts;
    counts.nodes = stage::Node::liveCount();
    counts.objects = stage::Ref::liveCount();
    counts.textures = stage::Texture::liveCount();
    if (stage::Assets* assets = stage.assets()) {
        counts.cachedTextures = assets->textures().size();
        counts.frames = assets->sheets().size();
        counts.sheets = assets->sheets().sheetCount();
    }
    if (stage::Audio* audio = stage.audio()) counts.sounds = audio->playingEffectCount();
    counts.updates = stage.scheduler().updateCount();
    counts.timers = stage.scheduler().timerCount();
    counts.actions = stage.actionManager().getNumberOfRunningActions();
    return counts;
}

ContinuousPlay::ContinuousPlay(stage::TestDriver& driver, Options options)
    : driver_(driver), options_(options), appRoutes_(GameScene::getRoutes()) {
    // Starts from a copy so that the routes not replaced here keep working. The lambdas hold their
    // own copies of the app's functions and the seed, and so don't depend on this object.
    GameScene::Routes routes = appRoutes_;
    routes.nextIndex = [next = appRoutes_.nextIndex](int index) {
        // One full round at most, so the search ends even if no game can be played; the index it
        // stopped at is then returned.
        for (int k = 0; k < GameFactory::gameCount(); ++k) {
            index = next ? next(index) : GameFactory::nextIndex(index);
            if (plays(index)) return index;
        }
        return index;
    };
    routes.game = [make = appRoutes_.game, seedBase = options.seedBase](int index) -> stage::Scene* {
        // Seeding before the scene is made, by game, gives a game the same start whatever was
        // played before it: base 100 and game 3 give 103.
        stage::randomSeed(seedBase + uint64_t(index));
        return make ? make(index) : GameFactory::createScene(index);
    };
    GameScene::setRoutes(std::move(routes));
}

ContinuousPlay::~ContinuousPlay() { GameScene::setRoutes(appRoutes_); }

bool ContinuousPlay::plays(int index) { return GameFactory::isBuilt(index) && ScriptedChildren::hasChild(index); }

// Tries the given index itself first, unlike the nextIndex route, which begins with the one after
// it; -1 when no game can be played.
int ContinuousPlay::firstPlayedFrom(int index) {
    for (int k = 0; k < GameFactory::gameCount(); ++k, index = GameFactory::nextIndex(index)) {
        if (plays(index)) return index;
    }
    return -1;
}

bool ContinuousPlay::open(int index) {
    index = firstPlayedFrom(index);
    if (index < 0) return false;
    stage::Stage& stage = stage::Stage::get();
    // What ran before (the menu) goes first, with whatever it cached, as it would before a game.
    if (stage.getRunningScene()) {
        // An empty scene takes over and two frames run, so that the old scene has let go before
        // the cache is emptied.
        stage.replaceScene(stage::Scene::create());
        driver_.stepFrames(2);
    }
    if (stage::Assets* assets = stage.assets()) assets->removeAllCached();
    // Made through the installed route, so the first game is seeded like the later ones.
    stage::Scene* scene = GameScene::getRoutes().game(index);
    if (!scene) return false;
    if (stage.getRunningScene()) stage.replaceScene(scene);
    else stage.runWithScene(scene);
    driver_.stepFrames(1);
    return game() != nullptr;
}

// Relies on the game being the scene's first child; gives null for a scene without children or
// with something else first, such as the empty one used in open.
GameScene* ContinuousPlay::game() const {
    stage::Scene* scene = driver_.scene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<GameScene*>(scene->getChildren().front());
}

PlayedGame ContinuousPlay::playToEnding() {
    PlayedGame played;
    GameScene* g = game();
    if (!g) return played;
    played.index = g->gameIndex();
    // The seconds are passed back through the pointer, so they are available even when the time
    // limit ends the game first.
    played.reachedEnding = ScriptedChildren::playToEnding(driver_, g, options_.maxSecondsPerGame, &played.secondsPlayed);
    played.cardsWon = g->cards().count();
    if (!played.reachedEnding) return played;
    // Steps just past the delay before a restart is enabled, so the counts are taken then and a
    // tap from goOn can follow directly.
    driver_.stepSeconds(GameScene::kRestartEnableDelay + 0.1f);
    played.atEnding = countLive();
    return played;
}

// before is only compared, never read through, because its game may be gone while the frames run.
// Waiting for the transition to finish as well keeps the next game from being played while the
// scenes are still changing; false means the patience ran out.
bool ContinuousPlay::goOn() {
    GameScene* before = game();
    driver_.tap(kGoOnTap);
    stage::Stage& stage = stage::Stage::get();
    return driver_.stepUntil([&] { return game() && game() != before && !stage.isInTransition(); }, kGoOnPatience);
}

}  // namespace children
