// The scene sequence the showcase plays: each scene for its time, unbuildable ones skipped, looping,
// and nothing moves on while the app is in the background.
#include <gtest/gtest.h>

#include "desktop/scene_sequence_app.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/test_driver.h"
#include "engine/scene/scene.h"

namespace {

using desktop::SceneSequenceApp;

class SceneSequenceAppTest : public ::testing::Test {
protected:
    // The stage is shared by the whole program, so it is cleared of what an earlier test left
    // before the clock is set. On the virtual clock the stepped seconds need no real waiting.
    void SetUp() override {
        stage::Stage::get().reset();
        stage::Stage::get().setClock(stage::Clock::Mode::Virtual);
    }
    void TearDown() override { stage::Stage::get().reset(); }

    // With `builds` false the name and time are filled in but `build` stays unset, which stands
    // for a scene that cannot be made.
    static SceneSequenceApp::Entry entry(const std::string& name, float seconds, bool builds = true) {
        SceneSequenceApp::Entry made;
        made.name = name;
        made.seconds = seconds;
        if (builds) made.build = [] { return stage::Scene::create(); };
        return made;
    }
};

TEST_F(SceneSequenceAppTest, ShowsEachSceneForItsTimeSkipsBrokenOnesAndLoops) {
    SceneSequenceApp app({entry("first", 1.0f), entry("broken", 1.0f, false), entry("second", 0.5f)});
    stage::TestDriver driver(&app);
    ASSERT_TRUE(app.launch());
    EXPECT_EQ(app.currentName(), "first");
    driver.stepSeconds(0.9f);
    EXPECT_EQ(app.currentName(), "first");
    // 0.9 + 0.2 = 1.1 s is past the first scene's 1.0 s. The broken entry's own second is not
    // waited out. Another 0.5 s makes 1.6 s, past 1.0 + 0.5, so the list starts over.
    driver.stepSeconds(0.2f);
    EXPECT_EQ(app.currentName(), "second");
    driver.stepSeconds(0.5f);
    EXPECT_EQ(app.currentName(), "first");
}

TEST_F(SceneSequenceAppTest, NothingMovesOnInTheBackground) {
    SceneSequenceApp app({entry("first", 0.5f), entry("second", 0.5f)});
    stage::TestDriver driver(&app);
    ASSERT_TRUE(app.launch());
    driver.enterBackground();
    driver.stepSeconds(2.0f);
    EXPECT_EQ(app.currentName(), "first");
    driver.enterForeground();
    // 0.6 s is more than one turn of 0.5 s and less than two, so one change is due.
    driver.stepSeconds(0.6f);
    EXPECT_EQ(app.currentName(), "second");
}

TEST_F(SceneSequenceAppTest, ALaunchWithNothingToShowFails) {
    SceneSequenceApp none({entry("broken", 1.0f, false)});
    EXPECT_FALSE(none.launch());
    SceneSequenceApp empty({});
    EXPECT_FALSE(empty.launch());
}

}  // namespace
