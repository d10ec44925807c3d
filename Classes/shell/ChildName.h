// The child's name as the story captions show it: the one a parent gave with playroom-face (kept in
// the settings under "childName"), else "Zova"; and the name spoken, "name0_0.wav".
#pragma once

#include <string>

class ChildName {
public:
    static constexpr const char* kSettingsKey = "childName";
    static constexpr const char* kDefault = "Zova";

    static std::string get();
    // The spoken name: the parent's recording in the writable folder, else the shipped one.
    static std::string voicePath();
};
