/*
 * Supplies the child's name for captions and the path of its recording; a missing store and an
 * empty stored name both lead to the default, so get() never returns an empty string.
 */
#include "Classes/shell/ChildName.h"

#include "Classes/shell/ParentFiles.h"

#include "engine/runtime/stage.h"
#include "engine/store/settings_store.h"

std::string ChildName::get() {
    stage::SettingsStore* store = stage::Stage::get().settings();
    std::string stored = store ? store->getString(kSettingsKey) : std::string();
    return stored.empty() ? kDefault : stored;
}

std::string ChildName::voicePath() { return ParentFiles::find("name0_0.wav"); }
