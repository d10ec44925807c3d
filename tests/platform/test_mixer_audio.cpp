// The SDL_mixer backend really plays (under SDL's dummy driver here) and reports finishes in update().
#include <chrono>
#include <thread>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "engine/mixer/mixer_audio.h"
#include "temp_dir.h"
#include "tone.h"

namespace {

using stage::HeardSound;
using stage::MixerAudio;

// No sound device is needed: SDL's dummy driver consumes the sound in real time.
class MixerAudioTest : public ::testing::Test {
protected:
    // The final 0 keeps a driver that is already set in the environment, so a run can still choose
    // a real device.
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

// Updates in real time until `done` or `limitSeconds` pass.
template <class Predicate>
bool updateUntil(MixerAudio& audio, Predicate done, double limitSeconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Finishes are reported in here, so sleeping alone would never make done() true. The step
        // of 0.01 matches the 10 ms sleep.
        audio.update(0.01);
    }
    // Asked once more, so that a finish in the last update counts even when the time has just run
    // out.
    return done();
}

TEST_F(MixerAudioTest, PlaysAnEffectToItsEndAndCallsBackOnTheMainThread) {
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::writeToneWav(dir.file("tone.wav"), 0.15));
    MixerAudio audio;
    audio.setPathResolver([&](const std::string& name) { return dir.file(name); });
    bool finished = false;
    auto id = audio.playEffect("tone.wav");
    // Attaching the callback after the start loses nothing, because no update() runs in between.
    audio.onEffectFinished(id, [&] { finished = true; });
    ASSERT_FALSE(audio.heardLog().back().missing) << "the mixer could not open or decode";
    EXPECT_TRUE(updateUntil(audio, [&] { return finished; }, 3.0));
    EXPECT_EQ(audio.heardLog().back().end, HeardSound::End::Finished);
}

TEST_F(MixerAudioTest, MissingFilesStopAndShutdownLeaveItUsable) {
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::writeToneWav(dir.file("tone.wav"), 2.0));
    MixerAudio audio;
    audio.setPathResolver([&](const std::string& name) { return dir.file(name); });

    bool missingFinished = false;
    // An effect whose file is missing counts as finished at the next update, so code that waits
    // for its end goes on.
    audio.onEffectFinished(audio.playEffect("gone.mp3"), [&] { missingFinished = true; });
    audio.update(0.01);
    EXPECT_TRUE(missingFinished);

    bool stoppedCalledBack = false;
    auto id = audio.playEffect("tone.wav", true);
    audio.onEffectFinished(id, [&] { stoppedCalledBack = true; });
    audio.stopEffect(id);
    audio.update(0.01);
    // Stopping is not finishing: the callback is dropped. The tone lasts 2 seconds, so it cannot
    // have ended by itself.
    EXPECT_FALSE(stoppedCalledBack);

    audio.playMusic("tone.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.shutdown();
    EXPECT_FALSE(audio.isMusicPlaying());
    // Playing after shutdown() needs no separate restart call.
    audio.playMusic("tone.wav", false);
    EXPECT_TRUE(audio.isMusicPlaying());
    auto again = audio.playEffect("tone.wav");
    EXPECT_TRUE(audio.isEffectPlaying(again));
}

}  // namespace
