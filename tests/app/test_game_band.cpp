// The band game played headless: a scripted child who taps the band member playing a solo (the one
// showing its solo pictures) wins every card; the solos are checked as a child sees and hears them.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>

#include "Classes/shell/AppSound.h"
#include "Classes/games/band/GameBand.h"
#include "engine/base/random.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"
#include "tests/children/band_child.h"

using app_testing::GameFixture;
using stage::HeardSound;
using stage::Node;

using children::BandChild;

// Drives a running band game frame by frame and compares what is on screen and in the audio with
// the state in its rules. Before a test body runs, SetUp has opened game 1 and stepped past the
// countdown, so the time to the first solo counts from there. Most tests then wait for a solo,
// remember the soloist's number and derive the expected sound files from it. Time passes only
// through the stepping helpers and the scripted child, so a check made without a step sees the
// frame just reached.
class BandGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        openGame(1);
        startRunPastCountdown();
        ASSERT_TRUE(band()->isStarted());
    }

    GameBand* band() const { return layer<GameBand>(); }

    // The member a child sees soloing; -1 for none.
    int soloistOnScreen() const { return children::soloistOnScreen(driver(), band()); }
    // Waits until a member solos; its number, or -1.
    int waitForSolo(float seconds = 13) {
        int k = -1;
        // The predicate stores what it finds in k, so the soloist of the very frame that ended the
        // wait is returned; on a timeout k is still -1.
        stepUntil([&] { return (k = soloistOnScreen()) >= 0; }, seconds);
        return k;
    }
    bool isLooping(const std::string& file) const {
        const HeardSound* s = lastHeard(file);
        // A file with no heard sound gives null and counts as not looping; a loop that was stopped
        // fails the check on its end state.
        return s && s->loop && s->end == HeardSound::End::Playing;
    }
};

TEST_F(BandGame, AScriptedChildTapsEverySoloistAndReachesTheEnding) {
    for (uint64_t seed : {2021u, 5u}) {
        if (seed != 2021u) {
            // Reseeding has to come before showGame so that the new game draws from this seed; the
            // first pass plays the game SetUp opened.
            stage::randomSeed(seed);
            showGame(1);
            startRunPastCountdown();
        }
        // Fetched after the possible showGame, so that the pointer and the child belong to the
        // game now on stage.
        GameBand* b = band();
        BandChild child(b);
        bool shot = false;
        float played = 0;
        // The slowest waits add up to 10 + 9 * 11 = 109 s, so 200 s leaves time for the child's
        // taps and still ends a run that never finishes.
        while (!b->isEnding() && played < 200) {
            played += child.play(driver());
            // The count stays at 1 until the second solo is tapped, so the flag keeps this to one
            // picture.
            if (!shot && child.solosTapped() == 1) {
                screenshot("band-card");
                shot = true;
            }
        }
        EXPECT_EQ(child.tapsMissed(), 0) << "the soloist was not on screen";
        ASSERT_TRUE(b->isEnding()) << "seed " << seed << ": no ending; solos won: " << b->rules.cardsWon;
        EXPECT_EQ(b->cards().count(), 10);
        auto* row = dynamic_cast<stage::Menu*>(b->coverLayer->getChildByTag(RewardCards::kCardMenuTag));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getChildrenCount(), 10u);
        std::printf("seed %llu: ten solos won in about %.0f s\n", (unsigned long long)seed, played);
    }
}

TEST_F(BandGame, TheBandPlaysItsOwnMusicAndTheFirstSoloComesTenSecondsIn) {
    EXPECT_EQ(heardCount("sound/music.mp3"), 1);
    EXPECT_EQ(heardCount("sound/play0.mp3"), 0) << "not the frame's music";
    EXPECT_EQ(heardCount("game0_1_en/voice.mp3"), 1);
    EXPECT_EQ(soloistOnScreen(), -1);
    int k = waitForSolo();
    ASSERT_GE(k, 0);
    // Member k owns two files: 2k is the looping solo and 2k + 1 its closing phrase, so member 3
    // has 6 and 7.
    EXPECT_TRUE(isLooping("game0_1_en/game_classic_" + std::to_string(2 * k) + ".mp3")) << "its instrument loops";
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), AppSound::kMusicVolumeUnderPopup) << "the music drops";
    EXPECT_TRUE(findShowing("face2")) << "the child's face is surprised";
    float y0 = band()->bandLayer->getPositionY();
    bool bounced = false;
    for (int f = 0; f < 20; ++f) {
        stepFrames(1);
        // One frame more than a unit above the starting height is enough; the flag keeps it even
        // if the corner is down again at the end.
        bounced = bounced || band()->bandLayer->getPositionY() > y0 + 1;
    }
    EXPECT_TRUE(bounced) << "the child's corner bounces";
}

