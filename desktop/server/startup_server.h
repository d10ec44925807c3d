// The development start-up server: answers the init exchange, serves the pictures the reply names,
// the report endpoints, the policy pages and the event pages, as one scenario file says. It listens on
// loopback on a thread of its own and logs each request on one line. The desktop program runs it
// in-process; devserver runs it alone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/server/scenario.h"

namespace desktop {

struct ServerOptions {
    // Folder holding "scenarios/" and "pages/".
    std::string dataRoot;
    // Folder the scenario's pictures are served from.
    std::string picturesRoot;
    std::string scenario = "ok";
    std::string address = "127.0.0.1";
    // 0: any free port.
    int port = 2021;
    // When `port` is taken, take any free one instead of failing.
    bool anyPortIfTaken = true;
};

// One request as the server saw it.
struct ServedRequest {
    std::string method;
    std::string path;
    std::string body;
    int status = 0;
};

class StartupServer {
public:
    using Logger = std::function<void(const std::string& line)>;

    StartupServer();
    ~StartupServer();
    StartupServer(const StartupServer&) = delete;
    StartupServer& operator=(const StartupServer&) = delete;

    // Loads the scenario and starts listening; false with a one-line `error` when the scenario cannot
    // be read or no port could be bound.
    bool start(const ServerOptions& options, std::string& error);
    // Stops listening; a reply that is being delayed is abandoned at once.
    void stop();
    bool isRunning() const;

    int port() const;
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    // Switches to another scenario while running.
    bool selectScenario(const std::string& name, std::string& error);
    std::string scenarioName() const;

    // Every request so far, oldest first.
    std::vector<ServedRequest> requests() const;
    // Where the one-line request log goes (default: stderr). Called on the server's own threads.
    void setLogger(Logger logger);

    // The paths of the exchange.
    static constexpr const char* kInitPath = "/rpc/mobile/other/main/init/v2";
    static constexpr const char* kShowPath = "/rpc/mobile/advertise/show";
    static constexpr const char* kClickPath = "/rpc/mobile/advertise/click";
    static constexpr const char* kEventPath = "/rpc/mobile/advertise/event";

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
