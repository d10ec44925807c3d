// The game frame driven through the probe game (game_probe.h), headless on the virtual clock: its
// hooks and guards, the opening, start, countdown, pause box and its sound switch, the back key, the
// ending, the exit question and continuous play to the next game. Texts are the probe's fixed ones;
// buttons are found by the picture they show.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/frame/GameFactory.h"
#include "Classes/frame/GameKit.h"
#include "Classes/menu/MainScene.h"
#include "Classes/frame/PauseBox.h"
#include "Classes/popups/ToastBox.h"
#include "Classes/shell/PlaySettings.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/test_driver.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/store/settings_store.h"
#include "tests/app/game_fixture.h"

using app_testing::GameFixture;
using app_testing::GameProbe;
using app_testing::ProbeTexts;
using stage::Node;
using stage::TestDriver;
using stage::Vec2;

namespace {

const char* kNarrationOp = "game0_0_en/narr_op.mp3";
const char* kNarrationEd = "game0_0_en/narr_ed.mp3";
// Both points lie at the same height, so only x decides whether a touch falls in the probe's
// field.
constexpr Vec2 kInField{300, 300};
constexpr Vec2 kOutOfField{900, 300};

// A stand-in for a game scene that remembers which index was asked for.
stage::Scene* fakeGameScene(int index) {
    stage::Scene* scene = stage::Scene::create();
    Node* marker = Node::create();
    marker->setName("fake game " + std::to_string(index));
    scene->addChild(marker);
    return scene;
}

}  // namespace

