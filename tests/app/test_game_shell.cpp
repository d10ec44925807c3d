// The game shell driven through the car game, headless on the virtual clock: opening, start,
// countdown, pause box and its sound switch, the back key, the ending, the exit question and
// continuous play to the next game.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/GameFactory.h"
#include "Classes/PauseBox.h"
#include "Classes/MainScene.h"
#include "Classes/ToastBox.h"
#include "Classes/Util.h"
#include "engine/runtime/stage.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/store/settings_store.h"
#include "tests/app/game_fixture.h"

using app_testing::GameFixture;
using stage::Node;

namespace {

const char* kNarrationOp = "game0_0_en/narr_op.mp3";
const char* kNarrationEd = "game0_0_en/narr_ed.mp3";

// A stand-in for a game scene that remembers which index was asked for.
stage::Scene* fakeGameScene(int index) {
    stage::Scene* scene = stage::Scene::create();
    Node* marker = Node::create();
    marker->setName("fake game " + std::to_string(index));
    scene->addChild(marker);
    return scene;
}

}  // namespace

class GameShell : public GameFixture {
protected:
    Node* pauseBox() const { return findNamed(PauseBox::kName); }
    Node* opening() const { return findNamed(GameScene::kOpeningLayerName); }
    bool narrationPlaying(const char* file) const {
        const stage::HeardSound* sound = lastHeard(file);
        return sound && sound->end == stage::HeardSound::End::Playing;
    }
};

TEST_F(GameShell, OpeningShowsPictureCaptionMusicAndNarrationThenStartsTheRun) {
    openGame(0);
    GameScene* g = game();
    EXPECT_EQ(Util::getInstance()->currentGame, g);
    ASSERT_NE(opening(), nullptr);
    EXPECT_TRUE(g->isNotPlaying);
    EXPECT_FALSE(g->optionMenu->isEnabled());
    ASSERT_NE(lastHeard("sound/game_intro.mp3"), nullptr);
    EXPECT_TRUE(lastHeard("sound/game_intro.mp3")->loop);
    if (!g->opText.empty()) {
        EXPECT_NE(findByText(g->opText), nullptr);
    }
    EXPECT_TRUE(logged("gamePath === game0_0_en/"));

    // The start button is disabled for 1 s; a tap before does nothing.
    tap(screenCentre());
    stepFrames(2);
    EXPECT_TRUE(g->isNotPlaying);
    stepSeconds(1);
    ASSERT_NE(g->startButton, nullptr);
    EXPECT_TRUE(g->startButton->isEnabled());

    // The narration comes 2 s after the opening began.
    stepSeconds(1.1f);
    EXPECT_EQ(heardCount(kNarrationOp), 1);
    screenshot("car-opening");

    tap(screenCentre());
    tap(screenCentre());
    EXPECT_EQ(heardCount("sound/game_base_5.mp3"), 1) << "a second press of start does nothing";
    EXPECT_TRUE(host().countOf("stopMusicJni") > 0);
    ASSERT_TRUE(stepUntil([&] { return !g->isNotPlaying; }, 1.2f));
    stepFrames(1);
    EXPECT_EQ(opening(), nullptr);
    EXPECT_TRUE(g->optionMenu->isEnabled());
    EXPECT_FALSE(narrationPlaying(kNarrationOp)) << "starting stops the narration";
    ASSERT_NE(lastHeard("sound/play0.mp3"), nullptr);
    EXPECT_EQ(lastHeard("sound/play0.mp3")->end, stage::HeardSound::End::Playing);
    EXPECT_EQ(heardCount("sound/game_base_1.mp3"), 1);
    stepSeconds(1);
    screenshot("car-countdown");
}

TEST_F(GameShell, StartingBeforeTheNarrationLeavesNoNarrationPlaying) {
    openGame(0);
    startRun();
    stepSeconds(3);
    EXPECT_FALSE(narrationPlaying(kNarrationOp));
}

TEST_F(GameShell, CountdownShowsThreeTwoOneAndGoThenClears) {
    openGame(0);
    startRun();
    GameScene* g = game();
    auto countdownSprites = [g] {
        int shown = 0;
        for (Node* child : g->getChildren()) {
            if (child->getLocalZOrder() == GameScene::kEffectZ && child->getOpacity() > 0) ++shown;
        }
        return shown;
    };
    stepSeconds(0.6f);
    EXPECT_EQ(countdownSprites(), 1) << "the 3 shows half a second in";
    stepSeconds(5);
    EXPECT_EQ(countdownSprites(), 0) << "everything of the countdown is gone after 5.5 s";
}

