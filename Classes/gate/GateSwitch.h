// Whether links out of the app wait behind the grown-ups' gate: the stored "parentalGate" (on when
// absent), unless this process turned the gate off (playroom --no-gate, for scripted runs).
#pragma once

class GateSwitch {
public:
    static constexpr const char* kSettingsKey = "parentalGate";

    static bool isOn();
    // Turns the gate off (or on again) for this process only, whatever the setting says; the
    // setting is left as it is.
    static void setOffForThisRun(bool off);
};
