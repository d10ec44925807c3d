// The start-up exchange and the picture cache against replies the tests write themselves: what is
// read into the shared state, what a short, empty or broken reply does, which pictures are fetched
// and where they may land, and the bytes of the form bodies. The app stays on the consent screen, so
// each exchange here is the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Classes/server/ServerClient.h"
#include "Classes/server/InitReply.h"
#include "Classes/server/RequestForm.h"
#include "Classes/popups/PrivacyPopupScene.h"
#include "engine/store/settings_store.h"
#include "tests/app/test_server_support.h"

namespace {

namespace fs = std::filesystem;
using app_testing::CutOffServer;
using app_testing::ServerFixture;

// A running service with both header pictures.
const char* const kRunningReply = R"({"popup_period": 24, "time": 1000,
  "status_info": {"use_banner": 1, "use_interstitial": 1, "language": "english", "version_code": 3, "active": 1},
  "youtube_info": {"link": "https://video.example.com/c", "img": "${base}/pictures/video_channel.png"},
  "more_info": {"package": "com.playroom.stories", "icon": "${base}/pictures/more_app_icon.png"}})";

// Each test sets a reply with serveReply, runs one exchange with runExchange and then looks at
// three things: the client's shared data, the requests the server received and the files in the
// writable folder. Since the client is a singleton, a second exchange within a test starts from
// what the first one left, and several tests rely on that.
class Exchange : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // Set after the base SetUp and before the launch: with consent already given the app would
        // go on past the consent screen, and its own exchange would mix with the test's requests
        // and host calls.
        consentGiven = false;
        launchPastLogo();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
        // app that is on another screen.
        ASSERT_NE(layer<PrivacyPopupScene>(), nullptr) << "the consent screen waits, with no exchange of its own";
    }
    ServerData& data() { return ServerClient::getInstance()->data; }
    // Only GET requests are pictures here; the exchange's own request is left out. The paths stay
    // in the order the server lists them.
    std::vector<std::string> pictureRequests() {
        std::vector<std::string> list;
        for (const auto& request : customServer().requests()) {
            if (request.method == "GET") list.push_back(request.path);
        }
        return list;
    }
};

TEST_F(Exchange, RunningServiceIsReadIntoTheSharedStateAndItsPicturesFetched) {
    serveReply(kRunningReply, {"video_channel.png", "more_app_icon.png"});
    ASSERT_TRUE(runExchange());
    EXPECT_EQ(data().active, 1);
    EXPECT_EQ(data().versionCode, 3);
    EXPECT_EQ(data().popupPeriod, 24);
    EXPECT_FLOAT_EQ(data().serverTime, 1000);
    EXPECT_EQ(data().youtubeLink, "https://video.example.com/c");
    EXPECT_EQ(data().morePackage, "com.playroom.stories");
    EXPECT_EQ(host().countOf("initBannerJNI"), 1u);
    EXPECT_EQ(host().countOf("initInterstitialJNI"), 1u);
    // The whole listing is compared, so a leftover temporary file would fail the test as surely as
    // a missing picture.
    EXPECT_EQ(writableFiles(), downloaded({"more_app_icon.png", "video_channel.png"}));
    // The saved pictures are the server's bytes.
    EXPECT_EQ(fs::file_size(ServerClient::localImagePath("/video_channel.png")),
              fs::file_size(app_testing::assetsDir() + "/server/pictures/video_channel.png"));
}

TEST_F(Exchange, EmptyObjectLeavesEveryFieldAndCallsNoAdSetUpOfItsOwn) {
    serveReply("{}");
    ASSERT_TRUE(runExchange()) << "nothing to fetch: success at once";
    // The two counts are added up, so a single call of either kind breaks the expected 0.
    EXPECT_EQ(host().countOf("initBannerJNI") + host().countOf("initInterstitialJNI"), 0u);
    EXPECT_EQ(data().active, 0);

    serveReply(kRunningReply, {"video_channel.png", "more_app_icon.png"});
    ASSERT_TRUE(runExchange());
    // The second half sends the same empty object after a full reply: fields that the reply does
    // not name keep their values instead of going back to defaults.
    serveReply("{}");
    ASSERT_TRUE(runExchange());
    EXPECT_EQ(data().active, 1) << "kept from the reply before";
    EXPECT_EQ(data().popupPeriod, 24);
    EXPECT_FLOAT_EQ(data().serverTime, 1000);
    EXPECT_EQ(data().youtubeLink, "https://video.example.com/c");
    // Counted over the whole test: none for the first empty reply, one for the running service and
    // one for the last empty reply, whose flags are still 1 from before.
    EXPECT_EQ(host().countOf("initBannerJNI"), 2u) << "the earlier flags still ask for the banner";
}

