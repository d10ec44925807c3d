/*
 * Offers the gate helpers as fixture methods, for tests that also need the game fixture. passGate
 * and answerGateWrongly both start from askedDigits, which turns the label's words into digits,
 * and end in tapKeys, which taps by tag.
 */
#include "tests/app/gate_fixture.h"

#include "Classes/GateKeypad.h"
#include "Classes/GateWords.h"
#include "Classes/StringTable.h"
#include "engine/scene/label.h"

namespace app_testing {

ParentalGate* GateFixture::gate() const { return ParentalGate::shown(); }

std::string GateFixture::gateWords() const {
    ParentalGate* shown = gate();
    auto* label = shown ? dynamic_cast<stage::Label*>(shown->panel->getChildByTag(ParentalGate::kTagDigitWords)) : nullptr;
    return label ? label->getString() : std::string();
}

std::vector<int> GateFixture::askedDigits() const {
    // The English table is loaded whatever language the app uses, so a gate worded in another
    // language yields no digits and passGate returns false.
    GateWords english(StringTable::load(StringTable::gameTableName("_en")));
    std::vector<int> digits;
    std::string words = gateWords();
    for (size_t start = 0; start < words.size();) {
        size_t comma = words.find(", ", start);
        std::string word = words.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int found = -1;
        for (int d = 0; d <= 9; ++d) {
            if (english.digit(d) == word) found = d;
        }
        // Digits already read are dropped too, so a half-understood question is never tapped as an
        // answer.
        if (found < 0) return {};
        digits.push_back(found);
        start = comma == std::string::npos ? words.size() : comma + 2;
    }
    return digits;
}

bool GateFixture::tapKeys(const std::vector<int>& digits) {
    for (int d : digits) {
        if (!tapTag(GateKeypad::kTagKeyBase + d)) return false;
    }
    return true;
}

bool GateFixture::passGate() {
    std::vector<int> digits = askedDigits();
    // The checks run left to right, so no key is tapped unless a gate is shown and all its digits
    // were read. No frame is stepped after the last tap.
    return gate() && digits.size() == GateChallenge::kDigits && tapKeys(digits);
}

bool GateFixture::answerGateWrongly() {
    std::vector<int> digits = askedDigits();
    if (!gate() || digits.empty()) return false;
    // The asked digits in reverse: different, since they are three different digits.
    return tapKeys({digits[2], digits[1], digits[0]});
}

}  // namespace app_testing