TEST_F(GameShell, PauseBoxFreezesPlayAndSoundSwitchWorksInside) {
    openGame(0);
    startRunPastCountdown();
    GameCar* c = car();
    stepFrames(2);
    ASSERT_TRUE(c->isStarted);

    tap(pauseButton());
    stepFrames(1);
    ASSERT_NE(pauseBox(), nullptr);
    EXPECT_TRUE(c->isPaused);
    EXPECT_TRUE(host().countOf("pauseMusicJni") > 0);
    float distance = c->distance;
    stepSeconds(1);
    EXPECT_FLOAT_EQ(c->distance, distance) << "the road stands still while paused";
    screenshot("car-pause-box");

    // The sound item sits in the middle of the box: off, then on again.
    Node* box = pauseBox()->getChildren().front();
    stage::Vec2 soundItem = box->convertToWorldSpace({150.5f, box->getContentSize().height / 2 - 11.5f});
    tap(soundItem);
    stepFrames(1);
    EXPECT_FALSE(Util::getInstance()->isBackSound);
    EXPECT_FALSE(savedSettings()->getBool("isBackSound", true));
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0);
    tap(soundItem);
    stepFrames(1);
    EXPECT_TRUE(Util::getInstance()->isBackSound);
    EXPECT_TRUE(savedSettings()->getBool("isBackSound", false));
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.8f);

    // A second press of the pause button cannot open a second box: the button is off.
    tap(pauseButton());
    stepFrames(1);
    int boxes = 0;
    for (Node* child : c->getChildren()) boxes += child->getName() == PauseBox::kName ? 1 : 0;
    EXPECT_EQ(boxes, 1);

    stage::Vec2 cancelItem = box->convertToWorldSpace({243.5f, box->getContentSize().height / 2});
    tap(cancelItem);
    stepFrames(1);
    EXPECT_EQ(pauseBox(), nullptr);
    EXPECT_FALSE(c->isPaused);
    EXPECT_TRUE(host().countOf("resumeMusicJni") > 0);
    stepSeconds(0.5f);
    EXPECT_GT(c->distance, distance) << "the drive goes on";
}

TEST_F(GameShell, BackKeyIsIgnoredForTwoSecondsThenTogglesThePauseBox) {
    openGame(0);
    stepSeconds(1.5f);
    pressBack();
    stepFrames(1);
    EXPECT_EQ(pauseBox(), nullptr) << "back in the opening's first 2 s does nothing";
    startRunPastCountdown();
    pressBack();
    stepFrames(1);
    ASSERT_NE(pauseBox(), nullptr);
    EXPECT_TRUE(game()->isPaused);
    pressBack();
    stepFrames(1);
    EXPECT_EQ(pauseBox(), nullptr) << "a second back closes it through the cancel item";
    EXPECT_FALSE(game()->isPaused);
    EXPECT_GE(heardCount("sound/ui_base_2.mp3"), 1);
}

TEST_F(GameShell, HomeInThePauseBoxLeavesAtOnceForANewMenu) {
    openGame(0);
    startRunPastCountdown();
    tap(pauseButton());
    stepFrames(1);
    Node* box = pauseBox()->getChildren().front();
    tap(box->convertToWorldSpace({59.5f, box->getContentSize().height / 2}));
    stepFrames(1);
    EXPECT_TRUE(logged("analytics: category game, action exit, label 0_0_en"));
    EXPECT_EQ(Util::getInstance()->currentGame, nullptr);
    ASSERT_TRUE(stepUntil([this] { return layer<MainScene>() != nullptr && !stage::Stage::get().isInTransition(); }, 4));
    EXPECT_EQ(layer<GameScene>(), nullptr);
}

