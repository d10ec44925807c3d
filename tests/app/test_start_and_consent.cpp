// From launch to the menu: the logo, the first-start consent and what later starts skip.
#include <gtest/gtest.h>

#include "Classes/shell/LogoScene.h"
#include "Classes/menu/MainScene.h"
#include "Classes/popups/PrivacyPopupScene.h"
#include "Classes/shell/AppLanguage.h"
#include "Classes/menu/MenuLook.h"
#include "engine/assets/file_system.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu.h"
#include "engine/scene/image_menu_item.h"
#include "engine/store/settings_store.h"
#include "tests/app/app_fixture.h"
#include "tests/app/gate_answers.h"

namespace {

using StartUp = app_testing::AppFixture;

// The steps add up to 0.9, 1.1, 2.4 and 2.6 seconds. Each pair lies just around one of the two
// moments, 1 s for the title and 2.5 s for the hand-over, with 0.1 s to spare on either side.
TEST_F(StartUp, LogoPlaysTheTitleAfterOneSecondAndHandsOverAtTwoAndAHalf) {
    launch();
    ASSERT_NE(layer<LogoScene>(), nullptr);
    EXPECT_EQ(stage::Stage::get().getAnimationInterval(), 1.0f / 60);
    EXPECT_EQ(stage::Stage::get().getVisibleSize(), (stage::Size{1024, 614}));
    stepSeconds(0.9f);
    EXPECT_EQ(heardCount("title.mp3"), 0);
    stepSeconds(0.2f);
    EXPECT_EQ(heardCount("title.mp3"), 1);
    stepSeconds(1.3f);
    EXPECT_NE(layer<LogoScene>(), nullptr) << "still on the logo before 2.5 s";
    stepSeconds(0.2f);
    EXPECT_NE(layer<MainScene>(), nullptr);
}

TEST_F(StartUp, LogoFillsTheMenuConfigurationAndStoresEnglish) {
    // Korean is stored first so that the 0 read back below can only have been written by the
    // launch.
    settings().setInt("is_korean", 1);
    launch();
    EXPECT_EQ(savedSettings()->getInt("is_korean", -1), 0);
    EXPECT_EQ(AppLanguage::name(), "english");
    const MenuLook& info = MenuLook::current();
    EXPECT_EQ(info.backImage, "english_back.jpg");
    // The size checks are ASSERTs because the lines after them index up to 3.
    ASSERT_EQ(info.backCharacterNames.size(), 4u);
    EXPECT_EQ(info.backCharacterNames[0], "english_a");
    EXPECT_EQ(info.backCharacterNames[3], "english_d");
    ASSERT_EQ(info.backCharacterPos.size(), 4u);
    // Positions count from the bottom of the 614 points high screen, and the expected values are
    // written as height minus distance from the top: 614 - 99 = 515.
    EXPECT_EQ(info.backCharacterPos[3], (stage::Vec2{1735, 614 - 99}));
    EXPECT_EQ(info.mainCharacterPos, (stage::Vec2{140, 614 - 177}));
    EXPECT_EQ(info.thumbPrefix, "english_g_");
}

// The hand-over must hang on the logo's own timing and not on the title being heard.
TEST_F(StartUp, SilentLogoKeepsItsTiming) {
    settings().setBool("isBackSound", false);
    launchPastLogo();
    EXPECT_EQ(heardCount("title.mp3"), 0);
    EXPECT_NE(layer<MainScene>(), nullptr);
}

// Only foreground time counts: 1.5 s before the pause and 0.9 s after it make 2.4 s, still on the
// logo, and 0.2 s more pass the 2.5 s. The 5 s between them add nothing.
TEST_F(StartUp, TimeInTheBackgroundDelaysTheHandOver) {
    launch();
    stepSeconds(1.5f);
    enterBackground();
    stepSeconds(5);
    EXPECT_NE(layer<LogoScene>(), nullptr);
    enterForeground();
    stepSeconds(0.9f);
    EXPECT_NE(layer<LogoScene>(), nullptr);
    stepSeconds(0.2f);
    EXPECT_NE(layer<MainScene>(), nullptr);
}

class Consent : public app_testing::AppFixture {
protected:
    // Set in the constructor, which GoogleTest runs before SetUp() and the test body, so the value
    // is in place before any launch.
    Consent() { consentGiven = false; }

