// The home screen as a child meets it: landscape, characters, music, the back key and the quit
// question, the way into a game, and the trip to the background and back.
#include <gtest/gtest.h>

#include "Classes/frame/GameFactory.h"
#include "Classes/menu/MainScene.h"
#include "Classes/popups/ToastBox.h"
#include "Classes/server/ServerClient.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu.h"
#include "engine/scene/parallax.h"
#include "engine/scene/scene.h"
#include "skeleton/skeleton_node.h"
#include "tests/app/app_fixture.h"

namespace {

// Runs the real main scene through the fixture's launch, taps, back key and stepped time, then
// reads the scene's own fields to see what happened. Each test starts from a fresh `menu` made in
// SetUp. A character's state is read two ways: its tag (0 idle, 1 performing) and the animations
// on tracks 0 and 1. Tests that open games swap in their own scene maker through GameFactory,
// which is shared beyond one test, so TearDown empties it. Timed effects are checked by stepping
// to just before and just after the moment they are due.
class MainMenu : public app_testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        menu = launchToMenu();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // A test's maker can capture that test's local variables by reference. Those are gone once
        // the test body returns, so the maker is dropped before the rest of the tear-down runs.
        GameFactory::setMakerForTesting({});
        AppFixture::TearDown();
    }

    // The animation on `track` of character `i`: "name" plus " once" / " loop"; "" when none.
    std::string playing(int i, int track) {
        // `at` throws on an index outside the characters, while an empty track is a normal answer
        // and gives "".
        auto entry = menu->characters.at(i)->getCurrent(track);
        if (!entry) return "";
        return entry->animation().name() + (entry->loop() ? " loop" : " once");
    }
    // Where character `i` stands on screen now.
    stage::Vec2 whereIs(int i) {
        skel::SkeletonNode* character = menu->characters.at(i).get();
        // A zero step moves no time forward; it comes before the box is read so that the box is
        // taken from an updated pose.
        character->update(0);
        stage::Rect box = character->getBoundingBox();
        // The box is in the parent's coordinates, and the landscape parents scroll, so the result
        // holds only for this moment. Callers ask again before each tap instead of keeping an old
        // spot.
        return character->getParent()->convertToWorldSpace(stage::Vec2{box.midX(), box.midY()});
    }
    std::string strings(const std::string& key) { return menu->strings.get(key); }

    MainScene* menu = nullptr;
};

TEST_F(MainMenu, ShowsTheLandscapeCharactersTitleAndMusic) {
    // Main character plus four landscape characters on each of the two copies.
    ASSERT_EQ(menu->characters.size(), 9u);
    // Index 0 hangs directly on the menu and does not scroll with the landscape. Indexes 1 to 4
    // belong to one copy and 5 to 8 to the other, so 1 and 5 must have different parents.
    EXPECT_EQ(menu->characters[0]->getParent(), menu);
    EXPECT_NE(menu->characters[1]->getParent(), menu->characters[5]->getParent());
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(menu->characters[i]->getTag(), 0);
        EXPECT_EQ(playing(i, 0), "1 loop") << i;
    }

    const stage::HeardSound* music = lastHeard("back.mp3");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->kind, stage::HeardSound::Kind::Music);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0.7f);
    screenshot("menu");
}

TEST_F(MainMenu, LandscapeScrollsOnePictureWidthEveryTenSeconds) {
    // The character's parent is one copy of the picture; the node above it carries both copies and
    // is the one that moves.
    stage::Node* landscape = menu->characters[1]->getParent()->getParent();
    const float before = landscape->getPositionX();
    stepSeconds(5);
    // Five seconds at 204.8 units a second is 1024 units, half of the 2048-unit picture width.
    EXPECT_NEAR(before - landscape->getPositionX(), 1024, 1) << "204.8 units a second";
    // Over the next ten seconds it stays within one picture width and jumps back exactly once.
    int wraps = 0;
    float previous = landscape->getPositionX();
    for (int frame = 0; frame < 600; ++frame) {
        stepFrames(1);
        const float x = landscape->getPositionX();
        EXPECT_LE(x, 0);
        // The half unit beyond -2048 leaves room for rounding just before the jump back.
        EXPECT_GT(x, -2048.5f);
        // The landscape moves left, so x falls from frame to frame and a rise can only be the jump
        // back.
        if (x > previous) ++wraps;
        previous = x;
    }
    EXPECT_EQ(wraps, 1);
}

