/*
 * Gives server tests a scripted start-up server and a loopback server that breaks off its replies.
 * A test hands a reply to the fixture, which writes it as a scenario file, starts or re-reads the
 * server and points the app's base URL at it; an exchange is then stepped until its callback
 * reports. The helpers turn recorded requests and written files into plain lists for comparison.
 * The cut-off server works on its own thread, sharing only atomics with the test while it runs.
 */
#include "tests/app/test_server_support.h"

#include "desktop/writable_lock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Classes/server/ServerClient.h"
#include "Classes/server/ServerConfig.h"

namespace app_testing {

namespace fs = std::filesystem;

// ---- CutOffServer

CutOffServer::CutOffServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back below for baseUrl().
    address.sin_port = 0;
    int yes = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // On failure no thread starts and the port stays 0; the destructor copes with both.
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(socket_, 4) != 0) return;
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

// The order matters: the flag ends the loop, the join waits for it, and only then is the
// descriptor closed, so serve() never polls a closed one.
CutOffServer::~CutOffServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (socket_ >= 0) ::close(socket_);
}

std::string CutOffServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void CutOffServer::serve() {
    while (!stopping_) {
        pollfd waiting{socket_, POLLIN, 0};
        // The 20 ms limit makes the loop look at the stop flag again even when nobody connects.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        int client = ::accept(socket_, nullptr, nullptr);
        if (client < 0) continue;
        ++connections_;
        char request[2048];
        // The request is read first because closing a socket with unread input can reset the
        // connection and lose the reply.
        [[maybe_unused]] ssize_t got = ::recv(client, request, sizeof request, 0);
        static const char reply[] =
            "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n"
            "\x89PNG\r\n\x1a\n only the first bytes";
        // The size less one leaves out the literal's terminating zero; MSG_NOSIGNAL turns a client
        // that has already gone into an error instead of a SIGPIPE.
        [[maybe_unused]] ssize_t sent = ::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
        ::close(client);
    }
}

// ---- ServerFixture

void ServerFixture::TearDown() {
    AppFixture::TearDown();
    if (custom_) custom_->stop();
    custom_.reset();
    ServerClient::setTimeouts(0, 0);
}

void ServerFixture::serveReply(const std::string& replyJson, const std::vector<std::string>& pictures) {
    fs::create_directories(data_.file("scenarios"));
    std::string pictureList;
    for (const std::string& file : pictures) {
        if (!pictureList.empty()) pictureList += ',';
        pictureList.append("{\"file\": \"").append(file).append("\"}");
    }
    // Sent as text, so the test's bytes reach the app unchanged (broken ones too).
    std::string escaped;
    for (char c : replyJson) {
        if (c == '\n' || c == '\r' || c == '\t') {
            escaped += ' ';
            continue;
        }
        // Quotes and backslashes are escaped to survive inside the JSON string: {"a":1} is written
        // as {\"a\":1}. Line breaks and tabs became spaces above, since JSON strings may not hold
        // them raw.
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // server reads it.
    std::ofstream(data_.file("scenarios/custom.json"))
        << "{\"pictures\": [" << pictureList << "], \"init\": {\"status\": 200, \"reply_text\": \"" << escaped << "\"}}";
    // A running server just reads the file again: restarting it would wait out its keep-alive connections.
    std::string error;
    if (custom_) {
        ASSERT_TRUE(custom_->selectScenario("custom", error)) << error;
        return;
    }
    desktop::ServerOptions options;
    options.dataRoot = data_.path();
    options.picturesRoot = assetsDir() + "/server/pictures";
    options.scenario = "custom";
    options.port = 0;
    custom_ = std::make_unique<desktop::StartupServer>();
    ASSERT_TRUE(custom_->start(options, error)) << error;
    ServerConfig::setBaseUrl(custom_->baseUrl());
}

bool ServerFixture::runExchange() {
    std::optional<bool> result;
    ServerClient::getInstance()->startNetwork([&result](bool success) { result = success; });
    EXPECT_TRUE(stepUntil([&] { return result.has_value(); }, 10)) << "the exchange never ended";
    // The callback refers to the local result, so it is dropped before returning; a late answer
    // after a time-out would otherwise write to a dead variable.
    ServerClient::getInstance()->callback = {};
    return result.value_or(false);
}

std::vector<std::string> ServerFixture::paths(const std::vector<desktop::ServedRequest>& requests) {
    std::vector<std::string> list;
    for (const auto& request : requests) list.push_back(request.method + " " + request.path);
    return list;
}

// Keeps the given order, so names must come sorted to match writableFiles().
std::vector<std::string> ServerFixture::downloaded(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const auto& name : names) paths.push_back(ServerClient::kDownloadFolder + name);
    return paths;
}

int ServerFixture::countOf(const std::vector<desktop::ServedRequest>& requests, const std::string& path) {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [&](const desktop::ServedRequest& request) { return request.path == path; }));
}

std::vector<std::string> ServerFixture::writableFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(writableDir(), error)) {
        if (entry.is_directory()) continue;
        const std::string name = entry.path().lexically_relative(writableDir()).string();
        // The prefix test works on the relative path: settings.json.tmp at the top is skipped,
        // sub/settings.json is listed.
        if (name.rfind("settings.json", 0) != 0 && name != desktop::WritableLock::kFileName) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

stage::Node* findTagIn(stage::Node* root, int tag) {
    if (!root) return nullptr;
    for (stage::Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
        if (stage::Node* found = findTagIn(child, tag)) return found;
    }
    return nullptr;
}

}  // namespace app_testing
