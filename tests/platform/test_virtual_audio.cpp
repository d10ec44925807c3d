// The virtual audio backend: real lengths from decoding, finishes on the audio clock, the heard log.
#include <vector>

#include <gtest/gtest.h>

#include "engine/mixer/virtual_audio.h"
#include "temp_dir.h"
#include "tone.h"

namespace {

using stage::HeardSound;
using stage::VirtualAudio;
using testing_support::TempDir;

// Checks a simulated sound player by driving its clock by hand, so nothing waits for real
// playback. A fixture writes tone files of known length into a temporary folder, the tests start
// effects or music by bare file name, and stepping the clock in 1/60 s frames brings on the ends
// and their call-backs. Expected times are sums of start, pause and file length. The heard log is
// then compared with them, its entries standing in the order the sounds started.
constexpr double kFrame = 1.0 / 60;

// Steps whole frames of 1/60 s until `seconds` have passed.
void stepSeconds(VirtualAudio& audio, double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.45 s gives 27 updates. Plain truncation
    // could lose a frame when the division lands just under a whole number.
    for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) audio.update(kFrame);
}

// GoogleTest builds a new fixture for each test, so each starts with its own clock, log and
// folder. `dir` is declared before `audio` and so outlives it, which keeps the resolver's captured
// `this->dir` valid as long as the player exists.
class VirtualAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::writeToneWav(dir.file("long.wav"), 1.0));
        ASSERT_TRUE(testing_support::writeToneWav(dir.file("short.wav"), 0.5));
        audio.setPathResolver([this](const std::string& name) { return dir.file(name); });
    }
    TempDir dir;
    VirtualAudio audio;
};

TEST_F(VirtualAudioTest, LearnsTheLengthOfEachSoundByDecodingIt) {
    struct Case { const char* file; double seconds; bool mp3; };
    const std::vector<Case> cases = {{"a.wav", 0.25, false}, {"b.wav", 1.5, false}, {"c.wav", 2.0, false},
                                     {"d.mp3", 0.8, true}};
    for (const auto& c : cases) {
        if (c.mp3) {
            // Without a working encoder only the MP3 case is skipped; the WAV cases are still
            // checked.
            if (!testing_support::writeToneMp3(dir.file(c.file), c.seconds)) continue;  // no encoder here
        } else {
            ASSERT_TRUE(testing_support::writeToneWav(dir.file(c.file), c.seconds));
        }
        auto length = audio.lengthOf(c.file);
        ASSERT_TRUE(length.has_value()) << c.file;
        // MP3 frames pad the end a little; PCM is exact to the sample.
        EXPECT_NEAR(*length, c.seconds, c.mp3 ? 0.08 : 0.002) << c.file;
    }
}

TEST_F(VirtualAudioTest, TwoOverlappingEffectsFinishInTheOrderOfTheirEnds) {
    std::vector<std::string> finished;
    auto longId = audio.playEffect("long.wav");
    audio.onEffectFinished(longId, [&] { finished.push_back("long"); });
    stepSeconds(audio, 0.2);
    auto shortId = audio.playEffect("short.wav");
    audio.onEffectFinished(shortId, [&] { finished.push_back("short"); });

    // t = 0.65: the short effect began at 0.2 and lasts 0.5, so it has 0.05 s left.
    stepSeconds(audio, 0.45);
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(audio.isEffectPlaying(shortId));
    stepSeconds(audio, 0.1);  // t = 0.75: the short one ended at 0.7
    EXPECT_EQ(finished, std::vector<std::string>{"short"});
    EXPECT_FALSE(audio.isEffectPlaying(shortId));
    EXPECT_TRUE(audio.isEffectPlaying(longId));
    stepSeconds(audio, 0.3);  // t = 1.05: the long one ended at 1.0
    EXPECT_EQ(finished, (std::vector<std::string>{"short", "long"}));

    const auto& log = audio.heardLog();
    // Start order, not finish order: the long effect comes first here although it ended last.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].file, "long.wav");
    EXPECT_NEAR(log[0].startSeconds, 0.0, 1e-9);
    EXPECT_NEAR(log[0].endSeconds, 1.0, 0.002);
    EXPECT_EQ(log[1].file, "short.wav");
    EXPECT_NEAR(log[1].startSeconds, 0.2, 0.001);
    EXPECT_NEAR(log[1].endSeconds, 0.7, 0.002);
    EXPECT_EQ(log[1].end, HeardSound::End::Finished);
}

TEST_F(VirtualAudioTest, PauseAllAndResumeAllShiftTheFinishes) {
    // Negative means "not called yet", since the clock counts up from zero.
    double finishedAt = -1;
    auto id = audio.playEffect("long.wav");
    audio.onEffectFinished(id, [&] { finishedAt = audio.clockSeconds(); });
    stepSeconds(audio, 0.3);
    audio.pauseAllEffects();
    stepSeconds(audio, 2.0);
    EXPECT_LT(finishedAt, 0) << "a paused effect must not finish";
    // A paused effect still counts as playing, whereas paused music does not.
    EXPECT_TRUE(audio.isEffectPlaying(id));
    audio.resumeAllEffects();
    stepSeconds(audio, 0.75);
    // 0.3 s played, 2.0 s paused, then the remaining 0.7 s: 3.0. The call-back sees the clock of
    // the update that ran it, which may be one frame late.
    EXPECT_NEAR(finishedAt, 3.0, kFrame + 1e-6);
    ASSERT_EQ(audio.heardLog().size(), 1u);
    EXPECT_NEAR(audio.heardLog()[0].endSeconds, 3.0, 0.002);
}