TEST_F(Exchange, NullStatusKeepsTheAdFlags) {
    serveReply(kRunningReply, {"video_channel.png", "more_app_icon.png"});
    ASSERT_TRUE(runExchange());
    // Null and empty objects count as not sent, so everything read from the first reply stands.
    // Compare the next test, where an object with at least one member replaces all the status
    // fields.
    serveReply(R"({"status_info": null, "youtube_info": null, "more_info": {}})");
    ASSERT_TRUE(runExchange());
    EXPECT_EQ(data().useBanner, 1);
    EXPECT_EQ(data().useInterstitial, 1);
    EXPECT_FALSE(data().youtubeImage.empty()) << "a null object is skipped like an absent one";
    EXPECT_EQ(data().morePackage, "com.playroom.stories") << "an empty object is skipped too";
}

TEST_F(Exchange, AbsentMembersOfAStatusObjectTakeTheirDefaults) {
    serveReply(kRunningReply, {"video_channel.png", "more_app_icon.png"});
    ASSERT_TRUE(runExchange());
    // Once a status object is read, each member it lacks is reset, and a null member counts as
    // lacking. The banner flag falls from 1 to 0, the version from 3 to 0 and the language from
    // "english" to "korean"; only active is sent, and stays 1.
    serveReply(R"({"status_info": {"active": 1, "version_code": null}})");
    ASSERT_TRUE(runExchange());
    EXPECT_EQ(data().useBanner, 0);
    EXPECT_EQ(data().versionCode, 0);
    EXPECT_EQ(data().serverLanguage, "korean");
    EXPECT_EQ(data().active, 1);
}

TEST_F(Exchange, ShortEmptyAndBrokenReplies) {
    struct Case {
        const char* body;
        bool success;
    };
    // Success means only that the exchange ended without an error, not that something was read.
    // The cut-off object, the array of numbers and the plain text all succeed and change nothing,
    // while an empty array, an empty body and a lone brace fail. The cut-off text does hold a
    // complete popup_period of 24, yet nothing is taken from it.
    for (const Case& c : {Case{"[]", false}, Case{"", false}, Case{"{", false}, Case{"{}", true},
                          Case{"{\"popup_period\": 24, \"sta", true}, Case{"[1, 2, 3]", true},
                          Case{"not json at all", true}}) {
        serveReply(c.body);
        EXPECT_EQ(runExchange(), c.success) << "reply \"" << c.body << "\"";
        EXPECT_EQ(data().popupPeriod, 0) << "nothing read from \"" << c.body << "\"";
    }
    EXPECT_TRUE(logged(">>>>> onHttpInitResultData , RPC_RESULT : []"));
}

TEST_F(Exchange, PromotionWithoutPictureIsDroppedAndEntriesWithoutTextsAreLeftOut) {
    // Four entries, one survivor. The first has an empty img and is dropped, though its fix_date
    // of 7 is still used; the third has no img_text; the last is a string. Only the second has all
    // that a promotion needs.
    serveReply(R"({"popup_list": [
        {"package": "a.one", "img_text": "One", "img_url": "${base}/pictures/", "img": "", "fix_date": 7},
        {"package": "a.two", "img_text": "Two", "img_url": "${base}/pictures/", "img": "promo_stories.png"},
        {"package": "a.three", "img_url": "${base}/pictures/", "img": "promo_numbers.png"},
        "not an object"]})",
               {"promo_stories.png", "promo_numbers.png"});
    ASSERT_TRUE(runExchange());
    // Fatal, because the lines after it read element 0.
    ASSERT_EQ(data().popupList.size(), 1u);
    EXPECT_EQ(data().popupList[0].package, "a.two");
    EXPECT_EQ(data().popupList[0].appId, "a.two") << "no apple_id: the package stands in";
    EXPECT_FLOAT_EQ(data().popupSettingTime, 7) << "the first fix_date seen, even of a dropped entry";
    // The picture of the third entry is on the server but never asked for: an entry that is left
    // out queues no download.
    EXPECT_EQ(pictureRequests(), std::vector<std::string>{"/pictures/promo_stories.png"});
}

TEST_F(Exchange, EventComesBackOnlyAfterItsStoredTime) {
    // Stores 5000 as the time until which this event rests, under the same key that the reply
    // reader builds from tbl_key and fix_date.
    settings().setFloat(InitReply::eventKey("spring", 100), 5000);
    // The text starts with a comma because it is appended to an object that already holds the
    // time; it also closes that object.
    const std::string events = R"(, "event_info": [{"tbl_key": "spring", "event_name": "Spring", "interval": 10,
        "event_link": "${base}/pages/event_spring.html", "img_url": "${base}/pictures/event_spring.png",
        "btn_text": "Join", "fix_date": 100}]})";
    struct Case {
        int time;
        size_t offered;
    };
    // The server's time must be strictly later than the stored one: at 5000 the event still rests,
    // at 5001 it is offered.
    for (const Case& c : {Case{4000, 0}, Case{5000, 0}, Case{5001, 1}}) {
        serveReply("{\"time\": " + std::to_string(c.time) + events, {"event_spring.png"});
        ASSERT_TRUE(runExchange());
        EXPECT_EQ(data().eventList.size(), c.offered) << "server time " << c.time;
    }
    // The date is part of the key, printed with six decimals. Another number format would make new
    // keys, and resting times that are already stored would no longer be found.
    EXPECT_EQ(InitReply::eventKey("spring", 100), "event_spring_100.000000");
}

