// GameScene: the frame every mini-game runs in, and the base layer of each game. The frame loads the
// game's content folder and texts, shows the opening picture with the child's face and the start
// button, counts down 3-2-1, opens the pause box (PauseBox) from its button or the back key, keeps
// the reward cards (RewardCards), shows the ending and then moves on to the next game (continuous
// play) or home. It owns the per-frame guard, the touch guard, the 0.1 s debounce and the star
// burst, and calls the game's hooks only while its run is being played.
//
// Adding a game (index N, the next place in the game table), every step:
//   1. Its folder `Classes/games/<name>/` (the build takes in every folder there) with
//      `GameX.{h,cpp}`: a subclass constructed with its setup record (`GameSetup`: card style,
//      sheets, effects, step interval, own music) and a `static GameX* create(int gameIndex)`
//      returning `createGame<GameX>(gameIndex)`. It overrides the protected hooks below:
//      `buildPlayField` (its sprites, from `gamePath`), `gameBegin` (reset a run), `gameStep` (one
//      step of play), `acceptsTouch` and `onPlayTouchBegan` (and the moved / ended hooks if it
//      follows a finger). It awards cards with `showGetItemPopup` and ends its run with
//      `finishRun(delay)`. Shared helpers (asset stores, sheets, faces, captions, sprite-or-empty)
//      are in GameKit, sounds in AppSound.
//   2. Its rules in a class of their own in that folder, tested without a scene (as CarLetters),
//      drawing their random numbers from the source they are given (RandomSource, `shuffleWith`).
//   3. One line in GameFactory's table: its name and `&GameScene::createGameScene<GameX>`. The
//      game count, the menu's grid and continuous play follow from the table.
//   4. Its content: a manifest tools/manifests/game_<name>.json for the folder "game0_N_en/"
//      (op.jpg, ed.jpg, strings.json, narrations, title.mp3, card sounds, its sheets), and its
//      menu thumbnail in tools/manifests/menu.json's menu sheet, named as
//      `MenuLook::thumbnailFrame(N)` names it ("english_g_<N+1>-1.png"); content-check names a game
//      of the table without its thumbnail.
//   5. Its scripted child in tests/children (a ScriptedChild and one line in scripted_children.cpp's
//      table), which plays it to its ending for the continuous-play tests and the tour.
//   6. Its tests, on tests/app/game_fixture.h (open game N, start, tap, step the clock, find what a
//      child sees, hear sounds); tests/app/test_every_game.cpp already walks it through the frame.
//   7. Its steps in the tour (desktop/tour/tour.script): opening, play and its ending.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/frame/FacePlacement.h"
#include "Classes/frame/RewardCards.h"
#include "Classes/shell/StringTable.h"
#include "Classes/popups/ToastBoxDelegate.h"
#include "Classes/frame/TouchGate.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/runtime/keyboard_listener.h"
#include "engine/runtime/touch.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace stage {
class ColorLayer;
class Menu;
class MenuItem;
class Sprite;
class SpriteFrame;
}  // namespace stage
class PauseBox;

// What a game tells the frame before the frame builds anything.
struct GameSetup {
    // Row of the card scale table: 0 for games with small card pictures (car, jump), 1 for the rest.
    int cardStyle = 1;
    // Card slots along the top of the play screen (10 in every game).
    int cardSlotCount = 10;
    // Seconds between two calls of gameStep; 0 is every frame (the band game steps once a second).
    float scheduleInterval = 0;
    // True when the game plays its own music during the run instead of "sound/play0.mp3".
    bool playsOwnMusic = false;
    // Sheets of the game's folder, by stem ("data_item" loads "data_item.plist" with its picture).
    std::vector<std::string> sheets;
    // Effects preloaded: files of the game's folder, and files of the common assets ("sound/...").
    std::vector<std::string> gameEffects;
    std::vector<std::string> sharedEffects;
};

class GameScene : public stage::Layer, public ToastBoxDelegate {
public:
    // ---- tags, z-orders and names of what the frame puts on the game layer
    static constexpr int kCaptionTag = 0;
    static constexpr int kEndingCaptionTag = 2;
    static constexpr int kOptionMenuZ = 10;
    static constexpr int kEffectZ = 98;
    static constexpr int kCoverZ = 99;
    static constexpr int kPopupZ = 100;
    static constexpr int kPauseBoxZ = 101;
    // Node names, for finding the frame's screens in the scene graph.
    static constexpr const char* kOpeningLayerName = "opening";
    static constexpr const char* kEndingLayerName = "ending";
    static constexpr const char* kTapCueName = "tapCue";
    // The hand that pulses on the opening picture once a tap starts the run.
    static constexpr const char* kTapCueFrame = "tap_hand.png";
    // Seconds: the back key's delay after an opening begins, the narration's, the start button's,
    // the restart item's on the ending, and the fade into the next scene.
    static constexpr float kBackKeyDelay = 2.0f;
    static constexpr float kNarrationDelay = 2.0f;
    static constexpr float kStartEnableDelay = 1.0f;
    static constexpr float kRestartEnableDelay = 3.0f;
    static constexpr float kSceneFadeSeconds = 3.0f;
    static constexpr int kMaxFaces = 10;

