// Every way out of the app, one table: each button that opens something outside (the store, the
// video channel, a policy page, an event page, the forced update) shows the grown-ups' gate first;
// nothing the button does happens before it is passed; a wrong answer, the back key and the close
// button make no host call and leave the child where they were; passing makes the one call.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

#include "Classes/gate/LinkNotice.h"
#include "Classes/popups/AdAppPopup.h"
#include "Classes/server/ServerClient.h"
#include "Classes/popups/EventAppPopup.h"
#include "Classes/server/InitReply.h"
#include "Classes/menu/MainScene.h"
#include "Classes/popups/OptionPopup.h"
#include "Classes/popups/PrivacyPopupScene.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu.h"
#include "engine/store/settings_store.h"
#include "tests/app/gate_answers.h"
#include "tests/app/test_server_support.h"

namespace {

using app_testing::ServerFixture;

// The host methods that open something outside the app.
const char* const kLeavingCalls[] = {"showWebViewJNI", "moveWebView", "moveAppStoreJNI", "moveYoutubeJni",
                                     "forceUpdateAppJNI"};

class LinkDriver;

struct LinkCase {
    const char* name;
    const char* scenario;
    bool firstStart;                                 // on the consent scene instead of the menu
    std::function<void(LinkDriver&)> reach;          // brings the button on screen
    std::function<bool(LinkDriver&)> press;          // presses it
    std::function<void(LinkDriver&)> nothingYet;     // checks that nothing of the button happened
    const char* hostCall;                            // made once the gate is passed
};

// What the table's steps drive the app through.
class LinkDriver : public ServerFixture {
public:
    using AppFixture::host;
    using AppFixture::layer;
    using AppFixture::settings;
    using AppFixture::tapNode;
    using AppFixture::tapText;
    MainScene* menu() { return layer<MainScene>(); }
    stage::Node* menuChild(int tag) { return menu() ? menu()->getChildByTag(tag) : nullptr; }
    bool tapIn(stage::Node* root, int tag) {
        stage::Node* button = app_testing::findTagIn(root, tag);
        return button && tapNode(button);
    }
    bool tapHeader(int tag) { return menu() && tapNode(menu()->headerMenu->getChildByTag(tag)); }
    size_t leavingCalls() {
        size_t calls = 0;
        for (const char* method : kLeavingCalls) calls += host().countOf(method);
        return calls;
    }
    void step(float seconds) { stepSeconds(seconds); }
    std::string lastClickReport() {
        std::string body;
        for (const auto& request : server().requests()) {
            if (request.path == ServerClient::kClickPath || request.path == ServerClient::kEventPath) body = request.body;
        }
        return body;
    }
};

class GateLinks : public LinkDriver, public ::testing::WithParamInterface<LinkCase> {};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

bool notClicked(LinkDriver& t) { return t.lastClickReport().find("click") == std::string::npos; }

const LinkCase kCases[] = {
    {"MoreAppHeaderButton", "ok", false, [](LinkDriver&) {},
     [](LinkDriver& t) { return t.tapHeader(MainScene::kTagMoreApp); },
     [](LinkDriver& t) { EXPECT_TRUE(notClicked(t)) << "no click report yet"; }, "moveAppStoreJNI"},
    {"VideoHeaderButton", "ok", false, [](LinkDriver&) {}, [](LinkDriver& t) { return t.tapHeader(MainScene::kTagVideo); },
     [](LinkDriver&) {}, "moveYoutubeJni"},
    {"OptionPopupPrivacyPage", "ok", false,
     [](LinkDriver& t) {
         ASSERT_TRUE(t.tapHeader(MainScene::kTagSetup));
         t.step(0.3f);
     },
     [](LinkDriver& t) { return t.tapIn(t.menuChild(MainScene::kTagOptionPopup), OptionPopup::kTagPrivacy); },
     [](LinkDriver& t) { EXPECT_NE(t.menuChild(MainScene::kTagOptionPopup), nullptr); }, "showWebViewJNI"},
    {"EventPopupButton", "events", false, [](LinkDriver& t) { t.step(0.5f); },
     [](LinkDriver& t) { return t.tapIn(t.menuChild(MainScene::kTagEventPopup), EventAppPopup::kTagButton); },
     [](LinkDriver& t) {
         EXPECT_NE(t.menuChild(MainScene::kTagEventPopup), nullptr) << "the event popup stays";
         EXPECT_FALSE(t.settings().hasKey(InitReply::eventKey("spring", 1766900000000.0f))) << "no rest stored";
         EXPECT_TRUE(notClicked(t));
     },
     "moveWebView"},
    {"PromotionStoreButton", "events", false,
     [](LinkDriver& t) {
         t.step(0.5f);
         for (int i = 0; i < 3; ++i) {
             ASSERT_TRUE(t.tapIn(t.menuChild(MainScene::kTagEventPopup), EventAppPopup::kTagClose));
             t.step(0.5f);
         }
     },
     [](LinkDriver& t) { return t.tapIn(t.menuChild(MainScene::kTagPromotionPopup), AdAppPopup::kTagButton); },
     [](LinkDriver& t) {
         EXPECT_NE(t.menuChild(MainScene::kTagPromotionPopup), nullptr) << "the promotion stays";
         EXPECT_FALSE(stage::Stage::get().isPaused()) << "the loop runs on";
         EXPECT_TRUE(notClicked(t));
     },
     "moveAppStoreJNI"},
    {"ForcedUpdate", "update", false, [](LinkDriver& t) { t.step(0.5f); },
     [](LinkDriver& t) { return t.tapText("Ok"); },
     [](LinkDriver& t) { EXPECT_FALSE(t.host().exitStatus().has_value()) << "still running"; }, "forceUpdateAppJNI"},
    {"ConsentTermsPage", "ok", true, [](LinkDriver&) {},
     [](LinkDriver& t) {
         auto* consent = t.layer<PrivacyPopupScene>();
         return consent && t.tapNode(consent->menu->getChildByTag(PrivacyPopupScene::kTagViewTerms));
     },
     [](LinkDriver& t) { EXPECT_NE(t.layer<PrivacyPopupScene>(), nullptr); }, "showWebViewJNI"},
};

TEST_P(GateLinks, WaitsBehindTheGateAndOnlyPassingLeavesTheApp) {
    const LinkCase& c = GetParam();
    // The scenario and the consent flag must be set before the launch, which runs against them.
    serverScenario = c.scenario;
    if (c.firstStart) {
        consentGiven = false;
        launchPastLogo();
    } else {
        ASSERT_NE(launchToMenu(), nullptr);
    }
    c.reach(*this);
    // Remembered to be compared with the layer on screen after the gate has closed: the same
    // pointer means no scene change took place.
    stage::Node* where = appLayer();
    // Forgets the host calls made while launching and reaching the button, so every count below
    // starts at zero.
    host().clearCalls();

    // The same check before each of the three outcomes: the press brings the gate within 0.3 s,
    // and neither a host call nor another effect of the button comes with it.
    auto pressAndSeeTheGate = [&](const char* why) {
        ASSERT_TRUE(c.press(*this)) << why;
        stepSeconds(0.3f);
        ASSERT_NE(app_testing::shownGate(), nullptr) << why;
        EXPECT_EQ(leavingCalls(), 0u) << why;
        c.nothingYet(*this);
    };
    pressAndSeeTheGate("first press");
    screenshot(std::string("gate-before-") + c.name);
    // A wrong answer does not close the gate, so the back key pressed next acts on the gate still
    // open.
    ASSERT_TRUE(app_testing::answerGateWrongly(driver()));
    EXPECT_NE(app_testing::shownGate(), nullptr) << "a wrong answer asks again";
    EXPECT_EQ(leavingCalls(), 0u) << "a wrong answer";
    pressBack();
    stepSeconds(0.3f);
    EXPECT_EQ(app_testing::shownGate(), nullptr);
    EXPECT_EQ(leavingCalls(), 0u) << "the back key";
    EXPECT_EQ(appLayer(), where) << "the child is where they were";
    c.nothingYet(*this);

    // Pressing again also proves that leaving by the back key did not use the button up.
    pressAndSeeTheGate("second press");
    ASSERT_TRUE(app_testing::closeGate(driver()));
    stepSeconds(0.3f);
    EXPECT_EQ(app_testing::shownGate(), nullptr);
    EXPECT_EQ(leavingCalls(), 0u) << "the close button";
    c.nothingYet(*this);

    pressAndSeeTheGate("third press");
    ASSERT_TRUE(app_testing::passGate(driver()));
    EXPECT_EQ(host().countOf(c.hostCall), 1u);
    // Together with the line above this means that the expected call was made once and no other
    // way out was opened beside it.
    EXPECT_EQ(leavingCalls(), 1u);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters and
// digits. It also names the screenshot.
INSTANTIATE_TEST_SUITE_P(EveryWayOut, GateLinks, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

// A gate opened from a popup's button stands in for the popup while it is open: the popup steps
// aside, so the child sees one close button and not two side by side, and comes back as it closes.
struct PopupCase {
    const char* name;
    const char* link;  // the way out in kCases
    int popupTag;
};

const LinkCase& linkCase(const std::string& name) {
    const LinkCase* found = std::find_if(std::begin(kCases), std::end(kCases), [&](const LinkCase& c) { return c.name == name; });
    if (found == std::end(kCases)) throw std::invalid_argument("no way out named " + name);
    return *found;
}

// Test names print the case's name, not its bytes.
void PrintTo(const PopupCase& c, std::ostream* out) { *out << c.name; }

class GateOverAPopup : public LinkDriver, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(GateOverAPopup, ThePopupStepsAsideWhileTheGateIsOpen) {
    const LinkCase& c = linkCase(GetParam().link);
    serverScenario = c.scenario;
    ASSERT_NE(launchToMenu(), nullptr);
    c.reach(*this);
    stage::Node* popup = menuChild(GetParam().popupTag);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(stage::TestDriver::isVisibleOnScreen(popup));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(c.press(*this));
        stepSeconds(0.3f);
        ASSERT_NE(app_testing::shownGate(), nullptr);
        EXPECT_FALSE(stage::TestDriver::isVisibleOnScreen(popup)) << "round " << round;
        screenshot(std::string("gate-over-") + GetParam().name);
        if (round == 0) {
            pressBack();
        } else {
            ASSERT_TRUE(app_testing::closeGate(driver()));
        }
        stepSeconds(0.3f);
        EXPECT_EQ(app_testing::shownGate(), nullptr);
        ASSERT_EQ(menuChild(GetParam().popupTag), popup) << "round " << round;
        EXPECT_TRUE(stage::TestDriver::isVisibleOnScreen(popup)) << "back as the gate closes, round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Popups, GateOverAPopup,
                         ::testing::Values(PopupCase{"Settings", "OptionPopupPrivacyPage", MainScene::kTagOptionPopup},
                                           PopupCase{"Event", "EventPopupButton", MainScene::kTagEventPopup},
                                           PopupCase{"Promotion", "PromotionStoreButton", MainScene::kTagPromotionPopup}),
                         [](const auto& info) { return info.param.name; });

// Passing the gate on a desktop without a browser: the host reports the page it could not open, and
// the parent sees its address on a notice that one tap closes, the child back where they were.
class LinkNoticeAfterTheGate : public ServerFixture {};

TEST_F(LinkNoticeAfterTheGate, APageNoBrowserCouldOpenIsShownToTheParentWithItsAddress) {
    MainScene* menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(tapNode(menu->headerMenu->getChildByTag(MainScene::kTagVideo)));
    stepSeconds(0.3f);
    ASSERT_TRUE(app_testing::passGate(driver()));
    std::vector<host::RecordingHost::Call> calls = host().callsTo("moveYoutubeJni");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 1u);
    const std::string address = std::get<std::string>(calls[0].args[0]);
    EXPECT_EQ(findByText("No web browser could open this page. Its address:\n" + address), nullptr) << "not before the host says so";
    host().deliverLinkFailed(address);
    stepSeconds(0.5f);
    stage::Node* notice = menu->getChildByTag(LinkNotice::kTag);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(stage::TestDriver::isVisibleOnScreen(notice));
    EXPECT_NE(findByText("No web browser could open this page. Its address:\n" + address), nullptr);
    screenshot("link-notice");
    ASSERT_TRUE(tapText("OK"));
    stepSeconds(0.3f);
    EXPECT_EQ(menu->getChildByTag(LinkNotice::kTag), nullptr);
    EXPECT_EQ(layer<MainScene>(), menu);

    // An address a server made very long is cut so the notice stays on the screen.
    const std::string longAddress = "https://example.com/" + std::string(400, 'a');
    EXPECT_EQ(LinkNotice::shownAddress(longAddress), longAddress.substr(0, LinkNotice::kLongestAddress) + "...");
    EXPECT_EQ(LinkNotice::shownAddress(std::string(159, 'a') + "\xC3\xA9z"), std::string(159, 'a') + "...") << "not inside a letter";
}

}  // namespace
