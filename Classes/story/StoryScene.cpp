/*
 * Runs one story page from building to shutdown. create builds it ahead of its turn: build sets
 * the page's info, parses the file into file_, and buildContent passes both to the narration,
 * background, weather, characters and pictures. startScene then starts the sounds, tutorial,
 * autoplay, narration and frame updates from the same file_, and destroy stops them and empties
 * the lists. The parts share info_ and file_, so these must be filled before any content is built.
 */
#include "Classes/story/StoryScene.h"

#include "Classes/shell/AppSound.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/story/StoryMusic.h"
#include "engine/actions/actions.h"
#include "engine/assets/file_system.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/node.h"
#include "skeleton/skeleton_node.h"

using namespace stage;

namespace {

// startScene and destroy must use the same key, or the frame update would go on after the page is
// shut down.
constexpr const char* kScheduleKey = "gameSchedule";

// Plays a page sound from the story folder while sound is on; kNoEffect when it was not played.
EffectId playPageSound(const std::string& file, bool loop) {
    Audio* audio = AppSound::audio();
    if (!audio || !PlaySettings::soundOn()) return kNoEffect;
    return audio->playEffect(file, loop, 1.0f);
}

}  // namespace

StoryScene::StoryScene(int story, int page) {
    info_.story = story;
    info_.number = page;
    info_.storyDir = StoryPageInfo::directoryOf(story);
}

StoryScene* StoryScene::create(int story, int page) {
    auto* scene = new StoryScene(story, page);
    // A page whose pictures are missing is still a page: it shows what it could build.
    if (!scene->build()) logLine("story page %d: built in part", page);
    scene->autorelease();
    return scene;
}

StoryScene::~StoryScene() = default;

bool StoryScene::buildContent() {
    const StoryPageFile& f = file_;
    // Decoded now, while the page is built ahead, rather than in the frame its turn starts.
    if (!f.effect.empty()) AppSound::preloadEffect(info_.storyFile(f.effect + ".mp3"));
    if (!f.effectOnce.empty()) AppSound::preloadEffect(info_.storyFile(f.effectOnce + ".mp3"));
    // Prepared before the first step that can fail, so a page whose background is missing can
    // still be narrated.
    narration_.prepare(*this, info_, f);
    // The weather, characters and sprites below are handed background_, so it has to be built
    // first. A failure here leaves out all of them and the touch areas.
    if (!background_.build(*this, info_, f)) return false;
    weather_.build(*this, background_, info_, f);
    auto addDraggable = [this](Node* node, const StoryDragRecord& record) { interaction_.addDraggable(node, record); };
    actors_.buildAll(*this, background_, info_, f.characters, addDraggable);
    if (!pictures_.build(*this, background_, info_, f.sprites, addDraggable)) return false;
    interaction_.setTouchAreas(f.touchAreas);
    return true;
}

bool StoryScene::build() {
    if (!Layer::init()) return false;
    // Stories are heard with the sound switch off too (music and narration; effects stay silent):
    // the volumes go up, the stored switch stays off.
    if (Audio* audio = AppSound::audio(); audio && !PlaySettings::soundOn()) {
        audio->setMusicVolume(PlaySettings::kMusicVolume);
        audio->setEffectsVolume(PlaySettings::kEffectsVolume);
    }
    // Must be set before the finger and the file reader get the height; parse flips every position
    // with it.
    info_.visibleSize = Stage::get().getVisibleSize();
    finger_.listen(*this, info_.number, info_.visibleSize.height);
    navigation_.listenForBackKey();

    const std::string name = "story" + std::to_string(info_.number) + "_data.json";
    // A missing or oversized file arrives as an empty string, which is no JSON object, so both
    // cases end as an unloaded file_.
    file_ = StoryPageFile::parse(info_.readFile(name, StoryPageFile::kMostBytes), info_.visibleSize.height);
    bool built = true;
    if (file_.loaded) pageCount_ = StoryNavigation::pageCountOf(info_, file_.total);
    if (file_.loaded) built = buildContent();
    else logLine("story page %d: %s is missing or broken; the page shows no content", info_.number,
                 info_.storyFile(name).c_str());
    // built stays true for a page without a file, so it still gets its overlay and controls. A
    // picture that fails to load skips both.
    if (built) {
        interaction_.addDarkOverlay(*this, info_.visibleSize);
        navigation_.buildControls();
    }
    return built;
}

// ---------------------------------------------------------------- playing

void StoryScene::startScene() {
    started_ = true;
    StoryMusic::play(file_.music);
    // The first sound loops until destroy stops it, so its id is kept. The id may be kNoEffect
    // when sound is off, which destroy skips.
    if (!file_.effect.empty()) soundIds_.push_back(playPageSound(info_.storyFile(file_.effect + ".mp3"), true));
    if (!file_.effectOnce.empty()) soundIds_.push_back(playPageSound(info_.storyFile(file_.effectOnce + ".mp3"), false));

    tutorial_.begin(*this, info_.visibleSize.width, info_.visibleSize.height);
    // A page without a file has no narration to start.
    const bool narrates = file_.loaded && PlaySettings::narration();
    // Autoplay and narration get the same start value: a narrTime of 1.5 and an extra delay of 4
    // give 5.5. An unloaded file leaves narrTime at 0.
    const float narrationStart = file_.narrTime + tutorial_.extraDelay();
    if (PlaySettings::autoPlay()) autoPlay_.start(*this, info_, tutorial_.extraDelay(), narrates, narrationStart);
    if (narrates) narration_.startAfter(narrationStart);
    schedule(
        [this](float dt) {
            weather_.update(dt);
            finger_.update(dt);
        },
        0, kScheduleKey);
}

void StoryScene::destroy() {
    narration_.stop();
    stopAllActions();
    // The call above covers this node's own actions, so the direct children are stopped one by
    // one.
    for (Node* child : getChildren()) child->stopAllActions();
    background_.stop();
    actors_.clear();
    pictures_.clear();
    interaction_.clear();
    if (Audio* audio = AppSound::audio())
        for (EffectId id : soundIds_)
            if (id != kNoEffect) audio->stopEffect(id);
    soundIds_.clear();
    // Ends the callback from startScene that updates weather_ and finger_, just before the weather
    // itself is stopped.
    unschedule(kScheduleKey);
    weather_.stop();
    HostBridge::stopMusic();
}

void StoryScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    navigation_.shown();
}
