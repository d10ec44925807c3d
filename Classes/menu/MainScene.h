// The home screen: an endlessly scrolling landscape with animated characters on it, the title, the
// game thumbnails and the back-key handling (closing popups, the quit question). Touching a landscape
// character makes it and its twin on the other landscape copy perform and speak. The start-up
// exchange with the server decides when the header and the thumbnails appear (requestInfo).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/shell/StringTable.h"
#include "Classes/popups/ToastBoxDelegate.h"
#include "engine/base/ref.h"
#include "engine/runtime/keyboard_listener.h"
#include "engine/scene/layer.h"

namespace skel {
class SkeletonNode;
}
namespace stage {
class Event;
class Menu;
class Parallax;
class Scene;
class Touch;
}
class ScaleMenuItem;

class MainScene : public stage::Layer, public ToastBoxDelegate {
public:
    // ---- tags of the popups and overlays on this layer
    static constexpr int kTagLoading = 2;
    static constexpr int kTagOptionPopup = 100;
    static constexpr int kTagNoticeToast = 102;  // forced-update or language notice
    static constexpr int kTagPromotionPopup = 103;
    static constexpr int kTagQuitDialog = 105;
    static constexpr int kTagMaintenance = 106;
    static constexpr int kTagEventPopup = 107;
    static constexpr int kTagStoryShelf = 108;
    static constexpr int kTagNetworkError = 190;
    // Width of this build's landscape picture: a touch past it is on the second copy.
    static constexpr float kLandscapeWidth = 2048;
    static constexpr float kLandscapeScrollSeconds = 10;
    // Delay between choosing a game and the fade into it, and the fade's length.
    static constexpr float kGameStartDelay = 1;
    static constexpr float kGameFadeSeconds = 3;

    static stage::Scene* createScene();
    ~MainScene() override;

    // ---- construction
    bool init() override;
    // Landscape, characters and title; then starts the start-up exchange.
    void makeBg();
    // The thumbnail grid (rebuilt on every call).
    void makeMenu();

    // ---- the way into a game
    void gameCallBack(stage::Ref* sender);
    // Game `index`'s title voice, then after 1 s goGame.
    void startChosenGame(int index);
    // Fades into game `index`; an index with no game leaves the menu as it was.
    void goGame(int index);

    // ---- input
    bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    void onKeyReleased(stage::KeyCode key, stage::Event* event);

    // ---- dialogs and the waiting indicator
    // The quit question; "yes" ends the app.
    void showQuitQuestion();
    void showLoading();
    void hideLoading();
    // Every dialog of the menu reports through a callback, so this does nothing.
    void clickedButtonAtIndex(ToastBox* toast, int index) override;

    // ---- server-driven flow (start-up exchange, header buttons, notices)
    // Network check, then the start-up exchange behind the waiting indicator.
    void requestInfo();
    // The header buttons (promoted app, video channel, setup) and the thumbnail grid.
    void setHeader();
    void callbackHeaderButtons(stage::Ref* sender);
    // The first event of the server's list; when none is left, the promotion popup if due.
    void showEventPopUp();
    // Drops the first event (it was shown or closed) and offers the next notice.
    void offerNextEvent();
    void showAppAdPopUp();
    // The popup that only ends the app: the network or the exchange failed.
    void showNetworkError();
    // The option popup's language entry: a notice that changes nothing.
    void changeLanguage();
    // The privacy-policy page in the host's web view.
    void showWebView();
    // The host's resume callback: after 0.3 s the next notice is offered.
    void onResume();

    // ---- header button tags
    static constexpr int kTagMoreApp = 0;
    static constexpr int kTagVideo = 1;
    static constexpr int kTagSetup = 3;

    // ---- state
    stage::Layer* contentLayer = nullptr;
    stage::Menu* headerMenu = nullptr;
    stage::Menu* gameMenu = nullptr;
    stage::Menu* topMenu = nullptr;
    // The book button that opens the story shelf (built with the grid).
    stage::Menu* storyMenu = nullptr;
    StringTable strings;
    // 0 = main character, then the landscape characters: first copy, then their twins. A character
    // whose files are missing leaves a null in its place.
    std::vector<stage::RefPtr<skel::SkeletonNode>> characters;
    bool touchEnabled = false;
    bool updateLocked = false;
    bool firstBuild = true;

private:
    void loadSheets();
    void makeLandscape();
    void addMainCharacter();
    void addLandscapeCharacters(stage::Node* copy);
    // Makes a character skeleton idle on track 0 and returning to idle after each reaction.
    void setUpCharacter(skel::SkeletonNode* character);
    // Index of the twin of landscape character `i` on the other copy.
    int twinOf(int i) const;
    void performReaction(skel::SkeletonNode* character);
    // The voice of landscape character `number` (1 = the first name).
    void playVoice(int number);
    void setMenusEnabled(bool enabled);
    bool closeOpenPopup();

    stage::Parallax* landscape_ = nullptr;
    // The landscape picture's real width (kLandscapeWidth until it is loaded), so another picture
    // still maps touches on the second copy right.
    float landscapeWidth_ = kLandscapeWidth;

    // ---- server-driven flow
    void onStartupResult(bool success);
    // Adds a popup at (0, 0) with `tag` at z `z`.
    void addPopup(stage::Node* popup, int z, int tag);
    void showMaintenance();
    void showUpdateNotice();
    ScaleMenuItem* addHeaderButton(const std::string& picture, int tag, stage::Vec2 position);
    void reportMoreApp(const std::string& action);
    // Expires with the menu, so a late server reply never reaches a menu that is gone.
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};
