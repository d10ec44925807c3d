// The libcurl client against the embedded server on a free port: bodies, failures, limits, downloads,
// delivery on the main thread and cancelling.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/curl/curl_http_client.h"
#include "server_fixture.h"

namespace {

using stage::CurlHttpClient;
using stage::HttpRequest;
using stage::HttpResponse;

// Runs the HTTP client against a real server on the loopback address, with a new server, client
// and data folder for each test. A request goes out through send(), get() or post(), and its
// finished response waits until pump() runs the handler on the calling thread. waitForInFlight()
// comes between the two, so tests need not guess how long a transfer takes. Scenarios with a
// normal, a failing and a slow start-up reply can be switched while the server runs.
constexpr const char* kScenario = R"({
  "description": "test",
  "pictures": [{"file": "small.png", "width": 1, "height": 1, "label": "s"},
               {"file": "big.png", "width": 1, "height": 1, "label": "b"}],
  "missing_pictures": [],
  "init": {"status": 200, "delay_seconds": 0, "reply": {"time": 5, "img": "${base}/pictures/small.png"}},
  "reports": {"status": 200}
})";

// The client belongs to the derived class, so it is destroyed before the server and the data
// folder of the base class, and the server is still there while the client closes.
class HttpClientTest : public testing_support::ServerFixture {
protected:
    void SetUp() override {
        writeScenario("test", kScenario);
        writeScenario("failing", R"({"init": {"status": 500, "reply_text": "Internal Server Error"}})");
        writeScenario("slow", R"({"init": {"status": 200, "delay_seconds": 5, "reply": {}}})");
        // Tests rely on these sizes: 300 is the expected length of the download, and 4096 is
        // checked against body limits below, above and equal to it.
        writePicture("small.png", 300);
        writePicture("big.png", 4096);
        // Started last, when the scenario and the pictures are on disk. A failed ASSERT in there
        // is fatal, and gtest then skips the test body.
        startServer("test");
    }

    // Waits for the request in flight and runs its handler, as a virtual-clock frame does.
    HttpResponse sendAndDeliver(HttpRequest request) {
        HttpResponse received;
        bool called = false;
        // The handler writes to locals of this function, which holds only because pump() below
        // runs it before the function returns.
        http.send(std::move(request), [&](const HttpResponse& response) {
            received = response;
            called = true;
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << "handlers run on the main thread";
        });
        EXPECT_TRUE(http.waitForInFlight());
        EXPECT_FALSE(called) << "handlers run only inside pump()";
        // Exactly one handler may run, so this helper must not be used while other requests are
        // still waiting for delivery.
        EXPECT_EQ(http.pump(), 1u);
        EXPECT_TRUE(called);
        return received;
    }

    // Returns the request instead of sending it, so that a test can still set a tag or a time
    // limit, which http.post() as used below does not take.
    static HttpRequest post(const std::string& url, const std::string& body) {
        HttpRequest request;
        request.method = HttpRequest::Method::Post;
        request.url = url;
        request.body = body;
        return request;
    }

    // Set while the fixture is built, on the thread that also runs the test body; the handler's
    // thread is compared with it.
    std::thread::id mainThread = std::this_thread::get_id();
    CurlHttpClient http;
};

TEST_F(HttpClientTest, APostBodyArrivesIntactAndTheReplyComesBackWithItsTag) {
    // The %20, the plus sign and the trailing ampersand would come out changed if the client
    // encoded or trimmed the body again.
    const std::string body = "language=english&os=android&package_name=com.playroom.kids&odd=%20+&";
    HttpRequest request = post(url(desktop::StartupServer::kInitPath), body);
    request.tag = "init";
    HttpResponse response = sendAndDeliver(request);
    EXPECT_TRUE(response.succeeded) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.tag, "init");
    // The scenario's ${base} has become the server's own address, and the reply is compact JSON
    // without the blanks of the scenario text.
    EXPECT_EQ(response.body, "{\"time\":5,\"img\":\"" + server.baseUrl() + "/pictures/small.png\"}");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, desktop::StartupServer::kInitPath);
    EXPECT_EQ(seen[0].body, body);
}

TEST_F(HttpClientTest, AServerErrorReachesTheHandlerAsAFailure) {
    std::string error;
    ASSERT_TRUE(server.selectScenario("failing", error)) << error;
    HttpResponse response = sendAndDeliver(post(url(desktop::StartupServer::kInitPath), "os=android&"));
    EXPECT_FALSE(response.succeeded);
    // The reply did arrive, so its status is passed on although the request counts as failed. A
    // request that got no reply has status 0, as in the time-out test.
    EXPECT_EQ(response.status, 500);
    EXPECT_NE(response.error.find("500"), std::string::npos) << response.error;
}

TEST_F(HttpClientTest, ATimeOutReachesTheHandlerAsAFailureInRealTime) {
    std::string error;
    ASSERT_TRUE(server.selectScenario("slow", error)) << error;
    HttpRequest request = post(url(desktop::StartupServer::kInitPath), "os=android&");
    // The slow scenario answers after 5 seconds, so 0.3 runs out first. The bound of 2 seconds
    // below leaves room for a busy machine and still shows that nobody waited for the reply.
    request.totalTimeoutSeconds = 0.3;
    auto started = std::chrono::steady_clock::now();
    HttpResponse response = sendAndDeliver(request);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_LT(seconds, 2.0);
}

