// Running scripts against a small scene on the virtual clock: taps by tag, text and picture, a finger
// held over waits, expectations that hold and fail (naming the line), sounds heard since the previous
// expect-sound, and the app ending itself.
#include <filesystem>

#include <gtest/gtest.h>

#include "desktop/options.h"
#include "desktop/script_runner.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/sdl/graphics.h"
#include "engine/scene/sprite.h"
#include "engine/runtime/event_dispatcher.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/test_driver.h"
#include "engine/runtime/touch.h"
#include "engine/runtime/touch_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "tests/desktop/probe_layer.h"
#include "tests/platform/temp_dir.h"
#include "tests/platform/tone.h"

namespace {

using testing_support::ProbeLayer;

// The stage is one object shared by the whole process, while GoogleTest builds a new fixture for
// each test. SetUp therefore clears what an earlier test left behind, and TearDown detaches what
// belongs to this fixture.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Stage& stage = stage::Stage::get();
        stage.reset();
        stage.setClock(stage::Clock::Mode::Virtual);
        stage.setAudio(&audio);
        auto* scene = stage::Scene::create();
        layer = stage::makeAutoreleased<ProbeLayer>();
        scene->addChild(layer);
        stage.runWithScene(scene);
        // This frame runs outside any script, so no afterFrame callback counts it.
        stage.stepFrame(stage.getAnimationInterval());
    }
    void TearDown() override {
        stage::Stage::get().reset();
        // The audio is a member that dies with the fixture, while the stage lives on, so the stage
        // must not keep the pointer. The reset comes first, so the scene goes while its audio is
        // still there.
        stage::Stage::get().setAudio(nullptr);
    }

    // Parses the text as "test.script", the name that failures then begin with, and returns the
    // runner's exit status. A text that does not parse gives -1 and leaves the runner unchanged.
    int run(const std::string& text, desktop::ScriptRunner::AfterFrame afterFrame = {}) {
        std::string error;
        auto script = desktop::parseScript(text, "test.script", error);
        EXPECT_TRUE(script) << error;
        // GoogleTest's fatal assertions only work in functions returning void, so the check above
        // cannot stop here by itself; without this return a missing script would be dereferenced.
        if (!script) return -1;
        // A new runner for each call starts with no records and no failure, while the stage, the
        // layer's touches and the heard sounds carry over from one call to the next.
        runner = std::make_unique<desktop::ScriptRunner>(driver, "", std::move(afterFrame));
        return runner->run(*script);
    }

    stage::VirtualAudio audio;
    stage::TestDriver driver;
    ProbeLayer* layer = nullptr;
    std::unique_ptr<desktop::ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, ExpectationsThatHoldLetTheScriptFinish) {
    EXPECT_EQ(run("expect-scene ProbeLayer\nexpect-tag 7\nexpect-text Start\nwait 0.5\n"), desktop::kExitOk)
        << runner->failure();
    ASSERT_EQ(runner->records().size(), 4u);
    EXPECT_EQ(runner->records()[3].line, 4);
    EXPECT_TRUE(desktop::sceneNameMatches(runner->records()[0].scene, "ProbeLayer"));
}

TEST_F(ScriptRunnerTest, AFailingExpectationStopsWithStatus3AndNamesTheLine) {
    struct Case { const char* script; const char* line; };
    // All cases run on the same stage without a reset between them, so none may depend on a fresh
    // scene.
    const std::vector<Case> cases = {
        {"wait 0.1\nexpect-scene MainScene\nwait 1\n", "test.script:2:"},
        {"expect-tag 8\n", "test.script:1:"},      // hidden
        {"expect-tag 99\n", "test.script:1:"},
        {"# nothing\n\nexpect-text Stop\n", "test.script:3:"},
        {"expect-sound sound/click.mp3\n", "test.script:1:"},
        {"tap-tag 99\n", "test.script:1:"},
        {"tap-text Nowhere\n", "test.script:1:"},
        {"wait 0.1\nend-game\n", "test.script:2:"},   // no game is being played
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.script), desktop::kExitFailedExpectation) << c.script;
        EXPECT_NE(runner->failure().find(c.line), std::string::npos) << runner->failure();
    }
    EXPECT_EQ(run("wait 0.1\nexpect-scene MainScene\nwait 1\n"), desktop::kExitFailedExpectation);
    EXPECT_EQ(runner->records().size(), 2u) << "nothing runs after the failing line";
}

TEST_F(ScriptRunnerTest, TapsLandOnTheNodeFoundByTagOrText) {
    EXPECT_EQ(run("tap-tag 7\ntap-text Start\ntap 10 20\n"), desktop::kExitOk) << runner->failure();
    // Each tap adds one entry, in script order. The first two points are where the probe layer has
    // its tag 7 and its "Start" text; the third is the script's own point, unchanged.
    ASSERT_EQ(layer->touches.size(), 3u);
    EXPECT_FLOAT_EQ(layer->touches[0].x, 450);
    EXPECT_FLOAT_EQ(layer->touches[0].y, 325);
    EXPECT_FLOAT_EQ(layer->touches[1].x, 140);
    EXPECT_FLOAT_EQ(layer->touches[1].y, 110);
    EXPECT_FLOAT_EQ(layer->touches[2].x, 10);
    EXPECT_FLOAT_EQ(layer->touches[2].y, 20);
}