TEST_F(GameShell, EndingShowsPictureNarrationAndWaitsThreeSecondsForTheRestartTap) {
    openGame(0);
    GameFactory::setMakerForTesting(fakeGameScene);
    startRunPastCountdown();
    endRun();
    GameScene* g = game();
    EXPECT_TRUE(g->isEnding);
    EXPECT_EQ(Util::getInstance()->currentGame, nullptr);
    ASSERT_NE(lastHeard("sound/end.mp3"), nullptr);
    EXPECT_TRUE(lastHeard("sound/end.mp3")->loop);
    EXPECT_EQ(heardCount("sound/game_base_4.mp3"), 1);
    EXPECT_TRUE(logged("analytics: category game, action success, label 0_0_en"));
    stepSeconds(1.6f);
    EXPECT_EQ(heardCount(kNarrationEd), 1);
    if (!g->edText.empty()) {
        EXPECT_NE(findByText(g->edText), nullptr);
    }
    screenshot("car-ending");

    // Before 3 s the screen takes no restart.
    tap({512, 400});
    stepSeconds(2);
    EXPECT_EQ(findNamed("fake game 1"), nullptr);
    stepSeconds(0.5f);
    tap({512, 400});
    float pressedAt = 0;
    ASSERT_TRUE(stepUntil([&] { pressedAt += 1.0f / 60; return stage::Stage::get().isInTransition(); }, 2));
    EXPECT_NEAR(pressedAt, 1.5f, 0.05f) << "the fade out takes 1.5 s before the next game comes";
    ASSERT_TRUE(stepUntil([this] { return !stage::Stage::get().isInTransition(); }, 3.2f));
    EXPECT_NE(findNamed("fake game 1"), nullptr);
    EXPECT_EQ(Util::getInstance()->gameIndex, 1);
}

TEST_F(GameShell, ContinuousPlayWalksEveryIndexAndAfterTheLastOpensTheFirst) {
    std::vector<int> asked;
    // Every index opens a car game, so the walk goes through ten real game scenes.
    GameFactory::setMakerForTesting([&](int index) {
        asked.push_back(index);
        return GameScene::createGameScene<GameCar>(0);
    });
    openGame(0);
    asked.clear();
    for (int index = 0; index < GameFactory::kGameCount; ++index) {
        ASSERT_EQ(Util::getInstance()->gameIndex, index);
        GameScene* g = game();
        ASSERT_NE(g, nullptr);
        endRun();
        stepSeconds(3.1f);
        tap({512, 400});
        tap({512, 400});
        ASSERT_TRUE(stepUntil([&] { return game() != nullptr && game() != g && !stage::Stage::get().isInTransition(); }, 5))
            << "after game " << index;
        ASSERT_EQ(asked.size(), size_t(index + 1));
        EXPECT_EQ(asked.back(), (index + 1) % GameFactory::kGameCount) << "after game " << index;
    }
    EXPECT_EQ(Util::getInstance()->gameIndex, 0);
}

TEST_F(GameShell, ContinuousPlayToAGameNotBuiltShowsTheMenu) {
    openGame(0);
    startRunPastCountdown();
    endRun();
    stepSeconds(3.1f);
    tap({512, 400});
    ASSERT_TRUE(stepUntil([this] { return layer<MainScene>() != nullptr; }, 3));
    EXPECT_TRUE(logged("game 1 is not built yet") || GameFactory::isBuilt(1));
}

TEST_F(GameShell, ExitQuestionAnswersNoByBackAndYesLeavesForTheMenu) {
    openGame(0);
    startRunPastCountdown();
    endRun();
    GameScene* g = game();
    stage::Vec2 home{60, 614 - 48};
    tap(home);
    stepFrames(1);
    ASSERT_TRUE(g->isExitAsked);
    ASSERT_NE(Util::getInstance()->currentToast, nullptr);
    std::string askExit = g->gameStrings.get("ask_exit");
    if (!askExit.empty()) {
        EXPECT_NE(findByText(askExit), nullptr);
    }
    // A second press of home asks nothing more.
    tap(home);
    stepFrames(1);
    EXPECT_EQ(std::count(g->getChildren().begin(), g->getChildren().end(), Util::getInstance()->currentToast), 1);

    // Back answers "no".
    pressBack();
    stepFrames(1);
    EXPECT_FALSE(g->isExitAsked);
    EXPECT_EQ(Util::getInstance()->currentToast, nullptr);
    EXPECT_TRUE(g->isEnding);

    // Back on the ending asks again; "yes" leaves.
    pressBack();
    stepFrames(1);
    ASSERT_TRUE(g->isExitAsked);
    ToastBox* toast = Util::getInstance()->currentToast;
    ASSERT_NE(toast, nullptr);
    std::string yes = g->gameStrings.get("yes");
    if (yes.empty()) {
        g->clickedButtonAtIndex(toast, 1);
    } else {
        ASSERT_TRUE(tapText(yes));
    }
    stepFrames(1);
    EXPECT_TRUE(g->isPaused);
    ASSERT_TRUE(stepUntil([this] { return layer<MainScene>() != nullptr && !stage::Stage::get().isInTransition(); }, 4));
}