TEST_F(MainMenu, TouchedCharacterAndItsTwinPerformThenReturnToIdle) {
    const int i = 2;
    stage::Vec2 spot = whereIs(i);
    tap(spot);
    EXPECT_EQ(menu->characters[i]->getTag(), 1);
    // Twins sit four indexes apart: touching 2 must also start 6.
    EXPECT_EQ(menu->characters[i + 4]->getTag(), 1) << "the twin on the other copy";
    for (int who : {i, i + 4}) {
        EXPECT_EQ(playing(who, 1), "2 once") << who;
        EXPECT_EQ(playing(who, 0), "") << "tracks cleared first";
    }
    EXPECT_EQ(menu->characters[1]->getTag(), 0);
    // Two characters perform, yet the voice is heard once for the pair.
    EXPECT_EQ(heardCount("sound/spine_2.mp3"), 1);

    // Touching it again while it performs does nothing.
    tap(whereIs(i));
    EXPECT_EQ(heardCount("sound/spine_2.mp3"), 1);

    EXPECT_TRUE(stepUntil([&] { return menu->characters[i]->getTag() == 0; }, 10))
        << "back to idle when the reaction completes";
    // Checked on the very step at which the touched one became idle, so the twin may not lag
    // behind it.
    EXPECT_EQ(menu->characters[i + 4]->getTag(), 0);
    for (int who : {i, i + 4}) {
        EXPECT_EQ(playing(who, 0), "1 loop") << who;
        EXPECT_EQ(playing(who, 1), "") << who;
    }
}

TEST_F(MainMenu, MainCharacterIsNotTouchable) {
    tap(whereIs(0));
    EXPECT_EQ(menu->characters[0]->getTag(), 0);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(heardCount("sound/spine_" + std::to_string(n) + ".mp3"), 0);
}

TEST_F(MainMenu, BackKeyAsksToQuitAndYesEndsWithStatusZero) {
    pressBack();
    // The cast gives null both when no child has the tag and when the child is of another type, so
    // the next check covers both.
    ToastBox* dialog = dynamic_cast<ToastBox*>(menu->getChildByTag(MainScene::kTagQuitDialog));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "toast");
    EXPECT_EQ(ToastBox::current(), dialog);
    ASSERT_FALSE(strings("finish").empty()) << "the string table holds the quit question";
    EXPECT_NE(findByText(strings("finish")), nullptr);
    stepSeconds(0.5f);
    screenshot("menu-quit");

    ASSERT_TRUE(tapText(strings("yes")));
    // The status is optional: this holds only if the app has ended and did so with 0.
    EXPECT_EQ(host().exitStatus(), 0);
    EXPECT_EQ(menu->getChildByTag(MainScene::kTagQuitDialog), nullptr);
}

TEST_F(MainMenu, NoClosesTheQuitQuestionAndBackClosesItToo) {
    pressBack();
    stepSeconds(0.5f);
    ASSERT_TRUE(tapText(strings("no")));
    EXPECT_EQ(menu->getChildByTag(MainScene::kTagQuitDialog), nullptr);
    EXPECT_FALSE(host().exitStatus().has_value());
    EXPECT_EQ(heardCount("sound/ui_base_2.mp3"), 1);

    pressBack();
    ASSERT_NE(menu->getChildByTag(MainScene::kTagQuitDialog), nullptr);
    // The same key opens the question and, while it is open, closes it. `ToastBox::current()` must
    // be cleared too, not just the child removed.
    pressBack();
    EXPECT_EQ(menu->getChildByTag(MainScene::kTagQuitDialog), nullptr) << "closed, not a second one";
    EXPECT_EQ(ToastBox::current(), nullptr);
    EXPECT_FALSE(host().exitStatus().has_value());
}

TEST_F(MainMenu, BackKeyIsIgnoredWhileTheUpdateNoticeLocksIt) {
    menu->updateLocked = true;
    pressBack();
    EXPECT_EQ(menu->getChildByTag(MainScene::kTagQuitDialog), nullptr);
}

TEST_F(MainMenu, QuitDialogTakesEveryTouchBeneathIt) {
    pressBack();
    stepSeconds(0.5f);
    // Without the dialog this tap would set the tag to 1 and play the voice.
    tap(whereIs(2));
    EXPECT_EQ(menu->characters[2]->getTag(), 0);
    EXPECT_EQ(heardCount("sound/spine_2.mp3"), 0);
}

TEST_F(MainMenu, ChoosingAThumbnailPlaysItsTitleAndFadesIntoTheGameOneSecondLater) {
    int made = 0;
    // The index given to the maker is the tag of the pressed thumbnail, here 3, which also picks
    // the title sound.
    GameFactory::setMakerForTesting([&](int index) {
        ++made;
        EXPECT_EQ(index, 3);
        return stage::Scene::create();
    });
    menu->makeMenu();
    ASSERT_NE(menu->gameMenu, nullptr);
    EXPECT_EQ(menu->gameMenu->getChildrenCount(), 10u);
    screenshot("menu-grid");

    ASSERT_TRUE(tapNode(menu->gameMenu->getChildByTag(3)));
    EXPECT_EQ(heardCount("game0_3_en/title.mp3"), 1);
    // The whole grid is switched off at the first press, which is why the press on thumbnail 5
    // below is lost.
    EXPECT_FALSE(menu->gameMenu->isEnabled());

    // A second press does nothing.
    tapNode(menu->gameMenu->getChildByTag(5));
    EXPECT_EQ(heardCount("game0_5_en/title.mp3"), 0);

    // 0.9 s and then 1.1 s in total bracket the one-second delay: no scene may be made before it,
    // and exactly one after it.
    stepSeconds(0.9f);
    EXPECT_EQ(made, 0);
    stepSeconds(0.2f);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(stage::Stage::get().isInTransition());
    // Long enough for the fade to end. The menu is then looked up afresh, not read through `menu`.
    stepSeconds(3.1f);
    EXPECT_EQ(layer<MainScene>(), nullptr);
}