    // The layer is looked up anew at each call, because the tests replace the scene and an older
    // pointer would then be stale.
    PrivacyPopupScene* consent() { return layer<PrivacyPopupScene>(); }
    // Both lookups are followed without a null check, so a test has to assert consent() before it
    // uses this helper or acceptIsLive().
    stage::Node* panelChild(int tag) {
        return consent()->getChildByTag(PrivacyPopupScene::kTagPanel)->getChildByTag(tag);
    }
    bool acceptIsLive() {
        auto* accept = static_cast<stage::MenuItem*>(consent()->menu->getChildByTag(PrivacyPopupScene::kTagAccept));
        return accept->isEnabled();
    }
    // A failing ASSERT leaves only this helper. The failure is recorded, but the test goes on with
    // its next line.
    void tapRow(int tag) { ASSERT_TRUE(tapNode(consent()->menu->getChildByTag(tag))); }
};

TEST_F(Consent, FirstStartShowsItAndAcceptingBothLeadsToTheMenuForGood) {
    launchPastLogo();
    ASSERT_NE(consent(), nullptr);
    EXPECT_NE(findByText("Term of Service / Privacy Policy"), nullptr);
    screenshot("consent");
    EXPECT_FALSE(acceptIsLive());

    tapRow(PrivacyPopupScene::kTagRowTerms);
    tapRow(PrivacyPopupScene::kTagRowPrivacy);
    EXPECT_TRUE(panelChild(PrivacyPopupScene::kTagTickTerms)->isVisible());
    EXPECT_TRUE(panelChild(PrivacyPopupScene::kTagHighlightPrivacy)->isVisible());
    ASSERT_TRUE(acceptIsLive());
    // One sound for each of the two row taps.
    EXPECT_EQ(heardCount("sound/ui_base_2.mp3"), 2);

    ASSERT_TRUE(tapText("Accept"));
    // The consent is saved at the press, before the fade starts, so it is kept even if the app is
    // closed while the screen goes dark.
    EXPECT_TRUE(savedSettings()->getBool("isCheckPrivacy", false));
    EXPECT_FALSE(acceptIsLive()) << "a second press does nothing";
    stepSeconds(1.4f);
    EXPECT_NE(consent(), nullptr) << "fading to black first";
    stepSeconds(0.2f);
    EXPECT_NE(layer<MainScene>(), nullptr);

    restart();
    // This is the logo's whole time; the two extra frames leave room for the change of scene.
    stepSeconds(2.5f);
    stepFrames(2);
    EXPECT_NE(layer<MainScene>(), nullptr) << "a later start skips the consent";
}

TEST_F(Consent, OneTermAloneKeepsTheGuardianHere) {
    launchPastLogo();
    ASSERT_NE(consent(), nullptr);
    tapRow(PrivacyPopupScene::kTagRowTerms);
    EXPECT_FALSE(acceptIsLive());
    // The result is left unchecked on purpose of the outcome below: what counts is that no press
    // leads on from here. The 2 s that follow are longer than the fade of about 1.5 s, so a wrong
    // hand-over would be seen.
    tapText("Accept");
    stepSeconds(2);
    EXPECT_NE(consent(), nullptr);
    EXPECT_FALSE(savedSettings()->getBool("isCheckPrivacy", false));

    // Both ticked, then one unticked again: Accept goes dead again.
    tapRow(PrivacyPopupScene::kTagRowPrivacy);
    EXPECT_TRUE(acceptIsLive());
    // A second tap on a row takes its tick away, together with the highlight.
    tapRow(PrivacyPopupScene::kTagRowTerms);
    EXPECT_FALSE(acceptIsLive());
    EXPECT_FALSE(panelChild(PrivacyPopupScene::kTagHighlightTerms)->isVisible());
    EXPECT_FALSE(panelChild(PrivacyPopupScene::kTagTickTerms)->isVisible());
}

TEST_F(Consent, TouchingTheRowTextTicksTheRow) {
    launchPastLogo();
    ASSERT_NE(consent(), nullptr);
    ASSERT_TRUE(tapText("I've read and Accept the Privacy Policy (Required)"));
    EXPECT_TRUE(panelChild(PrivacyPopupScene::kTagTickPrivacy)->isVisible());
    EXPECT_FALSE(panelChild(PrivacyPopupScene::kTagTickTerms)->isVisible());
}

TEST_F(Consent, ViewOpensTheDocumentsWithoutChangingTheTicks) {
    launchPastLogo();
    ASSERT_NE(consent(), nullptr);
    tapRow(PrivacyPopupScene::kTagRowTerms);
    tapRow(PrivacyPopupScene::kTagViewTerms);
    // Each document has its own gate, so it has to be passed once per View, and before the next
    // row is tapped.
    ASSERT_TRUE(app_testing::passGate(driver()));
    tapRow(PrivacyPopupScene::kTagViewPrivacy);
    ASSERT_TRUE(app_testing::passGate(driver()));
    auto pages = host().callsTo("showWebViewJNI");
    // Both calls are counted in the order of the taps, terms first, and a page opened twice would
    // fail here.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(std::get<std::string>(pages[0].args.at(0)), serverUrl() + "/policy/terms_en.html");
    EXPECT_EQ(std::get<std::string>(pages[1].args.at(0)), serverUrl() + "/policy/privacy_en.html");
    EXPECT_TRUE(panelChild(PrivacyPopupScene::kTagTickTerms)->isVisible());
    EXPECT_FALSE(panelChild(PrivacyPopupScene::kTagTickPrivacy)->isVisible());
}

TEST_F(Consent, KoreanSettingShowsTheKoreanTextsAndPages) {
    launchPastLogo();
    // The language is set only after the logo, since the logo stores English at each launch. The
    // consent is then created again to build its texts from the new setting.
    settings().setInt("is_korean", 1);
    stage::Stage::get().replaceScene(PrivacyPopupScene::createScene());
    stepFrames(2);
    ASSERT_NE(consent(), nullptr);
    EXPECT_NE(findByText("서비스 약관 / 개인정보 보호 정책"), nullptr);
    EXPECT_NE(findByText("확인"), nullptr);
    EXPECT_FLOAT_EQ(consent()->menu->getChildByTag(PrivacyPopupScene::kTagViewTerms)->getPositionX(), 664);
    // The handler is called directly here, without a tap on the row; the gate still comes before
    // the page.
    consent()->clickViewBox(PrivacyPopupScene::kTagViewPrivacy);
    ASSERT_TRUE(app_testing::passGate(driver()));
    auto pages = host().callsTo("showWebViewJNI");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(std::get<std::string>(pages[0].args.at(0)), serverUrl() + "/policy/privacy_ko.html");
}

TEST_F(Consent, ScreensComeUpWithoutTheirTextsAndPictures) {
    // An empty asset folder in front: nothing of the content is found, yet nothing crashes.
    launchPastLogo();
    ASSERT_NE(consent(), nullptr);
    // The search path is changed after the first consent came up, so the screen has to be created
    // again to be built without its files.
    stage::Stage::get().files().setSearchPaths({writableDir() + "no-such-folder"});
    stage::Stage::get().replaceScene(PrivacyPopupScene::createScene());
    stepFrames(2);
    ASSERT_NE(consent(), nullptr);
    tapRow(PrivacyPopupScene::kTagRowTerms);
    tapRow(PrivacyPopupScene::kTagRowPrivacy);
    EXPECT_TRUE(acceptIsLive()) << "missing markers must not lock the guardian out";
    stage::Stage::get().replaceScene(MainScene::createScene());
    stepSeconds(1);
    ASSERT_NE(layer<MainScene>(), nullptr);
    // The missing text file leaves the strings empty and a line in the log, and the menu still
    // opens.
    EXPECT_TRUE(layer<MainScene>()->strings.empty());
    EXPECT_TRUE(logged("strings_game_en.xml not found"));
}

}  // namespace
