// The menu against every scenario of the embedded start-up server, as a child (or a parent) meets
// it: which popup comes up, what the host is asked, how the app ends, which pictures land in the
// writable directory and what the server received. Plus the scenario scripts of playroom, run here
// on the same virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Classes/server/ServerClient.h"
#include "Classes/menu/MainScene.h"
#include "desktop/script.h"
#include "desktop/script_runner.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu.h"
#include "tests/app/gate_answers.h"
#include "tests/app/test_server_support.h"

namespace {

using app_testing::ServerFixture;

constexpr const char* kVideo = "video_channel.png";
constexpr const char* kMoreApp = "more_app_icon.png";

struct ScenarioCase {
    const char* scenario;
    bool offline;
    // The popup left on the menu (by tag); -1: none, the menu is ready.
    int popupTag;
    std::vector<std::string> files;
    // What the server was asked, in order ("METHOD PATH", pictures by file name).
    std::vector<std::string> requests;
    // How the popup's only way out is pressed ("" : there is none); it must end the app with 0.
    const char* exitButtonText;
    // A host method the app must have called on the way, or "".
    const char* hostCall;
};

const char* const kInit = "POST /rpc/mobile/other/main/init/v2";
const char* const kShow = "POST /rpc/mobile/advertise/show";

// A test name for a scenario ("missing-picture" -> "missing_picture", offline runs marked).
std::string caseName(const std::string& scenario, bool offline) {
    std::string name = scenario + (offline ? "_offline" : "");
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return name;
}

bool isReport(const std::string& request) { return request.rfind("POST /rpc/mobile/advertise/", 0) == 0; }

std::vector<std::string> inTurn(const std::vector<std::string>& requests) {
    std::vector<std::string> list;
    for (const std::string& request : requests) {
        if (!isReport(request)) list.push_back(request);
    }
    return list;
}

std::vector<std::string> reports(const std::vector<std::string>& requests) {
    std::vector<std::string> list;
    for (const std::string& request : requests) {
        if (isReport(request)) list.push_back(request);
    }
    std::sort(list.begin(), list.end());
    return list;
}

std::string get(const std::string& file) { return "GET /pictures/" + file; }

const std::vector<ScenarioCase>& scenarioCases() {
    static const std::vector<ScenarioCase> cases = {
        {"ok", false, -1, {kMoreApp, kVideo}, {kInit, get(kVideo), get(kMoreApp), kShow}, "", "initBannerJNI"},
        {"maintenance", false, MainScene::kTagMaintenance, {kMoreApp, kVideo}, {kInit, get(kVideo), get(kMoreApp)}, "OK",
         "initBannerJNI"},
        {"update", false, MainScene::kTagNoticeToast, {kMoreApp, kVideo}, {kInit, get(kVideo), get(kMoreApp)}, "Ok",
         "forceUpdateAppJNI"},
        {"events", false, MainScene::kTagEventPopup,
         {"event_drawing.png", "event_songs.png", "event_spring.png", kMoreApp, "promo_numbers.png", "promo_stories.png",
          kVideo},
         {kInit, get(kVideo), get(kMoreApp), get("event_spring.png"), get("event_drawing.png"), get("event_songs.png"),
          get("promo_stories.png"), get("promo_numbers.png"), kShow, "POST /rpc/mobile/advertise/event"},
         "", "initBannerJNI"},
        // Nothing could be read: no service status, so the app cannot go on.
        {"broken-json", false, MainScene::kTagMaintenance, {}, {kInit}, "OK", ""},
        {"http-500", false, MainScene::kTagNetworkError, {}, {kInit}, "OK", ""},
        {"missing-picture", false, MainScene::kTagNetworkError, {}, {kInit, get("video_channel_gone.png")}, "OK", ""},
        {"ok", true, MainScene::kTagNetworkError, {}, {}, "OK", "isNetWorkConnectedJNI"},
    };
    return cases;
}

class ServerScenarios : public ServerFixture, public ::testing::WithParamInterface<ScenarioCase> {};

TEST_P(ServerScenarios, ShowTheirPopupAskTheHostKeepTheirPicturesAndEndWithStatusZero) {
    const ScenarioCase& c = GetParam();
    serverScenario = c.scenario;
    if (c.offline) {
        host().setAnswer("isWifiConnectedJNI", false);
        host().setAnswer("isNetWorkConnectedJNI", false);
    }
    MainScene* menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    // Reports are sent without waiting for them; a few frames let them arrive.
    stepSeconds(0.5f);

    for (int tag : {MainScene::kTagNetworkError, MainScene::kTagMaintenance, MainScene::kTagNoticeToast,
                    MainScene::kTagEventPopup, MainScene::kTagPromotionPopup}) {
        EXPECT_EQ(menu->getChildByTag(tag) != nullptr, tag == c.popupTag) << "popup " << tag;
    }
    EXPECT_EQ(menu->getChildByTag(MainScene::kTagLoading), nullptr) << "the waiting indicator is gone";
    const bool ready = c.popupTag < 0 || c.popupTag == MainScene::kTagEventPopup;
    EXPECT_EQ(menu->gameMenu != nullptr, ready) << "the grid only after a usable exchange";
    if (ready) {
        ASSERT_NE(menu->gameMenu, nullptr);
        EXPECT_EQ(menu->gameMenu->getChildrenCount(), 10u);
        EXPECT_EQ(menu->headerMenu->getChildrenCount(), 3u);
    }
    EXPECT_EQ(writableFiles(), downloaded(c.files));
    // The exchange runs one request after another; the reports go out side by side, in any order.
    EXPECT_EQ(inTurn(paths(server().requests())), inTurn(c.requests));
    EXPECT_EQ(reports(paths(server().requests())), reports(c.requests));
    screenshot(std::string("server-") + c.scenario + (c.offline ? "-offline" : ""));

    if (*c.exitButtonText) {
        ASSERT_TRUE(tapText(c.exitButtonText)) << "the popup's button";
        // The forced update opens the store: the grown-ups' gate stands before it.
        if (c.popupTag == MainScene::kTagNoticeToast) {
            ASSERT_TRUE(app_testing::passGate(driver()));
        }
        EXPECT_EQ(host().exitStatus(), 0);
    } else {
        EXPECT_FALSE(host().exitStatus().has_value());
    }
    if (*c.hostCall) {
        EXPECT_GE(host().countOf(c.hostCall), 1u) << c.hostCall;
    }
}

INSTANTIATE_TEST_SUITE_P(Embedded, ServerScenarios, ::testing::ValuesIn(scenarioCases()),
                         [](const auto& info) { return caseName(info.param.scenario, info.param.offline); });

class ServerFlow : public ServerFixture {};

TEST_F(ServerFlow, StartUpRequestBodyHoldsOsPackageAndLanguageInThatOrder) {
    ASSERT_NE(launchToMenu(), nullptr);
    stepSeconds(0.2f);
    const auto requests = server().requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().path, ServerClient::kInitPath);
    EXPECT_EQ(requests.front().body, "os=android&package_name=com.playroom.kids&language=english");
    // The header's report of the promoted app.
    ASSERT_EQ(countOf(requests, ServerClient::kShowPath), 1);
    EXPECT_EQ(requests.back().body,
              "banner=0&country=english&home=1&list=0&os=android&package=com.playroom.kids&popup=0"
              "&popup_package=com.playroom.stories&language=english");
    EXPECT_TRUE(logged("____ makeParameters, Make Parametar :: os=android&package_name=com.playroom.kids"));
    EXPECT_TRUE(logged(">>>>> onHttpInitResultData , RPC_RESULT : {"));
}

