// The grown-ups' gate on its own: what it asks, in both languages, and what passing, a wrong answer,
// closing and the back key do, over the main menu as a child meets it.
#include <gtest/gtest.h>

#include <set>

#include "Classes/gate/GateChallenge.h"
#include "Classes/gate/GateLockout.h"
#include "Classes/menu/MainScene.h"
#include "Classes/gate/ParentalGate.h"
#include "Classes/gate/GateSwitch.h"
#include "engine/base/random.h"
#include "engine/store/settings_store.h"
#include "tests/app/game_fixture.h"
#include "tests/app/gate_answers.h"

using namespace app_testing;

// Checks the gate from its rules up to the screen. GateChallenge and GateLockout are first tried
// as plain objects, one fed with digits and the other with times in seconds. The fixture then
// opens the real gate over the menu, where tapped keys answer the question and the result comes
// back through two callbacks, counted in `passed` and `closed`. Wrong answers are counted across
// openings, so closing and reopening the gate neither clears the count nor shortens a wait. Tests
// step a frame after acting, before they read the counters or look for the gate.
TEST(GateChallengeRules, AsksForThreeDifferentDigitsSoOneKeyPressedOverAndOverNeverPasses) {
    // A fixed seed makes the 200 rounds the same on every run.
    stage::randomSeed(7);
    for (int round = 0; round < 200; ++round) {
        GateChallenge challenge;
        const GateChallenge::Digits asked = challenge.digits();
        EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 3u);
        // Twice the length of an answer, so the presses run on into a second question. That one
        // may contain the same digit, but only once, so repeating it still cannot pass.
        for (int press = 0; press < 2 * GateChallenge::kDigits; ++press) {
            EXPECT_NE(challenge.enter(asked[0]), GateChallenge::Outcome::Passed);
        }
    }
}

TEST(GateChallengeRules, AWrongAnswerAsksAgainWithNewDigitsAndTheThirdEndsIt) {
    stage::randomSeed(3);
    GateChallenge challenge;
    std::set<GateChallenge::Digits> asked{challenge.digits()};
    for (int attempt = 1; attempt <= GateChallenge::kTries; ++attempt) {
        // Read again on each attempt, because a wrong answer replaces the digits.
        GateChallenge::Digits d = challenge.digits();
        // The right digits in reverse order: for 4, 7, 1 the keys are 1, 7, 4. As all three
        // differ, this is always wrong. The first two keys still report Pending, so a mistake
        // shows only when the answer is complete.
        EXPECT_EQ(challenge.enter(d[2]), GateChallenge::Outcome::Pending);
        EXPECT_EQ(challenge.enter(d[1]), GateChallenge::Outcome::Pending);
        GateChallenge::Outcome outcome = challenge.enter(d[0]);
        // Wrong leaves another try; the last try gives Refused instead, and from then on even a
        // right first digit is refused.
        EXPECT_EQ(outcome, attempt < GateChallenge::kTries ? GateChallenge::Outcome::Wrong : GateChallenge::Outcome::Refused);
        asked.insert(challenge.digits());
    }
    EXPECT_EQ(challenge.triesLeft(), 0);
    EXPECT_EQ(challenge.enter(challenge.digits()[0]), GateChallenge::Outcome::Refused) << "no more tries";
    // Only two different questions are required, since random digits may repeat an earlier set.
    EXPECT_GE(asked.size(), 2u) << "new digits after a wrong answer";
}

TEST(GateChallengeRules, TheRightDigitsInOrderPass) {
    GateChallenge challenge;
    GateChallenge::Digits d = challenge.digits();
    EXPECT_EQ(challenge.enter(d[0]), GateChallenge::Outcome::Pending);
    EXPECT_EQ(challenge.enter(d[1]), GateChallenge::Outcome::Pending);
    EXPECT_EQ(challenge.enter(d[2]), GateChallenge::Outcome::Passed);
    EXPECT_EQ(challenge.enter(d[2]), GateChallenge::Outcome::Passed) << "a late key changes nothing";
}

TEST(GateLockoutRules, ThreeWrongAnswersInARowShutTheGateForAMinute) {
    GateLockout lockout;
    EXPECT_FALSE(lockout.noteWrong(10));
    EXPECT_FALSE(lockout.noteWrong(11));
    // Clears the two wrong answers at 10 and 11, so the ones at 12 and 13 count as one and two,
    // and the one at 14 is the third.
    lockout.notePassed();
    EXPECT_FALSE(lockout.noteWrong(12)) << "a right answer starts the count again";
    EXPECT_FALSE(lockout.noteWrong(13));
    EXPECT_EQ(lockout.secondsShut(13), 0);
    EXPECT_TRUE(lockout.noteWrong(14));
    // Shut at 14 for 60 seconds, so it opens at 74; at 44, 30 seconds are left.
    EXPECT_EQ(lockout.secondsShut(14), 60);
    EXPECT_EQ(lockout.secondsShut(44), 30);
    EXPECT_EQ(lockout.secondsShut(74), 0);
    // Time 5 lies before the moment of shutting. Taken literally it would leave 69 seconds to
    // wait, so an earlier time is treated as no wait.
    EXPECT_EQ(lockout.secondsShut(5), 0) << "a clock that started again (a new run) has no wait";
    EXPECT_EQ(lockout.wrongInARow(), 0);
}

