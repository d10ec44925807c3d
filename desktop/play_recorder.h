// Recorded play (--record FILE): what the player does, written as a script that replays it headless.
// Every frame's input as the stage dispatches it becomes a step of its own frame (`tap`, `press`,
// `move`, `release X Y`, `back`), the player's trips to the background and back become `background`
// and `foreground`, the frames between become `wait`s, and each scene, once its transition is over,
// gets a `shot` (written beside the recording's other screenshots, so a replay can be compared
// picture for picture), preceded by an `expect-sound` for every sound heard since the previous one, so
// a replay that hears otherwise fails. The run's seed comes first, so every reseed of the app repeats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/runtime/stage.h"

namespace desktop {

class PlayRecorder {
public:
    // Records from the stage's next frame on; `replayOptions` are the options a replay needs (a comment).
    PlayRecorder(uint64_t seed, std::string screenshotDir, const std::string& replayOptions);
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // A trip the player made (true: to the background), between frames.
    void noteTrip(bool background);
    // After every frame: a screenshot when a new scene has settled.
    void afterFrame();
    // Ends the recording: a last screenshot, a finger still down lifted; when the app ended itself,
    // its last frame instead, so that a replay ends there too with every step run. Writes the script
    // to `path` (through a temporary file); false with `error` when it cannot.
    bool finish(const std::string& path, bool appEnded, std::string& error);

    const std::string& text() const { return text_; }
    int stepCount() const { return steps_; }

private:
    void onInput(uint64_t frame, const std::vector<stage::Stage::InputEvent>& events);
    // Waits until `frame` is the replay's next frame.
    void waitUntil(uint64_t frame);
    void step(const std::string& line);
    void shot(const std::string& scene);

    std::string screenshotDir_;
    std::string text_;
    uint64_t next_ = 0;       // the frame the replay runs next
    stage::Vec2 finger_;
    bool fingerDown_ = false;
    std::string shownScene_;
    int shots_ = 0;
    size_t heard_ = 0;  // heard-log entries already written as expect-sound lines
    int steps_ = 0;
    bool warnedCrowdedFrame_ = false;
    bool finished_ = false;
};

}  // namespace desktop
