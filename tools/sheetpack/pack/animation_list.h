// Frame orders for animations: a text list an artist writes beside the pictures, one animation a
// line, "name seconds-per-frame frame frame ...", "#" starting a comment, turned into an animation
// property list (layout 2, naming the sheets to load first).
#pragma once

#include <set>
#include <string>
#include <vector>

namespace sheetpack {

struct Animation {
    std::string name;
    double delay = 0.1;  // seconds per frame
    std::vector<std::string> frames;
};

// Reads a list; false with `error` ("line 3: ...") on a malformed line, a repeated animation name or a
// frame `known` lacks.
bool readAnimationList(const std::string& text, const std::set<std::string>& known, std::vector<Animation>& out,
                       std::string& error);

// The animation property list over `sheets` (plist file names loaded first).
std::string writeAnimationPlist(const std::vector<Animation>& animations, const std::vector<std::string>& sheets);

}  // namespace sheetpack