// Counts how often each callback of the gate runs, so a test can tell passing from closing and
// catch an action that runs twice.
class ParentalGateOverMenu : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        menu = launchToMenu();
        ASSERT_NE(menu, nullptr);
    }
    void guard() {
        ParentalGate::guard(menu, [this] { ++passed; }, [this] { ++closed; });
        // After this one frame the gate is on screen or, when it is turned off, the action has
        // already run.
        stepFrames(1);
    }
    MainScene* menu = nullptr;
    int passed = 0;
    int closed = 0;
};

TEST_F(ParentalGateOverMenu, AsksForThreeDigitsAsWordsAndPassingRunsTheActionOnce) {
    guard();
    ASSERT_NE(shownGate(), nullptr);
    EXPECT_NE(findByText("For grown-ups"), nullptr);
    EXPECT_NE(findByText("Please tap these numbers:"), nullptr);
    const GateChallenge::Digits asked = shownGate()->challenge().digits();
    static const char* kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    // Each digit picks its word from the table: 4, 0, 7 must read "four, zero, seven".
    EXPECT_EQ(gateWords(), std::string(kWords[asked[0]]) + ", " + kWords[asked[1]] + ", " + kWords[asked[2]]);
    screenshot("parental-gate");
    std::vector<int> digits = askedDigits();
    // The last key is held back to show that the action waits for the complete answer.
    ASSERT_TRUE(tapGateKeys(driver(), {digits[0], digits[1]}));
    EXPECT_NE(findByText(std::to_string(digits[1])), nullptr);
    EXPECT_EQ(passed, 0) << "nothing before the last digit";
    ASSERT_TRUE(tapGateKeys(driver(), {digits[2]}));
    stepFrames(1);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(shownGate(), nullptr);
    EXPECT_GE(heardCount("sound/ui_base_2.mp3"), 3) << "each key clicks";
}

TEST_F(ParentalGateOverMenu, EachOpeningAsksForNewDigits) {
    std::set<std::string> asked;
    for (int i = 0; i < 6; ++i) {
        guard();
        asked.insert(gateWords());
        pressBack();
        stepFrames(1);
    }
    // Six draws may repeat by chance, so four different questions are enough.
    EXPECT_GE(asked.size(), 4u);
    EXPECT_EQ(passed, 0);
    // Each back press ends one opening and runs the closed callback once.
    EXPECT_EQ(closed, 6);
}

TEST_F(ParentalGateOverMenu, AWrongAnswerAsksAgainAndTheThirdClosesTheGateWithoutTheAction) {
    guard();
    std::string first = gateWords();
    ASSERT_TRUE(answerGateWrongly(driver()));
    EXPECT_NE(shownGate(), nullptr);
    EXPECT_NE(findByText("Not quite. Try these:"), nullptr);
    EXPECT_NE(gateWords(), first);
    EXPECT_GE(heardCount(ParentalGate::kWrongSound), 1);
    ASSERT_TRUE(answerGateWrongly(driver()));
    ASSERT_TRUE(answerGateWrongly(driver()));
    stepFrames(1);
    EXPECT_EQ(shownGate(), nullptr);
    EXPECT_EQ(passed, 0);
    // Running out of tries ends in the closed callback, once, and never in the action.
    EXPECT_EQ(closed, 1);
}

