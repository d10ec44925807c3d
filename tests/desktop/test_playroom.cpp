// playroom end to end, as a developer or CI runs it: exit statuses for bad options, a missing assets
// folder, a script that does not parse, a failing expectation, a passing script with a screenshot,
// and the app ending itself.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "program_run.h"
#include "tests/platform/temp_dir.h"
#include "tools/content/canvas.h"

namespace {

using testing_support::ProgramRun;

class PlayroomTest : public ::testing::Test {
protected:
    std::string script(const std::string& text) {
        std::string path = dir.file("test.script");
        std::ofstream(path) << text;
        return path;
    }

    // Runs playroom headless with `arguments` (already shell-safe: temporary paths and literals);
    // without `withWritable` it picks its own writable folder.
    ProgramRun playroom(const std::string& arguments, bool withAssets = true, bool withWritable = true,
                        const std::string& shots = "shots") {
        std::string command = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '") + PLAYROOM_BINARY +
                              "' --headless " + (withWritable ? "--writable '" + dir.file("writable") + "' " : "") +
                              "--screenshots '" + dir.file(shots) + "' " +
                              (withAssets ? std::string("--assets '") + PLAYROOM_TEST_ASSETS + "' " : "") + arguments;
        return testing_support::runCommand(command);
    }

    testing_support::TempDir dir;
};

TEST_F(PlayroomTest, BadOptionsGiveAOneLineErrorAndStatus2) {
    const std::vector<std::string> cases = {
        "--no-such-option",
        "--size 12",
        "--scene garden",
        "--speed 0",
        "--offline --server http://127.0.0.1:9",
        "--server ftp://127.0.0.1",
        "--window --headless",
        "--script /no/such/file.script",
        "--script /dev/zero",
        "--scene game:99999999999999",
        "--scene story:1:99999999999",
        "--speed nan",
        "--speed inf",
        "--speed -1",
        "--no-art --art /tmp",
        "--no-art --watch",
    };
    for (const auto& arguments : cases) {
        ProgramRun run = playroom(arguments);
        EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << arguments << "\n" << run.output;
    }
}

TEST_F(PlayroomTest, AnArtFolderPictureIsWhatTheScreenShowsUnderEitherName) {
    // The first picture a child sees, made solid red by an artist.
    std::filesystem::create_directories(dir.file("art"));
    ASSERT_TRUE(content::Canvas(1024, 614, {220, 30, 30, 255}).saveJpg(dir.file("art/main.jpg")));
    std::string steps = script("wait 1.5\nexpect-scene LogoScene\nshot logo\n");
    for (const std::string option : {"--art", "--overlay", ""}) {
        std::string shots = "shots" + option;
        std::string art = option.empty() ? "" : option + " '" + dir.file("art") + "' ";
        ProgramRun run = playroom("--offline " + art + "--script '" + steps + "'", true, true, shots);
        ASSERT_EQ(run.status, 0) << option << "\n" << run.output;
        content::Canvas shot;
        std::string error;
        ASSERT_TRUE(content::Canvas::load(dir.file(shots + "/logo.png"), shot, error)) << error;
        content::Rgba middle = shot.at(shot.width() / 2, shot.height() / 2);
        bool red = middle.r > 180 && middle.g < 80 && middle.b < 80;
        EXPECT_EQ(red, !option.empty()) << option << ": " << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
    }
}

TEST(MakeTargets, RunTourAndCheckContentTakeTheArtFolder) {
    // What make would run, printed (-n) rather than run.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"run ART=/art-dir WATCH=1", "--art /art-dir --watch"},
        {"tour ART=/art-dir", "--art /art-dir --screenshots"},
        {"check-content ART=/art-dir", "content-check --art /art-dir "},
    };
    for (const auto& [arguments, wanted] : cases) {
        ProgramRun run = testing_support::runCommand("make --no-print-directory -n -C '" + std::string(PLAYROOM_SOURCE_DIR) +
                                                     "' " + arguments);
        EXPECT_NE(run.output.find(wanted), std::string::npos) << arguments << "\n" << run.output;
    }
}

TEST_F(PlayroomTest, AMissingAssetsFolderGivesStatus2) {
    ProgramRun run = playroom("--assets '" + dir.file("nowhere") + "'", false);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("no assets folder"), std::string::npos) << run.output;
}

TEST_F(PlayroomTest, AnUnknownScenarioGivesStatus2) {
    ProgramRun run = playroom("--scenario no-such-scenario --script '" + script("wait 0.1\n") + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("no-such-scenario"), std::string::npos) << run.output;
}

TEST_F(PlayroomTest, AScriptThatDoesNotParseNamesItsLineAndGivesStatus2) {
    ProgramRun run = playroom("--offline --script '" + script("wait 0.1\njump 3\n") + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("test.script:2:"), std::string::npos) << run.output;
}

