// The app against a hostile start-up server: replies that are huge, nested without end, dripped one
// byte at a time, cut off, redirected in a loop or to a local file, of the wrong types, naming files
// the app trusts, or pictures that claim gigabytes. Each must end in the right popup, without a
// crash, and write nothing outside the download folder.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "Classes/server/ServerClient.h"
#include "Classes/server/InitReply.h"
#include "Classes/menu/MainScene.h"
#include "Classes/server/ServerConfig.h"
#include "engine/store/settings_store.h"
#include "tests/app/test_server_support.h"

namespace {

namespace fs = std::filesystem;
using app_testing::CutOffServer;

// A picture of 4 x 4 pixels whose header claims 20000 x 20000: 58 bytes that would decode to 1.6 GB.
std::string pictureBomb() {
    static const unsigned char bytes[] = {
        0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20,
        8, 6, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D',
        0xAE, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers the start-up exchange with whatever the test sets, and picture requests in every hostile way:
// /huge (20 MB), /drip (one byte every 50 ms, without end), /loop (redirects to itself), /to-file
// (redirects to a local file), /bomb.png, /pictures/NAME (a real picture under any name).
class HostileServer {
public:
    HostileServer() {
        server_.Post(ServerClient::kInitPath, [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            initHandler_(response);
        });
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(20u << 20, 'x'), "image/png");
        });
        server_.Get("/drip", [this](const httplib::Request&, httplib::Response& response) { drip(response); });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        server_.Get("/bomb.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(pictureBomb(), "image/png");
        });
        server_.Get(R"(/pictures/(.+))", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(fileText(app_testing::assetsDir() + "/server/pictures/video_channel.png"), "image/png");
        });
        // One request per connection, so stopping never waits out a kept-alive one.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HostileServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The init reply: `body` with "${base}" replaced by this server's address.
    void reply(std::string body) {
        for (size_t at; (at = body.find("${base}")) != std::string::npos;) body.replace(at, 7, baseUrl());
        answerInit([body](httplib::Response& response) { response.set_content(body, "application/json"); });
    }
    void answerInit(std::function<void(httplib::Response&)> handler) {
        std::lock_guard lock(mutex_);
        initHandler_ = std::move(handler);
    }
    void drip(httplib::Response& response) {
        response.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return !stopping_ && sink.write("[", 1);
        });
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::function<void(httplib::Response&)> initHandler_ = [](httplib::Response& r) { r.set_content("{}", "application/json"); };
};

// A running service whose video button's picture is at `pictureUrl`.
std::string runningWithPicture(const std::string& pictureUrl) {
    return R"({"status_info": {"active": 1, "version_code": 1}, "youtube_info": {"link": "v", "img": ")" + pictureUrl +
           R"("}})";
}

constexpr int kNoPopup = -1;

struct HostileCase {
    const char* name;
    std::function<void(HostileServer&, CutOffServer&)> setUp;
    int popupTag;  // the popup the child sees, kNoPopup for a usable menu
};

