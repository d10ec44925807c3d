// A start-up server on a free loopback port, serving a scenario written for the test into a temporary
// data folder (scenarios/, pages/ and pictures).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "desktop/server/startup_server.h"
#include "temp_dir.h"

namespace testing_support {

class ServerFixture : public ::testing::Test {
protected:
    // Writes scenario `name` with `json` as its file and a picture `file` of `bytes` bytes.
    void writeScenario(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(data.file("scenarios"));
        std::ofstream(data.file("scenarios/" + name + ".json")) << json;
    }
    void writePicture(const std::string& file, size_t bytes) {
        std::filesystem::create_directories(data.file("pictures"));
        std::ofstream out(data.file("pictures/" + file), std::ios::binary);
        for (size_t i = 0; i < bytes; ++i) out.put(char(i * 7 + 1));
    }
    void startServer(const std::string& scenario) {
        desktop::ServerOptions options;
        options.dataRoot = data.path();
        options.picturesRoot = data.file("pictures");
        options.scenario = scenario;
        options.port = 0;
        server.setLogger([](const std::string&) {});
        std::string error;
        ASSERT_TRUE(server.start(options, error)) << error;
    }
    std::string url(const std::string& path) const { return server.baseUrl() + path; }

    TempDir data;
    desktop::StartupServer server;
};

}  // namespace testing_support