TEST_F(GameShell, GoingToTheBackgroundFreezesTheDriveAndSound) {
    openGame(0);
    startRunPastCountdown();
    GameCar* c = car();
    float distance = c->distance;
    enterBackground();
    stepSeconds(1);
    EXPECT_FLOAT_EQ(c->distance, distance);
    EXPECT_FALSE(audio().isMusicPlaying());
    enterForeground();
    stepSeconds(0.5f);
    EXPECT_GT(c->distance, distance);
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(GameShell, WithSoundOffNothingIsHeardButMusicStillStartsMuted) {
    launch();
    Util::getInstance()->setIsBackground(false);
    stepSeconds(2.6f);
    Util::getInstance()->gameIndex = 0;
    audio().clearHeardLog();
    stage::Stage::get().replaceScene(GameFactory::createScene(0));
    stepFrames(1);
    startRunPastCountdown();
    for (const stage::HeardSound& sound : heard()) {
        EXPECT_EQ(sound.kind, stage::HeardSound::Kind::Music) << sound.file << " played with sound off";
    }
    EXPECT_NE(lastHeard("sound/play0.mp3"), nullptr);
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0);
}

TEST_F(GameShell, OpeningFaceIsMirroredForANegativeSizeAndSeatedByTheTrailingByte) {
    launchPastLogo();
    overlayFile("game0_0_en/strings.json",
                R"({"opText":"Vroom","edText":"Bye","opVal":[300,200,-200,0,0],"opSubVal":[700,250,100,0,6]})");
    writeFaceWithOffset(0, 20);
    showGame(0);
    GameScene* g = game();
    ASSERT_TRUE(stepUntil([g] { return g->startButton != nullptr; }, 2));
    EXPECT_NE(findByText("Vroom"), nullptr);
    auto* button = dynamic_cast<stage::ImageMenuItem*>(g->startButton);
    ASSERT_NE(button, nullptr);
    std::vector<stage::Sprite*> faces;
    for (Node* child : button->getChildren()) {
        auto* sprite = dynamic_cast<stage::Sprite*>(child);
        if (sprite && child != button->getNormalImage() && child != button->getSelectedImage()) faces.push_back(sprite);
    }
    ASSERT_EQ(faces.size(), 2u);
    stage::Sprite* face = faces[0];
    stage::Size size = face->getContentSize();
    ASSERT_GT(size.width, 0);
    EXPECT_FLOAT_EQ(face->getScaleX(), -200 / size.width) << "mirrored";
    EXPECT_FLOAT_EQ(face->getScaleY(), 200 / size.height);
    // Upright, the trailing byte moves the face along its downward axis by x scale times the byte.
    EXPECT_NEAR(face->getPositionX(), 300, 1e-3);
    EXPECT_NEAR(face->getPositionY(), 614 - 200 - face->getScaleX() * 20, 1e-3);
    // Face number 6 sits exactly where the file says.
    EXPECT_NEAR(faces[1]->getPositionX(), 700, 1e-3);
    EXPECT_NEAR(faces[1]->getPositionY(), 614 - 250, 1e-3);
}

TEST_F(GameShell, BrokenStringsJsonLeavesCaptionsEmptyAndTheFaceOutButThePlayRuns) {
    launchPastLogo();
    overlayFile("game0_0_en/strings.json", R"({"opText":"never shown", "opVal":[1,2,)");
    showGame(0);
    GameScene* g = game();
    EXPECT_TRUE(g->opText.empty());
    EXPECT_TRUE(g->edText.empty());
    EXPECT_FALSE(g->opFace.hasFace());
    EXPECT_EQ(findByText("never shown"), nullptr);
    startRunPastCountdown();
    EXPECT_FALSE(g->isNotPlaying);
}

TEST_F(GameShell, WithoutItsStringTableTheExitQuestionStillOpensAndCloses) {
    launchPastLogo();
    overlayFile("strings_game_en.xml", "<dict><key>ask_exit</key>");
    showGame(0);
    GameScene* g = game();
    EXPECT_TRUE(g->gameStrings.get("ask_exit").empty());
    startRunPastCountdown();
    endRun();
    tap({60, 614 - 48});
    stepFrames(1);
    ASSERT_NE(Util::getInstance()->currentToast, nullptr);
    pressBack();
    stepFrames(1);
    EXPECT_EQ(Util::getInstance()->currentToast, nullptr);
    EXPECT_FALSE(g->isExitAsked);
    EXPECT_TRUE(g->isEnding);
}
