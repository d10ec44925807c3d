// SIGTERM, SIGINT and SIGHUP stop the desktop programs while they are busy: playroom headless in the middle of
// a long script (at the next frame, with its usual ending), content-check in the middle of a check.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct SignalCase {
    const char* name;
    std::vector<std::string> arguments;  // program first
    int signal;
    int delayMs;  // when the signal goes, well inside the program's busy time
    std::string readyFile;  // when given, the delay counts from the moment the program writes it
};

// The program's end: its status when it exited, or 128 + the signal that ended it; -1 when it was
// still running `limit` after the signal (it is then killed). Its output goes to `output`.
int runAndSignal(const SignalCase& run, const std::string& output, std::chrono::seconds limit) {
    std::vector<std::string> arguments = run.arguments;
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -2;
    // A slow start (sanitizers, a loaded machine) must not meet the signal before the program is there.
    auto said = Clock::now() + limit;
    std::error_code ignored;
    while (!run.readyFile.empty() && !std::filesystem::exists(run.readyFile, ignored) && Clock::now() < said) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(run.delayMs));
    kill(pid, run.signal);
    auto until = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(StopSignals, EndTheProgramsAtOnceWhileTheyAreBusy) {
    testing_support::TempDir dir;
    // Headless frames cost little, so a long script is many hours of virtual time: minutes of real time.
    // Its first screenshot says it is running.
    std::ofstream script(dir.file("long.script"));
    script << "shot ready\n";
    for (int hour = 0; hour < 50; ++hour) script << "wait 3600\n";
    script.close();
    const std::vector<std::string> playroom = {PLAYROOM_BINARY, "--headless", "--offline", "--assets", PLAYROOM_TEST_ASSETS,
                                               "--writable", dir.file("writable"), "--screenshots", dir.file("shots"),
                                               "--script", dir.file("long.script")};
    // A whole check of the generated tree takes more than a second; it says nothing until its end.
    const std::vector<std::string> contentCheck = {CONTENT_CHECK_BINARY, PLAYROOM_TEST_ASSETS};
    const std::vector<SignalCase> cases = {
        {"playroom, SIGTERM", playroom, SIGTERM, 300, dir.file("shots/ready.png")},
        {"playroom, SIGINT", playroom, SIGINT, 300, dir.file("shots/ready.png")},
        {"playroom, SIGHUP (its terminal closed)", playroom, SIGHUP, 300, dir.file("shots/ready.png")},
        {"content-check, SIGTERM", contentCheck, SIGTERM, 150, ""},
        {"content-check, SIGINT", contentCheck, SIGINT, 150, ""},
    };
    // Unheard, the script would run for minutes; a loaded machine may take a few seconds to stop.
    for (const auto& c : cases) {
        std::error_code ignored;
        std::filesystem::remove(dir.file("shots/ready.png"), ignored);
        int status = runAndSignal(c, dir.file("output.txt"), std::chrono::seconds(30));
        EXPECT_EQ(status, 128 + c.signal) << c.name << (status == -1 ? ": the signal was not heard" : "");
        std::ifstream in(dir.file("output.txt"));
        std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (c.arguments[0] == PLAYROOM_BINARY) {
            EXPECT_NE(output.find("stopped by signal"), std::string::npos) << c.name << ": " << output;
        }
    }
    // playroom stopped through its own ending: what the app stored reached the settings file.
    std::ifstream settings(dir.file("writable/settings.json"));
    std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("is_korean"), std::string::npos) << text;
}

}  // namespace