// Adds questions about what is on screen or heard now to the common game fixture. They read the
// scene graph and the sound log, so they hold for the frame in which they are asked.
class GameShell : public GameFixture {
protected:
    Node* pauseBox() const { return findNamed(PauseBox::kName); }
    Node* opening() const { return findNamed(GameScene::kOpeningLayerName); }
    // Looks only at the latest time the file was heard, and gives false if it never was. A paused
    // sound has not ended, so it still counts as playing.
    bool narrationPlaying(const char* file) const {
        const stage::HeardSound* sound = lastHeard(file);
        return sound && sound->end == stage::HeardSound::End::Playing;
    }
    // Star bursts on screen now (the frame shows one for each touch it takes).
    int bursts() const {
        // Bursts are recognised by their drawing order among the game's direct children, so
        // anything else placed at that order would be counted too.
        int count = 0;
        for (Node* child : game()->getChildren()) count += child->getLocalZOrder() == GameScene::kEffectZ ? 1 : 0;
        return count;
    }
    // The countdown picture a child sees now ("icon_start_1.png" .. "_4"), or empty.
    std::string countdownShown() const {
        // Returns the first match from 1 to 4. Picture 4 is the last one a child sees, after 3, 2
        // and 1.
        for (int k = 1; k <= 4; ++k) {
            std::string frame = "icon_start_" + std::to_string(k) + ".png";
            if (findShowing(frame)) return frame;
        }
        return {};
    }
    // The whole text must match; a caption that merely contains it does not count.
    bool shows(const std::string& text) const {
        std::vector<std::string> texts = visibleTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A failed check here returns from this helper only, not from the test that called it. The box
    // is looked for one frame after the tap.
    void openPauseBox() {
        ASSERT_TRUE(tapPicture("option.png"));
        stepFrames(1);
        ASSERT_NE(pauseBox(), nullptr);
    }
};

// ---------------------------------------------------------------- the frame's hooks and guards

TEST_F(GameShell, TheFrameBuildsThePlayFieldOnceAndBeginsTheRunOnItsFirstRunningFrame) {
    openProbe();
    GameProbe* p = probe();
    EXPECT_EQ(p->fieldsBuilt, 1);
    // One second of opening must leave both the run count and the step list untouched.
    stepSeconds(1);
    EXPECT_EQ(p->runsBegun, 0);
    EXPECT_TRUE(p->steps.empty()) << "no play step during the opening";
    startRun();
    EXPECT_EQ(p->runsBegun, 1);
    // Counting from here, ten frames must add exactly ten steps of 1/60 s, so no frame is skipped
    // or stepped twice.
    size_t steps = p->steps.size();
    stepFrames(10);
    EXPECT_EQ(p->steps.size(), steps + 10);
    EXPECT_NEAR(p->steps.back(), 1.0f / 60, 1e-4);
    EXPECT_EQ(p->runsBegun, 1) << "the run begins once";
}

// A touch must pass several guards to reach the game: the phase, the field, the stun and the time
// since the last touch. Each is tried alone, with the others open.
TEST_F(GameShell, TouchesReachTheGameOnlyWhenPlayingInItsFieldAndNotTooQuickly) {
    openProbe();
    GameProbe* p = probe();
    stepSeconds(0.5f);
    tap(kInField);
    EXPECT_TRUE(p->touchesTaken.empty()) << "the opening takes no play touches";
    startRunPastCountdown();

    // One row for each guard; "taken" says whether the game should get the touch and, with it,
    // whether a burst should appear.
    struct Case {
        const char* what;
        Vec2 at;
        bool stunned;
        bool taken;
    };
    const Case cases[] = {
        {"in the field", kInField, false, true},
        {"outside the field", kOutOfField, false, false},
        {"while stunned", kInField, true, false},
    };
    for (const Case& c : cases) {
        p->stunned = c.stunned;
        // Touches add up over the cases, so each case compares with the count just before its own
        // tap.
        size_t before = p->touchesTaken.size();
        int burstsBefore = bursts();
        tap(c.at);
        EXPECT_EQ(p->touchesTaken.size() - before, c.taken ? 1u : 0u) << c.what;
        EXPECT_EQ(bursts() - burstsBefore, c.taken ? 1 : 0) << c.what << ": a burst for every touch taken";
        // Leaves time between the cases, so that the guard against quick taps cannot refuse the
        // next one and hide the result of its own row.
        stepSeconds(0.2f);
    }
    p->stunned = false;

    // Two taps 0.05 s apart: the second is refused and shows no burst.
    size_t before = p->touchesTaken.size();
    tap(kInField);
    stepFrames(2);
    tap(kInField);
    EXPECT_EQ(p->touchesTaken.size(), before + 1);
    // Two sounds in all: one for the single row of the table that is taken and one for the first
    // tap of the quick pair. Refused touches make none.
    EXPECT_EQ(heardCount(ProbeTexts::kTouchSound), 2);
}

TEST_F(GameShell, AFinishedRunTakesNoStepOrTouchAndShowsTheEndingAfterItsDelay) {
    openProbe();
    startRunPastCountdown();
    GameProbe* p = probe();
    // Ends the run with a delay of 2 s. The phase changes at once, while the ending itself waits
    // for the delay.
    p->finish(2);
    EXPECT_EQ(p->phase(), GameScene::Phase::RunOver);
    size_t steps = p->steps.size();
    stepFrames(10);
    EXPECT_EQ(p->steps.size(), steps) << "no play step once the run is over";
    int burstsBefore = bursts();
    tap(kInField);
    EXPECT_TRUE(p->touchesTaken.empty());
    EXPECT_EQ(bursts(), burstsBefore) << "no star burst for a touch the game does not take";

    // Were this second call to count, its delay of 0 would bring the ending on the next frame.
    p->finish(0);
    stepFrames(1);
    EXPECT_FALSE(p->isEnding()) << "only the first end of a run counts";
    // With the ten frames and the tap before it, this brings the time to about 1.9 s, just short
    // of the 2 s delay; the next 0.2 s goes past it.
    stepSeconds(1.7f);
    EXPECT_FALSE(p->isEnding());
    stepSeconds(0.2f);
    EXPECT_TRUE(p->isEnding());
    EXPECT_NE(findNamed(GameScene::kEndingLayerName), nullptr);
}

// ---------------------------------------------------------------- opening and start

TEST_F(GameShell, OpeningShowsPictureCaptionMusicAndNarrationThenStartsTheRun) {
    // Follows the opening in order along the clock, from the disabled button to the running game,
    // so a changed wait early in the test shifts every later check.
    openProbe();
    GameScene* g = game();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(opening(), nullptr);
    EXPECT_TRUE(shows(ProbeTexts::kOpening));
    ASSERT_NE(lastHeard("sound/game_intro.mp3"), nullptr);
    EXPECT_TRUE(lastHeard("sound/game_intro.mp3")->loop);
    EXPECT_TRUE(logged("gamePath === game0_0_en/"));

    // The start button is disabled for 1 s; a tap before does nothing.
    tap(screenCentre());
    // The tap came while the button was still disabled, so no run may have begun.
    stepFrames(2);
    EXPECT_FALSE(g->isPlaying());
    EXPECT_EQ(findShowing(GameScene::kTapCueFrame), nullptr) << "no tap cue while a tap does nothing";
    stepSeconds(1);
    ASSERT_NE(g->startButton, nullptr);
    EXPECT_TRUE(g->startButton->isEnabled());
    // Then a hand pulses on the picture where a tap starts the run.
    Node* hand = findShowing(GameScene::kTapCueFrame);
    ASSERT_NE(hand, nullptr) << "the opening shows a tap cue once it takes the tap";
    // The pulse may be growing or shrinking at the moment of the second look, so the test only
    // asks that the scale has changed.
    const float handScale = hand->getScaleX();
    stepSeconds(0.3f);
    EXPECT_NE(hand->getScaleX(), handScale) << "the tap cue pulses";
    EXPECT_NE(findShowing("game0_0_en/op.jpg"), nullptr) << "the opening picture has faded in";

    // The narration comes 2 s after the opening began.
    stepSeconds(1.1f);
    // By now about 2.4 s have passed since the opening began (1 + 0.3 + 1.1 and a few frames), so
    // the narration due at 2 s has started once.
    EXPECT_EQ(heardCount(kNarrationOp), 1);
    screenshot("probe-opening");

    // Two presses in a row, with no wait between them: the button must take only the first, which
    // the single press sound below shows.
    tap(screenCentre());
    tap(screenCentre());
    EXPECT_EQ(heardCount("sound/game_base_5.mp3"), 1) << "a second press of start does nothing";
    EXPECT_FALSE(shows(ProbeTexts::kOpening)) << "the caption goes at the press";
    EXPECT_EQ(findShowing(GameScene::kTapCueFrame), nullptr) << "the tap cue goes at the press";
    EXPECT_TRUE(host().countOf("stopMusicJni") > 0);
    // The run does not begin at the press itself but within 1.2 s of it. The opening layer is
    // looked for one frame later, when it must be gone.
    ASSERT_TRUE(stepUntil([&] { return g->isPlaying(); }, 1.2f));
    stepFrames(1);
    EXPECT_EQ(opening(), nullptr);
    EXPECT_TRUE(g->optionMenu->isEnabled());
    EXPECT_FALSE(narrationPlaying(kNarrationOp)) << "starting stops the narration";
    ASSERT_NE(lastHeard("sound/play0.mp3"), nullptr);
    EXPECT_EQ(lastHeard("sound/play0.mp3")->end, stage::HeardSound::End::Playing);
    EXPECT_EQ(heardCount("sound/game_base_1.mp3"), 1);
}

TEST_F(GameShell, ARunStartedBeforeTheNarrationsTurnSuppressesIt) {
    openProbe();
    // Stops half a second before the narration is due at 2 s. The same wait after the start
    // reaches 3 s, well past its turn.
    stepSeconds(1.5f);
    game()->startRunForTesting();
    stepSeconds(1.5f);
    EXPECT_EQ(heardCount(kNarrationOp), 0) << "the narration never starts once the run has";
}

TEST_F(GameShell, CountdownShowsThreeTwoOneAndGoInTurnThenClears) {
    openProbe();
    startRun();
    // Seconds after the run started, and the picture a child sees then.
    const std::pair<float, const char*> seen[] = {
        {0.3f, ""}, {0.7f, "icon_start_3.png"}, {1.7f, "icon_start_2.png"},
        {2.7f, "icon_start_1.png"}, {3.7f, "icon_start_4.png"}, {6.0f, ""},
    };
    // The table gives times from the start of the run, so each step is only the difference: from
    // 0.3 to 0.7 s the clock moves 0.4 s.
    float now = 0;
    for (const auto& [at, picture] : seen) {
        stepSeconds(at - now);
        now = at;
        // An empty name stands for no countdown picture, which is expected both before the first
        // one and after the last.
        EXPECT_EQ(countdownShown(), picture) << "at " << at << " s";
    }
}

// ---------------------------------------------------------------- pause box

TEST_F(GameShell, PauseBoxFreezesPlayAndSoundAndItsSwitchWorksInside) {
    openProbe();
    startRunPastCountdown();
    GameProbe* p = probe();
    // A card sound is playing when the box opens.
    p->showGetItemPopup(stage::Stage::get().assets()->sheets().frame("light.png"), 2);
    stepFrames(1);
    // The card sound must already be running before the box opens, or its survival through the
    // pause would prove nothing.
    ASSERT_TRUE(narrationPlaying("game0_0_en/card_2.mp3"));

    openPauseBox();
    EXPECT_TRUE(p->isPaused());
    EXPECT_TRUE(host().countOf("pauseMusicJni") > 0);
    EXPECT_FALSE(audio().isMusicPlaying()) << "the music pauses";
    // Taken after the box is open; the same number serves as the base for the check that play goes
    // on after it closes.
    size_t steps = p->steps.size();
    stepSeconds(5);
    EXPECT_EQ(p->steps.size(), steps) << "no play step while paused";
    EXPECT_TRUE(narrationPlaying("game0_0_en/card_2.mp3")) << "the card sound waits, paused";
    screenshot("probe-pause-box");

    // The sound switch: off, then on again.
    ASSERT_TRUE(tapPicture("edit_1.png"));
    stepFrames(1);
    EXPECT_FALSE(PlaySettings::soundOn());
    // The saved value is read with a default of true, so a switch that forgot to save would give
    // true here and fail.
    EXPECT_FALSE(savedSettings()->getBool("isBackSound", true));
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0);
    EXPECT_NE(findShowing("edit_1_1.png"), nullptr) << "the switch shows sound off";
    ASSERT_TRUE(tapPicture("edit_1_1.png"));
    stepFrames(1);
    EXPECT_TRUE(PlaySettings::soundOn());
    // Switching on must bring back the playing volumes, 0.7 for music and 0.8 for effects, and not
    // just any sound.
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.8f);

    // The pause button is off while the box is open: no second box.
    tap(pauseButton());
    stepFrames(1);
    // Boxes are counted by name among the game's children, because finding one by name would not
    // reveal a second.
    int boxes = 0;
    for (Node* child : p->getChildren()) boxes += child->getName() == PauseBox::kName ? 1 : 0;
    EXPECT_EQ(boxes, 1);

    ASSERT_TRUE(tapPicture("cancel.png"));
    stepFrames(1);
    EXPECT_EQ(pauseBox(), nullptr);
    EXPECT_FALSE(p->isPaused());
    EXPECT_TRUE(host().countOf("resumeMusicJni") > 0);
    EXPECT_TRUE(audio().isMusicPlaying()) << "the music goes on";
    stepFrames(5);
    // At least five steps and not exactly five, because the frame just after the cancel tap may
    // already play.
    EXPECT_GE(p->steps.size(), steps + 5) << "the play goes on";
    EXPECT_TRUE(stepUntil([&] { return !narrationPlaying("game0_0_en/card_2.mp3"); }, 10)) << "the card sound plays out";
}

