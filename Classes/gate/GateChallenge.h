// The question of the grown-ups' gate: three different digits to be tapped in order, new for each
// try. A wrong answer draws new digits; after the last try the gate gives up. Holds no pictures, so
// its rules are tested on their own.
#pragma once

#include <array>

class GateChallenge {
public:
    static constexpr int kDigits = 3;
    static constexpr int kTries = 3;
    using Digits = std::array<int, kDigits>;

    enum class Outcome {
        Pending,  // more digits to come
        Passed,   // the digits asked for, in order
        Wrong,    // another answer; new digits are drawn
        Refused,  // wrong on the last try
    };

    // Draws the first digits from the app's random source.
    GateChallenge();

    // ---- the question
    const Digits& digits() const { return digits_; }
    // The current answer: its first entered() digits count.
    const Digits& answer() const { return answer_; }
    int entered() const { return entered_; }
    int triesLeft() const { return triesLeft_; }

    // ---- answering
    // Takes one tapped digit (0-9); the outcome once the answer is complete.
    Outcome enter(int digit);

private:
    void draw();

    Digits digits_{};
    Digits answer_{};
    int entered_ = 0;
    int triesLeft_ = kTries;
    bool passed_ = false;
};