// Mashing keys cannot try again and again: after three wrong answers in a row, the next openings
// show how long to wait and no keys, until a minute has passed.
TEST_F(ParentalGateOverMenu, ThreeWrongAnswersInARowKeepItShutForAMinute) {
    // In a row across openings: two wrong, closed, reopened, one more wrong.
    guard();
    ASSERT_TRUE(answerGateWrongly(driver()));
    ASSERT_TRUE(answerGateWrongly(driver()));
    // Closing after two wrong answers must not reset the count, or the single wrong answer after
    // reopening would not shut the gate.
    ASSERT_TRUE(app_testing::closeGate(driver()));
    stepFrames(1);
    guard();
    ASSERT_TRUE(answerGateWrongly(driver()));
    stepFrames(1);
    EXPECT_EQ(shownGate(), nullptr) << "the third wrong answer in a row closes it";
    // One for the close button and one for the third wrong answer.
    EXPECT_EQ(closed, 2);

    guard();
    ASSERT_NE(shownGate(), nullptr);
    EXPECT_NE(findByText("Too many wrong answers. Try again in 60 s."), nullptr);
    EXPECT_EQ(gateWords(), "");
    EXPECT_FALSE(tapGateKeys(driver(), {1, 2, 3})) << "no keys while it is shut";
    screenshot("parental-gate-shut");
    // Leaves about 29.5 seconds, which the text rounds up to 30.
    stepSeconds(30.5f);
    EXPECT_NE(findByText("Too many wrong answers. Try again in 30 s."), nullptr) << "the wait counts down";
    pressBack();
    stepFrames(1);
    guard();
    EXPECT_NE(findByText("Too many wrong answers. Try again in 30 s."), nullptr) << "reopening does not shorten it";
    // More than the 29.5 seconds that were left, so the wait runs out while this gate is open.
    stepSeconds(30);
    // Open again, on the gate still on screen: the question and its keys.
    EXPECT_NE(findByText("Please tap these numbers:"), nullptr);
    ASSERT_TRUE(passGate(driver()));
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(shownGate(), nullptr);
}

TEST_F(ParentalGateOverMenu, BackAndTheCloseButtonCloseOnlyTheGate) {
    guard();
    pressBack();
    stepFrames(1);
    EXPECT_EQ(shownGate(), nullptr);
    // With no gate in the way, the back key would have opened the quit question on the menu.
    EXPECT_EQ(menu->getChildByTag(MainScene::kTagQuitDialog), nullptr) << "the back key went no further";
    guard();
    ASSERT_TRUE(app_testing::closeGate(driver()));
    stepFrames(1);
    EXPECT_EQ(shownGate(), nullptr);
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(layer<MainScene>(), menu) << "the child is back on the menu";
}

TEST_F(ParentalGateOverMenu, TouchesBesideTheKeysReachNothingBeneath) {
    guard();
    // The first thumbnail of the grid, under the dimmed screen, and a spot on the panel.
    tap({122, 614 - 386});
    tap({512, 307});
    // Longer than the one second between choosing a game and leaving the menu, so a tap that
    // slipped through would show here as well as in the sound count.
    stepSeconds(1.5f);
    EXPECT_NE(shownGate(), nullptr);
    EXPECT_EQ(layer<MainScene>(), menu);
    EXPECT_EQ(heardCount("game0_0_en/title.mp3"), 0) << "no game was chosen";
}

TEST_F(ParentalGateOverMenu, SpeaksKoreanWhenTheLanguageIsKorean) {
    // Set before the gate opens, so that its texts are made in Korean.
    settings().setInt("is_korean", 1);
    guard();
    EXPECT_NE(findByText("보호자 확인"), nullptr);
    const GateChallenge::Digits asked = shownGate()->challenge().digits();
    static const char* kWords[] = {"영", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구"};
    EXPECT_EQ(gateWords(), std::string(kWords[asked[0]]) + ", " + kWords[asked[1]] + ", " + kWords[asked[2]]);
    screenshot("parental-gate-korean");
}

TEST_F(ParentalGateOverMenu, TheSettingOrTheRunsSwitchTurnsItOff) {
    settings().setBool(GateSwitch::kSettingsKey, false);
    guard();
    EXPECT_EQ(shownGate(), nullptr);
    // With the gate off, the action runs at once instead of being refused.
    EXPECT_EQ(passed, 1);
    settings().setBool(GateSwitch::kSettingsKey, true);
    // The setting is on again here, so this shows that the switch alone is enough to skip the
    // gate.
    GateSwitch::setOffForThisRun(true);
    guard();
    EXPECT_EQ(passed, 2);
    // The fallback is false, so a true result can only be the stored value.
    EXPECT_TRUE(settings().getBool(GateSwitch::kSettingsKey, false)) << "the switch leaves the setting";
    // The switch belongs to the run and not to this fixture, so it is put back; the next opening
    // then asks again.
    GateSwitch::setOffForThisRun(false);
    guard();
    EXPECT_NE(shownGate(), nullptr);
    EXPECT_EQ(passed, 2);
}

TEST_F(ParentalGateOverMenu, ASecondRequestWhileOneIsOpenIsDropped) {
    guard();
    ParentalGate* first = shownGate();
    // Adds 10 rather than 1 so the final count tells which action ran: 1 is the first alone, 10
    // the second alone, 11 both.
    ParentalGate::guard(menu, [this] { passed += 10; });
    stepFrames(1);
    EXPECT_EQ(shownGate(), first);
    ASSERT_TRUE(passGate(driver()));
    stepFrames(1);
    EXPECT_EQ(passed, 1);
}
