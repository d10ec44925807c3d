/*
 * Answers whether the gate stands: the flag for this process wins over the stored setting, and
 * without a settings store the gate is on.
 */
#include "Classes/gate/GateSwitch.h"

#include "engine/runtime/stage.h"
#include "engine/store/settings_store.h"

namespace {

bool g_offForThisRun = false;

}  // namespace

bool GateSwitch::isOn() {
    if (g_offForThisRun) return false;
    stage::SettingsStore* store = stage::Stage::get().settings();
    return store ? store->getBool(kSettingsKey, true) : true;
}

void GateSwitch::setOffForThisRun(bool off) { g_offForThisRun = off; }