TEST_F(ScriptRunnerTest, APressedFingerStaysDownOverWaitsMovesAndLiftsWhereItIs) {
    EXPECT_EQ(run("press 100 100\nwait 1\nmove 200 150\nwait 0.5\nmove 300 160\nrelease\n"), desktop::kExitOk)
        << runner->failure();
    EXPECT_EQ(layer->phases, "bmme") << "one touch: down, two moves, up; the waits send nothing";
    ASSERT_EQ(layer->phaseFrames.size(), 4u);
    // One second is 60 frames, and the entries match the letters of phases: 0 is the press and 1
    // the first move. The comparison is not exact, so steps may take frames of their own.
    EXPECT_GE(layer->phaseFrames[1] - layer->phaseFrames[0], 60u) << "the finger stayed down through the wait";
    EXPECT_FLOAT_EQ(layer->touches[0].x, 100);
    EXPECT_FLOAT_EQ(layer->lastMoved.x, 300);
    EXPECT_FLOAT_EQ(layer->endedAt.x, 300) << "lifted where the last move left it";
    EXPECT_FLOAT_EQ(layer->endedAt.y, 160);
}

// Scripts tap what a child sees: a sprite found by the picture file or the sheet frame it shows.
class ScriptPictureTest : public ScriptRunnerTest {
protected:
    // The assets reach the stage before the base SetUp builds the scene, and the sprites are added
    // after it, because they need both the layer and the picture files. A fatal failure here makes
    // GoogleTest skip the test body, yet TearDown still runs.
    void SetUp() override {
        graphics = stage::Graphics::create({});
        ASSERT_TRUE(graphics);
        stage::Assets& assets = graphics->assets();
        assets.files().setSearchPaths({dir.path()});
        // 8 x 8 pixels of 4 bytes make 256 bytes, all 255, so the square is opaque white. The
        // tests go by the file name, not the colour.
        stage::PixelBuffer red{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
        ASSERT_TRUE(graphics->savePixels(red, dir.file("red.png")));
        stage::Stage::get().setAssets(&assets);
        ScriptRunnerTest::SetUp();

        auto* hidden = stage::Sprite::create("red.png");
        // Added before the visible sprite with the same picture, so a search that ignored
        // visibility would tap (50, 50).
        hidden->setVisible(false);
        hidden->setPosition({50, 50});
        layer->addChild(hidden);
        auto* shown = stage::Sprite::create("red.png");
        shown->setPosition({700, 500});
        shown->setScale(4);
        layer->addChild(shown);
        stage::Texture* sheet = assets.textures().addImage("red.png");
        // The frame is a 4 x 4 piece of the red.png texture, registered under its own name, so one
        // texture can be asked for by two names.
        assets.sheets().addFrame(stage::SpriteFrame::createWithTexture(sheet, {0, 0, 4, 4}), "corner.png");
        auto* framed = stage::Sprite::createWithFrameName("corner.png");
        framed->setPosition({300, 200});
        layer->addChild(framed);
    }
    // Undoes SetUp in reverse: the scene and its sprites go first, then the stage lets go of the
    // assets, and only then is the graphics object that owns them destroyed.
    void TearDown() override {
        ScriptRunnerTest::TearDown();
        stage::Stage::get().setAssets(nullptr);
        graphics.reset();
    }

    testing_support::TempDir dir;
    std::unique_ptr<stage::Graphics> graphics;
};

TEST_F(ScriptPictureTest, TapPictureTapsTheCentreOfTheFirstVisibleSpriteShowingIt) {
    EXPECT_EQ(run("tap-picture red.png\ntap-picture corner.png\n"), desktop::kExitOk) << runner->failure();
    ASSERT_EQ(layer->touches.size(), 2u);
    EXPECT_FLOAT_EQ(layer->touches[0].x, 700) << "the hidden sprite showing the same picture is skipped";
    EXPECT_FLOAT_EQ(layer->touches[0].y, 500);
    EXPECT_FLOAT_EQ(layer->touches[1].x, 300) << "the sheet frame, though its picture is red.png too";
    EXPECT_FLOAT_EQ(layer->touches[1].y, 200);

    EXPECT_EQ(run("tap-picture blue.png\n"), desktop::kExitFailedExpectation);
    EXPECT_NE(runner->failure().find("blue.png"), std::string::npos) << runner->failure();
}

TEST_F(ScriptPictureTest, TapTwinTapsAnotherSpriteShowingThePictureOfTheNamedOne) {
    // The picture asked for, shown small in a corner; its twin is the framed sprite at (300, 200).
    auto* asked = stage::Sprite::createWithFrameName("corner.png");
    asked->setName("asked");
    asked->setPosition({900, 100});
    layer->addChild(asked);
    // The named sprite shows corner.png itself, so the search has to leave it out; otherwise the
    // tap could land on it at (900, 100).
    EXPECT_EQ(run("tap-twin asked\n"), desktop::kExitOk) << runner->failure();
    ASSERT_EQ(layer->touches.size(), 1u);
    EXPECT_FLOAT_EQ(layer->touches[0].x, 300);
    EXPECT_FLOAT_EQ(layer->touches[0].y, 200);

    EXPECT_EQ(run("tap-twin nobody\n"), desktop::kExitFailedExpectation);
    EXPECT_NE(runner->failure().find("nobody"), std::string::npos) << runner->failure();
}

TEST_F(ScriptRunnerTest, WaitsStepTheVirtualClockFrameByFrame) {
    int frames = 0;
    EXPECT_EQ(run("wait 1\nwait 0.5\n", [&]() -> std::optional<int> { ++frames; return std::nullopt; }), 0);
    // 1 s and 0.5 s at 60 frames a second are 60 + 30 = 90 frames. The callback returns no status,
    // which lets the run go on.
    EXPECT_EQ(frames, 90);
}

TEST_F(ScriptRunnerTest, SoundsCountSinceThePreviousExpectSoundAndOnlyWhenAudible) {
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::writeToneWav(dir.file("tone.wav"), 0.2));
    ASSERT_TRUE(testing_support::writeToneWav(dir.file("other.wav"), 0.2, 660));
    // Every name finds the one tone, whatever folder it names.
    audio.setPathResolver([&](const std::string& name) { return dir.file(std::filesystem::path(name).filename()); });

