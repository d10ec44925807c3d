// The opening and ending of every game as a child sees them: the pictures fill the screen, the
// opening (the start button itself) shows its pulsing tap cue once it takes a tap, a tap on the cue
// starts the run, and the ending's caption stands clear above the row of cards.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/frame/GameFactory.h"
#include "Classes/frame/RewardCards.h"
#include "engine/scene/menu.h"
#include "engine/scene/node.h"
#include "tests/app/game_fixture.h"

using app_testing::GameFixture;
using stage::Node;
using stage::TestDriver;
using stage::Vec2;

namespace {

struct WorldBox {
    Vec2 low, high;
};

// Turns both corners into world points, so the scale and place of the parents count as well as the
// node's own.
WorldBox boxOf(const Node* node) {
    stage::Size size = node->getContentSize();
    return {node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({size.width, size.height})};
}

// Allows half a pixel at each edge for rounding. A missing picture ends this helper alone, and the
// calling test carries on to its next check.
void expectCoversTheScreen(const Node* picture) {
    ASSERT_NE(picture, nullptr);
    WorldBox box = boxOf(picture);
    EXPECT_LE(box.low.x, 0.5f);
    EXPECT_LE(box.low.y, 0.5f);
    EXPECT_GE(box.high.x, 1023.5f);
    EXPECT_GE(box.high.y, 613.5f);
}

}  // namespace

class GameOpenings : public GameFixture {};

TEST_F(GameOpenings, EveryOpeningFillsTheScreenAndPulsesItsTapCueOnceItTakesATap) {
    launchPastLogo();
    for (int index = 0; index < GameFactory::gameCount(); ++index) {
        // Games that are not built have no opening to show and are passed over.
        if (!GameFactory::isBuilt(index)) continue;
        // Puts the game's number into any failure below, as the same checks run for game after
        // game.
        SCOPED_TRACE("game " + std::to_string(index));
        const std::string folder = "game0_" + std::to_string(index) + "_en/";
        showGame(index);
        stepSeconds(0.5f);
        EXPECT_EQ(findShowing(GameScene::kTapCueFrame), nullptr) << "no cue while the picture does not take a tap yet";
        // Brings the opening to 1.3 s, by when the button should take taps and the cue should
        // show.
        stepSeconds(0.8f);
        expectCoversTheScreen(findShowing(folder + "op.jpg"));

        Node* cue = findShowing(GameScene::kTapCueFrame);
        ASSERT_NE(cue, nullptr) << "the start cue shows once the start button is enabled";
        ASSERT_TRUE(game()->startButton && game()->startButton->isEnabled());
        WorldBox cueBox = boxOf(cue);
        EXPECT_GE(cueBox.low.x, 0);
        EXPECT_LE(cueBox.high.x, 1024);
        EXPECT_GE(cueBox.high.x - cueBox.low.x, 100) << "big enough to see";
        // Both start outside the scales a cue would have, so the first sample replaces them.
        float smallest = 10, largest = 0;
        // Samples the scale twenty times over one second. A cue that swings between 0.9 and 1.05
        // passes with 0.15; one standing still gives 0.
        for (int k = 0; k < 20; ++k) {
            stepSeconds(0.05f);
            smallest = std::min(smallest, cue->getScaleX());
            largest = std::max(largest, cue->getScaleX());
        }
        EXPECT_GE(largest - smallest, 0.1f) << "the cue pulses";
        EXPECT_TRUE(TestDriver::isVisibleOnScreen(cue));

        // Taps where the child sees the cue rather than calling the button, so the test also shows
        // that the cue lies over something that starts the run.
        tap(TestDriver::worldCentre(cue));
        EXPECT_TRUE(stepUntil([this] { return game()->isPlaying(); }, 3)) << "a tap on the cue starts the run";
    }
}

TEST_F(GameOpenings, EveryEndingFillsTheScreenWithItsCaptionClearAboveTheCards) {
    launchPastLogo();
    for (int index = 0; index < GameFactory::gameCount(); ++index) {
        if (!GameFactory::isBuilt(index)) continue;
        SCOPED_TRACE("game " + std::to_string(index));
        const std::string folder = "game0_" + std::to_string(index) + "_en/";
        showGame(index);
        // The run is started and ended straight away, since the ending's layout can be checked
        // without playing the game through.
        startRun();
        endRun();
        stepSeconds(1.2f);
        ASSERT_TRUE(game()->isEnding());
        expectCoversTheScreen(findShowing(folder + "ed.jpg"));
        Node* ending = game()->getChildByName(GameScene::kEndingLayerName);
        ASSERT_NE(ending, nullptr);
        Node* caption = ending->getChildByTag(GameScene::kEndingCaptionTag);
        ASSERT_NE(caption, nullptr);
        Node* row = ending->getChildByTag(RewardCards::kCardSlotLayerTag);
        ASSERT_NE(row, nullptr);
        float rowTop = 0;
        // Takes the highest top edge among the slots. A row without slots leaves 0, which the next
        // check refuses, so the caption is not compared with an empty row.
        for (Node* slot : row->getChildren()) rowTop = std::max(rowTop, boxOf(slot).high.y);
        ASSERT_GT(rowTop, 0) << "the card row is shown";
        // With the slots' top at 150, the caption's lower edge must be at 158 or above.
        EXPECT_GE(boxOf(caption).low.y, rowTop + 8) << "the caption stands clear of the cards";
    }
}
