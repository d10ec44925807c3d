// StoryScene: one page of a picture-book story. Constructing it reads the page file and builds what
// the page shows (background and its motion, weather, skeleton characters, pictures, the caption,
// the dark overlay); `startScene` begins its music and sounds, the narration and the per-frame
// update; `destroy` stops it all before the page is left. The next page is built in advance while
// a page is shown, so building and starting are separate steps. The work itself lives in
// StoryPageBuilder (building), StoryActors (character motion and reactions), StoryWeather (rain
// and snow) and StoryNarration (narration and caption); this class holds the page's state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/StoryNarrationTable.h"
#include "Classes/StoryPageFile.h"
#include "engine/audio/audio.h"
#include "engine/base/ref.h"
#include "engine/scene/layer.h"

namespace skel {
class SkeletonNode;
}
namespace stage {
class BatchGroup;
class Label;
class Sprite;
}  // namespace stage

class StoryScene : public stage::Layer {
public:
    // ---- tags and drawing depths
    static constexpr int kBackgroundPictureTag = -2;
    static constexpr int kBackgroundZ = 1;
    static constexpr int kBackgroundCharacterZ = 1;
    static constexpr int kBackgroundSpriteZ = 6;
    static constexpr int kWeatherFrontZ = 98;
    static constexpr int kDarkOverlayZ = 98;
    static constexpr int kCaptionZ = 110;
    // Character tags: the busy mark.
    static constexpr int kIdle = 0;
    static constexpr int kBusy = 1;

    // ---- construction
    // Page `page` (from 1) of the story `storyIndex` of the shared state, built but not started.
    // Always a page: one whose file is missing or broken shows what it could build.
    static StoryScene* create(int page);
    bool init() override;
    ~StoryScene() override;

    // ---- playing
    // Starts music, page sounds, narration and the per-frame update.
    void startScene();
    // Per-frame update: rain drops.
    void gameSchedule(float dt);
    // Stops narration, actions, page sounds and the host's music before the page is left.
    void destroy();
    bool isStarted() const { return started_; }
    // Expires when the page is gone: call-backs from outside the scene graph (audio) hold it.
    std::weak_ptr<int> lifeToken() const { return alive_; }

    // ---- narration
    // Plays narration segment `index` of the segment table.
    void startNarration(int index);
    // The narration file playing now has ended: on to the next segment.
    void endNarration();

    // ---- character steps (run by actions and listeners)
    // End of an entry run: the run-end animation with its reaction code.
    void endAnimation(skel::SkeletonNode* character, const std::string& runAfter, int runVar);
    // One step of a wandering character.
    void nextMoveAnimation(skel::SkeletonNode* character);
    // Plays the story folder + `file` (extension included) while sound is on.
    void playRunSound(const std::string& file);
    // Removes `node` from its parent with cleanup.
    void removeSprite(stage::Node* node);

    // ---- paths
    // "story0_<storyIndex>_en/"
    static std::string storyDirectory();
    // The story folder + `file`.
    std::string storyFile(const std::string& file) const { return storyDir + file; }

    // ---- page state
    int pageNumber = 1;
    int pageCount = 0;
    int musicTrack = 0;
    std::string ambienceName, oneShotName;
    std::string storyDir;
    stage::Size visibleSize;
    StoryPageFile pageFile;

    stage::Node* backgroundLayer = nullptr;
    // Set by background modes 3, 6 and 7; the first character tap pans and clears it.
    int backgroundState = 0;
    float panDuration = 0;

    bool raining = false;
    float rainInterval = 0, rainCountdown = 0;
    stage::BatchGroup* rainFront = nullptr;
    stage::BatchGroup* rainBack = nullptr;

    stage::Label* caption = nullptr;
    StoryNarrationTable narration;
    stage::EffectId narrationId = stage::kNoEffect;
    int nextSegment = 0;
    std::vector<stage::EffectId> soundIds;

    stage::Sprite* darkOverlay = nullptr;
    bool darkMode = false;

    // The page lists; each holds a counted reference to its elements.
    std::vector<stage::RefPtr<skel::SkeletonNode>> characters;
    std::vector<stage::RefPtr<stage::Node>> sprites;
    std::vector<StoryDragRecord> dragRecords;
    std::vector<stage::RefPtr<stage::Node>> draggables;
    std::vector<StoryTouchArea> touchAreas;

    bool touchesEnabled = true;
    bool leaving = false;
    bool pageTurning = false;
    stage::RefPtr<StoryScene> nextPage;

private:
    bool started_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
