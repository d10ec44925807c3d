/*
 * Decides when the next promotion popup may appear and remembers whose turn it is. All state lives
 * in the settings store, so the turn outlasts a run of the app. A start-up reply may reset the
 * turn, the due check then compares the last showing with server time, and recording a showing
 * starts the next wait.
 */
#include "Classes/server/PopupRotation.h"

#include "Classes/server/ServerData.h"
#include "engine/runtime/stage.h"
#include "engine/store/settings_store.h"

namespace {

// Server time is counted in milliseconds; the popup period comes in hours.
constexpr float kPopupPeriodUnit = 3600000.0f;

stage::SettingsStore* store() { return stage::Stage::get().settings(); }

void restart(stage::SettingsStore& settings, const ServerData& data) {
    settings.setInt("popup_index", 0);
    settings.setFloat("interval_popup_time", 0.0f);
    settings.setFloat("popup_setting_time", data.popupSettingTime);
    settings.flush();
}

}  // namespace

void PopupRotation::restartIfChanged(const ServerData& data) {
    stage::SettingsStore* settings = store();
    if (!settings) return;
    float storedSettingTime = settings->getFloat("popup_setting_time", -1.0f);
    // Negative means no date was stored. A turn that already has an index is then left running;
    // with neither, a fresh one is written.
    if (storedSettingTime < 0) {
        if (settings->getInt("popup_index", -1) >= 0) return;
    } else if (storedSettingTime == data.popupSettingTime) {
        return;
    }
    restart(*settings, data);
}

bool PopupRotation::isDue(const ServerData& data) {
    stage::SettingsStore* settings = store();
    float shownAt = settings ? settings->getFloat("interval_popup_time", 0.0f) : 0.0f;
    // A period of 2 makes 7200000 ms. After a restart the last showing is 0, so a popup is due
    // once server time is past 7200000, not at it.
    return shownAt + static_cast<float>(data.popupPeriod) * kPopupPeriodUnit < data.serverTime;
}

void PopupRotation::recordShown(int index, const ServerData& data) {
    stage::SettingsStore* settings = store();
    if (!settings) return;
    // With three popups, 2 is stored as 2 and 3 as 0, which brings the turn round to the first.
    settings->setInt("popup_index", index < static_cast<int>(data.popupList.size()) ? index : 0);
    settings->setFloat("interval_popup_time", data.serverTime);
    // Stored with each showing so that restartIfChanged finds the same date next time and leaves
    // the turn alone.
    settings->setFloat("popup_setting_time", data.popupSettingTime);
    settings->flush();
}

int PopupRotation::storedIndex() {
    stage::SettingsStore* settings = store();
    return settings ? settings->getInt("popup_index", -1) : -1;
}
