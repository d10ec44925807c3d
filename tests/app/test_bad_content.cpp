// Bad content, a broken settings file and a host without some methods: the screens still come up,
// nothing crashes and what was saved stays saved.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Classes/server/ServerClient.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/menu/MainScene.h"
#include "Classes/popups/PrivacyPopupScene.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/menu/MenuLook.h"
#include "engine/runtime/stage.h"
#include "skeleton/skeleton_node.h"
#include "tests/app/app_fixture.h"
#include "tests/app/gate_answers.h"

namespace {

using BadInput = app_testing::AppFixture;

TEST_F(BadInput, CorruptSettingsFallBackToDefaultsAndTheNewAnswerIsKept) {
    // The JSON breaks off inside its value, so it cannot be parsed. The temporary stream closes at
    // the end of the statement, so the file is complete before open reads it.
    std::ofstream(settingsPath()) << "{\"isCheckPrivacy\": tru";
    settings().open(settingsPath());
    consentGiven = false;
    launchPastLogo();
    ASSERT_NE(layer<PrivacyPopupScene>(), nullptr) << "the defaults apply: the consent is asked again";
    EXPECT_TRUE(PlaySettings::soundOn());

    layer<PrivacyPopupScene>()->clickTermBox(PrivacyPopupScene::kTagHighlightTerms);
    layer<PrivacyPopupScene>()->clickTermBox(PrivacyPopupScene::kTagHighlightPrivacy);
    layer<PrivacyPopupScene>()->clickAcceptButton();
    // The file itself is read back, so an answer held only in memory would fail here. Only the key
    // is looked for; that its value counts is shown after the restart, when the menu comes up
    // instead of the consent.
    std::stringstream saved;
    saved << std::ifstream(settingsPath()).rdbuf();
    EXPECT_NE(saved.str().find("isCheckPrivacy"), std::string::npos);

    restart();
    stepSeconds(2.5f);
    stepFrames(2);
    EXPECT_NE(layer<MainScene>(), nullptr);
}

TEST_F(BadInput, MissingSkeletonsAreLeftOutAndTheOthersStillReact) {
    launchPastLogo();
    // current() is taken by reference, so these changes reach the next menu built. The menu
    // already on screen was made with the old names, hence the new scene below.
    MenuLook& info = MenuLook::current();
    info.backCharacterNames[0] = "no_such_character";
    info.mainCharacterName = "no_such_main_character";
    stage::Stage::get().replaceScene(MainScene::createScene());
    stepFrames(2);
    MainScene* menu = layer<MainScene>();
    ASSERT_NE(menu, nullptr);
    // A missing character keeps its place as null, so the others do not shift. Index 0 is the main
    // character; 1 and 5 are the first back character and its twin, four places on.
    ASSERT_EQ(menu->characters.size(), 9u);
    EXPECT_EQ(menu->characters[0], nullptr);
    EXPECT_EQ(menu->characters[1], nullptr);
    EXPECT_EQ(menu->characters[5], nullptr);
    EXPECT_TRUE(logged("main character no_such_main_character missing"));

    // Character 2 and its twin still perform; touching where the missing one would be is harmless.
    skel::SkeletonNode* second = menu->characters[2].get();
    second->advance(0);
    stage::Rect box = second->getBoundingBox();
    // The box is in the parent's coordinates and a tap is in screen coordinates, so the centre is
    // converted through the parent.
    tap(second->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
    // One tap sets the tag on both, so the twin performs along with the character touched.
    EXPECT_EQ(second->getTag(), 1);
    EXPECT_EQ(menu->characters[6]->getTag(), 1);
    tap({185, 614 - 100});
    stepSeconds(1);
}

TEST_F(BadInput, MissingPicturesAndSoundsLeaveTheScreensWorking) {
    launchPastLogo();
    MenuLook& info = MenuLook::current();
    info.backImage = "no_such_landscape.jpg";
    info.titleImage = "no_such_title.png";
    stage::Stage::get().replaceScene(MainScene::createScene());
    stepFrames(2);
    MainScene* menu = layer<MainScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(logged("landscape no_such_landscape.jpg missing"));
    tap({300, 300});
    // Back must still open the quit dialog on a menu without its landscape and title.
    pressBack();
    EXPECT_NE(menu->getChildByTag(MainScene::kTagQuitDialog), nullptr);
    stepSeconds(1);
}

TEST_F(BadInput, HostWithoutAMethodIsSkipped) {
    // The last three removed methods are asked for a value, and the bridge answers with false, 0
    // and an empty string. isNetworkConnected keeps its method and still answers true, so one gap
    // does not affect the others.
    host().removeMethod("showWebViewJNI");
    host().removeMethod("isWifiConnectedJNI");
    host().removeMethod("getVersionCodeJni");
    host().removeMethod("getPackageID");
    EXPECT_FALSE(HostBridge::isWifiConnected());
    EXPECT_EQ(HostBridge::getVersionCode(), 0);
    EXPECT_EQ(HostBridge::getPackageId(), "");
    EXPECT_TRUE(HostBridge::isNetworkConnected());
    consentGiven = false;
    launchPastLogo();
    ASSERT_NE(layer<PrivacyPopupScene>(), nullptr);
    layer<PrivacyPopupScene>()->clickViewBox(PrivacyPopupScene::kTagViewTerms);
    // Viewing the terms brings up the gate first, and the web view is asked for only once it is
    // passed. The missing method is therefore logged after this step, with the popup still there.
    ASSERT_TRUE(app_testing::passGate(driver()));
    EXPECT_TRUE(logged("host has no showWebViewJNI"));
    EXPECT_NE(layer<PrivacyPopupScene>(), nullptr);
}

TEST_F(BadInput, HostCallsCarryTheirNamesSignaturesAndArguments) {
    ServerClient::getInstance()->data.useBanner = 1;
    ServerClient::getInstance()->data.useInterstitial = 0;
    HostBridge::initBanner(ServerClient::getInstance()->data.useBanner);
    HostBridge::initInterstitial(ServerClient::getInstance()->data.useInterstitial);
    HostBridge::openEventPage("http://example.test/event");
    HostBridge::openStorePage("com.example.other");
    HostBridge::openVideoChannel("http://video.example.test");
    HostBridge::pauseMusic();
    const auto& calls = host().calls();
    // Six bridge calls make exactly six host calls, recorded in order, so the indexes below match
    // the calls above.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].name, "initBannerJNI");
    // Signatures are in JNI form: (I)V takes an int and returns nothing, ()V takes nothing.
    // std::get and at(0) throw on a wrong type or a missing argument, which fails the test.
    EXPECT_EQ(calls[0].signature, "(I)V");
    EXPECT_EQ(std::get<int>(calls[0].args.at(0)), 1);
    EXPECT_EQ(calls[1].name, "initInterstitialJNI");
    EXPECT_EQ(calls[2].name, "moveWebView");
    EXPECT_EQ(calls[2].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[3].name, "moveAppStoreJNI");
    EXPECT_EQ(std::get<std::string>(calls[3].args.at(0)), "com.example.other");
    EXPECT_EQ(calls[4].name, "moveYoutubeJni");
    EXPECT_EQ(calls[5].name, "pauseMusicJni");
    EXPECT_EQ(calls[5].signature, "()V");
    for (const auto& call : calls) EXPECT_TRUE(call.found) << call.name;
}

TEST_F(BadInput, ForcedUpdateOpensTheStoreThenEndsWithStatusZero) {
    HostBridge::updateAppAndExit();
    EXPECT_EQ(host().countOf("forceUpdateAppJNI"), 1u);
    // The recording host keeps the exit status instead of ending the process, so the test can go
    // on and read it.
    EXPECT_EQ(host().exitStatus(), 0);
}

}  // namespace
