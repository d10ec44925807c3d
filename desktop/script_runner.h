// Plays a script on the stage through the test driver: each step runs whole frames of the virtual
// clock, taps land at design coordinates, `shot` lines write PNGs, and expect-* lines check what a
// child would see and hear. Keeps a record of every step for the tour's summary.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/script.h"
#include "engine/base/geometry.h"

namespace stage {
class Node;
class TestDriver;
struct HeardSound;
}  // namespace stage

namespace desktop {

// What one step did.
struct StepRecord {
    int line = 0;
    std::string source;
    std::string scene;                 // the running layer's class after the step
    std::string screenshot;            // file written by a `shot` step
    std::vector<std::string> sounds;   // sounds that started (audibly) during the step
};

class ScriptRunner {
public:
    // Called after every frame the runner runs; an exit status ends the run at once (the app ended itself).
    using AfterFrame = std::function<std::optional<int>()>;

    ScriptRunner(stage::TestDriver& driver, std::string screenshotDir, AfterFrame afterFrame = {});

    // Runs every step; returns 0, kExitFailedExpectation (the message is in failure() and on stderr),
    // or the status the app ended with. When the app ends before the last step, one line on stderr
    // says how many were left, and kExitChecksLeft replaces a 0 when a shot or expect-* was among them.
    int run(const Script& script);
    const std::vector<StepRecord>& records() const { return records_; }
    const std::string& failure() const { return failure_; }

    // The class name of the shown scene's layer ("MainScene"), or of the scene when it has no child.
    static std::string runningSceneName();

    // What `end-game` calls: ends the shown game's run so its ending shows; false when no game is
    // being played. Installed by the program that links the games; none by default.
    using EndGameHook = std::function<bool()>;
    static void setEndGameHook(EndGameHook hook);
    // What `play-game` calls: the shown game's scripted child plays its run to the ending on the
    // driver's clock; false when no child plays the shown game or the ending did not come.
    // Installed by the program that links the games and their children; none by default.
    using PlayGameHook = std::function<bool(stage::TestDriver& driver)>;
    static void setPlayGameHook(PlayGameHook hook);

private:
    // Runs one step; false when the run must stop (failure_ or endStatus_ say why).
    bool runStep(const ScriptStep& step, StepRecord& record);
    // The status of a run the app ended after `ran` of the script's steps, with some left.
    int endedEarly(const Script& script, size_t ran) const;
    bool expect(const ScriptStep& step);
    // Runs `frames` frames one at a time; false when the app ended meanwhile.
    bool stepFrames(int frames);
    bool afterFrame();
    bool tapNode(const stage::Node* node);
    std::vector<std::string> soundsSince(size_t first) const;
    static const std::vector<stage::HeardSound>* heardLog();
    size_t heardCount() const;

    stage::TestDriver& driver_;
    std::string screenshotDir_;
    AfterFrame afterFrame_;
    std::string scriptName_;
    std::vector<StepRecord> records_;
    std::string failure_;
    std::optional<int> endStatus_;
    size_t soundMark_ = 0;  // heard-log entries before this one were consumed by expect-sound lines
    stage::Vec2 finger_;    // where the finger of the last press or move is
};

// True when a child could hear `sound`: the file was there and played above zero volume.
bool isAudible(const stage::HeardSound& sound);

// True when `name` names the class `className` ("GameCar" matches "GameCar" and "games::GameCar").
bool sceneNameMatches(const std::string& className, const std::string& name);

}  // namespace desktop
