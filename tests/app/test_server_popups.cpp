// The server's notices and the header as a child (or a parent) uses them: events one after another
// and then a promotion, the event and store buttons with their host calls, reports and stored times,
// the promotions in turn across restarts, the option popup, the language notice, the status popups
// in both languages, and the back key closing each popup by its tag.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/popups/AdAppPopup.h"
#include "Classes/popups/CommonPopup.h"
#include "Classes/server/ServerClient.h"
#include "Classes/popups/EventAppPopup.h"
#include "Classes/server/InitReply.h"
#include "Classes/menu/MainScene.h"
#include "Classes/popups/OptionPopup.h"
#include "Classes/gate/PolicyPages.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/test_driver.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/store/settings_store.h"
#include "tests/app/gate_answers.h"
#include "tests/app/test_server_support.h"
#include "tests/support/case_name.h"

namespace {

using app_testing::ServerFixture;

// The label below `root` showing `text`; null if none.
stage::Label* labelIn(stage::Node* root, const std::string& text) {
    // A popup that is not there gives a null root, so "shows" can simply answer false for it.
    if (!root) return nullptr;
    for (stage::Node* child : root->getChildren()) {
        // Depth first, with an exact match of the whole text. The root itself is not compared,
        // only what lies below it.
        if (auto* label = dynamic_cast<stage::Label*>(child); label && label->getString() == text) return label;
        if (stage::Label* found = labelIn(child, text)) return found;
    }
    return nullptr;
}

// The server's event settings: when each may come back.
const float kServerTime = 1767000000000.0f;
// A float of this size moves in steps of 131072, so it holds a rounded value. The date is part of
// the stored key and must be rounded as the app rounds it; kept as a double here, it could print
// differently and the lookup would miss.
const float kFixDate = 1766900000000.0f;

// The helpers find popups as direct children of the menu scene by tag, so "menu" has to point to
// the live scene first: startOn sets it, and a test that restarts the app sets it again itself.
class Notices : public ServerFixture {
protected:
    MainScene* startOn(const std::string& scenario) {
        serverScenario = scenario;
        // The scenario has to be chosen before this launch, during which the app asks the server
        // for its reply.
        menu = launchToMenu();
        // An EXPECT, because GoogleTest's fatal assertions cannot be used in a function that
        // returns a value. The tests stop themselves by wrapping startOn in ASSERT_NE.
        EXPECT_NE(menu, nullptr);
        // Past the pop-in of whatever came up.
        stepSeconds(0.5f);
        return menu;
    }
    stage::Node* popup(int tag) { return menu ? menu->getChildByTag(tag) : nullptr; }
    // Presses the button `buttonTag` of the popup with `popupTag`.
    bool press(int popupTag, int buttonTag) {
        stage::Node* button = app_testing::findTagIn(popup(popupTag), buttonTag);
        // False means that no such button was found or that the tap did not work, so tests assert
        // on the result before they look at the consequences.
        if (!button) return false;
        bool tapped = tapNode(button);
        // Gives the popup time to go and the next one time to come up, so the caller can check for
        // either at once.
        stepSeconds(0.5f);
        return tapped;
    }
    bool shows(int popupTag, const std::string& text) { return labelIn(popup(popupTag), text) != nullptr; }
    int reportsTo(const std::string& path) { return countOf(server().requests(), path); }
    // The last matching request wins. With none the text is empty, and a search in it finds
    // nothing, so a missing report fails the check instead of passing quietly.
    std::string lastBodyTo(const std::string& path) {
        std::string body;
        for (const auto& request : server().requests()) {
            if (request.path == path) body = request.body;
        }
        return body;
    }

