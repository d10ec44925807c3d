// Parsing scripts: every command, comments and quoting, and errors that name the line.
#include <gtest/gtest.h>

#include "desktop/script.h"

namespace {

using desktop::ScriptStep;
using Kind = desktop::ScriptStep::Kind;

// Pairs each command with its line number, its numeric arguments and its text, so a command whose
// arguments land in the wrong field fails here.
TEST(Script, ReadsEveryCommand) {
    const char* text = R"(# a tour
wait 1.5
tap 512 307
tap-tag 12
tap-text Start game
drag 100 200 300 400 0.5
back
background
foreground
shot menu-01   # trailing comment
expect-scene MainScene
expect-text "  spaced  "
expect-tag 107
expect-sound sound/ui_base_2.mp3
tap-text Colour #5
press 10 20
move 30.5 40
wait 2
release
tap-picture game0_0/button_start.png
)";
    std::string error;
    auto script = desktop::parseScript(text, "tour.script", error);
    ASSERT_TRUE(script) << error;
    struct Expected { Kind kind; int line; std::vector<float> numbers; std::string text; };
    const std::vector<Expected> expected = {
        {Kind::Wait, 2, {1.5f}, ""},
        {Kind::Tap, 3, {512, 307}, ""},
        {Kind::TapTag, 4, {12}, ""},
        {Kind::TapText, 5, {}, "Start game"},
        {Kind::Drag, 6, {100, 200, 300, 400, 0.5f}, ""},
        {Kind::Back, 7, {}, ""},
        {Kind::Background, 8, {}, ""},
        {Kind::Foreground, 9, {}, ""},
        {Kind::Shot, 10, {}, "menu-01"},
        {Kind::ExpectScene, 11, {}, "MainScene"},
        {Kind::ExpectText, 12, {}, "  spaced  "},
        {Kind::ExpectTag, 13, {107}, ""},
        {Kind::ExpectSound, 14, {}, "sound/ui_base_2.mp3"},
        {Kind::TapText, 15, {}, "Colour"},
        {Kind::Press, 16, {10, 20}, ""},
        {Kind::Move, 17, {30.5f, 40}, ""},
        {Kind::Wait, 18, {2}, ""},
        {Kind::Release, 19, {}, ""},
        {Kind::TapPicture, 20, {}, "game0_0/button_start.png"},
    };
    // This has to stop the test on a mismatch, because the loop indexes the parsed steps by the
    // expected count.
    ASSERT_EQ(script->steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ScriptStep& step = script->steps[i];
        EXPECT_EQ(step.kind, expected[i].kind) << "step " << i;
        EXPECT_EQ(step.line, expected[i].line) << "step " << i;
        // Exact comparison of floats works because fractions such as 1.5, 0.5 and 30.5 have exact
        // binary forms. A value like 0.1 would need the f suffix to match.
        EXPECT_EQ(step.numbers, expected[i].numbers) << "step " << i;
        EXPECT_EQ(step.text, expected[i].text) << "step " << i;
    }
}

TEST(Script, ErrorsNameTheFileAndLine) {
    struct Case { const char* text; const char* where; };
    const std::vector<Case> cases = {
        {"wait 1\nclick 3 4\n", "s:2:"},
        {"tap 10\n", "s:1:"},
        {"tap 10 20 30\n", "s:1:"},
        {"\n\nwait soon\n", "s:3:"},
        {"wait -1\n", "s:1:"},
        {"wait 1e999\n", "s:1:"},
        {"back now\n", "s:1:"},
        {"shot ../../etc/x\n", "s:1:"},
        {"shot\n", "s:1:"},
        {"expect-text\n", "s:1:"},
        {"drag 1 2 3 4\n", "s:1:"},
        {"tap-picture\n", "s:1:"},
        {"release now\n", "s:1:"},
        // A finger is pressed before it moves or lifts, lifted before anything else touches, and by the end.
        {"move 1 2\n", "s:1:"},
        {"wait 1\nrelease\n", "s:2:"},
        {"press 1 2\npress 3 4\nrelease\n", "s:2:"},
        {"press 1 2\nwait 1\ntap 3 4\nrelease\n", "s:3:"},
        {"press 1 2\nrelease\nrelease\n", "s:3:"},
        {"wait 1\npress 1 2\nwait 1\n", "s:2:"},
        // Numbers a run could not honour: a wait that would never end or overflow the frame count, a
        // tag no int holds.
        {"wait 1e9\n", "s:1:"},
        {"wait 3e7\n", "s:1:"},
        {"drag 1 2 3 4 1e6\n", "s:1:"},
        {"tap-tag 1e10\n", "s:1:"},
        {"tap-tag 2.5\n", "s:1:"},
        {"expect-tag -1e10\n", "s:1:"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(desktop::parseScript(c.text, "s", error)) << c.text;
        // Searching backwards from position 0 can only match at the very start, so this demands
        // that the message begins with the file and line.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << "error was: " << error;
    }
}

// A UTF-8 byte-order mark, as some editors write, is no part of the first step; one anywhere else is.
TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
    std::string error;
    // A hex escape swallows every hex digit after it, so the text following \xBF must not begin
    // with 0-9 or a-f. The w and the H here end it.
    auto script = desktop::parseScript("\xEF\xBB\xBFwait 1\nexpect-text \xEF\xBB\xBFHi\n", "s", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 2u);
    EXPECT_EQ(script->steps[0].kind, Kind::Wait);
    EXPECT_EQ(script->steps[0].line, 1);
    EXPECT_EQ(script->steps[1].text, "\xEF\xBB\xBFHi");
    EXPECT_FALSE(desktop::parseScript("wait 1\n\xEF\xBB\xBFwait 1\n", "s", error));
    EXPECT_EQ(error.rfind("s:2:", 0), 0u) << error;
}

// /dev/zero never reaches an end, so loading has to give up at a size limit; reading to the end
// first would hang this test. A path that cannot be opened gets a different message.
TEST(Script, AnEndlessFileIsRefusedInsteadOfRead) {
    std::string error;
    EXPECT_FALSE(desktop::loadScript("/dev/zero", error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_FALSE(desktop::loadScript("/no/such.script", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(Script, ShotNamesStayInsideTheScreenshotFolder) {
    for (const char* good : {"menu", "game-0_opening", "a.png"}) EXPECT_TRUE(desktop::isShotName(good)) << good;
    // A dot is allowed inside a name, as in "a.png", but not in front. Both kinds of slash, spaces
    // and the empty name are refused too.
    for (const char* bad : {"", "../x", "a/b", ".hidden", "a b", "x\\y"}) EXPECT_FALSE(desktop::isShotName(bad)) << bad;
}

}  // namespace
