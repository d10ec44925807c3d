// Parsing scripts; see script.h.
#include "desktop/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace desktop {

namespace {

using Kind = ScriptStep::Kind;

// How each command reads its arguments.
enum class Arguments { None, Numbers, Text };

// One row of the command table. The counts matter only for Numbers commands; parseScript never
// looks at them for None and Text.
struct Command {
    Kind kind;
    Arguments arguments;
    size_t numberCount;
    // The default means there is no second count. No vector reaches that size, so readNumbers can
    // compare against it without a special case.
    size_t otherNumberCount = size_t(-1);  // a second count the command also takes
};

// The table is built on the first call and then shared, so the iterators parseScript takes from it
// stay valid.
const std::map<std::string, Command>& commands() {
    static const std::map<std::string, Command> table = {
        {"wait", {Kind::Wait, Arguments::Numbers, 1}},
        {"tap", {Kind::Tap, Arguments::Numbers, 2}},
        {"tap-tag", {Kind::TapTag, Arguments::Numbers, 1}},
        {"tap-text", {Kind::TapText, Arguments::Text, 0}},
        {"tap-picture", {Kind::TapPicture, Arguments::Text, 0}},
        {"tap-twin", {Kind::TapTwin, Arguments::Text, 0}},
        {"drag", {Kind::Drag, Arguments::Numbers, 5}},
        {"press", {Kind::Press, Arguments::Numbers, 2}},
        {"move", {Kind::Move, Arguments::Numbers, 2}},
        {"release", {Kind::Release, Arguments::Numbers, 0, 2}},
        {"back", {Kind::Back, Arguments::None, 0}},
        {"background", {Kind::Background, Arguments::None, 0}},
        {"foreground", {Kind::Foreground, Arguments::None, 0}},
        {"seed", {Kind::Seed, Arguments::Text, 0}},
        {"end-game", {Kind::EndGame, Arguments::None, 0}},
        {"play-game", {Kind::PlayGame, Arguments::None, 0}},
        {"shot", {Kind::Shot, Arguments::Text, 0}},
        {"expect-scene", {Kind::ExpectScene, Arguments::Text, 0}},
        {"expect-text", {Kind::ExpectText, Arguments::Text, 0}},
        {"expect-tag", {Kind::ExpectTag, Arguments::Numbers, 1}},
        {"expect-sound", {Kind::ExpectSound, Arguments::Text, 0}},
    };
    return table;
}

// The line without its comment: `#` at the start or after a blank, outside double quotes.
std::string withoutComment(const std::string& line) {
    // An unclosed quote stays open to the end of the line, so a later `#` is kept as text. In
    // `tap-text "No #1" # first`, the cut comes at the second `#`.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string trimmed(const std::string& text) {
    // The kept part is [begin, end); a line of blanks ends with both equal and gives an empty
    // string. The casts are needed because isspace is undefined for negative char values.
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Text arguments may be written in double quotes (to keep blanks at their ends).
std::string unquoted(const std::string& text) {
    // The size test keeps a lone `"` from counting as both its own opening and closing quote. One
    // pair is removed, and quotes further inside stay.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// Appends to `numbers` and may leave some there on failure; parseScript then drops the whole step.
bool readNumbers(const std::string& rest, const Command& command, std::vector<float>& numbers) {
    std::istringstream in(rest);
    std::string word;
    while (in >> word) {
        size_t used = 0;
        try {
            float value = std::stof(word, &used);
            // stof stops at the first character it cannot use: for "3s" it returns 3 with `used`
            // at 1 of 2, so the word is refused. It also accepts "inf" and "nan", which the finite
            // test turns away.
            if (used != word.size() || !std::isfinite(value)) return false;
            numbers.push_back(value);
        } catch (const std::exception&) {
            return false;
        }
    }
    // `release` passes with 0 numbers or with 2, while `release 5` matches neither count and
    // fails.
    return numbers.size() == command.numberCount || numbers.size() == command.otherNumberCount;
}

// A seed is read from the text because a float would lose digits of a large 64-bit value.
// from_chars takes no sign or leading blank for an unsigned type and reports overflow; the end
// test refuses "12x".
std::optional<uint64_t> readSeed(const std::string& text) {
    uint64_t seed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

// Why `step` cannot run, or empty: times within kMaxStepSeconds, tags whole numbers an int holds.
std::string badNumbers(const ScriptStep& step) {
    const auto& n = step.numbers;
    bool timed = step.kind == Kind::Wait || step.kind == Kind::Drag;
    // Indexing is in range only because readNumbers has already checked the counts: one number for
    // wait, five for drag with the time last. Call this after the arguments are read.
    float seconds = step.kind == Kind::Wait ? n[0] : step.kind == Kind::Drag ? n[4] : 0;
    if (timed && seconds < 0) return "times cannot be negative";
    if (timed && seconds > kMaxStepSeconds) return "one step lasts at most " + std::to_string(int(kMaxStepSeconds)) + " s";
    bool tagged = step.kind == Kind::TapTag || step.kind == Kind::ExpectTag;
    // Floats hold every int only up to 2^24; a tag beyond that could not be told from its neighbours.
    if (tagged && (n[0] != std::floor(n[0]) || std::fabs(n[0]) > float(1 << 24))) {
        return "a tag is a whole number from -16777216 to 16777216";
    }
    return {};
}

}  // namespace

bool isShotName(const std::string& name) {
    // With no slash allowed and no leading dot, the name cannot be ".." or point into another
    // folder when ScriptRunner joins it to the screenshot folder.
    if (name.empty() || name.size() > 120 || name[0] == '.') return false;
    for (unsigned char c : name) {
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
    }
    return true;
}

// Stops at the first error and returns no partial script. Each line passes its argument, range and
// finger checks in that order before it becomes a step.
std::optional<Script> parseScript(const std::string& text, const std::string& name, std::string& error) {
    Script script;
    script.name = name;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string raw;
    int pressedOn = 0;  // the line whose `press` holds a finger down now, or 0
    for (int lineNumber = 1; std::getline(in, raw); ++lineNumber) {
        // Trimming also removes the '\r' that getline leaves on lines ending in CR LF. Skipped
        // lines still advance lineNumber, so messages match the file.
        std::string line = trimmed(withoutComment(raw));
        if (line.empty()) continue;
        // Returns nullopt so that callers can write `return fail(...)`; the message closes with
        // the offending line.
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(lineNumber) + ": " + why + ": " + line;
            return std::nullopt;
        };
        size_t split = line.find_first_of(" \t");
        std::string word = line.substr(0, split);
        // A command without arguments has no split point, and substr(npos) would throw, so that
        // case is handled first.
        std::string rest = split == std::string::npos ? "" : trimmed(line.substr(split));
        auto command = commands().find(word);
        if (command == commands().end()) return fail("unknown command \"" + word + "\"");

        ScriptStep step;
        step.kind = command->second.kind;
        step.line = lineNumber;
        step.source = line;
        switch (command->second.arguments) {
        case Arguments::None:
            if (!rest.empty()) return fail(word + " takes no arguments");
            break;
        case Arguments::Numbers:
            if (!readNumbers(rest, command->second, step.numbers)) {
                std::string counts = std::to_string(command->second.numberCount);
                if (command->second.otherNumberCount != size_t(-1)) counts += " or " + std::to_string(command->second.otherNumberCount);
                return fail(word + " wants " + counts + " number(s)");
            }
            break;
        case Arguments::Text:
            step.text = unquoted(rest);
            // Tested after unquoting, so `tap-text ""` is refused just like a bare `tap-text`,
            // while `" "` is a valid text.
            if (step.text.empty()) return fail(word + " wants a text");
            break;
        }
        if (std::string why = badNumbers(step); !why.empty()) return fail(why);
        // These checks look at pressedOn before this line changes it. That way a second press is
        // caught instead of replacing the first. Taps and drags need the finger free because they
        // put down and lift one of their own.
        bool needsFinger = step.kind == Kind::Move || step.kind == Kind::Release;
        bool takesFinger = step.kind == Kind::Press || step.kind == Kind::Drag || step.kind == Kind::Tap ||
                           step.kind == Kind::TapTag || step.kind == Kind::TapText || step.kind == Kind::TapPicture ||
                           step.kind == Kind::TapTwin;
        if (needsFinger && !pressedOn) return fail(word + " needs a finger down (a press before it)");
        if (takesFinger && pressedOn) {
            return fail("the finger pressed on line " + std::to_string(pressedOn) + " is still down (release it first)");
        }
        if (step.kind == Kind::Seed) {
            // The seed line itself becomes a step, so this also refuses a second seed.
            if (!script.steps.empty()) return fail("seed comes before every other step");
            // The condition tests whether the optional holds a value, not the value itself, so
            // `seed 0` is accepted.
            if (!(script.seed = readSeed(step.text))) return fail("seed wants a whole number from 0 to 18446744073709551615");
        }
        if (step.kind == Kind::Press) pressedOn = lineNumber;
        if (step.kind == Kind::Release) pressedOn = 0;
        if (step.kind == Kind::Shot && !isShotName(step.text)) {
            return fail("a screenshot name is letters, digits, '-', '_' and '.'");
        }
        script.steps.push_back(std::move(step));
    }
    // The message names the line of the press, which is where the missing release has to be traced
    // from.
    if (pressedOn) {
        error = name + ":" + std::to_string(pressedOn) + ": the finger pressed here is never released";
        return std::nullopt;
    }
    return script;
}

std::optional<Script> loadScript(const std::string& path, std::string& error) {
    // Binary mode leaves the bytes untranslated, so the size limit applies to what the file really
    // holds.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    // Read at most one byte past the limit, so an endless file (a device, a pipe) is refused, not read.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer sets both eofbit and failbit, which is the normal case here.
    // gcount tells how much arrived, and only bad() further down signals a real read error.
    text.resize(size_t(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = "the script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
        return std::nullopt;
    }
    if (in.bad()) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    return parseScript(text, path, error);
}

}  // namespace desktop
