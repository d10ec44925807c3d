// The include rules of the five layers (engine, skeleton, host, app, programs) and a checker that
// reads every source file's includes against them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// A part of the tree: the folders (ending in '/') and files that make it up, the parts its files may
// include besides its own, and whether it may use the platform libraries (SDL, curl) directly.
struct Part {
    std::string name;
    std::vector<std::string> paths;
    std::vector<std::string> mayInclude;
    bool platformLibraries = false;
};

// One include that breaks a rule, or a source file that belongs to no part.
struct Violation {
    std::string file;  // relative to the root
    int line = 0;
    std::string message;
};

// The parts of this tree as they are layered today.
const std::vector<Part>& projectParts();

// The part of a path relative to the root (the longest matching path wins), or null.
const Part* partOf(const std::vector<Part>& parts, const std::string& path);

// Every .h and .cpp under the parts' top folders of root, checked against the parts.
std::vector<Violation> findViolations(const std::filesystem::path& root, const std::vector<Part>& parts);

}  // namespace layering
