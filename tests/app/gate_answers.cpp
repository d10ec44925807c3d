/*
 * Answers the gate using only what it shows. gateWords reads the label on the panel, askedDigits
 * turns those words into digits, and both the right and the wrong answer go through tapGateKeys.
 * Nothing is kept between calls: the gate is looked up afresh each time.
 */
#include "tests/app/gate_answers.h"

#include "Classes/gate/GateKeypad.h"
#include "Classes/gate/GateWords.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"

namespace app_testing {

ParentalGate* shownGate() { return ParentalGate::shown(); }

std::string gateWords() {
    ParentalGate* gate = shownGate();
    auto* label = gate ? dynamic_cast<stage::Label*>(gate->panel->getChildByTag(ParentalGate::kTagDigitWords)) : nullptr;
    return label ? label->getString() : std::string();
}

// Splits the text at ", ", so "seven, two, five" gives 7, 2, 5 when those are the current
// language's words. No text gives no digits, and one unknown word discards those already found.
std::vector<int> askedDigits() {
    const GateWords words = GateWords::forCurrentLanguage();
    std::vector<int> digits;
    const std::string shown = gateWords();
    for (size_t start = 0; start < shown.size();) {
        size_t comma = shown.find(", ", start);
        std::string word = shown.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int found = -1;
        for (int d = 0; d <= 9; ++d) {
            if (words.digit(d) == word) found = d;
        }
        if (found < 0) return {};
        digits.push_back(found);
        start = comma == std::string::npos ? shown.size() : comma + 2;
    }
    return digits;
}

bool tapGateKeys(stage::TestDriver& driver, const std::vector<int>& digits) {
    for (int d : digits) {
        stage::Node* key = nullptr;
        for (stage::Node* node : driver.findAllByTag(GateKeypad::kTagKeyBase + d)) {
            // Several nodes may carry the key's tag; the last one visible on screen is tapped.
            // Keys tapped before a missing one stay tapped.
            if (stage::TestDriver::isVisibleOnScreen(node)) key = node;
        }
        if (!key || !driver.tapNode(key)) return false;
    }
    return true;
}

bool passGate(stage::TestDriver& driver) {
    std::vector<int> digits = askedDigits();
    if (!shownGate() || digits.size() != GateChallenge::kDigits || !tapGateKeys(driver, digits)) return false;
    driver.stepFrames(1);
    return true;
}

bool closeGate(stage::TestDriver& driver) {
    ParentalGate* gate = shownGate();
    stage::Node* close = gate ? gate->buttonMenu->getChildByTag(ParentalGate::kTagClose) : nullptr;
    return close && driver.tapNode(close);
}

bool answerGateWrongly(stage::TestDriver& driver) {
    std::vector<int> digits = askedDigits();
    // The size check also guards the three indexed reads below.
    if (!shownGate() || digits.size() != GateChallenge::kDigits) return false;
    // Three different digits, so the reverse order is another answer.
    return tapGateKeys(driver, {digits[2], digits[1], digits[0]});
}

}  // namespace app_testing
