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

#include "Classes/server/DownloadFolder.h"
#include "Classes/server/ServerClient.h"
#include "Classes/server/InitReply.h"
#include "Classes/menu/MainScene.h"
#include "Classes/server/ServerConfig.h"
#include "engine/store/settings_store.h"
#include "tests/app/test_server_support.h"
#include "tests/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using app_testing::CutOffServer;

// A picture of 4 x 4 pixels whose header claims 20000 x 20000: 58 bytes that would decode to 1.6 GB.
std::string pictureBomb() {
    // Static, so the table is built once; it is an array rather than a pointer so that sizeof
    // gives the number of bytes.
    static const unsigned char bytes[] = {
        0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20,
        8, 6, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D',
        0xAE, 0x42, 0x60, 0x82};
    // The length is passed along because the bytes contain zeros, and a string built from the
    // pointer alone would stop at the first of them.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Binary mode keeps picture bytes as they are on platforms that translate line ends. A file that
// cannot be opened reads as an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The checksum PNG puts after a chunk, worked out bit by bit: the register starts as all ones and
// is inverted at the end. A decoder may reject a chunk whose checksum is wrong, so the made-up
// pictures need real ones to get as far as the check under test.
uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    // Taken as unsigned char, since a byte such as 0x89 in a signed char would be extended with
    // ones and disturb the upper 24 bits of the register.
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0 - (crc & 1) is a mask: all ones when the low bit is set, zero when it is not. The
        // polynomial is thus mixed in just for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first: 2000 is 0x07D0 and becomes 00 00 07 D0. The
// braces build a string of exactly four characters, zeros included.
std::string bigEndian(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A real header-button picture made `bytes` long by a private chunk before its end: a picture the
// app can show, as heavy as the test needs.
std::string paddedPicture(size_t bytes) {
    std::string picture = fileText(app_testing::assetsDir() + "/server/pictures/video_channel.png");
    // An IEND chunk has no data, so it is 12 bytes: four each for length, type and checksum. The
    // new chunk must go before it, because the picture ends there.
    const size_t end = picture.size() - 12;  // the IEND chunk
    // The new chunk has 12 bytes of its own besides the padding. A picture of 1000 bytes asked to
    // be 5000 gets 3988 of padding, and 1000 + 12 + 3988 = 5000. When too little is asked for, the
    // padding is 0 and the picture still grows by 12.
    const size_t padding = bytes > picture.size() + 12 ? bytes - picture.size() - 12 : 0;
    // The small first letter of the type marks the chunk as one that decoders may skip, so the
    // padding does not stop the picture from being shown.
    std::string chunk = "prVt" + std::string(padding, 'x');
    // The length field counts the padding alone, while the checksum covers the type and the
    // padding together.
    picture.insert(end, bigEndian(uint32_t(padding)) + chunk + bigEndian(crc32(chunk)));
    return picture;
}

// A whole PNG with no pixel data that claims `width` x `height`.
std::string claimedPicture(uint32_t width, uint32_t height) {
    // The five closing bytes are given with their length because three of them are zero. With two
    // numbers of four bytes they make the 13 bytes of data announced below; the four letters of
    // the type do not count.
    std::string header = "IHDR" + bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    std::string end = "IEND";
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + header + bigEndian(crc32(header)) + bigEndian(0) + end +
           bigEndian(crc32(end));
}

// Answers the start-up exchange with whatever the test sets, and picture requests in every hostile way:
// /huge (20 MB), /drip (one byte every 50 ms, without end), /loop (redirects to itself), /to-file
// (redirects to a local file), /bomb.png, /pictures/NAME (a real picture under any name).
class HostileServer {
public:
    // The routes are set first, then the port is bound, then the listening thread starts, and the
    // constructor returns once the server runs. A test can therefore use baseUrl() straight away.
    HostileServer() {
        // The lock is held while the handler runs, so a handler must not call reply() or
        // answerInit(): they take the same mutex, which cannot be locked twice by one thread.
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
        server_.Get("/five-mb.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(paddedPicture(5u << 20), "image/png");
        });
        server_.Get("/wider-than-the-screen.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(claimedPicture(2000, 10), "image/png");
        });
        // Takes any name under /padded/, so a reply can list as many different heavy pictures as
        // it likes. The count tells the test how many were really asked for.
        server_.Get(R"(/padded/(.+))", [this](const httplib::Request&, httplib::Response& response) {
            ++paddedServed;
            response.set_content(paddedPicture(1u << 20), "image/png");
        });
        server_.Get(R"(/pictures/(.+))", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(fileText(app_testing::assetsDir() + "/server/pictures/video_channel.png"), "image/png");
        });
        // One request per connection, so stopping never waits out a kept-alive one.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, so tests running side by side do not fight over one.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HostileServer() {
        // Set before stop(), so that a drip still going returns false at its next turn, about 50
        // ms later at most. Otherwise join() could wait on an answer that has no end.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Atomic because the server's threads raise it while the test's thread reads it.
    std::atomic<int> paddedServed{0};

    // The init reply: `body` with "${base}" replaced by this server's address.
    void reply(std::string body) {
        // Searches again after each replacement until none is left; 7 is the length of "${base}".
        // It ends because the address put in does not contain the marker.
        for (size_t at; (at = body.find("${base}")) != std::string::npos;) body.replace(at, 7, baseUrl());
        // The handler keeps its own copy of the body, since it runs later, when the request
        // arrives.
        answerInit([body](httplib::Response& response) { response.set_content(body, "application/json"); });
    }
    void answerInit(std::function<void(httplib::Response&)> handler) {
        std::lock_guard lock(mutex_);
        initHandler_ = std::move(handler);
    }
    void drip(httplib::Response& response) {
        // Sent in chunks, so no total length is announced and the client cannot refuse it by size
        // beforehand. The provider runs after the init handler has returned, so a drip does not
        // hold the mutex.
        response.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Returning false ends the transfer: either the server is stopping or the client has
            // gone and the write failed.
            return !stopping_ && sink.write("[", 1);
        });
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    // Until a test sets its own reply, the start-up request gets an empty object.
    std::function<void(httplib::Response&)> initHandler_ = [](httplib::Response& r) { r.set_content("{}", "application/json"); };
};

