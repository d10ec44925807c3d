// Answering the grown-ups' gate in tests, as a parent would: read the digits it asks for from the
// words it shows and tap their keys, rightly or wrongly. Any app test can call these.
#pragma once

#include <string>
#include <vector>

#include "Classes/gate/ParentalGate.h"
#include "engine/runtime/test_driver.h"

namespace app_testing {

// The gate on screen now, or null.
ParentalGate* shownGate();
// The words the gate asks for ("seven, two, five"); empty without a gate.
std::string gateWords();
// Those words read back as digits with the words of the language now chosen; empty when one is
// unknown.
std::vector<int> askedDigits();
// Taps the keys of `digits` in order; false when a key is not on screen.
bool tapGateKeys(stage::TestDriver& driver, const std::vector<int>& digits);
// Answers the gate from its words and steps a frame; false without a gate.
bool passGate(stage::TestDriver& driver);
// Taps the gate's close button; false without a gate.
bool closeGate(stage::TestDriver& driver);
// Taps the asked digits in the wrong order; false without a gate.
bool answerGateWrongly(stage::TestDriver& driver);

}  // namespace app_testing
