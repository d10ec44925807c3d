/*
 * Runs one question from drawing digits to a final outcome, which later calls to enter then repeat
 * without taking the digit.
 */
#include "Classes/gate/GateChallenge.h"

#include <algorithm>

#include "engine/base/random.h"

GateChallenge::GateChallenge() { draw(); }

// Different digits, so a child pressing one key again and again never passes.
void GateChallenge::draw() {
    for (int i = 0; i < kDigits; ++i) {
        int digit;
        do {
            // Redraws until the digit differs from those before it; the first has none to compare
            // with.
            digit = stage::randomRange(0, 9);
        } while (std::find(digits_.begin(), digits_.begin() + i, digit) != digits_.begin() + i);
        digits_[i] = digit;
    }
    entered_ = 0;
}

GateChallenge::Outcome GateChallenge::enter(int digit) {
    if (triesLeft_ == 0) return Outcome::Refused;
    if (passed_) return Outcome::Passed;
    // Stays in range because a full answer either passes or sets entered_ back to 0.
    answer_[entered_++] = digit;
    if (entered_ < kDigits) return Outcome::Pending;
    if (answer_ == digits_) {
        passed_ = true;
        return Outcome::Passed;
    }
    if (--triesLeft_ == 0) {
        entered_ = 0;
        return Outcome::Refused;
    }
    draw();
    return Outcome::Wrong;
}