// Scripts a run could not honour fail before anything starts, naming their line.
TEST_F(PlayroomTest, ScriptsWithNumbersNoRunCanHonourGiveStatus2) {
    for (const char* text : {"wait 1e9\n", "wait 3e7\n", "wait 0.1\ntap-tag 1e10\n", "press 1 2\nwait 1\n"}) {
        ProgramRun run = playroom("--offline --script '" + script(text) + "'");
        EXPECT_EQ(run.status, 2) << text << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << text << run.output;
        EXPECT_NE(run.output.find("test.script:"), std::string::npos) << text << run.output;
    }
}

// A relative --writable names one folder, wherever the app joins it with the names it keeps.
TEST_F(PlayroomTest, ARelativeWritableFolderKeepsDownloadsInIt) {
    std::filesystem::create_directories(dir.file("here"));
    std::string command = "cd '" + dir.file("here") + "' && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" +
                          PLAYROOM_BINARY + "' --headless --assets '" + PLAYROOM_TEST_ASSETS +
                          "' --writable w --scene menu --script '" + script("wait 4\nexpect-scene MainScene\n") + "'";
    ProgramRun run = testing_support::runCommand(command);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("here/w/settings.json")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("here/w/w"))) << "downloads went into a folder inside the folder";
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.file("here/w"))) {
        pictures += entry.path().extension() == ".png";
    }
    EXPECT_GT(pictures, 0) << "the menu's header pictures were downloaded into the writable folder";
}

TEST_F(PlayroomTest, AFailingExpectationNamesItsLineAndGivesStatus3) {
    ProgramRun run = playroom("--offline --script '" + script("wait 0.2\n# the logo is up first\nexpect-scene GameCar\n") + "'");
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("test.script:3:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("LogoScene"), std::string::npos) << "says what was running instead\n" << run.output;
}

TEST_F(PlayroomTest, APassingScriptWritesItsScreenshotsAndGivesStatus0) {
    ProgramRun run = playroom("--offline --seed 7 --script '" + script("wait 0.2\nexpect-scene LogoScene\nshot first\n") + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream png(dir.file("shots/first.png"), std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(PlayroomTest, WhenTheAppEndsItselfTheProgramEndsWithItsStatus) {
    // With the embedded server's "ok" scenario the menu is idle; the quit question's "Yes" ends the app
    // with status 0, so the last lines are never reached: a check among them was never checked.
    const std::string quit = "wait 1\nexpect-scene MainScene\nback\nwait 0.5\nexpect-tag 105\ntap-text Yes\nwait 1\n";
    ProgramRun checked = playroom("--scene menu --script '" + script(quit + "wait 1\nexpect-scene NoSuchScene\n") + "'");
    EXPECT_EQ(checked.status, 4) << checked.output;
    EXPECT_NE(checked.output.find("the run ended here with 3 steps left (1 check)"), std::string::npos) << checked.output;
    ProgramRun unchecked = playroom("--scene menu --script '" + script(quit + "tap 10 10\n") + "'");
    EXPECT_EQ(unchecked.status, 0) << unchecked.output;
    EXPECT_NE(unchecked.output.find("steps left (0 checks)"), std::string::npos) << unchecked.output;
}

// A recording that ends with the quit question ends at the app's end: its replay runs every step.
TEST_F(PlayroomTest, ARecordingEndingWithTheQuitQuestionReplaysToItsEnd) {
    std::string played = script("wait 2\nexpect-scene MainScene\nback\nwait 0.5\ntap-text Yes\nwait 1\n");
    std::string recording = dir.file("recorded.script");
    ProgramRun recorded = playroom("--scene menu --script '" + played + "' --record '" + recording + "'", true, true, "recorded");
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    std::filesystem::remove_all(dir.file("writable"));
    ProgramRun replayed = playroom("--scene menu --script '" + recording + "'", true, true, "replayed");
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(replayed.output.find(" left ("), std::string::npos) << replayed.output;
}

TEST_F(PlayroomTest, SceneStartsTheAppElsewhereOrSaysWhyItCannot) {
    ProgramRun game = playroom("--offline --scene game:0 --script '" + script("wait 0.5\nexpect-scene GameCar\n") + "'");
    EXPECT_EQ(game.status, 0) << game.output;
    ProgramRun story = playroom("--offline --scene story:1:1 --script '" + script("wait 0.5\nexpect-scene StoryScene\n") + "'");
    EXPECT_EQ(story.status, 0) << story.output;
    ProgramRun nowhere = playroom("--offline --scene story:1:12345678901 --script '" + script("wait 0.1\n") + "'");
    EXPECT_EQ(nowhere.status, 2) << nowhere.output;
    EXPECT_NE(nowhere.output.find("story"), std::string::npos) << nowhere.output;
}

TEST_F(PlayroomTest, EndGameBringsTheShownGameToItsEndingAndFailsWhereNoGameIsPlayed) {
    ProgramRun game = playroom("--offline --scene game:0 --script '" +
                               script("wait 2.5\ntap 512 307\nwait 2\nend-game\nwait 0.5\nexpect-sound end.mp3\n"
                                      "wait 1.5\nexpect-sound narr_ed.mp3\nshot ending\n") + "'");
    EXPECT_EQ(game.status, 0) << game.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("shots/ending.png")));
    ProgramRun menu = playroom("--offline --script '" + script("wait 0.5\nend-game\n") + "'");
    EXPECT_EQ(menu.status, 3) << menu.output;
    EXPECT_NE(menu.output.find("test.script:2:"), std::string::npos) << menu.output;
}

TEST_F(PlayroomTest, PlayGameLetsTheScriptedChildWinTheShownGameAndFailsWhereNoGameIsPlayed) {
    // The puzzle (game 5): its child finds the ten pictures in under a minute of play.
    ProgramRun game = playroom("--offline --scene game:5 --script '" +
                               script("wait 0.5\nplay-game\nwait 2\nexpect-sound narr_ed.mp3\nshot ending\n") + "'");
    EXPECT_EQ(game.status, 0) << game.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("shots/ending.png")));
    ProgramRun menu = playroom("--offline --script '" + script("wait 0.5\nplay-game\n") + "'");
    EXPECT_EQ(menu.status, 3) << menu.output;
    EXPECT_NE(menu.output.find("no scripted child played the shown game"), std::string::npos) << menu.output;
}

