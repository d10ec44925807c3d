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

#include "Classes/story/StoryNarrationTable.h"
#include "Classes/story/StoryPageFile.h"
#include "Classes/frame/TouchGate.h"
#include "engine/audio/audio.h"
#include "engine/base/ref.h"
#include "engine/runtime/keyboard_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/table_view.h"

namespace skel {
class SkeletonNode;
}
namespace stage {
class BatchGroup;
class Label;
class MenuItem;
class Sprite;
class Touch;
}  // namespace stage

class StoryScene : public stage::Layer, public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    // ---- tags and drawing depths
    static constexpr int kBackgroundPictureTag = -2;
    static constexpr int kBackgroundZ = 1;
    static constexpr int kBackgroundCharacterZ = 1;
    static constexpr int kBackgroundSpriteZ = 6;
    static constexpr int kWeatherFrontZ = 98;
    static constexpr int kDarkOverlayZ = 98;
    static constexpr int kCaptionZ = 110;
    static constexpr int kNothingPicked = -2;
    static constexpr int kTapOnly = -1;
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

    // ---- touch (StoryInteraction)
    bool onTouchBegan(stage::Touch* touch);
    void onTouchMoved(stage::Touch* touch);
    void onTouchEnded(stage::Touch* touch);
    void onTouchCancelled(stage::Touch* touch) { onTouchEnded(touch); }
    // Picking, dragging and releasing at a point, shared with automatic play.
    void myTouchBegan(stage::Vec2 p);
    void myTouchMoved(stage::Vec2 p);
    void myTouchEnded(stage::Vec2 p);
    // One step of an automatic drag: `steps` more moves of `step` every 0.016 s, then the release.
    void autoTouchMoved(stage::Vec2 p, stage::Vec2 step, int steps);
    // The touch debounce: false while a touch was taken less than 0.1 s ago.
    bool touchStart();
    void setTouchStart();
    // Touches again after a timed background zoom or pan.
    void resumeBackground();

    // ---- navigation (StoryNavigation)
    // Turns to page `page`; past the last page the story ends.
    void nextScene(int page);
    void menuOptionCallback(stage::Ref* sender);
    void menuCancelCallback(stage::Ref* sender);
    void menuHomeCallback(stage::Ref* sender);
    void onKeyReleased(stage::KeyCode key);
    void onEnterTransitionDidFinish() override;

    // ---- the page list's data source and delegate
    int numberOfCellsInTableView(stage::TableView* table) override;
    stage::Size tableCellSizeForIndex(stage::TableView* table, int index) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int index) override;
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellHighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellUnhighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void scrollViewDidScroll(stage::ScrollView*) override {}
    void scrollViewDidZoom(stage::ScrollView*) override {}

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

    // Interaction state: what is picked up (drag target -2 nothing, -1 a tap-only object, else the
    // picked index), the swipe timer and where the touch began.
    stage::Node* pickedNode = nullptr;
    stage::Vec2 pickedOrigin, lastTouchPoint, touchStartPoint;
    int pickedIndex = -1;
    int dragTarget = kNothingPicked;
    float swipeTimer = 0;
    bool swipeTimerRunning = false;
    TouchGate touchGate;
    bool touchesEnabled = true;
    // The one-time tutorial had been shown before this page started (no longer delays).
    bool tutorialWasShown = true;

    stage::MenuItem* optionButton = nullptr;
    stage::Node* optionBar = nullptr;
    stage::TableView* pageList = nullptr;
    bool optionBarOpen = false;
    // Set on a page shown by a forward turn: it builds its next page once the turn has finished.
    bool buildNextWhenShown = false;
    bool leaving = false;
    bool pageTurning = false;
    stage::RefPtr<StoryScene> nextPage;

private:
    bool started_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
