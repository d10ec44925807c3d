// GameScene: the frame every mini-game runs in, and the base layer of each game. It loads the game's
// content folder and texts, shows the opening picture with the child's face and the start button,
// counts down 3-2-1, opens the pause box (with the sound switch) from its button or the back key,
// awards reward cards (popup, slots, the ending's card row), shows the ending and then moves on to
// the next game (continuous play) or home. A game subclass builds its play field in its own `init`
// (after calling GameScene::init), plays in its touch hooks and per-frame schedule, and ends its run
// with `initEndingScene`.
#pragma once

#include <string>
#include <unordered_set>

#include "Classes/FacePlacement.h"
#include "Classes/StringTable.h"
#include "Classes/ToastBoxDelegate.h"
#include "engine/runtime/keyboard_listener.h"
#include "engine/runtime/touch.h"
#include "engine/scene/layer.h"

namespace stage {
class ColorLayer;
class Menu;
class MenuItem;
class Sprite;
class SpriteFrame;
}  // namespace stage

class GameScene : public stage::Layer, public ToastBoxDelegate {
public:
    // ---- tags, z-orders and names of what the shell puts on the game layer
    static constexpr int kItemPopupTag = -128;
    static constexpr int kCaptionTag = 0;
    static constexpr int kEndingCaptionTag = 2;
    static constexpr int kCardMenuTag = 0;
    static constexpr int kCardSlotLayerTag = 1;
    // Won cards sit in `cardLayer` with this tag plus their slot number.
    static constexpr int kWonCardTagBase = 10;
    static constexpr int kOptionMenuZ = 10;
    static constexpr int kCardLayerZ = 12;
    static constexpr int kEffectZ = 98;
    static constexpr int kCoverZ = 99;
    static constexpr int kPopupZ = 100;
    static constexpr int kPauseBoxZ = 101;
    // Node names, for finding the shell's screens in the scene graph.
    static constexpr const char* kOpeningLayerName = "opening";
    static constexpr const char* kPauseBoxName = "pauseBox";
    static constexpr const char* kCardPopupName = "cardPopup";
    static constexpr const char* kEndingLayerName = "ending";
    // Seconds: the back key's delay after an opening begins, the start button's delay, the start fade.
    static constexpr float kBackKeyDelay = 2.0f;
    static constexpr float kNarrationDelay = 2.0f;
    static constexpr float kStartEnableDelay = 1.0f;
    static constexpr float kRestartEnableDelay = 3.0f;
    static constexpr float kSceneFadeSeconds = 3.0f;
    static constexpr int kMaxFaces = 10;

    // ---- construction (the game's own init calls this after setting cardStyle and cardSlotCount)
    bool init() override;
    ~GameScene() override;

    // ---- hooks a game overrides
    // Touch hooks, bound by registerTouchListener; the default claims nothing.
    virtual bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    virtual void onTouchMoved(stage::Touch* touch, stage::Event* event);
    virtual void onTouchEnded(stage::Touch* touch, stage::Event* event);
    virtual void onTouchCancelled(stage::Touch* touch, stage::Event* event);
    // The back key (and other keys) as they are let go.
    virtual void onKeyReleased(stage::KeyCode key, stage::Event* event);
    // The alert dialog's answer (exit question: 0 "no", 1 "yes").
    void clickedButtonAtIndex(ToastBox* box, int index) override;
    // Opens / closes the pause box.
    virtual void menuStopCallback(stage::Ref* sender);
    virtual void menuResumeCallback(stage::Ref* sender);
    // Does nothing; kept for games that start without the opening.
    virtual void directPlay();
    // Resets a run for the games that do it here rather than in their own first frame.
    virtual void gameBegin();

    // ---- opening and start
    // The opening screen: picture, faces, caption, narration after 2 s, start button after 1 s.
    void initOpeningScene(stage::Node* node);
    void startNarration();
    void menuEnableCallback(stage::Node* node);
    void menuStartCallback(stage::Ref* sender);
    // Starts the run and the 3-2-1 countdown; `node` is the start fade on the opening layer.
    void startGame(stage::Node* node);

    // ---- pause box
    void menuSoundCallback(stage::Ref* sender);
    void menuExitCallback(stage::Ref* sender);

    // ---- ending, continuous play, home
    // The ending screen; the game calls it when its run is over.
    void initEndingScene();
    void endingNarration();
    void menuReStartCallback(stage::Ref* sender);
    void menuRestartEnableCallback(stage::Node* node);
    // Opens the next game (after the last comes the first).
    void restartGame();
    void menuConfirmExitCallback(stage::Ref* sender);
    // Back to a new main menu.
    void exitGame();

    // ---- reward cards
    // A card won (`value` >= 0: its sound number) or shown again from the ending (`value` < 0).
    void showGetItemPopup(stage::SpriteFrame* card, int value);
    // End of a card's popup: the card flies into the next free slot.
    void setItemAnimation(stage::Node* card, int value);
    // End of a card shown again from the ending.
    void endItemAnimation(stage::Node* card);
    // A card of the ending row was tapped.
    void menuItemClickCallback(stage::Ref* item);

    // ---- shared operations
    // The star burst at `pos` (game-layer space) for every accepted touch.
    void showEffect(stage::Vec2 pos);
    // Touch debounce: false while a touch was accepted less than 0.1 s ago.
    bool touchStart();
    void setTouchStart();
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

    // ---- state the games share (names as every game speaks of them)
    std::string gamePath;
    StringTable gameStrings;
    std::string opText, edText;
    FacePlacement opFace, opSubFace, edFace;
    stage::Size visibleSize;
    stage::Menu* optionMenu = nullptr;
    stage::Layer* cardLayer = nullptr;
    stage::MenuItem* startButton = nullptr;
    stage::Sprite* itemPopupCard = nullptr;
    stage::Sprite* faceSprite = nullptr;
    float faceY[kMaxFaces] = {};
    stage::ColorLayer* coverLayer = nullptr;
    stage::MenuItem* pauseCancelItem = nullptr;
    int narrationId = 0;
    bool isBackKeyEnabled = false;
    bool isTouchLocked = false;
    bool isStarted = false;
    bool isPaused = false;
    bool isNotPlaying = false;
    bool isEnding = false;
    bool isExitAsked = false;
    int cardCount = 0;
    int cardStyle = 1;
    int cardValues[kMaxFaces] = {};
    int cardSlotCount = 10;

protected:
    // Binds the touch hooks above to a one-by-one listener on this layer (game init, step 3).
    void registerTouchListener();
    // "%d_%d%s" with the subject, index and language suffix (analytics label, content folder).
    static std::string gameLabel();
    // Seeds the random source the games draw from with the current time.
    static void seedRandomFromClock();

private:
    void loadSharedSheets();
    void loadStringsJson();
    void addCardSlots();
    void addPauseButton();
    void addItemPopupLayer();
    void runCountdown();
    void addEndingCardRow();
    stage::Node* itemPopupLayer() const;
    void reportGameEvent(const char* action) const;

    // Scheduler targets the pause box paused, to be resumed when it closes or the game exits.
    std::unordered_set<const void*> pausedTargets_;
};