TEST_F(PlayroomTest, ContinuousPlayFromAGameChosenBySceneCountsOnFromThatGame) {
    // Game 9 is the last: its ending goes on to the first game, the car.
    ProgramRun run = playroom("--offline --scene game:9 --script '" +
                              script("wait 2.5\ntap 512 307\nwait 2\nend-game\nwait 3.5\ntap 512 307\nwait 5\n"
                                     "expect-scene GameCar\n") + "'");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(PlayroomTest, ACorruptSettingsFileIsSetAsideAndWhatTheAppStoresReachesTheFile) {
    std::filesystem::create_directories(dir.file("writable"));
    std::ofstream(dir.file("writable/settings.json")) << "{\"isBackSound\": tr";
    ProgramRun run = playroom("--offline --script '" + script("wait 0.2\n") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("writable/settings.json.corrupt")));
    // The logo stores the language setting at every start.
    std::ifstream settings(dir.file("writable/settings.json"));
    std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"is_korean\": 0"), std::string::npos) << text;
}

}  // namespace

// The tour is what a newcomer's `make run` shows without a display: it must play to its last step,
// from the logo through consent, the menu and the Car game to its ending and back.
TEST_F(PlayroomTest, NoGateLetsAScriptFollowALinkWithoutTheGrownUpsGate) {
    // A View press on the consent scene shows the gate, which keeps the next tap from Accept.
    const std::string steps =
        "wait 2.8\nexpect-scene PrivacyPopupScene\n"
        "tap-text I've read and accept the terms of Service (Rquired)\n"
        "tap-text I've read and Accept the Privacy Policy (Required)\n"
        "tap-text View\nwait 0.2\ntap-text Accept\nwait 1.7\nexpect-scene MainScene\n";
    ProgramRun gated = playroom("--offline --script '" + script(steps) + "'");
    EXPECT_EQ(gated.status, 3) << gated.output;
    ProgramRun ungated = playroom("--offline --no-gate --script '" + script(steps) + "'");
    EXPECT_EQ(ungated.status, 0) << ungated.output;
}

// Each launch without --seed draws numbers of its own: the gate over the consent scene asks other
// digits. Three launches, so that two asking the same by chance (1 in 720) does not fail the test;
// with one --seed they all ask the same.
TEST_F(PlayroomTest, LaunchesWithoutASeedAskTheGateOtherDigits) {
    // The failing expect-text lists what is on screen, the gate's digits among it.
    const std::string steps = script(
        "wait 2.8\nexpect-scene PrivacyPopupScene\ntap-text View\nwait 0.3\nexpect-text Please tap these numbers:\n"
        "expect-text (the screen)\n");
    auto askedBy = [&](const std::string& seed) {
        std::set<std::string> asked;
        for (int launch = 0; launch < 3; ++launch) {
            ProgramRun run = playroom("--offline " + seed + "--script '" + steps + "'");
            EXPECT_EQ(run.status, 3) << run.output;
            size_t shown = run.output.find("visible texts: ");
            EXPECT_NE(shown, std::string::npos) << run.output;
            if (shown != std::string::npos) asked.insert(run.output.substr(shown, run.output.find('\n', shown) - shown));
        }
        return asked;
    };
    EXPECT_GT(askedBy("").size(), 1u) << "three launches asked the same digits";
    EXPECT_EQ(askedBy("--seed 5 ").size(), 1u);
}

