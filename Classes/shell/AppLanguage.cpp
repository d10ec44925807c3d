/*
 * Reads the language choice from the settings; without a store `absent` is the answer, so
 * isKorean() then says false by default while name() says "korean".
 */
#include "Classes/shell/AppLanguage.h"

#include "engine/runtime/stage.h"
#include "engine/store/settings_store.h"

bool AppLanguage::isKorean(int absent) {
    stage::SettingsStore* store = stage::Stage::get().settings();
    return (store ? store->getInt(kSettingsKey, absent) : absent) == 1;
}

std::string AppLanguage::name() { return isKorean(1) ? "korean" : "english"; }