    MainScene* menu = nullptr;
};

TEST_F(Notices, ThreeEventsOneAfterAnotherThenThePromotion) {
    ASSERT_NE(startOn("events"), nullptr);
    for (const char* button : {"Join in", "Send a drawing", "Listen now"}) {
        ASSERT_TRUE(shows(MainScene::kTagEventPopup, button)) << button;
        // The promotion must not come up while events are still waiting; it is checked before each
        // of the three closes.
        EXPECT_EQ(popup(MainScene::kTagPromotionPopup), nullptr);
        ASSERT_TRUE(press(MainScene::kTagEventPopup, EventAppPopup::kTagClose));
    }
    EXPECT_EQ(popup(MainScene::kTagEventPopup), nullptr);
    ASSERT_NE(popup(MainScene::kTagPromotionPopup), nullptr);
    EXPECT_TRUE(shows(MainScene::kTagPromotionPopup, "Stories to read together"));
    EXPECT_TRUE(shows(MainScene::kTagPromotionPopup, AdAppPopup::kStoreEnglish));
    screenshot("server-promotion");
    EXPECT_TRUE(ServerClient::getInstance()->data.eventList.empty());
    // One click sound for each close button.
    EXPECT_EQ(heardCount("sound/ui_base_2.mp3"), 3);

    // Each closed event rests for its interval.
    for (auto [key, interval] : {std::pair{"spring", 86400000.0f}, {"drawing", 86400000.0f}, {"songs", 3600000.0f}}) {
        // The resting time is the server's time plus the event's own interval, so "songs" comes
        // back sooner than the other two. The default of -1 cannot be mistaken for a stored time.
        EXPECT_FLOAT_EQ(savedSettings()->getFloat(InitReply::eventKey(key, kFixDate), -1), kServerTime + interval) << key;
    }
    // Reports travel as requests of their own, so a few more frames are needed before they are
    // counted.
    stepSeconds(0.2f);
    EXPECT_EQ(reportsTo(ServerClient::kEventPath), 3) << "each event reported as shown";
    EXPECT_NE(lastBodyTo(ServerClient::kShowPath).find("popup=1&popup_package=com.playroom.stories"), std::string::npos);

    ASSERT_TRUE(press(MainScene::kTagPromotionPopup, AdAppPopup::kTagClose));
    EXPECT_EQ(popup(MainScene::kTagPromotionPopup), nullptr);
}

TEST_F(Notices, EventButtonOpensItsPageAndTheNextEventWaitsForTheReturn) {
    ASSERT_NE(startOn("events"), nullptr);
    ASSERT_TRUE(press(MainScene::kTagEventPopup, EventAppPopup::kTagButton));
    // The button alone opens nothing: the page call is made only once the gate is passed.
    EXPECT_EQ(host().countOf("moveWebView"), 0u) << "the grown-ups' gate first";
    ASSERT_TRUE(app_testing::passGate(driver()));
    ASSERT_EQ(host().countOf("moveWebView"), 1u);
    EXPECT_EQ(std::get<std::string>(host().callsTo("moveWebView")[0].args.at(0)), serverUrl() + "/pages/event_spring.html");
    EXPECT_EQ(popup(MainScene::kTagEventPopup), nullptr) << "gone, and the next one waits";
    // Following the link rests the event just as closing it does, for the same interval.
    EXPECT_FLOAT_EQ(settings().getFloat(InitReply::eventKey("spring", kFixDate), -1), kServerTime + 86400000.0f);
    stepSeconds(0.2f);
    // The field order is fixed, so one search covers the escaped name, the package and the type,
    // here "click" instead of the "show" sent when an event appears.
    EXPECT_NE(lastBodyTo(ServerClient::kEventPath).find("event_name=Spring+event&os=android&package=com.playroom.kids&type=click"),
              std::string::npos);

    // Coming back from the web page is what offers the next event. Without this call the menu
    // would stay without a popup.
    host().deliverResume();
    stepSeconds(0.5f);
    EXPECT_TRUE(shows(MainScene::kTagEventPopup, "Send a drawing"));
}

TEST_F(Notices, BackKeyClosesEachPopupByItsTag) {
    ASSERT_NE(startOn("events"), nullptr);
    pressBack();
    EXPECT_TRUE(shows(MainScene::kTagEventPopup, "Send a drawing")) << "back drops the event and offers the next";
    // Read with a default of 0, so this holds when nothing was stored. The close button, by
    // contrast, stores a time in the future.
    EXPECT_EQ(settings().getFloat(InitReply::eventKey("spring", kFixDate), 0), 0) << "back does not rest the event";
    // The first press dropped the spring event; this one drops the drawing and the next drops the
    // songs, which lets the promotion up. The fourth press closes the promotion, and the fifth
    // finds nothing open and asks about quitting.
    pressBack();
    pressBack();
    ASSERT_NE(popup(MainScene::kTagPromotionPopup), nullptr);
    pressBack();
    EXPECT_EQ(popup(MainScene::kTagPromotionPopup), nullptr);
    pressBack();
    EXPECT_NE(popup(MainScene::kTagQuitDialog), nullptr) << "nothing left: the quit question";
}

TEST_F(Notices, ClosedEventsRestAfterARestartAndPromotionsComeInTurn) {
    ASSERT_NE(startOn("events"), nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(press(MainScene::kTagEventPopup, EventAppPopup::kTagClose));
    ASSERT_TRUE(shows(MainScene::kTagPromotionPopup, "Stories to read together"));

    // The same server time: the popup period has not passed, and the events still rest.
    restart();
    // The restart replaces the scene, so the old pointer must not be used again. Until the new
    // menu is found, the helpers see null and report no popup.
    menu = nullptr;
    stepSeconds(2.6f);
    menu = layer<MainScene>();
    ASSERT_NE(menu, nullptr);
    // Finding the scene is not enough: its first build has to be over before a missing popup means
    // anything.
    ASSERT_TRUE(stepUntil([&] { return !menu->firstBuild; }, 5));
    stepSeconds(0.5f);
    EXPECT_EQ(popup(MainScene::kTagEventPopup), nullptr);
    EXPECT_EQ(popup(MainScene::kTagPromotionPopup), nullptr);

    // Once a period has passed, the next promotion, then the first again.
    for (const char* text : {"Count, match and play", "Stories to read together"}) {
        // Clearing the stored time makes the popup period count as passed. It has to be written
        // out before the restart, because the new run starts from the saved settings.
        settings().setFloat("interval_popup_time", 0);
        settings().flush();
        restart();
        stepSeconds(2.6f);
        menu = layer<MainScene>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(stepUntil([&] { return !menu->firstBuild; }, 5));
        stepSeconds(0.5f);
        // The place in the list outlives the restart. "Stories" was shown in the first run, so
        // "Count" is next, and after it the list begins again. No event comes first, since all
        // three still rest.
        EXPECT_TRUE(shows(MainScene::kTagPromotionPopup, text)) << text;
    }
}

TEST_F(Notices, StoreButtonReportsTheClickAndLeavesForTheStore) {
    ASSERT_NE(startOn("events"), nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(press(MainScene::kTagEventPopup, EventAppPopup::kTagClose));
    // The button is tapped directly instead of through press, so the gate is answered straight
    // after the tap.
    stage::Node* store = app_testing::findTagIn(popup(MainScene::kTagPromotionPopup), AdAppPopup::kTagButton);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(tapNode(store));
    ASSERT_TRUE(app_testing::passGate(driver()));
    ASSERT_EQ(host().countOf("moveAppStoreJNI"), 1u);
    EXPECT_EQ(std::get<std::string>(host().callsTo("moveAppStoreJNI")[0].args.at(0)), "com.playroom.stories");
    EXPECT_TRUE(stage::Stage::get().isPaused()) << "the frame loop waits for the app to come back";
    EXPECT_EQ(popup(MainScene::kTagPromotionPopup), nullptr);
    stepFrames(3);
    // For a promotion popup the flag popup is 1 and home is 0; the header's store button sends
    // home=1 instead.
    EXPECT_EQ(lastBodyTo(ServerClient::kClickPath),
              "banner=0&click_package=com.playroom.stories&country=english&home=0&list=0&os=android"
              "&package=com.playroom.kids&popup=1&language=english");
    // Going to the background and back stands for the visit to the store; only the return sets the
    // stage running again.
    enterBackground();
    enterForeground();
    EXPECT_FALSE(stage::Stage::get().isPaused());
}

TEST_F(Notices, NoEventsAndNoPromotionDueShowNothingAfterTheGrid) {
    ASSERT_NE(startOn("ok"), nullptr);
    for (int tag : {MainScene::kTagEventPopup, MainScene::kTagPromotionPopup, MainScene::kTagOptionPopup}) {
        EXPECT_EQ(popup(tag), nullptr) << tag;
    }
    // The grid exists, so the menu did finish building, and the missing popups are not just late.
    EXPECT_NE(menu->gameMenu, nullptr);
}

// ---- header

TEST_F(Notices, HeaderButtonsOpenTheStoreAndTheVideoChannel) {
    ASSERT_NE(startOn("ok"), nullptr);
    stage::Node* more = menu->headerMenu->getChildByTag(MainScene::kTagMoreApp);
    stage::Node* video = menu->headerMenu->getChildByTag(MainScene::kTagVideo);
    ASSERT_NE(more, nullptr);
    ASSERT_NE(video, nullptr);
    // The server's pictures are 112 wide: shown at their own size, hanging from the top edge.
    EXPECT_FLOAT_EQ(more->getContentSize().width * more->getScale(), 112);
    // The screen is 614 high and the picture's top edge sits 19 below it, so the centre is half a
    // picture lower still. A picture 112 high would have its centre at 614 - 19 - 56 = 539.
    EXPECT_NEAR(stage::TestDriver::worldCentre(more).y, 614 - 19 - more->getContentSize().height / 2, 1);

    ASSERT_TRUE(tapNode(more));
    ASSERT_TRUE(app_testing::passGate(driver()));
    ASSERT_EQ(host().countOf("moveAppStoreJNI"), 1u);
    EXPECT_EQ(std::get<std::string>(host().callsTo("moveAppStoreJNI")[0].args.at(0)), "com.playroom.stories");
    ASSERT_TRUE(tapNode(video));
    ASSERT_TRUE(app_testing::passGate(driver()));
    ASSERT_EQ(host().countOf("moveYoutubeJni"), 1u);
    EXPECT_EQ(std::get<std::string>(host().callsTo("moveYoutubeJni")[0].args.at(0)),
              "https://video.example.com/playroom-channel");
    // Two header buttons, and the gate passed twice with kDigits keys each time.
    EXPECT_EQ(heardCount("sound/ui_base_2.mp3"), 2 + 2 * GateChallenge::kDigits) << "each button and gate key clicks";
    stepFrames(3);
    // Only the store button reports a click; the video button calls the host and sends nothing to
    // this path.
    EXPECT_EQ(reportsTo(ServerClient::kClickPath), 1);
    EXPECT_NE(lastBodyTo(ServerClient::kClickPath).find("click_package=com.playroom.stories&country=english&home=1"),
              std::string::npos);
}

TEST_F(Notices, OptionPopupOpensThePrivacyPageAsOftenAsPressedAndOnlyCloseClosesIt) {
    ASSERT_NE(startOn("ok"), nullptr);
    ASSERT_TRUE(tapNode(menu->headerMenu->getChildByTag(MainScene::kTagSetup)));
    stepSeconds(0.3f);
    ASSERT_NE(popup(MainScene::kTagOptionPopup), nullptr);
    EXPECT_TRUE(shows(MainScene::kTagOptionPopup, OptionPopup::kPrivacyEnglish));
    screenshot("server-option-popup");

    // Twice, because the popup stays open behind the page and its button must go on working. The
    // second round would fail if the first had closed or disabled it.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(press(MainScene::kTagOptionPopup, OptionPopup::kTagPrivacy));
        ASSERT_TRUE(app_testing::passGate(driver()));
    }
    ASSERT_EQ(host().countOf("showWebViewJNI"), 2u);
    EXPECT_EQ(std::get<std::string>(host().callsTo("showWebViewJNI")[1].args.at(0)), PolicyPages::privacyPolicy(false));
    EXPECT_NE(popup(MainScene::kTagOptionPopup), nullptr);
    EXPECT_TRUE(logged("callbackHeaderButtons , Button Index : 2"));

    // A touch on a thumbnail beneath reaches nothing.
    tap(stage::TestDriver::worldCentre(menu->gameMenu->getChildByTag(0)));
    // Long enough for a chosen game to have started leaving the menu. Choosing one disables the
    // grid, so a grid that is still enabled shows that the touch was stopped.
    stepSeconds(1.2f);
    EXPECT_TRUE(menu->gameMenu->isEnabled()) << "no game was chosen";

    ASSERT_TRUE(press(MainScene::kTagOptionPopup, OptionPopup::kTagClose));
    EXPECT_EQ(popup(MainScene::kTagOptionPopup), nullptr);
}

TEST_F(Notices, LanguageNoticeChangesNothingWhicheverButton) {
    ASSERT_NE(startOn("ok"), nullptr);
    for (const std::string& button : {menu->strings.get("yes"), menu->strings.get("no")}) {
        // Cleared in each round, so the later check for no host calls covers this notice alone and
        // not the start-up or the round before.
        host().clearCalls();
        menu->changeLanguage();
        stepSeconds(0.4f);
        ASSERT_NE(popup(MainScene::kTagNoticeToast), nullptr);
        EXPECT_EQ(popup(MainScene::kTagNoticeToast)->getLocalZOrder(), 190);
        EXPECT_NE(findByText(menu->strings.get("lang_change")), nullptr);
        ASSERT_TRUE(tapText(button)) << button;
        EXPECT_EQ(popup(MainScene::kTagNoticeToast), nullptr);
        // The stored language is still 0, for "yes" as well as for "no".
        EXPECT_EQ(settings().getInt("is_korean", -1), 0);
        EXPECT_TRUE(host().calls().empty()) << button;
        EXPECT_FALSE(host().exitStatus().has_value());
    }
    // One sound for each round. This notice clicks with ui_base_1, while the event and header
    // buttons use ui_base_2.
    EXPECT_EQ(heardCount("sound/ui_base_1.mp3"), 2);
}

// ---- status popups

TEST_F(Notices, UpdateNoticeLocksTheBackKey) {
    ASSERT_NE(startOn("update"), nullptr);
    EXPECT_TRUE(menu->updateLocked);
    pressBack();
    // The same popup is still up and no quit question has been added, so the key press was
    // swallowed.
    EXPECT_NE(popup(MainScene::kTagNoticeToast), nullptr);
    EXPECT_EQ(popup(MainScene::kTagQuitDialog), nullptr);
    // With an update due, the grid of games is not built at all.
    EXPECT_EQ(menu->gameMenu, nullptr);
}

TEST_F(Notices, NetworkErrorTakesEveryTouchOutsideItsButton) {
    ASSERT_NE(startOn("http-500"), nullptr);
    stage::Node* error = popup(MainScene::kTagNetworkError);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getLocalZOrder(), 190);
    // Two corners and a point near the middle, all away from the button: none of them may end the
    // app, click, or reach anything beneath.
    for (stage::Vec2 spot : {stage::Vec2{30, 30}, stage::Vec2{512, 400}, stage::Vec2{990, 600}}) tap(spot);
    stepSeconds(0.5f);
    EXPECT_FALSE(host().exitStatus().has_value());
    EXPECT_EQ(heardCount("sound/ui_base_2.mp3"), 0);
    ASSERT_TRUE(press(MainScene::kTagNetworkError, CommonPopup::kTagButton));
    // An optional without a value never equals 0, so this shows both that the app was asked to end
    // and that it ended with status 0.
    EXPECT_EQ(host().exitStatus(), 0);
}

// One row of the table: what the server plays, which language is stored, which popup must come up,
// and the texts that must all be found in it.
struct LanguageCase {
    const char* scenario;
    int isKorean;
    int popupTag;
    std::vector<std::string> texts;
};

// Adds parameters to the existing fixture, so these tests keep its helpers. The plain tests above
// stay tied to Notices and are not repeated for each case.
class StatusPopupLanguage : public Notices, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StatusPopupLanguage, SpeaksTheStoredLanguage) {
    const LanguageCase& c = GetParam();
    serverScenario = c.scenario;
    // Only the launch, not the whole way to the menu: the language has to be changed after the
    // logo has stored its 0 and before the menu reads it.
    launch();
    // The logo stores 0 at every start; a later choice is what the menu reads.
    settings().setInt("is_korean", c.isKorean);
    stepSeconds(2.6f);
    menu = layer<MainScene>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(stepUntil([&] { return !menu->firstBuild; }, 5));
    stepSeconds(0.4f);
    ASSERT_NE(popup(c.popupTag), nullptr);
    for (const std::string& text : c.texts) EXPECT_TRUE(shows(c.popupTag, text)) << text;
}