TEST_F(MainMenu, GameNotBuiltLeavesTheMenuUsable) {
    // The cast makes the lambda return a scene pointer; a bare nullptr would give it the type
    // nullptr_t.
    GameFactory::setMakerForTesting([](int) { return static_cast<stage::Scene*>(nullptr); });
    menu->makeMenu();
    ASSERT_TRUE(tapNode(menu->gameMenu->getChildByTag(7)));
    stepSeconds(1.1f);
    EXPECT_EQ(layer<MainScene>(), menu);
    // The press had disabled the grid, so a failed start has to enable it again or the child would
    // be stuck.
    EXPECT_TRUE(menu->gameMenu->isEnabled());
    EXPECT_TRUE(menu->touchEnabled);
    EXPECT_TRUE(logged("no game scene for index 7"));
}

TEST_F(MainMenu, GameIndexOutsideTheTenLeavesTheMenuOnScreen) {
    // Valid indexes are 0 to 9: -1 and 10 lie just outside each end, and 12 lies further out.
    for (int index : {-1, 10, 12}) {
        menu->goGame(index);
        stepSeconds(0.5f);
        EXPECT_EQ(layer<MainScene>(), menu) << index;
        EXPECT_FALSE(stage::Stage::get().isInTransition()) << index;
    }
}

TEST_F(MainMenu, BackgroundPausesSoundAndMotionAndForegroundResumes) {
    stage::Node* landscape = menu->characters[1]->getParent()->getParent();
    tap(whereIs(2));
    const stage::HeardSound* voice = lastHeard("sound/spine_2.mp3");
    ASSERT_NE(voice, nullptr);
    const stage::EffectId voiceId = voice->id;
    ASSERT_TRUE(audio().isEffectPlaying(voiceId));

    enterBackground();
    // Read after going to the background, so the exact comparison below needs no tolerance.
    const float x = landscape->getPositionX();
    stepSeconds(3);
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(landscape->getPositionX(), x) << "the landscape stands still";
    // A paused effect still counts as playing. Three seconds later it must not have run out.
    EXPECT_TRUE(audio().isEffectPlaying(voiceId)) << "paused, not finished";
    EXPECT_EQ(menu->characters[2]->getTag(), 1);

    enterForeground();
    stepSeconds(0.5f);
    EXPECT_TRUE(audio().isMusicPlaying());
    // Half a second of scrolling is about 102 units to the left.
    EXPECT_LT(landscape->getPositionX(), x);
    EXPECT_TRUE(stepUntil([&] { return !audio().isEffectPlaying(voiceId); }, 10));
}

TEST_F(MainMenu, HostResumeReachesTheLiveMenu) {
    ServerClient::getInstance()->data.eventList.resize(2);
    host().deliverResume();
    // The checks at 0.2 s and 0.4 s lie on either side of the 0.3 s delay.
    stepSeconds(0.2f);
    EXPECT_EQ(ServerClient::getInstance()->data.eventList.size(), 2u);
    stepSeconds(0.2f);
    EXPECT_EQ(ServerClient::getInstance()->data.eventList.size(), 1u) << "the first notice is dropped after 0.3 s";
}

TEST_F(MainMenu, HostResumeAfterTheMenuIsGoneReachesNothing) {
    ServerClient::getInstance()->data.eventList.resize(2);
    stage::Stage::get().replaceScene(stage::Scene::create());
    // Lets the scene change take effect before the resume arrives; otherwise the old menu could
    // still receive it.
    stepFrames(2);
    host().deliverResume();
    stepSeconds(0.5f);
    EXPECT_EQ(ServerClient::getInstance()->data.eventList.size(), 2u) << "no notice is offered by a menu that is gone";
}

TEST_F(MainMenu, WaitingIndicatorBlocksTouchesUntilHidden) {
    menu->showLoading();
    ASSERT_NE(menu->getChildByTag(MainScene::kTagLoading), nullptr);
    // The same tap is made with the indicator shown and again once it is hidden, so the indicator
    // alone explains the difference.
    tap(whereIs(2));
    EXPECT_EQ(menu->characters[2]->getTag(), 0);
    menu->hideLoading();
    EXPECT_EQ(menu->getChildByTag(MainScene::kTagLoading), nullptr);
    tap(whereIs(2));
    EXPECT_EQ(menu->characters[2]->getTag(), 1);
}

}  // namespace