    // Where a game layer is in its one run. The pause box is not a phase: it opens over the opening
    // or the play and closes back into it.
    enum class Phase {
        Opening,  // the opening picture and the start button
        Playing,  // the run, from the start fade's end (the countdown runs over the live field)
        RunOver,  // the game has finished its run (finishRun); the ending follows
        Ending,   // the ending picture with the cards won
        Leaving,  // on the way home or to the next game
    };

    // ---- construction
    // A new autoreleased game `GameT` for game index `gameIndex`, built by initWithIndex; null when
    // it cannot be built.
    template <class GameT>
    static GameT* createGame(int gameIndex) {
        auto* game = new GameT();
        if (!static_cast<GameScene*>(game)->initWithIndex(gameIndex)) {
            delete game;
            return nullptr;
        }
        game->autorelease();
        return game;
    }
    // A new scene holding a new `GameT` for `gameIndex`; an empty scene when the game fails.
    template <class GameT>
    static stage::Scene* createGameScene(int gameIndex) {
        stage::Scene* scene = stage::Scene::create();
        if (GameT* game = createGame<GameT>(gameIndex)) {
            scene->addChild(game);
        } else {
            stage::logLine("GameScene: game %d could not be built; its scene stays empty", gameIndex);
        }
        return scene;
    }
    // Where the frame goes when a game is left: home (a new main menu), and on to the next game
    // (continuous play). Set once at launch (AppDelegate): the frame knows neither the menu nor the
    // game table, so that neither of them has to know the frame's own file.
    struct Routes {
        std::function<stage::Scene*()> home;
        // The game after game `index` (after the last, the first).
        std::function<int(int index)> nextIndex;
        // A new scene of game `index`, or null when there is none.
        std::function<stage::Scene*(int index)> game;
    };
    static void setRoutes(Routes routes);
    static const Routes& getRoutes();

    ~GameScene() override;

    // ---- where the run is (for the tests, the tours and the scripted children)
    Phase phase() const { return phase_; }
    bool isPlaying() const { return phase_ == Phase::Playing; }
    // The ending screen is shown (and stays so while the game leaves from it).
    bool isEnding() const { return coverLayer != nullptr; }
    // The run's first frame has run (the game's gameBegin).
    bool isStarted() const { return started_; }
    bool isPaused() const { return paused_; }
    bool isExitAsked() const { return exitAsked_; }
    bool isBackKeyEnabled() const { return backKeyEnabled_; }

    // ---- reward cards
    // A card won (`value` >= 0: its sound number) or shown again from the ending (`value` < 0).
    void showGetItemPopup(stage::SpriteFrame* card, int value) { cards_.showGetItemPopup(card, value); }
    RewardCards& cards() { return cards_; }
    const RewardCards& cards() const { return cards_; }

    // ---- shared operations
    // The star burst at `pos` (game-layer space) for every accepted touch.
    void showEffect(stage::Vec2 pos);
    // Touch debounce: false while a touch was accepted less than 0.1 s ago.
    bool touchStart();
    void setTouchStart();
    bool isTouchLocked() const { return touchGate_.isLocked(); }
    // Removes `node` from its parent with cleanup; null does nothing.
    void removeSprite(stage::Node* node);
    // Back to the resting face "face0" at faceY[0].
    void restoreFace();
    // Plays `path` as a narration while sound is on; narrationId becomes its id.
    void playNarration(const std::string& path);
    // Stops every sound and sets the volumes of the sound switch again.
    void stopEffect();
    // Music back to its volume after a card popup.
    void resumeBackgroundMusic();

    // ---- test hooks (tests, scripted tours)
    // Starts the run now, as the end of the start button's fade would.
    void startRunForTesting() { startGame(nullptr); }
    // Ends the run now (from the opening too) and shows the ending, as the game's own end would.
    void endRunForTesting();
    // The game layer of the scene shown now (the incoming one during a fade), or null.
    static GameScene* shown();

