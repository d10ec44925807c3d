// The layers hold: no file includes a header of a layer above it (or of a program beside it), and the
// checker that says so does catch such an include.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/layering/include_rules.h"
#include "tests/platform/temp_dir.h"

namespace fs = std::filesystem;
using layering::findViolations;
using layering::projectParts;

namespace {

// One "file:line: message" line per violation, so that a failed check shows the whole report at
// once.
std::string describe(const std::vector<layering::Violation>& violations) {
    std::string text;
    for (const auto& v : violations) text += v.file + ":" + std::to_string(v.line) + ": " + v.message + "\n";
    return text;
}

// Builds a small source tree in a temporary folder and checks it against the project's real table
// of parts, so a change to that table can change these results.
class IncludeRulesTree : public ::testing::Test {
protected:
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before check() reads it.
    void write(const std::string& path, const std::string& text) {
        fs::create_directories((base() / path).parent_path());
        std::ofstream(base() / path) << text;
    }
    fs::path base() const { return root.path(); }
    std::vector<layering::Violation> check() { return findViolations(base(), projectParts()); }
    testing_support::TempDir root;
};

}  // namespace

// Runs on the real source tree at test time, so a new file or include can fail it without any
// change to the tests.
TEST(IncludeRules, EveryFileOfTheTreeKeepsToItsLayer) {
    const auto violations = findViolations(PLAYROOM_SOURCE_DIR, projectParts());
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST_F(IncludeRulesTree, AnEngineFileIncludingTheAppIsNamedWithItsLine) {
    write("Classes/shell/Settings.h", "#pragma once\n");
    write("engine/base/log.cpp", "#include <string>\n\n#include \"Classes/shell/Settings.h\"\n");
    const auto violations = check();
    ASSERT_EQ(violations.size(), 1u) << describe(violations);
    EXPECT_EQ(violations[0].file, "engine/base/log.cpp");
    EXPECT_EQ(violations[0].line, 3);
    EXPECT_NE(violations[0].message.find("engine includes \"Classes/shell/Settings.h\" of the app"), std::string::npos)
        << violations[0].message;
}

// Each case is a tree of two files. The included one has no includes of its own, so a violation
// can come only from the pair under test.
TEST_F(IncludeRulesTree, ArrowsDownALayerPassAndArrowsUpFail) {
    struct Case {
        const char* includer;
        const char* included;
        bool allowed;
    };
    const Case cases[] = {
        {"Classes/menu/Menu.cpp", "engine/scene/node.h", true},
        {"Classes/menu/Menu.cpp", "skeleton/skeleton.h", true},
        {"Classes/menu/Menu.cpp", "host/host.h", true},
        {"Classes/menu/Menu.cpp", "engine/sdl/window.h", false},
        {"Classes/menu/Menu.cpp", "desktop/options.h", false},
        {"Classes/menu/Menu.cpp", "tools/content/canvas.h", false},
        {"engine/scene/node.cpp", "skeleton/skeleton.h", false},
        {"engine/scene/node.cpp", "host/host.h", false},
        {"engine/scene/node.cpp", "engine/sdl/window.h", false},
        {"engine/sdl/window.cpp", "engine/mixer/mixer.h", false},
        {"skeleton/skeleton.cpp", "host/host.h", false},
        {"host/host.cpp", "Classes/menu/Menu.h", false},
        {"desktop/options.cpp", "Classes/menu/Menu.h", false},
        {"desktop/main.cpp", "Classes/menu/Menu.h", true},
        {"desktop/options.cpp", "tools/content/canvas.h", false},
        {"tools/content/canvas.cpp", "Classes/menu/Menu.h", false},
        {"tests/app/menu_test.cpp", "Classes/menu/Menu.h", true},
        {"Classes/menu/Menu.cpp", "tests/app/app_fixture.h", false},
    };
    for (const Case& c : cases) {
        // Clears the files of the previous case, which would otherwise add their own violations to
        // this one.
        fs::remove_all(base());
        fs::create_directories(base());
        write(c.included, "#pragma once\n");
        write(c.includer, std::string("#include \"") + c.included + "\"\n");
        EXPECT_EQ(check().empty(), c.allowed) << c.includer << " -> " << c.included << "\n" << describe(check());
    }
}

// The relative path leads out of Classes and into the runners' folder. The header is really
// written, because the lookup beside the includer succeeds only for a file that exists.
TEST_F(IncludeRulesTree, AnIncludeBesideTheFileCountsForTheFolderItNames) {
    write("desktop/options.h", "#pragma once\n");
    write("Classes/menu/Menu.cpp", "#include \"../../desktop/options.h\"\n");
    ASSERT_EQ(check().size(), 1u);
}

// The SDL backend and the tools have platformLibraries set and the app has not, so one of the
// three files is reported.
TEST_F(IncludeRulesTree, OnlyBackendsProgramsAndTestsUseThePlatformLibraries) {
    write("engine/sdl/window.cpp", "#include <SDL.h>\n");
    write("tools/content/canvas.cpp", "#include <SDL_image.h>\n");
    write("Classes/net/Fetch.cpp", "#include <curl/curl.h>\n");
    const auto violations = check();
    ASSERT_EQ(violations.size(), 1u) << describe(violations);
    EXPECT_EQ(violations[0].file, "Classes/net/Fetch.cpp");
}

// The engine part lists its subfolders one by one and has no plain "engine/" entry, so a new
// subfolder matches nothing until it is added to the table.
TEST_F(IncludeRulesTree, AFileInAFolderOfNoPartIsNamed) {
    write("engine/physics/body.h", "#pragma once\n");
    const auto violations = check();
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].file, "engine/physics/body.h");
}