TEST_F(PlayroomTest, TheTourPlaysEveryStepAndSummarisesIt) {
    ProgramRun run = playroom("", true, false);
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream summary(dir.file("shots/summary.md"));
    std::string text((std::istreambuf_iterator<char>(summary)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Exit status: 0"), std::string::npos) << text;
    for (const char* shot : {"logo.png", "consent.png", "menu.png", "car-drive.png", "car-ending.png", "continuous-play-band.png"}) {
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("shots/") + shot))) << shot;
    }
}

// Runs repeat: the same seed plays the same tour, picture for picture and sound for sound, so a
// screenshot or a heard sound that changes between runs is a fault, not noise.
TEST_F(PlayroomTest, TheTourPlayedTwiceWithOneSeedShowsAndSoundsTheSame) {
    // The two runs are independent programs (each its own fresh writable folder), so they run side by side.
    auto first = std::async(std::launch::async, [&] { return playroom("--seed 11", true, false, "first"); });
    ProgramRun second = playroom("--seed 11", true, false, "second");
    ASSERT_EQ(first.get().status, 0);
    ASSERT_EQ(second.status, 0) << second.output;
    auto read = [&](const std::string& file) {
        std::ifstream in(dir.file(file), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("first"))) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        std::string first = read("first/" + name), second = read("second/" + name);
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_TRUE(first == second) << name << " differs between the two runs";
    }
    EXPECT_GE(pictures, 6);
    // The summary lists, step by step, the scene reached and every sound heard.
    std::string summary = read("first/summary.md");
    EXPECT_NE(summary.find(".mp3"), std::string::npos) << "the tour hears sounds\n" << summary;
    EXPECT_EQ(summary, read("second/summary.md"));
}

// What a tester plays becomes a repeatable test: the recording of a run replays headless to the same
// scenes, the same sounds (the recording checks them itself) and the same pictures.
TEST_F(PlayroomTest, RecordedPlayReplaysToTheSamePicturesAndSounds) {
    std::string played = script(
        "wait 3\nexpect-scene MainScene\nbackground\nwait 1\nforeground\nwait 1\n"
        "tap 200 200\nwait 2\npress 500 300\nwait 0.5\nmove 600 320\nrelease\nwait 1.5\nback\nwait 1\n");
    std::string recording = dir.file("recorded.script");
    ProgramRun recorded = playroom("--scene menu --script '" + played + "' --record '" + recording + "'", true, true, "recorded");
    ASSERT_EQ(recorded.status, 0) << recorded.output;

    std::ifstream in(recording);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"\nseed ", "\nbackground\n", "\nforeground\n", "\ntap 200 200\n", "\npress 500 300\n",
                             "\nmove 600 320\n", "\nrelease 600 320\n", "\nback\n", "\nshot 01-MainScene\n",
                             "\nshot 02-GameCar\n", "\nexpect-sound "}) {
        EXPECT_NE(text.find(line), std::string::npos) << "the recording lacks " << line << "\n" << text;
    }

    std::filesystem::remove_all(dir.file("writable"));
    ProgramRun replayed = playroom("--scene menu --script '" + recording + "'", true, true, "replayed");
    EXPECT_EQ(replayed.status, 0) << "the replay heard otherwise or ended elsewhere\n" << replayed.output;
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("recorded"))) {
        std::ifstream a(entry.path(), std::ios::binary), b(dir.file("replayed/" + entry.path().filename().string()), std::ios::binary);
        std::string first((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
        std::string second((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(!first.empty() && first == second) << entry.path().filename() << " differs in the replay";
        ++pictures;
    }
    EXPECT_GE(pictures, 3);
}

TEST_F(PlayroomTest, ARecordingThatCannotBeWrittenIsRefusedBeforeTheRun) {
    ProgramRun run = playroom("--offline --script '" + script("wait 0.1\n") + "' --record /no/such/folder/x.script");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("--record"), std::string::npos) << run.output;
}

// Recording onto the script being played would overwrite the hand-written script: refused, under any
// spelling of its path, and the script is left as it was.
TEST_F(PlayroomTest, ARecordingOntoThePlayedScriptIsRefused) {
    const std::string steps = "wait 0.1\n# written by hand\n";
    const std::string played = script(steps);
    for (const std::string& record : {played, dir.file("./test.script"), dir.file("writable/../test.script")}) {
        std::filesystem::create_directories(dir.file("writable"));
        ProgramRun run = playroom("--offline --script '" + played + "' --record '" + record + "'");
        EXPECT_EQ(run.status, 2) << record << "\n" << run.output;
        EXPECT_NE(run.output.find("is the script being played"), std::string::npos) << run.output;
        std::ifstream in(played);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), steps);
    }
}
