/*
 * Builds a story's first scene: loads the shared pictures, creates the page asked for, hands it
 * the page after it, starts it and wraps it in a scene. createScene() goes through a replaceable
 * function when one is set, otherwise straight to openStory().
 */
#include "Classes/story/StoryOpener.h"

#include <algorithm>

#include "Classes/frame/GameKit.h"
#include "Classes/story/StoryScene.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"

namespace StoryOpener {

void loadThumbnails(int story) {
    stage::Assets* assets = stage::Stage::get().assets();
    if (!assets) return;
    std::string dir = StoryPageInfo::directoryOf(story);
    assets->sheets().addSheet(dir + "story_thumb.plist", dir + "story_thumb.png");
}

namespace {
std::function<stage::Scene*(int, int)>& wayIn() {
    static std::function<stage::Scene*(int, int)> set;
    return set;
}
}  // namespace

void setWayIn(std::function<stage::Scene*(int story, int page)> way) { wayIn() = std::move(way); }

// A way in that ends with the normal opening must call openStory(); calling createScene() would
// lead back to itself without end.
stage::Scene* createScene(int story, int page) { return wayIn() ? wayIn()(story, page) : openStory(story, page); }

stage::Scene* openStory(int story, int page) {
    page = std::max(1, page);
    stage::logLine("story %d: opening page %d", story, page);
    loadThumbnails(story);
    GameKit::loadSharedInterface();

    StoryScene* first = StoryScene::create(story, page);
    // With 8 pages, page 8 gets no successor.
    if (page < first->pageCount()) first->navigation().setNextPage(StoryScene::create(story, page + 1));
    first->startScene();
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(first);
    return scene;
}

}  // namespace StoryOpener
