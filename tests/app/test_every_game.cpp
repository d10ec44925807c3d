// Every game built into the game table, through the whole frame as a child meets it: it opens with
// its picture, starts, takes a tap, reaches its ending (through the frame's test hook, so no game's
// rules are needed here), where its play stands still and is silent behind the ending picture, and
// goes home. A game added to the table is covered from its first line.
#include <gtest/gtest.h>

#include "Classes/frame/GameFactory.h"
#include "Classes/menu/MainScene.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/menu.h"
#include "tests/app/game_fixture.h"

using app_testing::GameFixture;
using app_testing::ProbeTexts;

class EveryGame : public GameFixture {
protected:
    // Actions still running in the game's own field (not the frame's ending, cards or buttons).
    int playFieldActions(GameScene* g) const {
        int running = 0;
        for (stage::Node* child : g->getChildren()) {
            if (child == g->coverLayer || child == g->cards().layer() || child == g->optionMenu ||
                child->getName() == RewardCards::kCardPopupName || child->getTag() == RewardCards::kItemPopupTag)
                continue;
            running += actionsBelow(child);
        }
        return running;
    }
    static int actionsBelow(stage::Node* node) {
        int running = int(node->getNumberOfRunningActions());
        for (stage::Node* child : node->getChildren()) running += actionsBelow(child);
        return running;
    }
};

TEST_F(EveryGame, OpensStartsTakesATapReachesItsEndingAndGoesHome) {
    int built = 0;
    for (int index = 0; index < GameFactory::gameCount(); ++index) {
        if (!GameFactory::isBuilt(index)) continue;
        ++built;
        SCOPED_TRACE("game " + std::to_string(index));
        const std::string folder = "game0_" + std::to_string(index) + "_en/";
        if (built == 1) {
            launchPastLogo();
            useFixedGameStrings();
        }
        audio().clearHeardLog();
        showGame(index);
        GameScene* g = game();
        ASSERT_NE(g, nullptr);
        stepSeconds(1.2f);
        EXPECT_NE(findShowing(folder + "op.jpg"), nullptr) << "its opening picture";
        startRunPastCountdown();
        EXPECT_TRUE(g->isPlaying());
        if (!g->setup().playsOwnMusic) {
            EXPECT_NE(lastHeard("sound/play0.mp3"), nullptr) << "the run's music";
        }

        for (float t = 0; t < 6; t += 0.5f) {
            tap({float(200 + int(t * 130) % 700), float(150 + int(t * 70) % 300)});
            stepSeconds(0.5f);
        }
        ASSERT_EQ(game(), g) << "still playing after some taps";

        g->endRunForTesting();
        audio().clearHeardLog();
        stepSeconds(1.6f);
        EXPECT_TRUE(g->isEnding());
        EXPECT_NE(findShowing(folder + "ed.jpg"), nullptr) << "its ending picture";
        EXPECT_EQ(heardCount(folder + "narr_ed.mp3"), 1) << "its ending narration";
        EXPECT_EQ(playFieldActions(g), 0) << "the play goes on behind the ending";
        stepSeconds(2);
        for (const stage::HeardSound& sound : heard()) {
            bool cardSound = sound.file.find("card_") != std::string::npos || sound.file == "sound/game_base_3.mp3";
            EXPECT_TRUE(sound.file == folder + "narr_ed.mp3" || sound.kind == stage::HeardSound::Kind::Music || cardSound)
                << sound.file << " heard behind the ending";
        }
        const size_t logBefore = logLines().size();

        ASSERT_TRUE(tapPicture("home.png"));
        stepFrames(1);
        ASSERT_TRUE(tapText(ProbeTexts::kYes));
        ASSERT_TRUE(stepUntil([this] { return layer<MainScene>() != nullptr && !stage::Stage::get().isInTransition(); }, 4));
        for (size_t k = logBefore; k < logLines().size(); ++k) {
            EXPECT_EQ(logLines()[k].find("no frame called"), std::string::npos) << "on the way home: " << logLines()[k];
        }
    }
    EXPECT_GE(built, 1) << "the table has at least the car";
}