TEST_F(GameShell, BackKeyIsIgnoredForTwoSecondsThenTogglesThePauseBox) {
    openProbe();
    // 1.5 s lies within the 2 s in which the key is ignored.
    stepSeconds(1.5f);
    pressBack();
    stepFrames(1);
    EXPECT_EQ(pauseBox(), nullptr) << "back in the opening's first 2 s does nothing";
    startRunPastCountdown();
    pressBack();
    stepFrames(1);
    ASSERT_NE(pauseBox(), nullptr);
    EXPECT_TRUE(game()->isPaused());
    // The same key now meets an open box, so it closes the box instead of opening another.
    pressBack();
    stepFrames(1);
    EXPECT_EQ(pauseBox(), nullptr) << "a second back closes it through the cancel item";
    EXPECT_FALSE(game()->isPaused());
    EXPECT_GE(heardCount("sound/ui_base_2.mp3"), 1);
}

TEST_F(GameShell, HomeInThePauseBoxLeavesAtOnceForANewMenuWithTheCachesEmptied) {
    openProbe();
    startRunPastCountdown();
    openPauseBox();
    stage::Assets* assets = stage::Stage::get().assets();
    // Both caches must hold the game's content first; otherwise the checks after leaving would
    // pass without anything having been dropped.
    ASSERT_TRUE(assets->sheets().hasFrame("effectStar0.png"));
    ASSERT_NE(assets->textures().getTextureForKey("game0_0_en/op.jpg"), nullptr);
    ASSERT_TRUE(tapPicture("home.png"));
    stepFrames(1);
    EXPECT_TRUE(logged("analytics: category game, action exit, label 0_0_en"));
    EXPECT_FALSE(assets->sheets().hasFrame("effectStar0.png")) << "the game's sheets are dropped on exit";
    EXPECT_FALSE(assets->animations().hasAnimation(GameKit::kStarBurstAnimation));
    EXPECT_EQ(assets->textures().getTextureForKey("game0_0_en/op.jpg"), nullptr) << "and its pictures";
    // Waits until the menu is there and the change of scene is over, so that the outgoing game is
    // not found in the check that follows.
    ASSERT_TRUE(stepUntil([this] { return layer<MainScene>() != nullptr && !stage::Stage::get().isInTransition(); }, 4));
    EXPECT_EQ(layer<GameScene>(), nullptr);
}