    // ---- state the games share (names as every game speaks of them)
    int gameIndex() const { return gameIndex_; }
    const GameSetup& setup() const { return setup_; }
    std::string gamePath;
    StringTable gameStrings;
    std::string opText, edText;
    FacePlacement opFace, opSubFace, edFace;
    stage::Size visibleSize;
    stage::Menu* optionMenu = nullptr;
    stage::MenuItem* startButton = nullptr;
    stage::Sprite* faceSprite = nullptr;
    float faceY[kMaxFaces] = {};
    stage::ColorLayer* coverLayer = nullptr;
    int narrationId = 0;

protected:
    explicit GameScene(GameSetup setup) : setup_(std::move(setup)) {}

    // ---- hooks a game overrides
    // Builds the play field once the frame's parts and the game's sheets are loaded; false fails init.
    virtual bool buildPlayField() { return true; }
    // Resets a run; called on the first running frame after the countdown starts.
    virtual void gameBegin() {}
    // One step of play (every frame, or every scheduleInterval); only while a run is being played.
    virtual void gameStep(float /*dt*/) {}
    // Whether the game takes this first-finger touch now (in its field, not stunned, run not over);
    // asked only while a run is played. Refused touches show no star burst.
    virtual bool acceptsTouch(const stage::Touch& /*touch*/) const { return true; }
    // An accepted touch, after the debounce and the star burst. The moved / ended / cancelled hooks
    // follow a touch that began here, as the engine delivers them.
    virtual void onPlayTouchBegan(stage::Touch* /*touch*/) {}
    virtual void onPlayTouchMoved(stage::Touch* /*touch*/) {}
    virtual void onPlayTouchEnded(stage::Touch* /*touch*/) {}
    virtual void onPlayTouchCancelled(stage::Touch* /*touch*/) {}

    // ---- what a game calls
    // Its run is over: from now on no step and no touch reaches the game, and the ending follows
    // `delay` seconds later (at once for 0). Only the first call of a run, while it is played, counts.
    void finishRun(float delay);
    // Seeds the random source the games draw from with the current time.
    static void seedRandomFromClock();

private:
    // The fixed steps: content folder, texts, shared sheets, card slots, pause button, the game's
    // sheets and effects, its play field (buildPlayField), the opening, the per-frame schedule.
    bool initWithIndex(int gameIndex);
    void bindInput();
    void loadStringsJson();
    void loadGameContent();
    void addPauseButton();

    // ---- the frame's per-frame step and touch guard (bound by initWithIndex)
    // Returns at once unless a run is played and not paused; on the first running frame calls
    // gameBegin; afterwards gameStep.
    void gameSchedule(float dt);
    // Refuses unless a run is played and not paused, for any but the first finger, when the game
    // refuses, or inside the debounce; else shows the star burst and hands the touch on.
    bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    // The back key (and other keys) as they are let go.
    void onKeyReleased(stage::KeyCode key, stage::Event* event);
    // The alert dialog's answer (exit question: 0 "no", 1 "yes").
    void clickedButtonAtIndex(ToastBox* box, int index) override;

    // ---- opening and start
    // The opening screen: picture, faces, caption, narration after 2 s, start button after 1 s.
    void initOpeningScene();
    void startNarration();
    void menuEnableCallback(stage::Node* node);
    // The pulsing hand on `opening` that shows where a tap starts the run.
    void showTapCue(stage::Node* opening);
    void menuStartCallback(stage::Ref* sender);
    // Starts the run and the 3-2-1 countdown; `node` is the start fade on the opening layer.
    void startGame(stage::Node* node);
    void runCountdown();

    // ---- pause box
    void menuStopCallback(stage::Ref* sender);
    void menuResumeCallback(stage::Ref* sender);
    void menuSoundCallback(stage::Ref* sender);
    void menuExitCallback(stage::Ref* sender);
    PauseBox* pauseBox() const;

    // ---- ending, continuous play, home
    // The ending screen, once per run.
    void initEndingScene();
    // The play stops behind the ending: nothing of the game's field moves, calls back or sounds any
    // more. The cards' popups and flights go on (a card still flying lands in its slot).
    void stopPlayField();
    bool isFramePart(const stage::Node* node) const;
    void endingNarration();
    void menuReStartCallback(stage::Ref* sender);
    void menuRestartEnableCallback(stage::Node* node);
    // Opens the game after this one (after the last comes the first).
    void restartGame();
    void menuConfirmExitCallback(stage::Ref* sender);
    // Back to a new main menu.
    void exitGame();

    // "%d_%d%s": subject, this game's index, language suffix.
    std::string label() const;
    void reportGameEvent(const char* action) const;

    GameSetup setup_;
    int gameIndex_ = 0;
    Phase phase_ = Phase::Opening;
    bool started_ = false;
    bool paused_ = false;
    bool exitAsked_ = false;
    bool backKeyEnabled_ = false;
    RewardCards cards_;
    TouchGate touchGate_;
};