TEST_F(Exchange, PicturesAlreadyPresentAreNotFetchedAgain) {
    // An ofstream does not create folders, so the download folder has to exist before the two
    // files are written.
    fs::create_directories(writableDir() + ServerClient::kDownloadFolder);
    for (const char* name : {"video_channel.png", "more_app_icon.png"}) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the exchange looks for the file.
        std::ofstream(ServerClient::localImagePath(std::string("/") + name)) << "kept";
    }
    serveReply(kRunningReply, {"video_channel.png", "more_app_icon.png"});
    ASSERT_TRUE(runExchange());
    EXPECT_TRUE(pictureRequests().empty());
    std::ifstream kept(ServerClient::localImagePath("/video_channel.png"));
    // The four letters are no picture, yet they survive: a file of the right name is enough to
    // skip the download.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

TEST_F(Exchange, TwoAddressesOfOneFileNameCauseOneDownload) {
    // The addresses differ as text, the second with an extra "./", but both end in
    // video_channel.png. Downloads are matched by file name, since both would be saved to the same
    // place.
    serveReply(R"({"youtube_info": {"img": "${base}/pictures/video_channel.png"},
                   "more_info": {"icon": "${base}/pictures/./video_channel.png"}})",
               {"video_channel.png"});
    ASSERT_TRUE(runExchange());
    EXPECT_EQ(pictureRequests().size(), 1u);
    EXPECT_EQ(writableFiles(), downloaded({"video_channel.png"}));
}

TEST_F(Exchange, HostilePictureNamesWriteNothingAnywhere) {
    // A place above the writable folder, where a name that climbs with ".." could end up.
    const fs::path outside = fs::path(writableDir()).parent_path().parent_path() / "evil";
    // Four kinds of unusable name: a path that climbs out after a real picture name, a bare "..",
    // a name with a control character, and an address that ends in a slash and so has no name at
    // all.
    serveReply(R"({"youtube_info": {"img": "${base}/pictures/video_channel.png/../../evil"},
                   "more_info": {"icon": "${base}/pictures/.."},
                   "event_info": [{"tbl_key": "k", "event_name": "e", "event_link": "x", "btn_text": "b",
                                   "img_url": "${base}/pictures/bad\u0001name.png"},
                                  {"tbl_key": "k2", "event_name": "e", "event_link": "x", "btn_text": "b",
                                   "img_url": "${base}/pictures/"}]})",
               {"video_channel.png"});
    EXPECT_TRUE(runExchange()) << "pictures that cannot be saved are skipped";
    EXPECT_TRUE(pictureRequests().empty()) << "not even fetched";
    EXPECT_TRUE(writableFiles().empty());
    EXPECT_FALSE(fs::exists(outside));
    // The address itself stays in the shared data, so the reading side has to refuse it too: an
    // empty path means there is no local picture.
    EXPECT_EQ(ServerClient::localImagePath(data().youtubeImage), "") << "and never read back";
    EXPECT_TRUE(logged("has no usable file name, skipped"));
}

TEST_F(Exchange, FileNameRules) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Only the exact names "." and ".." are refused, so "..png" passes, and so does a query after
    // the name. Either slash, an empty name and control characters, 0x7f included, are refused. In
    // the last case the hex escape ends at the dot; a letter from a to f there would be read as
    // part of the escape.
    for (const Case& c : {Case{"pic.png", true}, Case{"pic.png?v=2", true}, Case{"..png", true}, Case{"", false},
                          Case{".", false}, Case{"..", false}, Case{"a/b.png", false}, Case{"a\\b.png", false},
                          Case{"a\nb.png", false}, Case{"a\x7f.png", false}}) {
        EXPECT_EQ(ServerClient::isSafeFileName(c.name), c.safe) << "\"" << c.name << "\"";
    }
}

