// Recorded play; see play_recorder.h.
#include "desktop/play_recorder.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "desktop/script.h"
#include "desktop/script_runner.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/runtime/keyboard_listener.h"

namespace desktop {

namespace {

namespace fs = std::filesystem;
using Input = stage::Stage::InputEvent;

// The shortest text that reads back as the same float, so replayed touches land exactly.
std::string number(float value) {
    char buffer[32];
    // to_chars without a precision gives the shortest exact form and writes no terminator, so the
    // string is built from the end pointer.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

std::string point(stage::Vec2 p) { return number(p.x) + " " + number(p.y); }

// A screenshot name from a scene's class name ("games::GameCar" gives "GameCar").
std::string shotName(int index, const std::string& scene) {
    // Takes what follows the last colon, or the whole name when there is none: index 3 with
    // "games::GameCar" gives "03-GameCar".
    std::string name = scene.substr(scene.rfind(':') == std::string::npos ? 0 : scene.rfind(':') + 1);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", index);
    std::string shot = prefix + name;
    // A name the script reader would refuse becomes "03-scene"; the number still keeps shots
    // apart.
    return isShotName(shot) ? shot : std::string(prefix) + "scene";
}

bool isTouch(const Input& input, stage::TouchPhase phase) { return input.isTouch && input.phase == phase; }
bool isBackKey(const Input& input, bool pressed) {
    return !input.isTouch && input.key == stage::KeyCode::Back && input.pressed == pressed;
}

}  // namespace

PlayRecorder::PlayRecorder(uint64_t seed, std::string screenshotDir, const std::string& replayOptions)
    : screenshotDir_(std::move(screenshotDir)) {
    stage::Stage& stage = stage::Stage::get();
    // Frames that ran before the recorder existed are not counted, so the first wait covers only
    // the gap since now.
    next_ = stage.getFrameCount();
    text_ = "# Recorded play. Replay: playroom --headless --script FILE" + replayOptions + "\n";
    text_ += "seed " + std::to_string(seed) + "\n";
    stage.setInputObserver([this](uint64_t frame, const std::vector<Input>& events) { onInput(frame, events); });
}

PlayRecorder::~PlayRecorder() { stage::Stage::get().setInputObserver({}); }

// Does nothing when the replay is already at or past `frame`, as after a crowded frame. With next_
// at 100, frame 130 and an interval of 1/60, it writes "wait 0.500000".
void PlayRecorder::waitUntil(uint64_t frame) {
    // One wait at most ten minutes long, well inside what a script allows and what a float keeps exact.
    constexpr uint64_t kFramesPerWait = 60 * 600;
    float interval = stage::Stage::get().getAnimationInterval();
    while (frame > next_) {
        // A gap of 80000 frames becomes waits of 36000, 36000 and 8000 frames.
        uint64_t frames = std::min(frame - next_, kFramesPerWait);
        char line[64];
        std::snprintf(line, sizeof line, "wait %.6f", double(frames) * double(interval));
        step(line);
        next_ += frames;
    }
}

void PlayRecorder::step(const std::string& line) {
    text_ += line + "\n";
    // Counts script steps only; the header and seed lines are added to the text directly.
    ++steps_;
}

void PlayRecorder::onInput(uint64_t frame, const std::vector<Input>& events) {
    if (finished_ || events.empty()) return;
    waitUntil(frame);
    // A replayed input step runs its own frame; a frame holds one step's worth (the window hands the
    // stage no more than that).
    std::vector<std::string> lines;
    for (size_t i = 0; i < events.size(); ++i) {
        const Input& input = events[i];
        bool pairs = i + 1 < events.size();
        // Only a press and release that are neighbours at the very same point fold into a tap; a
        // release elsewhere is written as press and release.
        if (isTouch(input, stage::TouchPhase::Began) && pairs && isTouch(events[i + 1], stage::TouchPhase::Ended) &&
            events[i + 1].location == input.location) {
            lines.push_back("tap " + point(input.location));
            ++i;
        } else if (isBackKey(input, true) && pairs && isBackKey(events[i + 1], false)) {
            lines.push_back("back");
            ++i;
        } else if (isTouch(input, stage::TouchPhase::Began)) {
            lines.push_back("press " + point(input.location));
            fingerDown_ = true;
        } else if (isTouch(input, stage::TouchPhase::Moved) && fingerDown_) {
            lines.push_back("move " + point(input.location));
        } else if ((isTouch(input, stage::TouchPhase::Ended) || isTouch(input, stage::TouchPhase::Cancelled)) && fingerDown_) {
            // A cancelled touch is also replayed as a release, so the replay's finger never stays
            // down after it.
            lines.push_back("release " + point(input.location));
            fingerDown_ = false;
        } else {
            continue;  // keys other than back, a move with no finger down: nothing a script replays
        }
        // Remembers the last recorded touch point, where finish() lifts a finger that is still
        // down.
        if (input.isTouch) finger_ = input.location;
    }
    if (lines.size() > 1 && !warnedCrowdedFrame_) {
        warnedCrowdedFrame_ = true;
        stage::logLine("record: several inputs in one frame; the replay gives each a frame of its own");
    }
    for (const auto& line : lines) {
        step(line);
        // Three lines from frame 50 move next_ to 53, so input at frame 60 is preceded by a wait
        // of 7 frames, which absorbs the extra ones.
        ++next_;
    }
    if (lines.empty()) return;
    // The replay's steps took their frames from this one on.
    next_ = std::max(next_, frame + 1);
}

void PlayRecorder::noteTrip(bool background) {
    if (finished_) return;
    // The wait places the trip between the right frames; the trip itself takes none, so next_
    // stays.
    waitUntil(stage::Stage::get().getFrameCount());
    step(background ? "background" : "foreground");
}

void PlayRecorder::shot(const std::string& scene) {
    waitUntil(stage::Stage::get().getFrameCount());
    if (const stage::Audio* audio = stage::Stage::get().audio()) {
        const auto& log = audio->heardLog();
        if (heard_ > log.size()) heard_ = 0;  // cleared meanwhile
        for (; heard_ < log.size(); ++heard_) {
            // Sounds that are not audible get no line but still count as handled in heard_.
            if (isAudible(log[heard_])) step("expect-sound " + log[heard_].file);
        }
    }
    std::string name = shotName(++shots_, scene);
    step("shot " + name);
    std::error_code ignored;
    fs::create_directories(screenshotDir_, ignored);
    stage::Stage::get().saveScreenshot((fs::path(screenshotDir_) / (name + ".png")).string());
}

void PlayRecorder::afterFrame() {
    if (finished_ || stage::Stage::get().isInTransition()) return;
    std::string scene = ScriptRunner::runningSceneName();
    if (scene == shownScene_) return;
    // Set before the shot, so a settled scene gets one picture however many frames it runs.
    shownScene_ = scene;
    shot(scene);
}

bool PlayRecorder::finish(const std::string& path, bool appEnded, std::string& error) {
    // The closing steps are added once; a second call only writes the same text again, so a failed
    // write can be retried.
    if (!finished_) {
        if (appEnded) {
            // The replay ends where the app did: nothing after its end could run.
            waitUntil(stage::Stage::get().getFrameCount());
        } else {
            shot("end");
            // Comes after the last shot, so the picture is taken with the finger still down.
            if (fingerDown_) step("release " + point(finger_));
        }
        finished_ = true;
        stage::Stage::get().setInputObserver({});
    }
    fs::path target(path);
    fs::path temporary = target;
    // The temporary file sits beside the target, so the rename stays within one folder and an
    // earlier recording is kept until the new one is fully written.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text_;
        // Flushing brings out write errors, such as a full disk, before the stream is checked.
        out.flush();
        if (!out) {
            error = "cannot write the recording " + temporary.string();
            return false;
        }
    }
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed) {
        error = "cannot write the recording " + path + ": " + renamed.message();
        return false;
    }
    return true;
}

}  // namespace desktop