TEST_F(VirtualAudioTest, AMissingOrBrokenFileStillReportsItsFinishAtOnce) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is played.
    std::ofstream(dir.file("broken.mp3")) << "this is not a sound";
    for (const char* file : {"nowhere.mp3", "broken.mp3"}) {
        bool finished = false;
        // Looping is requested on purpose: a sound that cannot be decoded must end even then, or
        // whoever waits for its finish would wait forever.
        auto id = audio.playEffect(file, true);
        audio.onEffectFinished(id, [&] { finished = true; });
        EXPECT_FALSE(finished) << "call-backs run only from update()";
        audio.update(kFrame);
        EXPECT_TRUE(finished) << file;
        EXPECT_TRUE(audio.heardLog().back().missing);
        EXPECT_EQ(audio.heardLog().back().end, HeardSound::End::Finished);
    }
}

TEST_F(VirtualAudioTest, AStoppedEffectNeverCallsBackAndLoopsPlayUntilStopped) {
    bool finished = false;
    auto once = audio.playEffect("short.wav");
    audio.onEffectFinished(once, [&] { finished = true; });
    auto loop = audio.playEffect("short.wav", true);
    stepSeconds(audio, 0.1);
    audio.stopEffect(once);
    stepSeconds(audio, 3.0);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    // One entry per play, not per pass: the loop went round about six times in 3.1 s.
    ASSERT_EQ(audio.heardLog().size(), 2u);
    EXPECT_EQ(audio.heardLog()[0].end, HeardSound::End::Stopped);
    EXPECT_EQ(audio.heardLog()[1].end, HeardSound::End::Stopped);
    EXPECT_NEAR(audio.heardLog()[1].endSeconds, 3.1, 0.01);
}

TEST_F(VirtualAudioTest, ACallBackForAnEndedPlayRunsOnTheNextUpdate) {
    auto id = audio.playEffect("short.wav");
    stepSeconds(audio, 1.0);
    bool called = false;
    // Registered about half a second after the effect ended; the late call-back must still be
    // delivered, not dropped.
    audio.onEffectFinished(id, [&] { called = true; });
    audio.update(kFrame);
    EXPECT_TRUE(called);
}

TEST_F(VirtualAudioTest, TheLogRecordsTheVolumeHeard) {
    audio.setEffectsVolume(0.8f);
    audio.playEffect("short.wav", false, 0.5f);
    audio.setEffectsVolume(0.0f);
    audio.playEffect("short.wav");
    audio.setMusicVolume(0.7f);
    audio.playMusic("long.wav", true);
    const auto& log = audio.heardLog();
    ASSERT_EQ(log.size(), 3u);
    // Effects volume times the play's own volume, 0.8 * 0.5, as it stood at the start; the later
    // change to 0 does not rewrite this entry.
    EXPECT_FLOAT_EQ(log[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(log[1].volume, 0.0f);
    EXPECT_EQ(log[2].kind, HeardSound::Kind::Music);
    // Music has its own volume, so the effects volume of 0 leaves it alone.
    EXPECT_FLOAT_EQ(log[2].volume, 0.7f);
    EXPECT_TRUE(log[2].loop);
}

TEST_F(VirtualAudioTest, MusicPlaysToItsEndUnlessItLoops) {
    audio.playMusic("short.wav", false);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    // Twice the file's length, so music that kept running while paused would have ended by now.
    stepSeconds(audio, 1.0);
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    stepSeconds(audio, 0.6);
    EXPECT_FALSE(audio.isMusicPlaying());
    // Pausing and resuming continues the same entry instead of opening a second one.
    ASSERT_EQ(audio.heardLog().size(), 1u);
    EXPECT_EQ(audio.heardLog()[0].end, HeardSound::End::Finished);

    audio.playMusic("short.wav", true);
    stepSeconds(audio, 5.0);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.playMusic("long.wav", false);  // replaces the looping track
    ASSERT_GE(audio.heardLog().size(), 2u);
    EXPECT_EQ(audio.heardLog()[1].end, HeardSound::End::Stopped);
}

TEST_F(VirtualAudioTest, ShutDownStopsEverythingAndCanBeUsedAgainAtOnce) {
    bool oldCallback = false;
    auto id = audio.playEffect("long.wav");
    audio.onEffectFinished(id, [&] { oldCallback = true; });
    audio.playMusic("long.wav", true);
    audio.shutdown();
    EXPECT_FALSE(audio.isEffectPlaying(id));
    EXPECT_FALSE(audio.isMusicPlaying());

    bool newCallback = false;
    auto again = audio.playEffect("short.wav");
    // A new id after shutdown keeps an old handle from referring to the new play.
    EXPECT_NE(again, id);
    audio.onEffectFinished(again, [&] { newCallback = true; });
    stepSeconds(audio, 0.6);
    EXPECT_TRUE(newCallback);
    EXPECT_FALSE(oldCallback);
    // The file is still found, so the path resolver set in SetUp survives shutdown.
    EXPECT_FALSE(audio.heardLog().back().missing);
}

}  // namespace
