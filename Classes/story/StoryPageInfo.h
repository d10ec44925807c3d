// What every part of a story page knows about the page it serves: its number, the story and the
// story's folder, and the visible size its positions are converted with. Set once, when the page
// is made.
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/geometry.h"

struct StoryPageInfo {
    int story = 0;
    int number = 1;
    std::string storyDir;  // "story0_<story>_en/"
    stage::Size visibleSize;

    // The story folder + `file`.
    std::string storyFile(const std::string& file) const { return storyDir + file; }
    // The story folder's `file` read whole; empty when it is missing, and (logged) when it is larger
    // than `mostBytes`, so that one oversized file cannot hold the page up.
    std::string readFile(const std::string& file, size_t mostBytes) const;
    // "story0_<story>_en/"
    static std::string directoryOf(int story) { return "story0_" + std::to_string(story) + "_en/"; }
};