// ---------------------------------------------------------------- ending and continuous play

TEST_F(GameShell, EndingShowsPictureCaptionNarrationAndWaitsThreeSecondsForTheRestartTap) {
    openProbe();
    startRunPastCountdown();
    // Set once the probe is already open, so only the game after it is a fake and the ending
    // itself still belongs to the probe.
    GameFactory::setMakerForTesting(fakeGameScene);
    endRun();
    GameScene* g = game();
    EXPECT_TRUE(g->isEnding());
    ASSERT_NE(lastHeard("sound/end.mp3"), nullptr);
    EXPECT_TRUE(lastHeard("sound/end.mp3")->loop);
    EXPECT_EQ(heardCount("sound/game_base_4.mp3"), 1);
    EXPECT_TRUE(logged("analytics: category game, action success, label 0_0_en"));
    // Long enough for the ending's narration to have begun, and still well inside the 3 s in which
    // a restart tap is refused.
    stepSeconds(1.6f);
    EXPECT_EQ(heardCount(kNarrationEd), 1);
    Node* picture = findShowing("game0_0_en/ed.jpg");
    ASSERT_NE(picture, nullptr) << "the ending picture";
    EXPECT_NEAR(TestDriver::worldCentre(picture).x, 512, 1);
    // The caption stands on the card row: its bottom edge 120 up, centred.
    Node* caption = findByText(ProbeTexts::kEnding);
    ASSERT_NE(caption, nullptr);
    // The point at half the width and height 0 in the caption's own space is its bottom centre;
    // converting it to world space takes its scale and place into account.
    Vec2 bottomCentre = caption->convertToWorldSpace({caption->getContentSize().width / 2, 0});
    EXPECT_NEAR(bottomCentre.x, 512, 1);
    EXPECT_NEAR(bottomCentre.y, 120, 1);
    screenshot("probe-ending");

    // A second end of the run changes nothing.
    g->endRunForTesting();
    // The ending sound has still been heard once, so the second call did not start the ending
    // over.
    EXPECT_EQ(heardCount("sound/game_base_4.mp3"), 1);

    // Before 3 s the screen takes no restart.
    tap({512, 400});
    // The refused tap came about 1.6 s into the ending. This second reaches 2.6 s, still with no
    // next game, and the half second after it passes the 3 s mark.
    stepSeconds(1);
    EXPECT_EQ(findNamed("fake game 1"), nullptr);
    stepSeconds(0.5f);
    tap({512, 400});
    // The wait condition itself keeps the time, adding 1/60 s at each check, so 90 checks read as
    // 1.5 s.
    float pressedAt = 0;
    ASSERT_TRUE(stepUntil([&] { pressedAt += 1.0f / 60; return stage::Stage::get().isInTransition(); }, 2));
    EXPECT_NEAR(pressedAt, 1.5f, 0.05f) << "the fade out takes 1.5 s before the next game comes";
    ASSERT_TRUE(stepUntil([this] { return !stage::Stage::get().isInTransition(); }, 3.2f));
    // The probe is game 0, so continuous play must ask for index 1.
    EXPECT_NE(findNamed("fake game 1"), nullptr);
}

