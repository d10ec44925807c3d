// The shared state: settings with their store keys, the sound switch, the promotion-popup rotation,
// host queries and the face-picture helpers.
#include "Classes/shell/Util.h"

#include <cstdio>

#include "Classes/frame/GameKit.h"
#include "Classes/shell/HostBridge.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/store/settings_store.h"
#include "skeleton/skeleton_node.h"

Util* Util::s_player = nullptr;
bool Util::s_gateOffForThisRun = false;

namespace {

// Server time is counted in milliseconds; the popup period comes in hours.
constexpr float kPopupPeriodUnit = 3600000.0f;
constexpr const char* kDefaultChildName = "Zova";

}  // namespace

// Creation runs init(), which reads the three play switches from the store; a store installed
// later is not read unless init() is called again.
Util* Util::getInstance() {
    if (!s_player) {
        s_player = new Util();
        s_player->init();
    }
    return s_player;
}

// Pointers that callers kept from getInstance() dangle after this. The gate override lives outside
// the instance, so it is cleared separately.
void Util::resetForTesting() {
    delete s_player;
    s_player = nullptr;
    s_gateOffForThisRun = false;
}

stage::SettingsStore* Util::settings() { return stage::Stage::get().settings(); }

// Sets the selection, the server numbers and the play switches. `gameInfo`, the scene links, the
// names and the popup and event lists keep their values, so a second call is no full reset.
void Util::init() {
    languageSuffix = "_en";
    currentMusic = -1;
    gameSubject = gameIndex = storySubject = storyIndex = faceId = 0;
    popupPeriod = reviewPeriod = useBanner = useInterstitial = versionCode = active = 0;
    serverTime = popupSettingTime = 0;
    stage::SettingsStore* store = settings();
    isBackSound = store ? store->getBool("isBackSound", true) : true;
    isAutoPlay = store ? store->getBool("isAutoPlay", false) : false;
    isNarration = store ? store->getBool("isNarration", true) : true;
}

void Util::applySoundVolumes() {
    bool on = getInstance()->isBackSound;
    if (stage::Audio* audio = stage::Stage::get().audio()) {
        audio->setMusicVolume(on ? kMusicVolume : 0.0f);
        audio->setEffectsVolume(on ? kEffectsVolume : 0.0f);
    }
}

void Util::setIsBackground(bool on) {
    // The flag changes first because applySoundVolumes() reads it back from the instance. Without
    // a store the change lasts only as long as the instance.
    isBackSound = on;
    applySoundVolumes();
    if (stage::SettingsStore* store = settings()) {
        store->setBool("isBackSound", on);
        store->flush();
    }
}

// ---- promotion-popup rotation

void Util::savePopupInfo() {
    // Restarts the rotation when `popupSettingTime` differs from the stored time: a stored 5
    // against 5 keeps the saved index, against 6 the index goes back to 0. With no stored time, a
    // saved index of 0 or more is kept, and otherwise the rotation starts afresh.
    stage::SettingsStore* store = settings();
    if (!store) return;
    float storedSettingTime = store->getFloat("popup_setting_time", -1.0f);
    if (storedSettingTime < 0) {
        if (store->getInt("popup_index", -1) >= 0) return;
    } else if (storedSettingTime == popupSettingTime) {
        return;
    }
    resetPopupRotation();
}

// Needs a store; savePopupInfo() has checked for one before calling. The shown time of 0 makes a
// popup due as soon as the server time passes one period.
void Util::resetPopupRotation() {
    stage::SettingsStore* store = settings();
    store->setInt("popup_index", 0);
    store->setFloat("interval_popup_time", 0.0f);
    store->setFloat("popup_setting_time", popupSettingTime);
    store->flush();
}

bool Util::isTimeToShowPopup() {
    stage::SettingsStore* store = settings();
    float shownAt = store ? store->getFloat("interval_popup_time", 0.0f) : 0.0f;
    // The period counts from the last showing: with `popupPeriod` 2 and `shownAt` 1000000 the
    // popup is due once `serverTime` is above 1000000 + 7200000 = 8200000, not yet at that value
    // itself.
    return shownAt + static_cast<float>(popupPeriod) * kPopupPeriodUnit < serverTime;
}

