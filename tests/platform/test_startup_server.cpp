// The start-up server answers every scenario as its file says: the init reply with its own address
// filled in, the pictures (or their absence), reports, policy pages, and nothing outside its folders.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "desktop/server/scenario.h"
#include "desktop/server/server_paths.h"
#include "desktop/server/startup_server.h"
#include "engine/curl/curl_http_client.h"
#include "temp_dir.h"

namespace {

using desktop::StartupServer;

// Each test gets its own server and HTTP client in one process, with an empty temporary folder for
// pictures. start() has to run before get(), postRequest() or postInit(), because they build their
// URLs from the server's base address. The order of the members matters: they are destroyed in
// reverse, so the client goes first, then the server, and only then the log and the mutex its
// logger uses.
class StartupServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataRoot = desktop::defaultServerDataRoot();
        // A fatal failure in SetUp() makes gtest skip the test body, so no test runs with an empty
        // data root.
        ASSERT_FALSE(dataRoot.empty()) << "the scenario files are not found";
    }

    // Returns void because gtest's ASSERT_ macros need that. Without a pictures folder of its own
    // a test gets the temporary one, so a picture exists only if the test has written it there.
    void start(const std::string& scenario, const std::string& picturesRoot = {}) {
        desktop::ServerOptions options;
        options.dataRoot = dataRoot;
        options.picturesRoot = picturesRoot.empty() ? pictures.path() : picturesRoot;
        options.scenario = scenario;
        // Port 0 lets the system pick a free port, so tests running side by side do not collide;
        // the real number is read back through the server.
        options.port = 0;
        // Set before start() so that lines logged while starting are kept too. The lock is needed
        // because the test thread counts lines while server threads may add them.
        server.setLogger([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
        std::string error;
        ASSERT_TRUE(server.start(options, error)) << error;
    }

    // Turns the asynchronous client into a blocking call: wait until nothing is in flight, then
    // pump so that the call-back delivers the reply. The call-back writes to a local by reference,
    // so it has to run before this method returns.
    stage::HttpResponse fetch(stage::HttpRequest request) {
        stage::HttpResponse result;
        http.send(std::move(request), [&](const stage::HttpResponse& response) { result = response; });
        http.waitForInFlight();
        http.pump();
        return result;
    }
    stage::HttpResponse get(const std::string& path) {
        stage::HttpRequest request;
        request.url = server.baseUrl() + path;
        return fetch(request);
    }
    // Only builds the request. The caller either passes it to fetch() and waits, or to http.send()
    // and goes on, as the stopping test does. The timeout limits the whole exchange, so a server
    // that hangs cannot hang the test.
    stage::HttpRequest postRequest(const std::string& path, const std::string& body, double timeoutSeconds = 2) {
        stage::HttpRequest request;
        request.method = stage::HttpRequest::Method::Post;
        request.url = server.baseUrl() + path;
        request.body = body;
        request.totalTimeoutSeconds = timeoutSeconds;
        return request;
    }
    stage::HttpResponse postInit() {
        return fetch(postRequest(StartupServer::kInitPath, "os=android&package_name=com.playroom.kids&language=english"));
    }

    // Log lines that start with `prefix`.
    size_t logCount(const std::string& prefix) {
        std::lock_guard lock(logMutex);
        // rfind with position 0 can match only at the start of the line, so this is a starts-with
        // test.
        return size_t(std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }

    std::string dataRoot;
    testing_support::TempDir pictures;
    // The log outlives the server, whose threads write into it.
    std::mutex logMutex;
    std::vector<std::string> log;
    StartupServer server;
    stage::CurlHttpClient http;
};

TEST_F(StartupServerTest, EveryScenarioFileReadsAndNamesItsPictures) {
    auto names = desktop::scenarioNames(dataRoot + "/scenarios");
    // The vectors are compared in order, so a new scenario file has to be entered here at its
    // alphabetical place.
    const std::vector<std::string> expected = {"broken-json", "events", "http-500", "maintenance",
                                               "missing-picture", "ok", "slow", "update"};
    EXPECT_EQ(names, expected);
    for (const auto& name : names) {
        std::string error;
        auto scenario = desktop::loadScenario(dataRoot + "/scenarios", name, error);
        // Fatal, because the lines below dereference the result, which is empty when loading
        // fails.
        ASSERT_TRUE(scenario) << error;
        EXPECT_FALSE(scenario->description.empty()) << name;
        for (const auto& picture : scenario->pictures) {
            EXPECT_GT(picture.width, 0) << name << " " << picture.file;
            EXPECT_GT(picture.height, 0) << name << " " << picture.file;
        }
    }
}

// What the app's start-up exchange gets from each scenario.
TEST_F(StartupServerTest, TheInitReplyOfEachScenario) {
    // For rows with `parses` false the last three values are not compared; the zeros only fill the
    // row.
    struct Case { const char* scenario; long status; bool parses; int active; int versionCode; size_t events; };
    const std::vector<Case> cases = {
        {"ok", 200, true, 1, 1, 0},
        {"maintenance", 200, true, 0, 1, 0},
        {"update", 200, true, 1, 99, 0},
        {"events", 200, true, 1, 1, 3},
        {"missing-picture", 200, true, 1, 1, 0},
        {"broken-json", 200, false, 0, 0, 0},
        {"http-500", 500, false, 0, 0, 0},
    };
    // One server runs through all rows and selectScenario() switches it while it is up, so the log
    // gathers the requests of every row for the count at the end.
    start("ok");
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(server.selectScenario(c.scenario, error)) << error;
        auto response = postInit();
        EXPECT_EQ(response.status, c.status) << c.scenario;
        rapidjson::Document reply;
        reply.Parse(response.body.c_str());
        // A reply counts as parsed only if it is valid JSON and an object. For http-500 this also
        // means that its body must not be a JSON object.
        EXPECT_EQ(!reply.HasParseError() && reply.IsObject(), c.parses) << c.scenario << ": " << response.body;
        // rapidjson asserts when a member is looked up in something that is not an object, so the
        // broken replies have to leave here.
        if (!c.parses) continue;
        EXPECT_EQ(reply["status_info"]["active"].GetInt(), c.active) << c.scenario;
        EXPECT_EQ(reply["status_info"]["version_code"].GetInt(), c.versionCode) << c.scenario;
        EXPECT_EQ(reply["event_info"].Size(), c.events) << c.scenario;
        // The scenario files write the server's address as a placeholder, since the port is known
        // only at run time; none may be left in the reply.
        EXPECT_EQ(response.body.find("${base}"), std::string::npos) << c.scenario;
        std::string image = reply["youtube_info"]["img"].GetString();
        EXPECT_EQ(image.rfind(server.baseUrl() + "/pictures/", 0), 0u) << image;
    }
    // Each of the seven rows posts once, so seven lines are expected; a repeated or unlogged
    // request would change the number.
    EXPECT_EQ(logCount("server: POST " + std::string(StartupServer::kInitPath)), cases.size()) << "one log line per request";
    EXPECT_GE(logCount("server: pictures missing in "), 1u) << "the empty pictures folder is pointed out";
}

TEST_F(StartupServerTest, TheSlowScenarioAnswersAfterTheClientHasGivenUp) {
    start("slow");
    // The client waits only 0.3 s. Status 0 then means that no HTTP reply came at all, unlike the
    // http-500 scenario, where a reply arrives and carries an error status.
    auto response = fetch(postRequest(StartupServer::kInitPath, "os=android&", 0.3));
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.status, 0);
}