TEST_F(GameShell, ContinuousPlayWalksEveryIndexAndAfterTheLastOpensTheFirst) {
    std::vector<int> asked;
    openProbe();
    // Replaced after the first probe has opened, so the list holds only the games asked for by
    // continuous play: one entry after game 0, two after game 1.
    GameFactory::setMakerForTesting([&](int index) {
        asked.push_back(index);
        return GameScene::createGameScene<GameProbe>(index);
    });
    for (int index = 0; index < GameFactory::gameCount(); ++index) {
        GameScene* g = game();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->gameIndex(), index) << "the game is built with its index";
        EXPECT_EQ(g->gamePath, "game0_" + std::to_string(index) + "_en/");
        // The content folder must follow the index as well; game 2 reads from "game0_2_en/".
        endRun();
        // Just past the 3 s before which the ending takes no restart.
        stepSeconds(3.1f);
        // The second tap must be ignored: if it asked for another game, the list would grow by two
        // and the size check below would fail.
        tap({512, 400});
        tap({512, 400});
        ASSERT_TRUE(stepUntil([&] { return game() != nullptr && game() != g && !stage::Stage::get().isInTransition(); }, 5))
            << "after game " << index;
        ASSERT_EQ(asked.size(), size_t(index + 1));
        // The remainder makes the last game wrap to index 0, while every other one leads to the
        // next index.
        EXPECT_EQ(asked.back(), (index + 1) % GameFactory::gameCount()) << "after game " << index;
    }
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->gameIndex(), 0) << "after the last game, the first";
}

