// The name job: the recorded name voice the story player speaks ("name0_0.wav", spoken by
// espeak-ng) and the name its captions show (the "childName" setting), written together.
#pragma once

#include <ostream>
#include <string>

namespace face_tool {

struct NameJob {
    std::string name;      // as the parent typed it
    std::string writable;  // the app's writable folder
};

// Longest name, in characters: a caption has room for little more.
constexpr int kLongestName = 24;

// The name without surrounding blanks; false with `error` when it is empty, too long, not UTF-8 or
// holds control characters.
bool tidyName(const std::string& typed, std::string& name, std::string& error);

// Speaks the name into "name0_0.wav" and stores it as "childName" in the app's settings, reporting
// on `out` and `err`; an ExitStatus. On any failure the old voice and setting stay as they were.
int writeNameVoice(const NameJob& job, std::ostream& out, std::ostream& err);

}  // namespace face_tool