TEST_F(StartupServerTest, PicturesAreServedFromTheAssetsAndMissingOnesAre404) {
    for (const char* file : {"video_channel.png", "more_app_icon.png"}) {
        // The files are not real pictures. Each holds its own name, so the body check below shows
        // both that the right file was sent and that its bytes, including one above 127, came
        // through unchanged.
        std::ofstream(pictures.file(file), std::ios::binary) << "\x89PNG fake " << file;
    }
    start("missing-picture");
    EXPECT_EQ(get("/pictures/more_app_icon.png").status, 200);
    EXPECT_EQ(get("/pictures/more_app_icon.png").body, "\x89PNG fake more_app_icon.png");
    EXPECT_EQ(get("/pictures/video_channel_gone.png").status, 404) << "the scenario's missing picture";
    EXPECT_EQ(get("/pictures/event_spring.png").status, 404) << "not a picture of this scenario";
    // %2F is an encoded slash, so the decoded name would climb out of the pictures folder.
    EXPECT_EQ(get("/pictures/..%2Fsettings.json").status, 404);
}

TEST_F(StartupServerTest, ReportsAndPolicyPagesAnswer) {
    start("ok");
    // Only `succeeded` is checked for the posts, not a particular status. The show path comes
    // first in this list, and the check of requests[0] at the end relies on that.
    for (const char* path : {StartupServer::kShowPath, StartupServer::kClickPath, StartupServer::kEventPath, "/"}) {
        EXPECT_TRUE(fetch(postRequest(path, "package=com.playroom.kids&os=android&")).succeeded) << path;
    }
    for (const char* page : {"/policy/terms_en.html", "/policy/terms_ko.html", "/policy/privacy_en.html",
                             "/policy/privacy_ko.html", "/pages/event_spring.html"}) {
        auto response = get(page);
        EXPECT_EQ(response.status, 200) << page;
        EXPECT_NE(response.body.find("<html"), std::string::npos) << page;
    }
    // The running server has loaded the ok scenario, so the 404 means the path is refused rather
    // than that there is no such scenario.
    EXPECT_EQ(get("/pages/../scenarios/ok.json").status, 404);
    EXPECT_EQ(get("/policy/missing.html").status, 404);
    auto requests = server.requests();
    // Four posts were sent, so at least four records must exist; the lower bound leaves open
    // whether page requests are recorded as well. It is fatal because the next lines index the
    // list.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0].path, StartupServer::kShowPath);
    EXPECT_EQ(requests[0].body, "package=com.playroom.kids&os=android&");
}