TEST_F(BandGame, TappingAnotherMemberWinsNothingButTappingTheSoloistWinsItsCard) {
    int k = waitForSolo();
    ASSERT_GE(k, 0);
    // The modulo wraps the last member round to 0, so this is a valid member other than the
    // soloist.
    int other = (k + 1) % GameBand::kMembers;
    ASSERT_TRUE(tapNode(band()->members[other]));
    stepSeconds(0.3f);
    EXPECT_EQ(soloistOnScreen(), k) << "the solo goes on";
    EXPECT_EQ(band()->rules.cardsWon, 0);

    ASSERT_TRUE(tapNode(band()->members[k]));
    stepFrames(2);
    EXPECT_EQ(soloistOnScreen(), -1) << "back with the band";
    EXPECT_FALSE(isLooping("game0_1_en/game_classic_" + std::to_string(2 * k) + ".mp3")) << "the solo stopped";
    EXPECT_EQ(heardCount("game0_1_en/game_classic_" + std::to_string(2 * k + 1) + ".mp3"), 1) << "its closing phrase";
    EXPECT_EQ(heardCount("game0_1_en/card_" + std::to_string(k) + ".mp3"), 1);
    EXPECT_TRUE(findShowing("face1")) << "the child is pleased";
    // Height two frames after the tap; 12 frames later the member must be more than 5 units above
    // it.
    float rest = band()->members[k]->getPositionY();
    stepFrames(12);
    EXPECT_GT(band()->members[k]->getPositionY(), rest + 5) << "the member jumps";
    // The card reaches the row only after its popup, so the count is read after this wait.
    stepSeconds(2.5f);
    EXPECT_EQ(band()->cards().count(), 1);
    EXPECT_TRUE(findShowing("face0"));
}

TEST_F(BandGame, AnUntappedSoloEndsAfterFifteenSecondsAndTheNextMemberSolosLater) {
    int k = waitForSolo();
    ASSERT_GE(k, 0);
    stepSeconds(14);
    EXPECT_EQ(soloistOnScreen(), k);
    stage::Node* corner = findNamed(GameBand::kBandLayerName);
    ASSERT_NE(corner, nullptr);
    float highest = 0;
    // The height is read before each step. The 30 frames take half a second, which still lies
    // inside the solo.
    for (int f = 0; f < 30; ++f, stepFrames(1)) highest = std::max(highest, corner->getPositionY());
    EXPECT_GT(highest, 1) << "the child's corner bounces during the solo";
    // 14 + 0.5 + 1.7 = 16.2 s since the solo was seen, just past the 16 one-second ticks after
    // which the rules end it.
    stepSeconds(1.7f);
    EXPECT_EQ(soloistOnScreen(), -1) << "lost after about 15 s";
    // The band calms down: the corner stands still again and the child's face sways on.
    const float faceTurn = band()->faceSprite->getRotation();
    bool faceSwayed = false;
    for (int f = 0; f < 60; ++f, stepFrames(1)) {
        // Compared exactly, frame by frame: the corner must be put back to 0, not merely stop near
        // it.
        EXPECT_EQ(corner->getPositionY(), 0) << "still bouncing " << f << " frames after the lost solo";
        faceSwayed = faceSwayed || band()->faceSprite->getRotation() != faceTurn;
    }
    EXPECT_TRUE(faceSwayed) << "the face sways again after the lost solo";
    EXPECT_FALSE(isLooping("game0_1_en/game_classic_" + std::to_string(2 * k) + ".mp3"));
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), AppSound::kMusicVolumeUnderPopup) << "a lost solo leaves the music low";
    EXPECT_TRUE(findShowing("face0"));
    int next = waitForSolo();
    // The first soloist was order[0]. A wait that timed out gives -1 and fails here too, so no
    // separate check is needed.
    EXPECT_EQ(next, band()->rules.order[1]) << "the next member in the shuffled order";
}
