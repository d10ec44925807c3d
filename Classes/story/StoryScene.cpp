#include "Classes/story/StoryScene.h"

#include "Classes/story/StoryMusic.h"
#include "Classes/shell/AppSound.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/story/StoryActors.h"
#include "Classes/story/StoryAutoPlay.h"
#include "Classes/story/StoryInteraction.h"
#include "Classes/story/StoryNavigation.h"
#include "Classes/story/StoryTutorial.h"
#include "Classes/story/StoryNarration.h"
#include "Classes/story/StoryPageBuilder.h"
#include "Classes/story/StoryWeather.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/shell/Selection.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/touch.h"
#include "engine/store/settings_store.h"
#include "skeleton/skeleton_node.h"

using namespace stage;

namespace {

constexpr float kTutorialNarrationDelay = 5;
constexpr const char* kScheduleKey = "gameSchedule";

bool tutorialShown() {
    SettingsStore* settings = stage::Stage::get().settings();
    return settings && settings->getBool(StoryTutorial::kSettingsKey, false);
}

// Plays a page sound from the story folder while sound is on; kNoEffect when it was not played.
EffectId playPageSound(const std::string& file, bool loop) {
    Audio* audio = AppSound::audio();
    if (!audio || !PlaySettings::soundOn()) return kNoEffect;
    return audio->playEffect(file, loop, 1.0f);
}

}  // namespace

StoryScene* StoryScene::create(int page) {
    auto* scene = new StoryScene();
    scene->pageNumber = page;
    // A page whose pictures are missing is still a page: it shows what it could build.
    if (!scene->init()) logLine("story page %d: built in part", page);
    scene->autorelease();
    return scene;
}

StoryScene::~StoryScene() { alive_.reset(); }

bool StoryScene::init() {
    if (!Layer::init()) return false;
    return StoryPageBuilder::build(*this);
}

std::string StoryScene::storyDirectory() {
    return "story0_" + std::to_string(Selection::current().storyIndex) + "_en/";
}

// ---------------------------------------------------------------- playing

void StoryScene::startScene() {
    started_ = true;
    StoryMusic::play(musicTrack);
    if (!ambienceName.empty()) soundIds.push_back(playPageSound(storyFile(ambienceName + ".mp3"), true));
    if (!oneShotName.empty()) soundIds.push_back(playPageSound(storyFile(oneShotName + ".mp3"), false));

    tutorialWasShown = tutorialShown();
    if (PlaySettings::autoPlay()) StoryAutoPlay::schedule(*this);
    if (!tutorialWasShown) StoryTutorial::show(*this);
    // A page without a file has no narration to start.
    if (pageFile.loaded && PlaySettings::narration()) {
        float delay = pageFile.narrTime + (tutorialWasShown ? 0 : kTutorialNarrationDelay);
        runAction(Sequence::create({Delay::create(delay), CallBack::create([this] { startNarration(1); })}));
    }
    schedule([this](float dt) { gameSchedule(dt); }, 0, kScheduleKey);
}

void StoryScene::gameSchedule(float dt) {
    StoryWeather::updateRain(*this, dt);
    if (swipeTimerRunning) swipeTimer += dt;
}

void StoryScene::destroy() {
    Audio* audio = AppSound::audio();
    if (audio && narrationId != kNoEffect) audio->stopEffect(narrationId);
    stopAllActions();
    for (Node* child : getChildren()) child->stopAllActions();
    if (backgroundLayer)
        for (Node* child : backgroundLayer->getChildren()) child->stopAllActions();
    characters.clear();
    sprites.clear();
    dragRecords.clear();
    draggables.clear();
    touchAreas.clear();
    if (audio)
        for (EffectId id : soundIds)
            if (id != kNoEffect) audio->stopEffect(id);
    soundIds.clear();
    unschedule(kScheduleKey);
    raining = false;
    HostBridge::stopMusic();
}

// ---------------------------------------------------------------- narration

void StoryScene::startNarration(int index) { StoryNarration::play(*this, index); }

void StoryScene::endNarration() {
    if (StoryNarrationTable::continues(narration.at(nextSegment).kind)) startNarration(nextSegment);
}

// ---------------------------------------------------------------- character steps

void StoryScene::endAnimation(skel::SkeletonNode* character, const std::string& runAfter, int runVar) {
    StoryActors::endRun(*this, character, runAfter, runVar);
}

void StoryScene::nextMoveAnimation(skel::SkeletonNode* character) { StoryActors::wanderStep(*this, character); }

void StoryScene::playRunSound(const std::string& file) {
    if (PlaySettings::soundOn()) AppSound::playEffect(storyFile(file));
}

void StoryScene::removeSprite(Node* node) {
    if (node) node->removeFromParent(true);
}

// ---------------------------------------------------------------- touch

bool StoryScene::onTouchBegan(Touch* touch) { return StoryInteraction::touchBegan(*this, touch); }
void StoryScene::onTouchMoved(Touch* touch) { StoryInteraction::touchMoved(*this, touch); }
void StoryScene::onTouchEnded(Touch* touch) { StoryInteraction::touchEnded(*this, touch); }
void StoryScene::myTouchBegan(Vec2 p) { StoryInteraction::pick(*this, p); }
void StoryScene::myTouchMoved(Vec2 p) { StoryInteraction::dragTo(*this, p); }
void StoryScene::myTouchEnded(Vec2 p) { StoryInteraction::release(*this, p); }
void StoryScene::autoTouchMoved(Vec2 p, Vec2 step, int steps) { StoryAutoPlay::moveStep(*this, p, step, steps); }
bool StoryScene::touchStart() { return touchGate.tryPass(this); }
void StoryScene::setTouchStart() { touchGate.open(); }
void StoryScene::resumeBackground() { touchesEnabled = true; }

// ---------------------------------------------------------------- navigation

void StoryScene::nextScene(int page) { StoryNavigation::turnTo(*this, page); }
void StoryScene::menuOptionCallback(Ref*) { StoryNavigation::openBar(*this); }
void StoryScene::menuCancelCallback(Ref*) { StoryNavigation::closeBar(*this); }
void StoryScene::menuHomeCallback(Ref* sender) { StoryNavigation::leave(*this, sender); }

void StoryScene::onKeyReleased(KeyCode key) {
    if (key == KeyCode::Back && !leaving) StoryNavigation::leave(*this, nullptr);
}

void StoryScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (!buildNextWhenShown) return;
    buildNextWhenShown = false;
    if (!nextPage && !pageTurning && !leaving) nextPage = StoryScene::create(pageNumber + 1);
}

int StoryScene::numberOfCellsInTableView(TableView*) { return pageCount; }
Size StoryScene::tableCellSizeForIndex(TableView*, int) { return StoryNavigation::kCellSize; }
TableViewCell* StoryScene::tableCellAtIndex(TableView* table, int index) { return StoryNavigation::cellAt(*this, table, index); }
void StoryScene::tableCellTouched(TableView*, TableViewCell* cell) { StoryNavigation::touched(*this, cell); }
void StoryScene::tableCellHighlight(TableView*, TableViewCell* cell) { StoryNavigation::highlight(*this, cell, true); }
void StoryScene::tableCellUnhighlight(TableView*, TableViewCell* cell) { StoryNavigation::highlight(*this, cell, false); }