// Also starts the waiting period at the present server time. An index at or past the end wraps to
// 0: with three popups 2 stays 2 and 3 becomes 0.
void Util::setPopupIndex(int index) {
    stage::SettingsStore* store = settings();
    if (!store) return;
    store->setInt("popup_index", index < static_cast<int>(popupList.size()) ? index : 0);
    store->setFloat("interval_popup_time", serverTime);
    store->setFloat("popup_setting_time", popupSettingTime);
    store->flush();
}

int Util::getPopupIndex() {
    stage::SettingsStore* store = settings();
    return store ? store->getInt("popup_index", -1) : -1;
}

// ---- platform and language

std::string Util::getOS() { return "android"; }

// Any stored number but 1 gives false. `absent` matters only with nothing stored: getLanguage()
// passes 1 and so answers "korean" there, while a plain isKorean() is false.
bool Util::isKorean(int absent) {
    stage::SettingsStore* store = settings();
    return (store ? store->getInt("is_korean", absent) : absent) == 1;
}

std::string Util::getLanguage() { return isKorean(1) ? "korean" : "english"; }

// The name runs from just after the last "/" before the first ".png" to the end of the path, so
// "http://host/a/b/pic.png?v=2" gives "pic.png?v=2". Without such a "/" the whole path is the name.
std::string Util::getImageName(const std::string& path) {
    size_t png = path.find(".png");
    size_t searchEnd = png == std::string::npos ? path.size() : png;
    // With `searchEnd` 0 (an empty path, or ".png" at the very start) `searchEnd - 1` would wrap
    // to the largest size_t and rfind() would search the whole string, so that case is answered
    // without a search.
    size_t slash = searchEnd == 0 ? std::string::npos : path.rfind('/', searchEnd - 1);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- host queries and links

bool Util::isWifiConnected() { return HostBridge::isWifiConnectedJNI(); }

bool Util::isNetWorkConnected() { return HostBridge::isNetWorkConnectedJNI(); }

int Util::getVersionCode() { return HostBridge::getVersionCodeJni(); }

std::string Util::getPackageID() { return HostBridge::getPackageID(); }

void Util::initBanner() { HostBridge::initBannerJNI(useBanner); }

void Util::initInterstitial() { HostBridge::initInterstitialJNI(useInterstitial); }

void Util::openNativeWebView(const std::string& url) { HostBridge::showWebViewJNI(url); }

void Util::moveEventWebView(const std::string& url) { HostBridge::moveWebView(url); }

void Util::move_app(const std::string& appId) { HostBridge::moveAppStoreJNI(appId); }

void Util::sendAnalastic(const std::string&, const std::string&, const std::string&) {}

void Util::updateApp() {
    HostBridge::forceUpdateAppJNI();
    HostBridge::exitApp(0);
}

// ---- the child's name

std::string Util::getChildName() {
    stage::SettingsStore* store = settings();
    std::string stored = store ? store->getString(kChildNameKey) : std::string();
    return stored.empty() ? kDefaultChildName : stored;
}

// ---- the grown-ups' gate

bool Util::isParentalGateOn() {
    // The override for this run wins over the setting; without a store the gate is on.
    if (s_gateOffForThisRun) return false;
    stage::SettingsStore* store = settings();
    return store ? store->getBool(kParentalGateKey, true) : true;
}

void Util::setParentalGateOffForThisRun(bool off) { s_gateOffForThisRun = off; }

// ---- face pictures

std::string Util::getFacePath(int n) { return GameKit::facePicturePath(0, n); }

bool Util::changeSpineFace(skel::SkeletonNode* skeleton, int set, int picture, const std::string& slotName) {
    const std::string facePath = GameKit::facePicturePath(set, picture);
    stage::logLine("changeSpineFace facePath === %s", facePath.c_str());
    // The slot is looked up before the picture, so a null skeleton or an unknown slot returns
    // false without loading anything.
    skel::Slot* slot = skeleton ? skeleton->findSlot(slotName) : nullptr;
    if (!slot) return false;
    stage::logLine("changeSpineFace attachmentName === %s", slot->attachmentName().c_str());
    stage::Assets* assets = stage::Stage::get().assets();
    stage::Texture* face = assets ? assets->textures().addImage(facePath) : nullptr;
    if (!face) {
        stage::logLine("changeSpineFace: %s could not be loaded, the face stays", facePath.c_str());
        return false;
    }
    // The whole face picture fills the region, whatever part of the atlas it showed before.
    return skeleton->replaceSlotTexture(slotName, face, skel::Slot::kWholePictureUVs);
}
