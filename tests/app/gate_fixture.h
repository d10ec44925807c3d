// What the tests of links out of the app share: find the grown-ups' gate, read the digits it asks
// for from the words it shows (as a parent would), and answer it rightly or wrongly.
#pragma once

#include <string>
#include <vector>

#include "Classes/ParentalGate.h"
#include "tests/app/game_fixture.h"

namespace app_testing {

class GateFixture : public GameFixture {
protected:
    // The gate on screen now, or null.
    ParentalGate* gate() const;
    // The words the gate asks for ("seven, two, five"); empty without a gate.
    std::string gateWords() const;
    // Those words read back as digits with the English table's words; empty when one is unknown.
    std::vector<int> askedDigits() const;
    // Taps the keys of `digits` in order; false when a key is not on screen.
    bool tapKeys(const std::vector<int>& digits);
    // Answers the gate as a parent would, from its words; false without a gate.
    bool passGate();
    // Taps three keys that are not the answer; false without a gate.
    bool answerGateWrongly();
};

}  // namespace app_testing
