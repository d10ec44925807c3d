// The words of the grown-ups' gate, from the string table of the language now chosen: the title,
// the request and the digits written as words ("seven, two, five"), which a parent reads at once
// and a small child cannot. A word the table lacks is taken in English, so the gate stays passable
// with broken content.
#pragma once

#include <string>

#include "Classes/gate/GateChallenge.h"
#include "Classes/shell/StringTable.h"

class GateWords {
public:
    // Keys of the gate's entries in the string tables; the digits are kDigitKey + "0" ... "9".
    static constexpr const char* kTitleKey = "gate_title";
    static constexpr const char* kRequestKey = "gate_request";
    static constexpr const char* kWrongKey = "gate_wrong";
    static constexpr const char* kShutKey = "gate_shut";
    static constexpr const char* kLinkFailedKey = "link_failed";
    static constexpr const char* kOkKey = "ok";
    static constexpr const char* kDigitKey = "gate_digit_";

    // The words of the Korean table when "is_korean" is 1, else of the game table.
    static GateWords forCurrentLanguage();
    // No table: every text in English.
    GateWords() = default;
    explicit GateWords(StringTable table);

    std::string title() const;
    // "seven, two, five": the digits to tap, as words.
    std::string digitsInWords(const GateChallenge::Digits& digits) const;
    // The request above them ("Grown-ups, please tap these numbers:").
    std::string request() const;
    // Said after a wrong answer, before the new digits.
    std::string wrong() const;
    // Shown while wrong answers keep the gate shut, with the whole seconds left.
    std::string shut(int seconds) const;
    // Above the address of a page that could not be opened after the gate (LinkNotice), and its button.
    std::string linkFailed() const;
    std::string ok() const;
    std::string digit(int digit) const;

private:
    std::string text(const std::string& key) const;

    StringTable table_;
};
