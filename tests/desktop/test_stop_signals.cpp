// SIGTERM and SIGINT stop the desktop programs while they are busy: playroom headless in the middle of
// a long script (at the next frame, with its usual ending), content-check in the middle of a check.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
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
    std::vector<std::string> arguments;  // program first; "DIR" stands for the test's own folder
    int signal;
    int delayMs;  // when the signal goes, well inside the program's busy time
};

// The program's end: its status when it exited, or 128 + the signal that ended it; -1 when it was
// still running `limit` after the signal (it is then killed).
int runAndSignal(std::vector<std::string> arguments, int signal, int delayMs, std::chrono::seconds limit) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(pid, signal);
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
    std::ofstream script(dir.file("long.script"));
    for (int hour = 0; hour < 50; ++hour) script << "wait 3600\n";
    script.close();
    const std::vector<std::string> playroom = {PLAYROOM_BINARY, "--headless", "--offline", "--assets", PLAYROOM_TEST_ASSETS,
                                               "--writable", dir.file("writable"), "--screenshots", dir.file("shots"),
                                               "--script", dir.file("long.script")};
    // A whole check of the generated tree takes more than a second.
    const std::vector<std::string> contentCheck = {CONTENT_CHECK_BINARY, PLAYROOM_TEST_ASSETS};
    const std::vector<SignalCase> cases = {
        {"playroom, SIGTERM", playroom, SIGTERM, 500},
        {"playroom, SIGINT", playroom, SIGINT, 500},
        {"content-check, SIGTERM", contentCheck, SIGTERM, 150},
        {"content-check, SIGINT", contentCheck, SIGINT, 150},
    };
    // Unheard, the script would run for minutes; a loaded machine may take a few seconds to stop.
    for (const auto& c : cases) {
        int status = runAndSignal(c.arguments, c.signal, c.delayMs, std::chrono::seconds(30));
        EXPECT_EQ(status, 128 + c.signal) << c.name << (status == -1 ? ": the signal was not heard" : "");
    }
    // playroom stopped through its own ending: what the app stored reached the settings file.
    std::ifstream settings(dir.file("writable/settings.json"));
    std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("is_korean"), std::string::npos) << text;
}

}  // namespace