TEST_F(StartupServerTest, ATakenPortFallsBackToAFreeOneUnlessForbidden) {
    start("ok");
    desktop::ServerOptions options;
    options.dataRoot = dataRoot;
    // The fixture's server keeps this port for the whole test, so both later servers ask for one
    // that is in use.
    options.port = server.port();
    desktop::StartupServer second;
    second.setLogger([](const std::string&) {});
    std::string error;
    ASSERT_TRUE(second.start(options, error)) << error;
    EXPECT_NE(second.port(), server.port());

    desktop::StartupServer third;
    // With the fallback switched off the same request has to fail, and the message must name the
    // port so that the user knows which one is taken.
    options.anyPortIfTaken = false;
    EXPECT_FALSE(third.start(options, error));
    EXPECT_NE(error.find(std::to_string(server.port())), std::string::npos) << error;
}

TEST_F(StartupServerTest, UnknownOrUnsafeScenarioNamesAreRefused) {
    // In turn: a name with no file, a path that leads back to a real scenario, an empty name, and
    // a real name with its extension added. Each gets a new server, so no refusal depends on an
    // earlier one.
    for (const char* name : {"nope", "../scenarios/ok", "", "ok.json"}) {
        desktop::ServerOptions options;
        options.dataRoot = dataRoot;
        options.port = 0;
        options.scenario = name;
        desktop::StartupServer refused;
        std::string error;
        EXPECT_FALSE(refused.start(options, error)) << name;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(StartupServerTest, StoppingAbandonsADelayedReplyAtOnce) {
    start("slow");
    // The client's limit of 10 s is far above the 1 s allowed below, so a quick end can only come
    // from the server and not from the client giving up.
    http.send(postRequest(StartupServer::kInitPath, "os=android&", 10), [](const stage::HttpResponse&) {});
    // Gives the request time to arrive and enter its delay; otherwise stop() might find nothing to
    // abandon.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto started = std::chrono::steady_clock::now();
    server.stop();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0);
    // Drops whatever the client still holds of the request before the fixture is taken down.
    http.cancelAll();
}

}  // namespace