// The maintenance date line is the Korean one in both languages.
INSTANTIATE_TEST_SUITE_P(
    Languages, StatusPopupLanguage,
    ::testing::Values(
        LanguageCase{"maintenance", 0, MainScene::kTagMaintenance,
                     {CommonPopup::kMaintenanceMessageEnglish, CommonPopup::kMaintenanceDateLine, CommonPopup::kButtonEnglish}},
        LanguageCase{"maintenance", 1, MainScene::kTagMaintenance,
                     {CommonPopup::kMaintenanceMessageKorean, CommonPopup::kMaintenanceDateLine, CommonPopup::kButtonKorean}},
        LanguageCase{"http-500", 1, MainScene::kTagNetworkError,
                     {CommonPopup::kNetworkMessageKorean, CommonPopup::kButtonKorean}},
        LanguageCase{"update", 0, MainScene::kTagNoticeToast, {"Update the app to the latest version.", "Ok"}},
        LanguageCase{"update", 1, MainScene::kTagNoticeToast, {"최신 버전으로 업데이트가 필요해요.", "확인"}}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so a scenario
        // such as "http-500" has to be converted. The language is added because two cases may
        // share a scenario, and names must be unique.
        return testing_support::caseName(info.param.scenario) + (info.param.isKorean ? "Korean" : "English");
    });

