// Scripts of timed steps that drive a program on the virtual clock, one step a line:
//   wait S | tap X Y | tap-tag N | tap-text TEXT | tap-picture NAME | tap-twin NAME | drag X1 Y1 X2 Y2 S
//   press X Y | move X Y | release [X Y] | back | background | foreground | end-game | seed N
//   shot NAME | expect-scene NAME | expect-text TEXT | expect-tag N | expect-sound FILE
// Coordinates are design units (1024 x 614, origin bottom left), times seconds; `#` starts a comment.
// `press` puts a finger down and keeps it there over the steps that follow (waits included), `move`
// slides it, `release` lifts it where it is (or at X Y); a script leaves no finger down at its end.
// `seed N` (before any other step) is the run's random seed, as --seed N: recorded play starts so.
// expect-sound FILE holds when FILE (or a path ending in /FILE) was heard, audibly, after the sound
// the previous expect-sound matched; so two lines can check two sounds heard during one wait.
// A whole script is parsed before it runs, so a typo is reported before anything happens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct ScriptStep {
    enum class Kind {
        Wait, Tap, TapTag, TapText, TapPicture, TapTwin, Drag, Press, Move, Release, Back, Background, Foreground, EndGame,
        PlayGame,
        Seed, Shot,
        ExpectScene, ExpectText, ExpectTag, ExpectSound,
    };

    Kind kind = Kind::Wait;
    int line = 0;                 // 1-based line in the file
    std::string source;           // the line as written, without its comment
    std::vector<float> numbers;   // wait, tap, tap-tag, drag, press, move, release, expect-tag
    std::string text;             // tap-text, tap-picture, tap-twin, shot, expect-scene, expect-text, expect-sound
};

struct Script {
    std::string name;  // the file, for messages
    std::vector<ScriptStep> steps;
    std::optional<uint64_t> seed;  // from a `seed N` line
};

// Limits that keep a damaged or endless script from hanging a run: its size, and one step's time.
inline constexpr size_t kMaxScriptBytes = 16u << 20;
inline constexpr float kMaxStepSeconds = 3600;

// Parses `text`; on failure returns nullopt and sets `error` to "NAME:LINE: what is wrong".
std::optional<Script> parseScript(const std::string& text, const std::string& name, std::string& error);
// Reads and parses the file at `path`.
std::optional<Script> loadScript(const std::string& path, std::string& error);
// True for a screenshot name: letters, digits, '-', '_' and '.', not starting with '.'.
bool isShotName(const std::string& name);

}  // namespace desktop
