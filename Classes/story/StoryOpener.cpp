#include "Classes/story/StoryOpener.h"

#include "Classes/shell/Selection.h"
#include "Classes/frame/GameKit.h"
#include "Classes/story/StoryScene.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"

namespace StoryOpener {

void loadThumbnails() {
    stage::Assets* assets = stage::Stage::get().assets();
    if (!assets) return;
    std::string dir = StoryScene::storyDirectory();
    assets->sheets().addSheet(dir + "story_thumb.plist", dir + "story_thumb.png");
}

stage::Scene* createScene(int story, int page) {
    Selection::current().storyIndex = story;
    page = std::max(1, page);
    stage::logLine("story %d: opening page %d", story, page);
    loadThumbnails();
    GameKit::loadSharedInterface();

    StoryScene* first = StoryScene::create(page);
    if (page < first->pageCount) first->nextPage = StoryScene::create(page + 1);
    first->startScene();
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(first);
    return scene;
}

}  // namespace StoryOpener