std::vector<HostileCase> hostileCases() {
    return {
        {"reply nested 100000 deep", [](HostileServer& s, CutOffServer&) { s.reply(std::string(100000, '[')); },
         MainScene::kTagMaintenance},
        {"reply with deep arrays under a key",
         [](HostileServer& s, CutOffServer&) {
             s.reply(R"({"status_info": {"active": 1}, "popup_list": )" + std::string(50000, '[') + std::string(50000, ']') + "}");
         },
         MainScene::kTagMaintenance},
        {"reply of 20 MB",
         [](HostileServer& s, CutOffServer&) {
             s.answerInit([](httplib::Response& r) { r.set_content(std::string(20u << 20, ' '), "application/json"); });
         },
         MainScene::kTagNetworkError},
        {"reply dripped without end",
         [](HostileServer& s, CutOffServer&) {
             s.answerInit([&s](httplib::Response& r) { s.drip(r); });
         },
         MainScene::kTagNetworkError},
        {"reply redirected in a loop",
         [](HostileServer& s, CutOffServer&) {
             s.answerInit([](httplib::Response& r) { r.set_redirect(ServerClient::kInitPath); });
         },
         MainScene::kTagNetworkError},
        {"reply redirected to a local file",
         [](HostileServer& s, CutOffServer&) {
             s.answerInit([](httplib::Response& r) { r.set_redirect("file:///etc/hostname"); });
         },
         MainScene::kTagNetworkError},
        {"reply of the wrong types",
         [](HostileServer& s, CutOffServer&) {
             s.reply(R"({"time": "now", "popup_period": [1], "status_info": {"active": "1", "version_code": {}},
                         "youtube_info": [1, 2], "more_info": "x", "event_info": {"a": 1}, "popup_list": 5})");
         },
         MainScene::kTagMaintenance},
        {"service switch beyond an int", [](HostileServer& s, CutOffServer&) {
             s.reply(R"({"status_info": {"active": 4294967297, "version_code": 1e300}, "time": 1e300})");
         },
         MainScene::kTagMaintenance},
        {"a number beyond a double", [](HostileServer& s, CutOffServer&) {
             s.reply(R"({"status_info": {"active": 1}, "time": 1.8e308})");
         },
         MainScene::kTagMaintenance},
        {"40000 promotions",
         [](HostileServer& s, CutOffServer&) {
             std::string list;
             for (int i = 0; i < 40000; ++i) {
                 list += std::string(i ? "," : "") + R"({"package": "p)" + std::to_string(i) +
                         R"(", "img_text": "t", "img_url": "${base}/pictures/", "img": "promo.png"})";
             }
             s.reply(R"({"status_info": {"active": 1, "version_code": 1}, "time": 1e8, "popup_list": [)" + list + "]}");
         },
         MainScene::kTagPromotionPopup},
        {"picture bomb",
         [](HostileServer& s, CutOffServer&) { s.reply(runningWithPicture("${base}/bomb.png")); }, kNoPopup},
        {"picture of 20 MB", [](HostileServer& s, CutOffServer&) { s.reply(runningWithPicture("${base}/huge")); },
         MainScene::kTagNetworkError},
        {"picture dripped without end",
         [](HostileServer& s, CutOffServer&) { s.reply(runningWithPicture("${base}/drip")); }, MainScene::kTagNetworkError},
        {"picture cut off",
         [](HostileServer& s, CutOffServer& cut) { s.reply(runningWithPicture(cut.baseUrl() + "/cut.png")); },
         MainScene::kTagNetworkError},
        {"picture redirected in a loop",
         [](HostileServer& s, CutOffServer&) { s.reply(runningWithPicture("${base}/loop")); }, MainScene::kTagNetworkError},
        {"picture redirected to a local file",
         [](HostileServer& s, CutOffServer&) { s.reply(runningWithPicture("${base}/to-file")); },
         MainScene::kTagNetworkError},
        {"picture at a local file",
         [](HostileServer& s, CutOffServer&) { s.reply(runningWithPicture("file:///etc/hostname.png")); },
         MainScene::kTagNetworkError},
        {"pictures named like the child's face and the settings",
         [](HostileServer& s, CutOffServer&) {
             s.reply(R"({"status_info": {"active": 1, "version_code": 1},
                         "youtube_info": {"img": "${base}/pictures/face0_0.png"},
                         "more_info": {"icon": "${base}/pictures/settings.json"}})");
         },
         kNoPopup},
    };
}

class HostileServerTest : public app_testing::ServerFixture, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileServerTest, EndsInTheRightPopupAndWritesOnlyIntoTheDownloadFolder) {
    const HostileCase& c = GetParam();
    HostileServer hostile;
    CutOffServer cutOff;
    c.setUp(hostile, cutOff);
    ServerConfig::setBaseUrl(hostile.baseUrl());
    ServerClient::setTimeouts(0.5, 1.5);

    MainScene* menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    const bool ended = stepUntil([&] { return menu->getChildByTag(MainScene::kTagLoading) == nullptr; }, 10);
    ASSERT_TRUE(ended) << "the exchange never ended";
    stepSeconds(0.5f);

    for (int tag : {MainScene::kTagNetworkError, MainScene::kTagMaintenance, MainScene::kTagNoticeToast,
                    MainScene::kTagEventPopup, MainScene::kTagPromotionPopup}) {
        EXPECT_EQ(menu->getChildByTag(tag) != nullptr, tag == c.popupTag) << "popup " << tag;
    }
    const bool ready = c.popupTag == kNoPopup || c.popupTag == MainScene::kTagPromotionPopup;
    EXPECT_EQ(menu->gameMenu != nullptr, ready);
    for (const std::string& file : writableFiles()) {
        EXPECT_EQ(file.rfind(ServerClient::kDownloadFolder, 0), 0u) << file << " is outside the download folder";
    }
    stage::SettingsStore saved(settingsPath());
    EXPECT_TRUE(saved.getBool("isCheckPrivacy", false)) << "the server never touches the settings";
    EXPECT_FALSE(fs::exists(writableDir() + "face0_0.png")) << "nor the child's faces";
    EXPECT_LE(ServerClient::getInstance()->data.popupList.size(), InitReply::kMaxListEntries);
    screenshot(std::string("hostile-") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileServerTest, ::testing::ValuesIn(hostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });


}  // namespace
