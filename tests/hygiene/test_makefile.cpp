// The newcomer's door, read from what make would do (make -n runs nothing): a bare `make` plays the
// app and builds only what it runs, a change of the presets configures again, the tour repeats.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The commands `make -n <arguments>` prints, one a line, as a newcomer's plain `make` would plan them:
// a `make test` around this run (`make test-asan` sets PRESET=asan, which make hands on in the
// environment) passes it none of its own flags or variables.
std::vector<std::string> plannedCommands(const std::string& arguments) {
    const std::string command = std::string("env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u PRESET -u JOBS make --no-print-directory -n -C '") +
                                PLAYROOM_SOURCE_DIR + "' " + arguments + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while (pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool anyHas(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

TEST(Makefile, ABareMakePlaysTheAppAfterBuildingOnlyWhatItRuns) {
    const auto commands = plannedCommands("");
    ASSERT_FALSE(commands.empty());
    EXPECT_TRUE(anyHas(commands, "desktop/playroom --assets")) << joined(commands);
    std::vector<std::string> builds;
    for (const std::string& line : commands)
        if (line.find("cmake --build") != std::string::npos) builds.push_back(line);
    ASSERT_EQ(builds.size(), 1u) << joined(commands);
    EXPECT_NE(builds[0].find("--target playroom assets"), std::string::npos) << builds[0];
}

TEST(Makefile, AChangeOfThePresetsConfiguresAgain) {
    EXPECT_TRUE(anyHas(plannedCommands("-W CMakePresets.json run"), "cmake --preset dev"));
}

TEST(Makefile, TheFuzzBuildIsAPreset) {
    const auto commands = plannedCommands("-B fuzz-configure");
    EXPECT_TRUE(anyHas(commands, "cmake --preset fuzz")) << joined(commands);
}

TEST(Makefile, TheTourPlaysWithASeedSoItRepeats) {
    const auto commands = plannedCommands("tour");
    EXPECT_TRUE(anyHas(commands, "--headless --seed ")) << joined(commands);
}