TEST_F(GameShell, ContinuousPlayToAGameThatCannotBeOpenedShowsTheMenu) {
    openProbe();
    startRunPastCountdown();
    // A maker that gives no scene stands for a game that cannot be built. The ending must then
    // fall back to the menu and log the index it tried.
    GameFactory::setMakerForTesting([](int) { return static_cast<stage::Scene*>(nullptr); });
    endRun();
    stepSeconds(3.1f);
    tap({512, 400});
    ASSERT_TRUE(stepUntil([this] { return layer<MainScene>() != nullptr; }, 3));
    EXPECT_TRUE(logged("game 1 cannot be opened"));
}

// Takes the question through both answers: "no" must leave the ending as it was, and "yes" must
// lead to the menu.
TEST_F(GameShell, ExitQuestionAnswersNoByBackAndYesLeavesForTheMenu) {
    openProbe();
    startRunPastCountdown();
    endRun();
    GameScene* g = game();
    ASSERT_TRUE(tapPicture("home.png"));
    stepFrames(1);
    ASSERT_TRUE(g->isExitAsked());
    ASSERT_NE(ToastBox::current(), nullptr);
    EXPECT_NE(findByText(ProbeTexts::kAskExit), nullptr);
    // A second press of home asks nothing more.
    tapPicture("home.png");
    stepFrames(1);
    EXPECT_EQ(std::count(g->getChildren().begin(), g->getChildren().end(), ToastBox::current()), 1);

    // Back answers "no".
    pressBack();
    // With the question open, the key goes to the box and not to the ending behind it, so it
    // answers instead of asking again.
    stepFrames(1);
    EXPECT_FALSE(g->isExitAsked());
    EXPECT_EQ(ToastBox::current(), nullptr);
    EXPECT_TRUE(g->isEnding());

    // Back on the ending asks again; "yes" leaves.
    pressBack();
    // The same key that answered "no" now opens the question, since no box is in the way any more.
    stepFrames(1);
    ASSERT_TRUE(g->isExitAsked());
    ASSERT_TRUE(tapText(ProbeTexts::kYes));
    stepFrames(1);
    // The phase changes as soon as the answer is given, while the menu comes only after the change
    // of scene, for which the next line waits.
    EXPECT_EQ(g->phase(), GameScene::Phase::Leaving);
    ASSERT_TRUE(stepUntil([this] { return layer<MainScene>() != nullptr && !stage::Stage::get().isInTransition(); }, 4));
}

TEST_F(GameShell, GoingToTheBackgroundFreezesPlayAndSound) {
    openProbe();
    startRunPastCountdown();
    GameProbe* p = probe();
    size_t steps = p->steps.size();
    enterBackground();
    // A full second of frames passes in the background, and the step count must not move.
    stepSeconds(1);
    EXPECT_EQ(p->steps.size(), steps);
    EXPECT_FALSE(audio().isMusicPlaying());
    enterForeground();
    stepSeconds(0.5f);
    // Only asks that steps are added again after the return, not how many.
    EXPECT_GT(p->steps.size(), steps);
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(GameShell, WithSoundOffNothingIsHeardButMusicStillStartsMuted) {
    GameFactory::setMakerForTesting([](int i) { return GameScene::createGameScene<GameProbe>(i); });
    launch();
    PlaySettings::setSoundOn(false);
    // Lets the launch play out, then empties the log, so that sounds from before the game are not
    // held against it.
    stepSeconds(2.6f);
    audio().clearHeardLog();
    showGame(0);
    startRunPastCountdown();
    tap(kInField);
    endRun();
    // By now the run has been through the start, the countdown, a touch and the ending with its
    // narration, the moments at which effects would be heard.
    stepSeconds(2);
    for (const stage::HeardSound& sound : heard()) {
        EXPECT_EQ(sound.kind, stage::HeardSound::Kind::Music) << sound.file << " played with sound off";
    }
    // Needed next to the loop above, which would also pass on an empty log: the music has to have
    // started, only at volume 0.
    EXPECT_NE(lastHeard("sound/play0.mp3"), nullptr);
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0);
}