TEST_F(ServerFlow, SlowServerGivesTheNetworkErrorAfterTheTimeOut) {
    ServerClient::setTimeouts(0.3, 0.8);
    serverScenario = "slow";
    MainScene* menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->getChildByTag(MainScene::kTagNetworkError), nullptr);
    EXPECT_TRUE(logged("ServerClient: start-up request failed"));
    EXPECT_EQ(writableFiles(), std::vector<std::string>{});
}

TEST_F(ServerFlow, TimeOutsAreSettingsWithTheDefaultsOfTheBuild) {
    EXPECT_DOUBLE_EQ(ServerClient::connectTimeoutSeconds(), 10);
    EXPECT_DOUBLE_EQ(ServerClient::totalTimeoutSeconds(), 20);
    ServerClient::setTimeouts(2, 5);
    EXPECT_DOUBLE_EQ(ServerClient::totalTimeoutSeconds(), 5);
    ServerClient::setTimeouts(-1, 0);
    EXPECT_DOUBLE_EQ(ServerClient::connectTimeoutSeconds(), 10) << "nonsense brings the default back";
    EXPECT_DOUBLE_EQ(ServerClient::totalTimeoutSeconds(), 20);
}

TEST_F(ServerFlow, ReturningToTheMenuRunsTheExchangeAgainAndFetchesNothingTwice) {
    MainScene* menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    stepSeconds(0.2f);
    const size_t first = server().requests().size();
    stage::Stage::get().replaceScene(MainScene::createScene());
    ASSERT_TRUE(stepUntil([&] { return layer<MainScene>() != menu && !layer<MainScene>()->firstBuild; }, 5));
    stepSeconds(0.2f);
    const auto requests = server().requests();
    EXPECT_EQ(countOf(requests, ServerClient::kInitPath), 2);
    EXPECT_EQ(countOf(requests, "/pictures/video_channel.png"), 1) << "the picture was already there";
    EXPECT_EQ(requests.size(), first + 2) << "init and the header's report";
    EXPECT_NE(layer<MainScene>()->gameMenu, nullptr);
}

