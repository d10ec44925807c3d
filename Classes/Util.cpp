/*
 * Keeps one lazily created object holding the app's shared state: sound switches, language suffix,
 * current game and story numbers, and the popup rotation. The switches are read from the settings
 * store once, in init, while the rotation is read from the store at each query and flushed after
 * each change. Sound changes go from the flag to the audio volumes and then to the store. Host
 * queries and links are passed straight to HostBridge. Most of the code that uses the store or the
 * audio player copes with a null one.
 */
#include "Classes/Util.h"

#include "Classes/HostBridge.h"
#include "engine/assets/file_utils.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/store/settings_store.h"

Util* Util::s_player = nullptr;

namespace {

// Server time is counted in milliseconds; the popup period comes in hours.
constexpr float kPopupPeriodUnit = 3600000.0f;
constexpr float kMusicVolumeOn = 0.7f;
constexpr float kEffectsVolumeOn = 0.8f;

}  // namespace

Util* Util::getInstance() {
    if (!s_player) {
        // The pointer is set before init runs, so a getInstance call made during init would return
        // this object instead of creating a second one.
        s_player = new Util();
        s_player->init();
    }
    return s_player;
}

stage::SettingsStore* Util::settings() { return stage::Stage::get().settings(); }

stage::Audio* Util::audio() { return stage::Stage::get().audio(); }

// Returns kNoEffect when there is no audio player or the sound switch is off, so callers must be
// ready for an id that names no playing sound.
stage::EffectId Util::playEffect(const std::string& file) {
    stage::Audio* player = audio();
    if (!player || !getInstance()->isBackSound) return stage::kNoEffect;
    return player->playEffect(file);
}

void Util::init() {
    languageSuffix = "_en";
    currentMusic = -1;
    gameSubject = gameIndex = storySubject = storyIndex = faceId = 0;
    popupPeriod = reviewPeriod = useBanner = useInterstitial = versionCode = active = 0;
    serverTime = popupSettingTime = 0;
    stage::SettingsStore* store = settings();
    // Without a store, or before a first save, sound and narration start on and auto-play starts
    // off.
    isBackSound = store ? store->getBool("isBackSound", true) : true;
    isAutoPlay = store ? store->getBool("isAutoPlay", false) : false;
    isNarration = store ? store->getBool("isNarration", true) : true;
}

void Util::applySoundVolumes() {
    bool on = getInstance()->isBackSound;
    if (stage::Audio* player = audio()) {
        player->setMusicVolume(on ? kMusicVolumeOn : 0.0f);
        player->setEffectsVolume(on ? kEffectsVolumeOn : 0.0f);
    }
}

void Util::setIsBackground(bool on) {
    // The flag must change first, because applySoundVolumes reads it back through getInstance to
    // choose the volumes.
    isBackSound = on;
    applySoundVolumes();
    if (stage::SettingsStore* store = settings()) {
        store->setBool("isBackSound", on);
        store->flush();
    }
}

// ---- promotion-popup rotation

void Util::savePopupInfo() {
    stage::SettingsStore* store = settings();
    if (!store) return;
    float storedSettingTime = store->getFloat("popup_setting_time", -1.0f);
    // A negative time means none was saved. An index already stored then keeps its rotation;
    // otherwise the rotation starts afresh. With a saved time, only a value different from
    // popupSettingTime restarts it.
    if (storedSettingTime < 0) {
        if (store->getInt("popup_index", -1) >= 0) return;
    } else if (storedSettingTime == popupSettingTime) {
        return;
    }
    resetPopupRotation();
}

// Needs a settings store; savePopupInfo returns early when there is none. The zero showing time
// makes the next popup due once serverTime exceeds one period.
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
    // The comparison is strict: with a period of 2 hours and a last showing at 0, the popup is due
    // only after 7,200,000 ms.
    return shownAt + static_cast<float>(popupPeriod) * kPopupPeriodUnit < serverTime;
}

void Util::setPopupIndex(int index) {
    stage::SettingsStore* store = settings();
    if (!store) return;
    // An index past the end wraps to the first popup: with three popups, 3 is stored as 0. An
    // empty list also gives 0.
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

bool Util::isKorean(int absent) {
    // `absent` stands in both for a missing store and for a missing key, and only the value 1
    // counts as Korean. getLanguage passes 1, so it answers "korean" until a choice is saved.
    stage::SettingsStore* store = settings();
    return (store ? store->getInt("is_korean", absent) : absent) == 1;
}

std::string Util::getLanguage() { return isKorean(1) ? "korean" : "english"; }

// The name runs from just after the last "/" before the first ".png" to the end of the path, so
// "http://host/a/b/pic.png?v=2" gives "pic.png?v=2". Without such a "/" the whole path is the name.
std::string Util::getImageName(const std::string& path) {
    size_t png = path.find(".png");
    size_t searchEnd = png == std::string::npos ? path.size() : png;
    // When the path is empty or begins with ".png", searchEnd - 1 would wrap round to the largest
    // size_t and search the whole path, so that case counts as no slash.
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

void Util::updateApp() {
    // The update request has to go out before exitApp ends the app.
    HostBridge::forceUpdateAppJNI();
    HostBridge::exitApp(0);
}