// A running service whose video button's picture is at `pictureUrl`.
std::string runningWithPicture(const std::string& pictureUrl) {
    // Everything but the picture is in order here, so whatever popup follows comes from how its
    // download ended.
    return R"({"status_info": {"active": 1, "version_code": 1}, "youtube_info": {"link": "v", "img": ")" + pictureUrl +
           R"("}})";
}

// Equals none of the tags the test looks for, so the comparison there expects all of them to be
// absent.
constexpr int kNoPopup = -1;

struct HostileCase {
    const char* name;
    std::function<void(HostileServer&, CutOffServer&)> setUp;
    int popupTag;  // the popup the child sees, kNoPopup for a usable menu
};

// The expected popup follows from where things go wrong. A reply that arrives but cannot be used
// ends in maintenance; a reply or picture that cannot be fetched ends in the network error. A
// picture that arrives whole but is unfit to show, such as the bomb, is left out and the menu
// stays usable.
std::vector<HostileCase> hostileCases() {
    return {
        {"reply nested 100000 deep", [](HostileServer& s, CutOffServer&) { s.reply(std::string(100000, '[')); },
         MainScene::kTagMaintenance},
        {"reply with deep arrays under a key",
         [](HostileServer& s, CutOffServer&) {
             // The brackets balance and the service is marked active, yet the reply must count as
             // broken: none of it is used when a part is nested too deep.
             s.reply(R"({"status_info": {"active": 1}, "popup_list": )" + std::string(50000, '[') + std::string(50000, ']') + "}");
         },
         MainScene::kTagMaintenance},
        {"reply of 20 MB",
         [](HostileServer& s, CutOffServer&) {
             // Blanks alone would reach the parser as an empty reply and end in maintenance. The
             // network error shows that the transfer itself was given up.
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
             // The switch is the text "1" and not the number, and must not be taken as on.
             s.reply(R"({"time": "now", "popup_period": [1], "status_info": {"active": "1", "version_code": {}},
                         "youtube_info": [1, 2], "more_info": "x", "event_info": {"a": 1}, "popup_list": 5})");
         },
         MainScene::kTagMaintenance},
        {"service switch beyond an int", [](HostileServer& s, CutOffServer&) {
             // 4294967297 is 2^32 + 1. Cut to 32 bits it would be 1, an active service, so
             // maintenance shows that the value is refused and not wrapped.
             s.reply(R"({"status_info": {"active": 4294967297, "version_code": 1e300}, "time": 1e300})");
         },
         MainScene::kTagMaintenance},
        {"a number beyond a double", [](HostileServer& s, CutOffServer&) {
             // The largest double is about 1.797e308, so this number cannot be held. The valid
             // switch beside it does not save the reply.
             s.reply(R"({"status_info": {"active": 1}, "time": 1.8e308})");
         },
         MainScene::kTagMaintenance},
        {"40000 promotions",
         [](HostileServer& s, CutOffServer&) {
             std::string list;
             for (int i = 0; i < 40000; ++i) {
                 // The packages differ but share one picture name, so the case strains the length
                 // of the list and not the downloads.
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
        // More than any picture the app can show holds; stopped as it arrives.
        {"picture of 5 MB", [](HostileServer& s, CutOffServer&) { s.reply(runningWithPicture("${base}/five-mb.png")); },
         MainScene::kTagNetworkError},
        {"picture wider than the screen",
         [](HostileServer& s, CutOffServer&) { s.reply(runningWithPicture("${base}/wider-than-the-screen.png")); }, kNoPopup},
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
             // Both names belong to files the app keeps for itself. The checks on the saved
             // consent and on face0_0.png in the test below show whether a download replaced them.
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
    // The reply, the address and the timeouts must all be in place before the launch, because the
    // exchange starts with it.
    c.setUp(hostile, cutOff);
    ServerConfig::setBaseUrl(hostile.baseUrl());
    // Short limits make the endless drips fail well within the wait of 10 below.
    ServerClient::setTimeouts(0.5, 1.5);

    MainScene* menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    // The loading sign disappears when the exchange ends, well or badly, so its absence is the one
    // signal that fits all the cases.
    const bool ended = stepUntil([&] { return menu->getChildByTag(MainScene::kTagLoading) == nullptr; }, 10);
    ASSERT_TRUE(ended) << "the exchange never ended";
    stepSeconds(0.5f);

    for (int tag : {MainScene::kTagNetworkError, MainScene::kTagMaintenance, MainScene::kTagNoticeToast,
                    MainScene::kTagEventPopup, MainScene::kTagPromotionPopup}) {
        // Compares both ways: the expected popup must be there and the other four must not.
        EXPECT_EQ(menu->getChildByTag(tag) != nullptr, tag == c.popupTag) << "popup " << tag;
    }
    // The promotion lies over a menu that is ready, so it counts with the cases without a popup.
    // After an error or maintenance the game menu must not have been built.
    const bool ready = c.popupTag == kNoPopup || c.popupTag == MainScene::kTagPromotionPopup;
    EXPECT_EQ(menu->gameMenu != nullptr, ready);
    for (const std::string& file : writableFiles()) {
        // rfind from position 0 can match just at the start, so this asks whether the path begins
        // with the download folder.
        EXPECT_EQ(file.rfind(ServerClient::kDownloadFolder, 0), 0u) << file << " is outside the download folder";
    }
    // Read afresh from the disk with false as the fallback, so a settings file that was lost or
    // overwritten by a picture fails the check.
    stage::SettingsStore saved(settingsPath());
    EXPECT_TRUE(saved.getBool("isCheckPrivacy", false)) << "the server never touches the settings";
    EXPECT_FALSE(fs::exists(writableDir() + "face0_0.png")) << "nor the child's faces";
    // Matters for the 40000 promotions: the list must be cut to its limit, not merely shown one at
    // a time.
    EXPECT_LE(ServerClient::getInstance()->data.popupList.size(), InitReply::kMaxListEntries);
    screenshot(std::string("hostile-") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileServerTest, ::testing::ValuesIn(hostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             // Test names may not contain blanks, so "reply of 20 MB" becomes
                             // "reply_of_20_MB". Case names must still differ after this, as test
                             // names have to be unique.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can have.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });


}  // namespace

namespace {

// A server that names new heavy pictures in every reply cannot fill the disk: one start-up fetches
// less than the download folder holds, and the folder keeps its newest pictures within its bounds,
// the oldest (those of earlier runs) going first.
class DownloadBounds : public app_testing::ServerFixture {};

TEST_F(DownloadBounds, OneStartUpFetchesWithinTheFolderAndTheOldestPicturesGoFirst) {
    const std::string folder = writableDir() + ServerClient::kDownloadFolder;
    fs::create_directories(folder);
    // Ten pictures of earlier runs, an hour old, old0 the oldest.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (int i = 0; i < 10; ++i) {
        const std::string path = folder + "old" + std::to_string(i) + ".png";
        // The stream is a temporary and closes at the end of this statement. The time is set after
        // that, or the closing write would replace it.
        std::ofstream(path, std::ios::binary) << paddedPicture(1u << 20);
        // One second apart, so the order of age is certain even if the files were written within
        // the same tick of the clock.
        fs::last_write_time(path, anHourAgo + std::chrono::seconds(i));
    }
    HostileServer hostile;
    // Put first in the list, so its absence later is due to its width and not to the download
    // budget having run out.
    std::string list = R"({"package": "w", "img_text": "t", "img_url": "${base}/", "img": "wider-than-the-screen.png"})";
    for (int i = 0; i < 60; ++i) {
        list += R"(, {"package": "p)" + std::to_string(i) + R"(", "img_text": "t", "img_url": "${base}/padded/", "img": "new)" +
                std::to_string(i) + R"(.png"})";
    }
    hostile.reply(R"({"status_info": {"active": 1, "version_code": 1}, "time": 1e8, "popup_list": [)" + list + "]}");
    ServerConfig::setBaseUrl(hostile.baseUrl());
    MainScene* menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(stepUntil([&] { return menu->getChildByTag(MainScene::kTagLoading) == nullptr; }, 20));

    // Read once the loading sign is gone, so the number stays the same for the checks below.
    const int fetched = hostile.paddedServed;
    EXPECT_GE(fetched, 20) << "real pictures are fetched";
    EXPECT_LT(fetched, 60) << "not all 60 MB of them";
    uintmax_t total = 0;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        total += entry.file_size();
        ++files;
    }
    EXPECT_LE(total, DownloadFolder::kMostBytes);
    EXPECT_LE(files, DownloadFolder::kMostFiles);
    // Relies on pictures being fetched in the order of the list: if 25 were served, they are new0
    // to new24.
    for (int i = 0; i < fetched; ++i) {
        EXPECT_TRUE(fs::exists(folder + "new" + std::to_string(i) + ".png")) << "this start-up's pictures all stay: new" << i;
    }
    EXPECT_FALSE(fs::exists(folder + "wider-than-the-screen.png")) << "more than a popup can show";
    EXPECT_FALSE(fs::exists(folder + "old0.png")) << "the oldest goes first";
    // Goes from the oldest to the newest. Once one file is found kept, all newer ones must be kept
    // too: losing old0 to old3 is fine, but losing old5 while old4 stays is not.
    bool olderKept = false;
    for (int i = 0; i < 10; ++i) {
        const bool kept = fs::exists(folder + "old" + std::to_string(i) + ".png");
        EXPECT_FALSE(!kept && olderKept) << "old" << i << " went while an older one stayed";
        olderKept = olderKept || kept;
    }
}

// The folder's own bounds, whatever filled it: by count and by bytes, oldest first, never the
// picture just written.
TEST(DownloadFolderBounds, TheOldestFilesGoUntilTheFolderIsWithinItsBounds) {
    testing_support::TempDir dir;
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(2);
    // Five too many. As f0 may not go, the five removed are f1 to f5, and f6 is the oldest of the
    // rest to stay.
    const size_t many = DownloadFolder::kMostFiles + 5;
    for (size_t i = 0; i < many; ++i) {
        const std::string path = dir.file("f" + std::to_string(i));
        std::ofstream(path) << "x";
        fs::last_write_time(path, start + std::chrono::seconds(i));
    }
    // The oldest file is the one just written (a clock set back): it stays.
    DownloadFolder::trim(dir.file(""), dir.file("f0"));
    EXPECT_TRUE(fs::exists(dir.file("f0")));
    for (size_t i = 1; i <= 5; ++i) EXPECT_FALSE(fs::exists(dir.file("f" + std::to_string(i)))) << i;
    EXPECT_TRUE(fs::exists(dir.file("f6")));
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(dir.file("")), fs::directory_iterator())), DownloadFolder::kMostFiles);

    testing_support::TempDir heavy;
    // Forty files of 1 MB, here to go over the limit in bytes.
    for (int i = 0; i < 40; ++i) {
        const std::string path = heavy.file("h" + std::to_string(i));
        std::ofstream(path, std::ios::binary) << std::string(1u << 20, 'x');
        fs::last_write_time(path, start + std::chrono::seconds(i));
    }
    DownloadFolder::trim(heavy.file(""), heavy.file("h39"));
    // The eight oldest, h0 to h7, must go, which leaves 32 files of 1 MB. Checking all forty also
    // shows that trim stops as soon as the folder fits.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(fs::exists(heavy.file("h" + std::to_string(i))), i >= 8) << i;
}

}  // namespace