TEST_F(Exchange, CutOffDownloadLeavesNoFileAndFailsTheExchange) {
    CutOffServer cutOff;
    // The address is joined in from two raw strings because ${base} would name the fixture's usual
    // server, not the one that cuts off.
    serveReply(R"({"youtube_info": {"img": ")" + cutOff.baseUrl() + R"(/pictures/cut.png"}})");
    EXPECT_FALSE(runExchange());
    // At least one connection shows that the download was really tried; the test does not fix how
    // many attempts there are.
    EXPECT_GE(cutOff.connections(), 1);
    EXPECT_TRUE(writableFiles().empty()) << "no picture and no temporary file";
    // The queue keeps the picture, so the next exchange tries it again.
    ASSERT_EQ(ServerClient::getInstance()->imageQueue.size(), 1u);
}

TEST_F(Exchange, ErrorPageIsNeverSavedAsAPicture) {
    // No picture list is given, so the server has nothing to send for this address. The request
    // goes out once, and the error reply must not reach the disk.
    serveReply(R"({"youtube_info": {"img": "${base}/pictures/not_served.png"}})");
    EXPECT_FALSE(runExchange());
    EXPECT_EQ(pictureRequests(), std::vector<std::string>{"/pictures/not_served.png"});
    EXPECT_TRUE(writableFiles().empty());
}

TEST_F(Exchange, ReportsGoToTheirPathsAndAnotherActionToTheServersRoot) {
    serveReply("{}");
    ServerClient* rpc = ServerClient::getInstance();
    rpc->setUserAction("click", "com.playroom.kids", "android", "english", 0, 0, 0, 1, "a.two");
    // Only "click" among these two actions has its own path; "share" falls back to "/". The event
    // report below takes a third path, so the three can be told apart.
    rpc->setUserAction("share", "com.playroom.kids", "android", "english", 1, 0, 0, 0, "a.two");
    rpc->setEventAction("com.playroom.kids", "android", "english", "show", "Spring & songs = fun");
    stepFrames(3);
    // Reports go out side by side, so they may arrive in any order.
    std::map<std::string, std::string> bodyByPath;
    // Keyed by path, because the order of arrival is open. Two reports to one path would overwrite
    // each other, and the size check that follows would then find fewer than three.
    for (const auto& request : customServer().requests()) bodyByPath[request.path] = request.body;
    ASSERT_EQ(bodyByPath.size(), 3u);
    // The fields come in byte order of their keys, with language added after them. The last of the
    // four numbers, 1, arrives as popup.
    EXPECT_EQ(bodyByPath[ServerClient::kClickPath],
              "banner=0&click_package=a.two&country=english&home=0&list=0&os=android&package=com.playroom.kids&popup=1"
              "&language=english");
    EXPECT_EQ(bodyByPath.count("/"), 1u);
    // Spaces become "+", and the "&" and "=" inside the event name are escaped; left bare, they
    // would split the name into further fields.
    EXPECT_EQ(bodyByPath[ServerClient::kEventPath],
              "country=english&event_name=Spring+%26+songs+%3D+fun&os=android&package=com.playroom.kids&type=show"
              "&language=english");
}

TEST(RequestForm, KeepsTheFirstValueOrdersKeysByteWiseAndFormatsNumbers) {
    RequestForm form;
    form.add("b", 7);
    // A key that is already present is left as it was: "b" stays 7.
    form.add("b", 8);
    // Floats and doubles are both written with six decimals, whole numbers without any.
    form.add("a", 1.5f);
    form.add("C", 12L);
    form.add("d", 0.25);
    form.add("e", std::string("text"));
    EXPECT_EQ(form.get("b"), "7");
    EXPECT_EQ(form.get("a"), "1.500000");
    EXPECT_EQ(form.get("C"), "12");
    EXPECT_EQ(form.get("d"), "0.250000");
    std::vector<std::string> keys;
    for (const auto& entry : form.entries()) keys.push_back(entry.first);
    // Byte order puts capitals before small letters, so "C" (0x43) precedes "a" (0x61) although it
    // was added later.
    EXPECT_EQ(keys, (std::vector<std::string>{"C", "a", "b", "d", "e"}));
}

TEST(RequestForm, FormEncodingKeepsOrdinaryValuesAndDisarmsTheRest) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // A space turns into a plus, so a real plus has to be written as %2B to stay distinct. Text
    // outside ASCII is escaped byte by byte: the single Korean letter here has three UTF-8 bytes
    // and gives three escapes in capital hex digits. Without escaping, "a&os=ios" would bring a
    // second os field into the body.
    for (const Case& c : {Case{"com.playroom.kids", "com.playroom.kids"}, Case{"android", "android"},
                          Case{"a&os=ios", "a%26os%3Dios"}, Case{"two words", "two+words"}, Case{"100%", "100%25"},
                          Case{"plus+", "plus%2B"}, Case{"\xed\x95\x9c", "%ED%95%9C"}, Case{"line\n", "line%0A"}}) {
        EXPECT_EQ(RequestForm::encode(c.text), c.encoded) << c.text;
    }
}

}  // namespace
