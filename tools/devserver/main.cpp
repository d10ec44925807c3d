// devserver: serves the start-up exchange, its pictures, the reports and the policy pages from one
// scenario on loopback, logging each request on one line, until interrupted.
//   devserver --port 2021 --scenario events [--root DIR] [--pictures DIR] [--list]
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "desktop/server/scenario.h"
#include "desktop/server/server_paths.h"
#include "desktop/server/startup_server.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void requestStop(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Development start-up server: answers the app's start-up exchange from a scenario file."};
    desktop::ServerOptions options;
    options.dataRoot = desktop::defaultServerDataRoot();
    options.picturesRoot = desktop::picturesFolderIn(desktop::builtAssetsFolder());
    bool list = false;
    cli.add_option("--port", options.port, "Port on 127.0.0.1 (0: any free port)")->capture_default_str();
    cli.add_option("--scenario", options.scenario, "Scenario to serve")->capture_default_str();
    cli.add_option("--root", options.dataRoot, "Folder holding scenarios/ and pages/")->capture_default_str();
    cli.add_option("--pictures", options.picturesRoot, "Folder of the scenario pictures")->capture_default_str();
    cli.add_flag("--list", list, "List the scenarios and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return cli.exit(error);
        std::cerr << "devserver: " << error.what() << " (see --help)\n";
        return 2;
    }
    if (options.dataRoot.empty()) {
        std::cerr << "devserver: no scenario folder found; pass --root DIR\n";
        return 2;
    }
    std::string scenarios = options.dataRoot + "/scenarios";
    if (list) {
        for (const auto& name : desktop::scenarioNames(scenarios)) {
            std::string error;
            auto scenario = desktop::loadScenario(scenarios, name, error);
            std::cout << name << "\t" << (scenario ? scenario->description : error) << "\n";
        }
        return 0;
    }

    // Only the server's fixed port is meant here: a taken port is an error, not a surprise elsewhere.
    options.anyPortIfTaken = false;
    desktop::StartupServer server;
    server.setLogger([](const std::string& line) { std::cout << line << std::endl; });
    std::string error;
    if (!server.start(options, error)) {
        std::cerr << "devserver: " << error << "\n";
        return 2;
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::cout << "devserver: scenario " << options.scenario << " on " << server.baseUrl() << std::endl;
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
