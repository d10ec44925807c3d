// devserver on its own: it lists the scenarios, refuses bad options, and serves on the port asked for.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "program_run.h"

namespace {

class DevserverTest : public ::testing::Test {
protected:
    testing_support::ProgramRun devserver(const std::string& arguments) {
        return testing_support::runCommand(std::string("'") + DEVSERVER_BINARY + "' " + arguments);
    }
};

TEST_F(DevserverTest, ListsEveryScenarioWithItsDescription) {
    auto run = devserver("--list");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"ok\t", "maintenance\t", "update\t", "events\t", "broken-json\t", "slow\t", "http-500\t",
                             "missing-picture\t"}) {
        EXPECT_NE(run.output.find(name), std::string::npos) << name << "\n" << run.output;
    }
}

TEST_F(DevserverTest, BadOptionsAndUnknownScenariosExitWith2) {
    for (const char* arguments : {"--port many", "--unknown", "--port 0 --scenario nope", "--root /nonexistent --port 0"}) {
        auto run = devserver(arguments);
        EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << arguments << "\n" << run.output;
    }
}

TEST_F(DevserverTest, ServesUntilStoppedAndSaysWhere) {
    // `timeout` stops it with SIGTERM after a moment; the server says where it listened first.
    auto run = testing_support::runCommand(std::string("timeout -s TERM 1 '") + DEVSERVER_BINARY +
                                           "' --port 0 --scenario events");
    EXPECT_NE(run.output.find("devserver: scenario events on http://127.0.0.1:"), std::string::npos) << run.output;
}

}  // namespace