    audio.playEffect("tone.wav");
    audio.playEffect("other.wav");
    EXPECT_EQ(run("expect-sound tone.wav\nexpect-sound other.wav\n"), desktop::kExitOk) << runner->failure();
    EXPECT_EQ(run("expect-sound other.wav\nexpect-sound tone.wav\n"), desktop::kExitFailedExpectation)
        << "the tone came before the other sound, which the first line consumed";
    EXPECT_NE(runner->failure().find("test.script:2:"), std::string::npos) << runner->failure();
    EXPECT_EQ(run("expect-sound tone.wav\nexpect-sound tone.wav\n"), desktop::kExitFailedExpectation)
        << "one play satisfies one line";

    // Without this, the tone played at the start would still satisfy the expectation below.
    audio.clearHeardLog();
    audio.playEffect("missing.wav");
    audio.setEffectsVolume(0);
    audio.playEffect("tone.wav");
    EXPECT_EQ(run("expect-sound tone.wav\n"), desktop::kExitFailedExpectation) << "muted and missing sounds are not heard";
    audio.setEffectsVolume(1);
    // The resolver drops the folder, so this plays the same tone, but it is heard under
    // "sub/tone.wav" and the script's bare file name has to match that.
    audio.playEffect("sub/tone.wav");
    EXPECT_EQ(run("expect-sound tone.wav\n"), desktop::kExitOk) << "a file name matches its path";
}

// The app ending itself ends the run at once, with its status; the steps it left unrun are counted on
// one line, and a check among them (it never held) makes a status of its own.
TEST_F(ScriptRunnerTest, TheAppEndingItselfEndsTheRunAndCountsTheStepsLeft) {
    // appStatus is what the app ends with, and status is what the run must return for it.
    struct Case {
        const char* script;
        int appStatus;
        int status;
        const char* said;  // the line on stderr; "" for none
    };
    const Case cases[] = {
        {"wait 5\nexpect-scene Nothing\n", 0, desktop::kExitChecksLeft, "test.script:1: the run ended here with 1 step left (1 check)"},
        {"wait 0.1\nwait 5\ntap 1 1\nexpect-sound a.mp3\nshot end\n", 0, desktop::kExitChecksLeft,
         "test.script:2: the run ended here with 3 steps left (2 checks)"},
        {"wait 5\ntap 1 1\nwait 1\n", 0, desktop::kExitOk, "test.script:1: the run ended here with 2 steps left (0 checks)"},
        {"wait 5\nshot end\n", 1, 1, "with 1 step left (1 check)"},
        {"wait 0.1\nwait 5\n", 0, desktop::kExitOk, ""},
    };
    for (const Case& c : cases) {
        int frames = 0;
        auto endsAfterTen = [&]() -> std::optional<int> {
            // Fires on the tenth frame only; the count checked after the run would be higher if
            // the runner stepped on after being told to end.
            if (++frames == 10) return c.appStatus;
            return std::nullopt;
        };
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run(c.script, endsAfterTen), c.status) << c.script;
        // Collected in every case, also when nothing is expected, because GoogleTest allows only
        // one capture of stderr at a time.
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(frames, 10) << c.script;
        // The app ending is not a failed expectation, so there is no failure text even when unrun
        // checks change the status.
        EXPECT_TRUE(runner->failure().empty()) << c.script;
        if (*c.said) EXPECT_NE(said.find(c.said), std::string::npos) << c.script << "\n" << said;
        else EXPECT_EQ(said, "") << c.script;
    }
}

}  // namespace
