// What the server tests share: a fixture whose app talks to a second start-up server playing replies
// the test writes itself (scenario files in a temporary folder), a loopback server that cuts a
// picture off mid-way, and short looks at the requests the servers received.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/server/startup_server.h"
#include "tests/app/app_fixture.h"
#include "tests/platform/temp_dir.h"

namespace app_testing {

// Answers every connection with a 200 reply that promises more bytes than it sends, then hangs up.
class CutOffServer {
public:
    CutOffServer();
    ~CutOffServer();
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    int connections() const { return connections_; }

private:
    void serve();
    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

class ServerFixture : public AppFixture {
protected:
    void TearDown() override;

    // Starts a server playing the init reply `replyJson` (text sent as it stands, "${base}" replaced
    // by its address) with `pictures` served from the generated assets, and points the app at it.
    void serveReply(const std::string& replyJson, const std::vector<std::string>& pictures = {});
    desktop::StartupServer& customServer() { return *custom_; }

    // Runs one start-up exchange outside the menu; true when it reported success, false on failure.
    bool runExchange();

    // Requests a server received, as "METHOD PATH".
    static std::vector<std::string> paths(const std::vector<desktop::ServedRequest>& requests);
    // How many requests went to `path`.
    static int countOf(const std::vector<desktop::ServedRequest>& requests, const std::string& path);
    // Files now in the writable directory and below it other than the settings (and the app's lock), as paths relative
    // to it, sorted.
    std::vector<std::string> writableFiles() const;
    // `names` as paths of the download folder, relative to the writable directory.
    static std::vector<std::string> downloaded(const std::vector<std::string>& names);

private:
    testing_support::TempDir data_;
    std::unique_ptr<desktop::StartupServer> custom_;
};

// The first node with `tag` below `root`, depth-first; null if none.
stage::Node* findTagIn(stage::Node* root, int tag);

}  // namespace app_testing
