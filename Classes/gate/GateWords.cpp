/*
 * Gives the gate its texts in the current language and builds those that need a number or digits
 * put in. The getters go through text(), which tries the loaded string table first, then the
 * built-in English map, and last falls back to an empty string. forCurrentLanguage() picks the
 * table once, so an object made earlier keeps its language.
 */
#include "Classes/gate/GateWords.h"

#include <map>

#include "Classes/shell/AppLanguage.h"
#include "engine/base/log.h"

namespace {

// The English entries, for a table that lacks one (the string tables carry the same texts).
const std::map<std::string, std::string>& englishFallback() {
    static const std::map<std::string, std::string> texts = {
        {GateWords::kTitleKey, "For grown-ups"},
        {GateWords::kRequestKey, "Please tap these numbers:"},
        {GateWords::kWrongKey, "Not quite. Try these:"},
        {GateWords::kShutKey, "Too many wrong answers. Try again in {seconds} s."},
        {GateWords::kLinkFailedKey, "No web browser could open this page. Its address:"},
        {GateWords::kOkKey, "OK"},
        {"gate_digit_0", "zero"}, {"gate_digit_1", "one"}, {"gate_digit_2", "two"}, {"gate_digit_3", "three"},
        {"gate_digit_4", "four"}, {"gate_digit_5", "five"}, {"gate_digit_6", "six"}, {"gate_digit_7", "seven"},
        {"gate_digit_8", "eight"}, {"gate_digit_9", "nine"},
    };
    return texts;
}

// The Korean build's tables carry no language suffix.
constexpr const char* kKoreanSuffix = "";

}  // namespace

GateWords GateWords::forCurrentLanguage() {
    const std::string suffix = AppLanguage::isKorean() ? kKoreanSuffix : AppLanguage::kContentSuffix;
    return GateWords(StringTable::load(StringTable::gameTableName(suffix)));
}

GateWords::GateWords(StringTable table) : table_(std::move(table)) {}

// Each miss is logged, so a table with gaps shows up in the log. A key that is in neither place,
// such as a misspelt one, leaves its label blank.
std::string GateWords::text(const std::string& key) const {
    if (table_.has(key)) return table_.get(key);
    stage::logLine("parental gate: the string table has no \"%s\", using the English text", key.c_str());
    auto fallback = englishFallback().find(key);
    return fallback != englishFallback().end() ? fallback->second : std::string();
}

std::string GateWords::title() const { return text(kTitleKey); }

std::string GateWords::request() const { return text(kRequestKey); }

std::string GateWords::wrong() const { return text(kWrongKey); }

std::string GateWords::shut(int seconds) const {
    std::string words = text(kShutKey);
    static const std::string placeholder = "{seconds}";
    // The first placeholder is replaced and a text without one is shown as it is: shut(30) in
    // English reads "Too many wrong answers. Try again in 30 s."
    if (size_t at = words.find(placeholder); at != std::string::npos) words.replace(at, placeholder.size(), std::to_string(seconds));
    return words;
}

std::string GateWords::linkFailed() const { return text(kLinkFailedKey); }

std::string GateWords::ok() const { return text(kOkKey); }

std::string GateWords::digit(int digit) const { return text(kDigitKey + std::to_string(digit)); }

std::string GateWords::digitsInWords(const GateChallenge::Digits& digits) const {
    std::string words;
    // The comma goes before each word but the first: 7, 2, 5 grow from "seven" to "seven, two" to
    // "seven, two, five".
    for (int d : digits) words += (words.empty() ? "" : ", ") + digit(d);
    return words;
}