TEST_F(HttpClientTest, AnOversizedBodyIsRefused) {
    HttpRequest request;
    request.url = url("/pictures/big.png");
    // The picture has 4096 bytes, so the limit is passed during the transfer, and no partial body
    // is handed over.
    request.maxBodyBytes = 1000;
    HttpResponse response = sendAndDeliver(request);
    EXPECT_FALSE(response.succeeded);
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.error.find("larger"), std::string::npos) << response.error;

    // A body exactly as long as the limit is accepted.
    request.maxBodyBytes = 4096;
    EXPECT_TRUE(sendAndDeliver(request).succeeded);
}

TEST_F(HttpClientTest, ADownloadIsRenamedIntoPlaceOnlyOnSuccess) {
    testing_support::TempDir writable;
    HttpRequest good;
    good.url = url("/pictures/small.png");
    good.downloadPath = writable.file("small.png");
    HttpResponse response = sendAndDeliver(good);
    // An ASSERT, because file_size() throws when the file is not there.
    ASSERT_TRUE(response.succeeded) << response.error;
    EXPECT_EQ(response.filePath, good.downloadPath);
    EXPECT_EQ(std::filesystem::file_size(good.downloadPath), 300u);
    EXPECT_TRUE(response.body.empty());

    struct Case { const char* what; std::string url; size_t limit; };
    // Each case fails for one reason only: 1u << 20 is 1 MiB, far above both pictures, while 100
    // is below the 4096 bytes of big.png. The last case needs a port where nothing listens.
    const std::vector<Case> failures = {
        {"404", url("/pictures/unknown.png"), 1u << 20},
        {"too large", url("/pictures/big.png"), 100},
        {"refused connection", "http://127.0.0.1:1/pictures/small.png", 1u << 20},
    };
    for (const auto& failure : failures) {
        HttpRequest request;
        request.url = failure.url;
        request.maxBodyBytes = failure.limit;
        // All failures share one target, so a leftover of any of them would show in the listing
        // below.
        request.downloadPath = writable.file("failed.png");
        HttpResponse failed = sendAndDeliver(request);
        EXPECT_FALSE(failed.succeeded) << failure.what;
        EXPECT_TRUE(failed.filePath.empty()) << failure.what;
    }
    // Nothing but the good picture is left: no failed file, no temporary one.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(writable.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"small.png"});
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetched) {
    testing_support::TempDir local;
    // The file exists and can be read, so the failure must come from the file scheme and not from
    // a missing file.
    std::ofstream(local.file("secret.txt")) << "secret";
    HttpRequest request;
    request.url = "file://" + local.file("secret.txt");
    HttpResponse response = sendAndDeliver(request);
    EXPECT_FALSE(response.succeeded);
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallTheirHandlers) {
    std::string error;
    ASSERT_TRUE(server.selectScenario("slow", error)) << error;
    int called = 0;
    http.post(url(desktop::StartupServer::kInitPath), "a=1&", [&](const HttpResponse&) { ++called; });
    http.get(url("/pictures/small.png"), [&](const HttpResponse&) { ++called; });
    EXPECT_EQ(http.pendingCount(), 2u);
    http.cancelAll();
    EXPECT_EQ(http.pendingCount(), 0u);
    EXPECT_TRUE(http.waitForInFlight());
    // Gives a transfer that slipped past the cancel time to finish; its response must still not be
    // delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(http.pump(), 0u);
    EXPECT_EQ(called, 0);

    // The client goes on working after a cancel.
    ASSERT_TRUE(server.selectScenario("test", error)) << error;
    HttpRequest request;
    request.url = url("/pictures/small.png");
    EXPECT_TRUE(sendAndDeliver(request).succeeded);
}

TEST_F(HttpClientTest, ShutDownEndsPromptlyAndLaterRequestsFail) {
    std::string error;
    ASSERT_TRUE(server.selectScenario("slow", error)) << error;
    int called = 0;
    http.post(url(desktop::StartupServer::kInitPath), "a=1&", [&](const HttpResponse&) { ++called; });
    auto started = std::chrono::steady_clock::now();
    http.shutdown();
    // Far less than the 5 seconds of the slow scenario: shutdown() cuts the request off instead of
    // waiting for its reply.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0);
    EXPECT_EQ(http.pump(), 0u);
    EXPECT_EQ(called, 0);

    HttpResponse late;
    http.get(url("/pictures/small.png"), [&](const HttpResponse& response) { late = response; ++called; });
    // The refusal is delivered through pump() like any other response, with no wait needed before
    // it.
    EXPECT_EQ(http.pump(), 1u);
    EXPECT_FALSE(late.succeeded);
    EXPECT_FALSE(late.error.empty());
}

TEST_F(HttpClientTest, ManyRequestsInFlightAllCompleteWithinOneWait) {
    // Needs no lock, since the handlers that fill it run inside pump() on this thread.
    std::vector<int> statuses;
    for (int i = 0; i < 8; ++i) {
        // Odd numbers ask for the picture that exists and even ones for a missing one, so 8
        // requests give four 200s and four 404s. They are counted, not compared in order, as
        // transfers may finish in any order.
        http.get(url(i % 2 ? "/pictures/small.png" : "/pictures/none.png"),
                 [&](const HttpResponse& response) { statuses.push_back(int(response.status)); });
    }
    EXPECT_TRUE(http.waitForInFlight());
    EXPECT_EQ(http.pump(), 8u);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 4);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 404), 4);
}

}  // namespace
