// The scene sequence; see scene_sequence_app.h.
#include "desktop/scene_sequence_app.h"

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"

namespace desktop {

namespace {
constexpr const char* kNextSceneKey = "scene-sequence-next";
}

SceneSequenceApp::SceneSequenceApp(std::vector<Entry> entries) : entries_(std::move(entries)) {}

SceneSequenceApp::~SceneSequenceApp() {
    // The pending timer's callback captures `this`, so it must not outlive the app.
    stage::Stage::get().scheduler().unscheduleAllForTarget(this);
}

bool SceneSequenceApp::launch() {
    launched_ = showFrom(0);
    return launched_;
}

// Tries each entry at most once, wrapping at the end: with three entries, `from` 3 starts again at
// entry 0. An empty list skips the loop, and so the modulo by zero, and returns false.
bool SceneSequenceApp::showFrom(size_t from) {
    stage::Stage& stage = stage::Stage::get();
    for (size_t tried = 0; tried < entries_.size(); ++tried) {
        size_t index = (from + tried) % entries_.size();
        stage::Scene* scene = entries_[index].build ? entries_[index].build() : nullptr;
        if (!scene) {
            stage::logLine("scenes: %s could not be made", entries_[index].name.c_str());
            continue;
        }
        // Set before the timer is made, because its callback goes on from index_ + 1. Each
        // successful call sets up the next one; when no entry builds, no new timer is set and the
        // sequence stays where it is.
        index_ = index;
        if (stage.getRunningScene()) stage.replaceScene(scene);
        else stage.runWithScene(scene);
        // The timer belongs to the app, not to a scene, so it outlives the scene it replaces.
        stage.scheduler().schedule([this](float) { showFrom(index_ + 1); }, this, 0, 0,
                                   entries_[index].seconds, false, kNextSceneKey);
        return true;
    }
    return false;
}

std::string SceneSequenceApp::currentName() const {
    // Before a successful launch index_ is 0 even if the list is empty, so it must not be used
    // yet.
    return launched_ ? entries_[index_].name : std::string();
}

void SceneSequenceApp::enterBackground() {
    stage::Stage& stage = stage::Stage::get();
    stage.pause();
    stage.stopAnimation();
    if (stage::Audio* audio = stage.audio()) audio->pauseAll();
}

void SceneSequenceApp::enterForeground() {
    stage::Stage& stage = stage::Stage::get();
    // Undoes enterBackground in the reverse order for the stage: animation first, then the scene
    // loop.
    stage.startAnimation();
    stage.resume();
    if (stage::Audio* audio = stage.audio()) audio->resumeAll();
}

}  // namespace desktop
