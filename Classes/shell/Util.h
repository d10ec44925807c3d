// The app's one piece of process-wide state: the per-build menu configuration, the current selection,
// the sound and play settings (kept in the settings store), the live-scene links, the server's
// start-up data and a few host queries and face-picture helpers. Created on first use, never
// destroyed; only the main thread touches it, so nothing here is locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/server/EventInfo.h"
#include "Classes/server/PopupInfo.h"
#include "engine/base/geometry.h"

namespace skel {
class SkeletonNode;
}
namespace stage {
class SettingsStore;
}
class GameScene;
class ToastBox;

// What the main menu of this build shows; filled once per process by the logo scene.
struct GAME_INFO {
    int gameCount = 0;                            // game items in the menu; item i opens game i
    std::string backImage;                        // the endlessly scrolling landscape picture
    std::string backOverlayImage;                 // laid on each landscape copy; empty = none
    stage::Vec2 mainCharacterPos;                 // the menu's main character
    std::vector<stage::Vec2> backCharacterPos;    // the landscape characters, one per name
    std::vector<std::string> backCharacterNames;  // their skeleton stems ("%s.json" + "%s.atlas")
    std::string mainCharacterName;                // skeleton stem of the main character; empty = "all"
    std::string titleImage;                       // the menu title picture
    std::string thumbPrefix;                      // frame-name prefix of the game thumbnails
    std::string voicePrefix;                      // path prefix of the characters' voices
    std::string atlasName;                        // stem of the menu's sprite sheet
};

class Util {
public:
    static Util* getInstance();
    // The instance if it exists, else null (for clean-up code that must not create it).
    static Util* existingInstance() { return s_player; }
    // Forgets the instance, as if the process had ended; the next getInstance() starts afresh.
    // For tests that start the app a second time in one process.
    static void resetForTesting();

    // ---- settings
    // Loads the play settings from the store; the defaults when there is no store.
    void init();
    // The sound switch: flag, music volume (0.7 / 0), effects volume (0.8 / 0), store, flush.
    void setIsBackground(bool on);
    // The switch's volumes while sound is on (off, both are 0); set for the current isBackSound.
    static constexpr float kMusicVolume = 0.7f;
    static constexpr float kEffectsVolume = 0.8f;
    static void applySoundVolumes();
    // The settings store of the running app, or null when none is installed.
    static stage::SettingsStore* settings();

    // ---- promotion-popup rotation (server time units)
    void savePopupInfo();
    bool isTimeToShowPopup();
    void setPopupIndex(int index);
    int getPopupIndex();

    // ---- platform and language
    static std::string getOS();
    // "korean" when the stored "is_korean" is 1 (1 when absent), else "english".
    static std::string getLanguage();
    // True when the stored "is_korean" is 1; `absent` is the answer when it was never stored.
    static bool isKorean(int absent = 0);
    // The file name of a picture URL or path (see Util.cpp).
    static std::string getImageName(const std::string& path);

    // ---- host queries and links
    bool isWifiConnected();
    bool isNetWorkConnected();
    int getVersionCode();
    std::string getPackageID();
    void initBanner();
    void initInterstitial();
    void openNativeWebView(const std::string& url);
    void moveEventWebView(const std::string& url);
    void move_app(const std::string& appId);
    // Opens the store for the forced update, then ends the program with status 0.
    void updateApp();
    // The games' analytics hook (category, action, label): this app collects nothing, so it sends nothing.
    static void sendAnalastic(const std::string& category, const std::string& action, const std::string& label);

    // ---- face pictures
    // The path of "face0_<n>.png": in the writable directory when a file of that name is there,
    // else the bare name for the asset search paths (GameKit::writableFirst).
    static std::string getFacePath(int n);
    // Draws "face<set>_<picture>.png" (the writable directory's before the shipped one) into the
    // region of `slotName`; false when there is no such slot.
    static bool changeSpineFace(skel::SkeletonNode* skeleton, int set, int picture, const std::string& slotName);

    // ---- the child's name
    // Settings key of the name a parent gave with playroom-face.
    static constexpr const char* kChildNameKey = "childName";
    // The name the captions show: the stored "childName" when a parent set one, else "Zova".
    // The menu and the story opener both take `childName` from here.
    static std::string getChildName();

    // ---- the grown-ups' gate before links out of the app
    static constexpr const char* kParentalGateKey = "parentalGate";
    // True while links must pass the gate: the stored "parentalGate" (on when absent), unless this
    // process turned the gate off.
    static bool isParentalGateOn();
    // Turns the gate off (or on again) for this process only, whatever the setting says: for
    // scripted runs (playroom --no-gate). The setting is left as it is.
    static void setParentalGateOffForThisRun(bool off);

    // ---- per-build menu configuration
    GAME_INFO gameInfo;

    // ---- selection
    int gameSubject = 0;
    int gameIndex = 0;
    int storySubject = 0;
    int storyIndex = 0;
    int faceId = 0;
    std::string languageSuffix = "_en";

    // ---- play settings (mirrored in the settings store)
    bool isBackSound = true;
    bool isAutoPlay = false;
    bool isNarration = true;

    // ---- live scene links (not owned)
    GameScene* currentGame = nullptr;
    ToastBox* currentToast = nullptr;
    int currentMusic = -1;

    // ---- story caption names
    std::string childName = "Zova";
    std::string childName2;

    // ---- server data (start-up exchange)
    int popupPeriod = 0;
    int reviewPeriod = 0;
    float serverTime = 0;
    float popupSettingTime = 0;
    int useBanner = 0;
    int useInterstitial = 0;
    std::string serverLanguage;
    int versionCode = 0;
    int active = 0;
    std::string youtubeLink, youtubeImage;
    std::string morePackage, moreIcon;
    std::vector<PopupInfo> popupList;
    std::vector<EventInfo> eventList;

private:
    Util() = default;
    void resetPopupRotation();

    static Util* s_player;
    static bool s_gateOffForThisRun;
};