// ---------------------------------------------------------------- faces and bad content

TEST_F(GameShell, OpeningFaceIsMirroredForANegativeSizeAndSeatedByTheTrailingByte) {
    // The first three numbers of each list give x, y from the top edge and a size whose sign
    // mirrors the face; the last picks the face, 0 for the child's own.
    GameFactory::setMakerForTesting([](int i) { return GameScene::createGameScene<GameProbe>(i); });
    launchPastLogo();
    // The strings and the face are put in place before the game is shown, because it reads them
    // while it is being built.
    overlayFile("game0_0_en/strings.json",
                R"({"opText":"Vroom","edText":"Bye","opVal":[300,200,-200,0,0],"opSubVal":[700,250,100,0,6]})");
    writeFaceWithOffset(0, 20);
    showGame(0);
    GameScene* g = game();
    ASSERT_TRUE(stepUntil([g] { return g->startButton != nullptr; }, 2));
    EXPECT_NE(findByText("Vroom"), nullptr);
    // The child's own face (the writable folder's) and face picture 6 of the shipped set.
    Node* own = findShowing(writableDir() + "face0_0.png");
    // This face comes from the shipped set, so the byte written above must not move it.
    Node* sixth = findShowing("face0_6.png");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(sixth, nullptr);
    auto* face = static_cast<stage::Sprite*>(own);
    stage::Size size = face->getContentSize();
    // The expected scales divide by this width, so an empty picture has to stop the test first.
    ASSERT_GT(size.width, 0);
    EXPECT_FLOAT_EQ(face->getScaleX(), -200 / size.width) << "mirrored";
    EXPECT_FLOAT_EQ(face->getScaleY(), 200 / size.height);
    // Upright, the trailing byte moves the face along its downward axis by x scale times the byte.
    EXPECT_NEAR(face->getPositionX(), 300, 1e-3);
    // The y in the file counts down from the top of a screen 614 high, so 200 becomes 414. The x
    // scale is negative here, which turns the shift upward: a picture 400 wide has scale -0.5 and
    // ends at 414 + 10 = 424.
    EXPECT_NEAR(face->getPositionY(), 614 - 200 - face->getScaleX() * 20, 1e-3);
    // Face number 6 sits exactly where the file says.
    EXPECT_NEAR(sixth->getPositionX(), 700, 1e-3);
    EXPECT_NEAR(sixth->getPositionY(), 614 - 250, 1e-3);
}

TEST_F(GameShell, BrokenStringsJsonLeavesCaptionsEmptyAndTheFaceOutButThePlayRuns) {
    GameFactory::setMakerForTesting([](int i) { return GameScene::createGameScene<GameProbe>(i); });
    launchPastLogo();
    // The text breaks off inside a list, after a complete caption. That caption must not be used
    // either: the file counts as a whole or not at all.
    overlayFile("game0_0_en/strings.json", R"({"opText":"never shown", "opVal":[1,2,)");
    showGame(0);
    GameScene* g = game();
    EXPECT_TRUE(g->opText.empty());
    EXPECT_TRUE(g->edText.empty());
    EXPECT_FALSE(g->opFace.hasFace());
    EXPECT_EQ(findByText("never shown"), nullptr);
    EXPECT_EQ(findShowing("face0_0.png"), nullptr);
    // The missing captions and face must not stop the game from starting and reaching play.
    startRunPastCountdown();
    EXPECT_TRUE(g->isPlaying());
}

