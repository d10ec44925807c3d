// web-serve: the built web page (make web) and the start-up server's scenarios on one loopback port,
// until interrupted. Prints the page's address.
//   web-serve [--site build/web] [--port 8080] [--scenario ok]
#include <csignal>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "desktop/server/server_paths.h"
#include "desktop/server/startup_server.h"
#include "web/serve/page_server.h"

namespace {

// Starts the start-up server, then the page server in front of it, and waits until SIGINT or
// SIGTERM sets the shared flag. The order matters, because the start-up server's address goes into
// the page server's options; stopping runs the other way, so that forwarding ends before its
// target goes away. The exit status is 2 for a bad command line or a missing page, 1 when a server
// does not start, and 0 after a signal.
volatile std::sig_atomic_t g_stop = 0;

// A signal handler may do very little, so it only sets the flag; the loop in main notices it
// within about 100 ms and does the stopping.
void requestStop(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Serves the web build's page and the start-up server's scenarios on one loopback port."};
    web::PageServerOptions page;
    page.siteRoot = "build/web";
    desktop::ServerOptions server;
    server.dataRoot = desktop::defaultServerDataRoot();
    server.picturesRoot = desktop::picturesFolderIn(desktop::builtAssetsFolder());
    server.port = 0;
    cli.add_option("--site", page.siteRoot, "The built page")->capture_default_str();
    cli.add_option("--port", page.port, "Port on 127.0.0.1 (taken: any free one)")->capture_default_str();
    cli.add_option("--scenario", server.scenario, "Start-up server scenario")->capture_default_str();
    cli.add_option("--pictures", server.picturesRoot, "Folder of the scenario pictures")->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives as a ParseError, with exit code 0; cli.exit prints the
        // help text and returns that code.
        if (error.get_exit_code() == 0) return cli.exit(error);
        std::cerr << "web-serve: " << error.what() << " (see --help)\n";
        return 2;
    }
    if (!std::filesystem::exists(std::filesystem::path(page.siteRoot) / "index.html")) {
        std::cerr << "web-serve: no page in " << page.siteRoot << " (make web builds it)\n";
        return 2;
    }
    desktop::StartupServer startup;
    startup.setLogger([](const std::string& line) { std::cout << line << std::endl; });
    std::string error;
    // With an empty data root, start is not called and error stays empty, so the message below
    // makes the same test to choose its text.
    if (server.dataRoot.empty() || !startup.start(server, error)) {
        std::cerr << "web-serve: start-up server: " << (server.dataRoot.empty() ? "no scenarios found" : error) << "\n";
        return 1;
    }
    page.serverUrl = startup.baseUrl();
    web::PageServer pages;
    if (!pages.start(page, error)) {
        std::cerr << "web-serve: " << error << "\n";
        return 1;
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // Prints the address the server really has, since its port can differ from the one asked for.
    std::cout << "web-serve: " << pages.baseUrl() << "/ (scenario " << server.scenario << ")" << std::endl;
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pages.stop();
    startup.stop();
    return 0;
}