// ---- playroom's scenario scripts, on the same clock

struct ScriptCase {
    const char* script;
    const char* scenario;
    bool offline;
};

// The scripts live beside playroom's sources (the build names the folder: __FILE__ may be relative
// under a shared compiler cache).
std::string scriptsDir() {
    return PLAYROOM_SCENARIO_SCRIPTS_DIR "/";
}

class ScenarioScripts : public ServerFixture, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScenarioScripts, PassOnTheirScenario) {
    const ScriptCase& c = GetParam();
    serverScenario = c.scenario;
    if (c.offline) {
        host().setAnswer("isWifiConnectedJNI", false);
        host().setAnswer("isNetWorkConnectedJNI", false);
    }
    if (std::string(c.scenario) == "slow") ServerClient::setTimeouts(0.3, 0.8);
    std::string error;
    auto script = desktop::loadScript(scriptsDir() + c.script, error);
    ASSERT_TRUE(script) << error;
    launchPastLogo();
    desktop::ScriptRunner runner(driver(), writableDir(), [this]() -> std::optional<int> { return host().exitStatus(); });
    EXPECT_EQ(runner.run(*script), 0) << runner.failure();
}

INSTANTIATE_TEST_SUITE_P(Playroom, ScenarioScripts,
                         ::testing::Values(ScriptCase{"scenario_ok.script", "ok", false},
                                           ScriptCase{"scenario_maintenance.script", "maintenance", false},
                                           ScriptCase{"scenario_update.script", "update", false},
                                           ScriptCase{"scenario_events.script", "events", false},
                                           ScriptCase{"scenario_broken_json.script", "broken-json", false},
                                           ScriptCase{"scenario_network_error.script", "http-500", false},
                                           ScriptCase{"scenario_network_error.script", "missing-picture", false},
                                           ScriptCase{"scenario_network_error.script", "slow", false},
                                           ScriptCase{"scenario_network_error.script", "ok", true}),
                         [](const auto& info) { return caseName(info.param.scenario, info.param.offline); });

}  // namespace