// ---- texts that do not fit

TEST_F(Notices, LongTextsShrinkToTheirWidthsAndAMissingHeaderPictureLeavesItsButtonInert) {
    // The event comes first and the promotion after it, so one reply covers both long texts. With
    // a popup_period of 0 the promotion is due at once. The header picture's address has no usable
    // file name, so that picture is never saved.
    serveReply(R"({"time": 10, "popup_period": 0,
        "status_info": {"active": 1, "version_code": 1},
        "youtube_info": {"link": "l", "img": "${base}/pictures/a.png/../b"},
        "event_info": [{"tbl_key": "long", "event_name": "Long", "event_link": "${base}/pages/event_spring.html",
                        "img_url": "${base}/pictures/event_spring.png",
                        "btn_text": "A button text far too long for its button", "fix_date": 3}],
        "popup_list": [{"package": "p", "img_text": "A promotion line that is very much wider than the picture it sits on",
                        "img_url": "${base}/pictures/", "img": "promo_stories.png"}]})",
               {"event_spring.png", "promo_stories.png"});
    menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    stepSeconds(0.5f);
    stage::Label* button = labelIn(popup(MainScene::kTagEventPopup), "A button text far too long for its button");
    ASSERT_NE(button, nullptr);
    // The width as drawn, content times scale, must come out at the limit itself: the text is
    // shrunk just as far as needed, not further.
    EXPECT_NEAR(button->getContentSize().width * button->getScale(), EventAppPopup::kButtonTextWidth, 0.5);

    stage::Node* video = menu->headerMenu->getChildByTag(MainScene::kTagVideo);
    ASSERT_NE(video, nullptr);
    // Without a picture the button still exists, so code that looks it up by tag finds it, but it
    // has no area to touch.
    EXPECT_EQ(video->getContentSize().width, 0) << "inert";
    // The result is left unused on purpose: what counts is the next check, that no video call
    // follows even though the reply gave a link.
    tapNode(video);
    EXPECT_EQ(host().countOf("moveYoutubeJni"), 0u);

    // The promotion appears only once the event has been closed, so its text can be measured only
    // after this.
    ASSERT_TRUE(press(MainScene::kTagEventPopup, EventAppPopup::kTagClose));
    stage::Label* line =
        labelIn(popup(MainScene::kTagPromotionPopup), "A promotion line that is very much wider than the picture it sits on");
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->getContentSize().width * line->getScale(), AdAppPopup::kTextWidth, 0.5);
}

}  // namespace