// A caption of any length shows whole within the screen, on one line or two of even length, large
// enough to read: the opening's centred low on the screen, the ending's standing on the card row.
TEST_F(GameShell, LongCaptionsWrapOrShrinkToFitTheScreenAndShowTheirWholeText) {
    // Each row gives a caption, the number of lines it should take and the smallest scale at which
    // it still counts as readable.
    struct Case {
        const char* text;
        int lines;
        float smallestScale;
    };
    const Case cases[] = {
        {"Let's bake cookies! Tap them when they are golden.", 1, 0.85f},
        {"Tap the rabbits when they jump out of their holes and catch every one before it hides!", 2, 1},
        {"Once upon a time a little bear baked cookies with all of his friends, and they tapped every "
         "golden cookie on the pan, one after another, until the whole kitchen smelt of honey and the "
         "plates were full.", 2, 0.4f},
        {"Abracadabraabracadabraabracadabraabracadabraabracadabraabracadabraabracadabra", 2, 1},
    };
    // Breaking a caption into lines may drop the space at the break, so the shown and the given
    // text are compared without spaces. It works on its own copy of the string.
    auto withoutSpaces = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        return s;
    };
    // Run for both the opening and the ending; the trace names the screen and the caption in any
    // failure. A fatal check leaves only this lambda, not the test.
    auto expectFits = [&](const Case& c, const char* screen) {
        SCOPED_TRACE(std::string(screen) + ": " + c.text);
        auto* caption = static_cast<stage::Label*>(findByText(c.text));
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(TestDriver::isVisibleOnScreen(caption));
        stage::Size size = caption->getContentSize();
        // Two opposite corners in world space are enough to hold the whole caption inside the
        // screen of 1024 by 614.
        Vec2 low = caption->convertToWorldSpace({0, 0});
        Vec2 high = caption->convertToWorldSpace({size.width, size.height});
        EXPECT_GE(low.x, 0);
        EXPECT_LE(high.x, 1024);
        EXPECT_GE(low.y, 0);
        EXPECT_LE(high.y, 614);
        EXPECT_NEAR((low.x + high.x) / 2, 512, 1) << "centred";
        EXPECT_GE(caption->getScaleX(), c.smallestScale);
        EXPECT_FLOAT_EQ(caption->getScaleX(), caption->getScaleY()) << "not squashed";
        const auto& lines = caption->getLines();
        ASSERT_EQ(int(lines.size()), c.lines);
        std::string shown;
        // Both start from the first line, so a caption on one line compares its width with half of
        // itself and passes.
        float shortest = lines[0].width, longest = lines[0].width;
        for (const auto& line : lines) {
            shown += line.text;
            shortest = std::min(shortest, line.width);
            longest = std::max(longest, line.width);
        }
        EXPECT_EQ(withoutSpaces(shown), withoutSpaces(c.text)) << "nothing cut";
        // Two lines of 600 and 250 would fail, as 250 is less than half of 600; 600 and 350 would
        // pass.
        EXPECT_GT(shortest, longest / 2) << "no lone word on a line of its own";
    };
    for (const Case& c : cases) {
        GameFactory::setMakerForTesting([](int i) { return GameScene::createGameScene<GameProbe>(i); });
        launchPastLogo();
        // The same text serves as opening and ending caption, so one launch tests both screens. It
        // goes into the JSON as it stands, so a caption in the table must not contain double
        // quotes or backslashes.
        overlayFile("game0_0_en/strings.json",
                    std::string(R"({"opText":")") + c.text + R"(","edText":")" + c.text + R"("})");
        showGame(0);
        ASSERT_TRUE(stepUntil([this] { return game()->startButton != nullptr; }, 2));
        expectFits(c, "opening");
        startRunPastCountdown();
        endRun();
        // Gives the ending time to put up its caption before it is measured.
        stepSeconds(1.1f);
        expectFits(c, "ending");
        Node* caption = findByText(c.text);
        EXPECT_NEAR(caption->convertToWorldSpace({caption->getContentSize().width / 2, 0}).y, 120, 1)
            << "the ending caption still stands on the card row";
    }
}

TEST_F(GameShell, WithoutItsStringTableTheExitQuestionStillOpensAndCloses) {
    GameFactory::setMakerForTesting([](int i) { return GameScene::createGameScene<GameProbe>(i); });
    launchPastLogo();
    // The table ends before the key has a value, so asking for it must give an empty text.
    overlayFile("strings_game_en.xml", "<dict><key>ask_exit</key>");
    showGame(0);
    GameScene* g = game();
    EXPECT_TRUE(g->gameStrings.get("ask_exit").empty());
    startRunPastCountdown();
    endRun();
    ASSERT_TRUE(tapPicture("home.png"));
    stepFrames(1);
    // The question must open even though it has no words to show, or the child would get no answer
    // to the home button.
    ASSERT_NE(ToastBox::current(), nullptr);
    pressBack();
    stepFrames(1);
    EXPECT_EQ(ToastBox::current(), nullptr);
    // Closing the box must also clear the asked state, so that the ending can go on and the
    // question can be asked again.
    EXPECT_FALSE(g->isExitAsked());
    EXPECT_TRUE(g->isEnding());
}
