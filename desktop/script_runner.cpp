// Running scripts; see script_runner.h.
#include "desktop/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <filesystem>
#include <iostream>
#include <typeinfo>

#include "desktop/options.h"
#include "engine/audio/audio.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/test_driver.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace desktop {

namespace {

using Kind = ScriptStep::Kind;

// __cxa_demangle allocates the name with malloc, so it is copied into the string before being
// freed. When demangling fails, the raw type name is returned.
std::string demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    return result;
}

// The first node below `root` (depth-first, `root` included) that is visible on screen and passes `test`.
template <class Test>
stage::Node* findVisible(stage::Node* root, const Test& test) {
    // A node that fails the test does not end the search below it. Parents are tried before their
    // children and earlier siblings before later ones, so the first match in that order wins.
    if (!root) return nullptr;
    if (stage::TestDriver::isVisibleOnScreen(root) && test(root)) return root;
    for (stage::Node* child : root->getChildren()) {
        if (stage::Node* found = findVisible(child, test)) return found;
    }
    return nullptr;
}

// The app's layer: the first child of the shown scene.
stage::Node* runningLayer() {
    stage::Scene* scene = stage::Stage::get().getActiveScene();
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    // A scene without children stands in for its own layer, so the result is null only when no
    // scene is shown.
    return children.empty() ? static_cast<stage::Node*>(scene) : children.front();
}

int framesFor(float seconds) {
    float interval = stage::Stage::get().getAnimationInterval();
    // Rounds to the nearest whole frame: at an interval of 1/60 s, 0.5 s gives 30 frames and 0.001
    // s gives none.
    return std::max(0, int(std::lround(seconds / interval)));
}

// A shot counts as a check too, so a run that ends before taking it does not report success.
bool isCheck(Kind kind) {
    return kind == Kind::Shot || kind == Kind::ExpectScene || kind == Kind::ExpectText || kind == Kind::ExpectTag ||
           kind == Kind::ExpectSound;
}

// One hook serves every runner in the program. Keeping it inside the function means it exists by
// the time anyone asks, even while other statics are still being initialized.
ScriptRunner::EndGameHook& endGameHook() {
    static ScriptRunner::EndGameHook hook;
    return hook;
}

ScriptRunner::PlayGameHook& playGameHook() {
    static ScriptRunner::PlayGameHook hook;
    return hook;
}

}  // namespace

bool isAudible(const stage::HeardSound& sound) {
    return !sound.missing && sound.volume > 0;
}

void ScriptRunner::setEndGameHook(EndGameHook hook) { endGameHook() = std::move(hook); }

void ScriptRunner::setPlayGameHook(PlayGameHook hook) { playGameHook() = std::move(hook); }

bool sceneNameMatches(const std::string& className, const std::string& name) {
    if (className == name) return true;
    // The "::" in the suffix keeps "GameCar" from matching "BigGameCar". A partly qualified name
    // works as well: "b::C" matches "a::b::C".
    return className.size() > name.size() + 2 && className.ends_with("::" + name);
}

ScriptRunner::ScriptRunner(stage::TestDriver& driver, std::string screenshotDir, AfterFrame afterFrame)
    : driver_(driver), screenshotDir_(std::move(screenshotDir)), afterFrame_(std::move(afterFrame)) {}

std::string ScriptRunner::runningSceneName() {
    stage::Node* layer = runningLayer();
    // typeid on the dereferenced pointer gives the layer's real class; on the pointer itself it
    // would give the same type for every layer.
    return layer ? demangled(typeid(*layer)) : "(no scene)";
}

// Clears the results of an earlier run, so one runner can play several scripts. The loop stops at
// the first step that returns false.
int ScriptRunner::run(const Script& script) {
    scriptName_ = script.name;
    records_.clear();
    failure_.clear();
    endStatus_.reset();
    // Sounds the app played while launching count as heard during the first step.
    soundMark_ = 0;
    // Marks where each step's record begins in the heard log. It is separate from soundMark_,
    // which moves only with expect-sound lines, so recording sounds does not consume them.
    size_t heardBefore = 0;
    size_t ran = 0;
    for (const auto& step : script.steps) {
        ++ran;
        StepRecord record;
        record.line = step.line;
        record.source = step.source;
        bool goOn = runStep(step, record);
        // The record is completed even when the step failed or ended the app, so the last record
        // shows the state at the stop.
        record.scene = runningSceneName();
        record.sounds = soundsSince(heardBefore);
        heardBefore = heardCount();
        records_.push_back(std::move(record));
        if (!goOn) break;
    }
    // A failed step takes precedence over an end status.
    if (!failure_.empty()) {
        std::cerr << failure_ << "\n";
        return kExitFailedExpectation;
    }
    // An app that ends during the very last step has left nothing undone, so its own status is
    // returned without a message.
    if (endStatus_ && ran < script.steps.size()) return endedEarly(script, ran);
    return endStatus_.value_or(kExitOk);
}

// Needs endStatus_ set and `ran` at least 1. `ran` includes the step during which the app ended:
// with 10 steps and an end in the fourth, 6 are left and the message names the fourth step's line.
int ScriptRunner::endedEarly(const Script& script, size_t ran) const {
    const auto left = script.steps.begin() + std::ptrdiff_t(ran);
    const auto checks = std::count_if(left, script.steps.end(), [](const ScriptStep& step) { return isCheck(step.kind); });
    const size_t steps = script.steps.size() - ran;
    std::cerr << scriptName_ << ":" << script.steps[ran - 1].line << ": the run ended here with " << steps
              << (steps == 1 ? " step" : " steps") << " left (" << checks << (checks == 1 ? " check" : " checks") << ")\n";
    // A check that never ran did not hold either; the app's own end status stands otherwise.
    if (checks > 0 && *endStatus_ == kExitOk) return kExitChecksLeft;
    return *endStatus_;
}

// Once a status is stored the callback is not asked again, so the first one stands. Without a
// callback this is true throughout.
bool ScriptRunner::afterFrame() {
    if (afterFrame_ && !endStatus_) endStatus_ = afterFrame_();
    return !endStatus_;
}

// Going frame by frame lets the app end in the middle of a long wait. Zero frames succeed without
// asking the callback.
bool ScriptRunner::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        driver_.stepFrames(1);
        if (!afterFrame()) return false;
    }
    return true;
}

bool ScriptRunner::tapNode(const stage::Node* node) {
    driver_.tap(stage::TestDriver::worldCentre(node));
    return afterFrame();
}

// False has two meanings that run() tells apart: failure_ holds a message when the step failed,
// and endStatus_ holds a value when the app ended.
bool ScriptRunner::runStep(const ScriptStep& step, StepRecord& record) {
    auto fail = [&](const std::string& why) {
        failure_ = scriptName_ + ":" + std::to_string(step.line) + ": " + step.source + ": " + why;
        return false;
    };
    const auto& n = step.numbers;
    switch (step.kind) {
    case Kind::Wait:
        return stepFrames(framesFor(n[0]));
    case Kind::Tap:
        driver_.tap({n[0], n[1]});
        return afterFrame();
    case Kind::TapTag: {
        // The conversion is exact because parseScript admits only whole tags that a float can
        // hold.
        int tag = int(n[0]);
        stage::Node* node = findVisible(runningLayer(), [&](stage::Node* candidate) { return candidate->getTag() == tag; });
        if (!node) return fail("no visible node has tag " + std::to_string(tag));
        return tapNode(node);
    }
    case Kind::TapText: {
        stage::Node* node = findVisible(runningLayer(), [&](stage::Node* candidate) {
            // The whole text must be equal, including case and blanks; part of a label does not
            // match.
            return candidate->getDisplayedText() == step.text;
        });
        if (!node) return fail("no visible button or label shows \"" + step.text + "\"");
        return tapNode(node);
    }
    case Kind::TapPicture: {
        stage::Node* node = driver_.findVisibleShowing(step.text);
        if (!node) return fail("no visible sprite shows the picture or frame \"" + step.text + "\"");
        return tapNode(node);
    }
    case Kind::TapTwin: {
        // A child matching pictures: the sprite called NAME shows what is asked for; tap its twin.
        auto* model = dynamic_cast<stage::Sprite*>(
            findVisible(runningLayer(), [&](stage::Node* candidate) { return candidate->getName() == step.text; }));
        // A missing node and a node that is not a sprite both leave `model` null, so they share
        // one message.
        if (!model || !model->getSpriteFrame()) return fail("no visible sprite called \"" + step.text + "\" shows a picture");
        stage::Node* twin = findVisible(runningLayer(), [&](stage::Node* candidate) {
            auto* sprite = dynamic_cast<stage::Sprite*>(candidate);
            // Without the comparison to `model`, the search could return the model itself, which
            // shows its own picture.
            return sprite && sprite != model && sprite->getSpriteFrame() == model->getSpriteFrame();
        });
        if (!twin) return fail("no other visible sprite shows the picture of \"" + step.text + "\"");
        return tapNode(twin);
    }
    case Kind::EndGame:
        // The first test matters because calling an empty std::function throws; a program that
        // installs no hook gets the failure message instead.
        if (!endGameHook() || !endGameHook()()) return fail("no game is being played, so there is none to end");
        return afterFrame();
    case Kind::PlayGame:
        // The hook runs the driver by itself, and the callback is asked here once, after it
        // returns.
        if (!playGameHook() || !playGameHook()(driver_)) return fail("no scripted child played the shown game to its ending");
        return afterFrame();
    case Kind::Press:
        // The position is kept so that a later `release` without coordinates lifts the finger
        // where it last was.
        finger_ = stage::Vec2{n[0], n[1]};
        driver_.press(finger_);
        return afterFrame();
    case Kind::Move:
        finger_ = stage::Vec2{n[0], n[1]};
        driver_.move(finger_);
        return afterFrame();
    case Kind::Release:
        if (n.size() == 2) finger_ = stage::Vec2{n[0], n[1]};
        driver_.release(finger_);
        return afterFrame();
    case Kind::Seed:  // taken before the run starts
        return true;
    case Kind::Drag: {
        stage::Vec2 from{n[0], n[1]}, to{n[2], n[3]};
        // At least one move is made, so a drag of 0 seconds still reaches its end point before the
        // release.
        int moves = std::max(1, framesFor(n[4]));
        driver_.press(from);
        if (!afterFrame()) return false;
        for (int i = 1; i <= moves; ++i) {
            // The finger travels in equal parts: with 30 moves from x 100 to x 300, move 15 is at
            // 200 and move 30 lands exactly on `to`. If the app ends on the way, no release is
            // sent.
            driver_.move(from + (to - from) * (float(i) / float(moves)));
            if (!afterFrame()) return false;
        }
        driver_.release(to);
        return afterFrame();
    }
    case Kind::Back:
        driver_.pressBack();
        return afterFrame();
    case Kind::Background:
        // Does not ask the callback, so an end of the app is noticed at the next step that does.
        driver_.enterBackground();
        return true;
    case Kind::Foreground:
        driver_.enterForeground();
        return true;
    case Kind::Shot: {
        // `shot menu` and `shot menu.png` both write menu.png.
        std::filesystem::path file = step.text.ends_with(".png") ? step.text : step.text + ".png";
        std::string path = (std::filesystem::path(screenshotDir_) / file).string();
        std::error_code error;
        // The error code keeps this from throwing. It is not examined, since a folder that could
        // not be made shows up as a failed screenshot on the next line.
        std::filesystem::create_directories(screenshotDir_, error);
        if (!driver_.screenshot(path)) return fail("cannot write " + path);
        record.screenshot = file.string();
        return true;
    }
    case Kind::ExpectScene:
    case Kind::ExpectText:
    case Kind::ExpectTag:
    case Kind::ExpectSound:
        return expect(step);
    }
    return true;
}

// Checks the state as it stands without running a frame, so a script must wait first for anything
// that takes time to appear.
bool ScriptRunner::expect(const ScriptStep& step) {
    auto fail = [&](const std::string& why) {
        failure_ = scriptName_ + ":" + std::to_string(step.line) + ": expectation failed: " + step.source + " (" + why + ")";
        return false;
    };
    switch (step.kind) {
    case Kind::ExpectScene: {
        std::string running = runningSceneName();
        if (!sceneNameMatches(running, step.text)) return fail("the running scene is " + running);
        return true;
    }
    case Kind::ExpectText: {
        auto texts = driver_.visibleTexts();
        if (std::find(texts.begin(), texts.end(), step.text) != texts.end()) return true;
        std::string shown;
        for (const auto& text : texts) shown += (shown.empty() ? "\"" : ", \"") + text + "\"";
        return fail("visible texts: " + (shown.empty() ? std::string("none") : shown));
    }
    case Kind::ExpectTag: {
        int tag = int(step.numbers[0]);
        stage::Node* layer = runningLayer();
        if (layer) {
            // Looks at the layer's direct children only, while tap-tag searches the whole tree. A
            // tag on a grandchild can therefore be tapped but does not satisfy expect-tag.
            for (stage::Node* child : layer->getChildren()) {
                if (child->getTag() == tag && stage::TestDriver::isVisibleOnScreen(child)) return true;
            }
        }
        return fail("no visible child with tag " + std::to_string(tag) + " on " + runningSceneName());
    }
    case Kind::ExpectSound: {
        // Each expect-sound consumes the sound it matched, so two lines can check two sounds of one wait.
        const std::vector<stage::HeardSound>* log = heardLog();
        // A log cleared meanwhile starts over.
        if (log && soundMark_ > log->size()) soundMark_ = 0;
        // With heard files a, b, c and the mark at 0, matching b moves the mark to 2. That passes
        // over a as well, so a later `expect-sound a` needs a new one.
        for (size_t i = soundMark_; log && i < log->size(); ++i) {
            const std::string& file = (*log)[i].file;
            // The added slash makes the match start at a file or folder name: "click.mp3" matches
            // "sounds/click.mp3" but not "doubleclick.mp3".
            if (isAudible((*log)[i]) && (file == step.text || file.ends_with("/" + step.text))) {
                soundMark_ = i + 1;
                return true;
            }
        }
        std::string list;
        // A failed check leaves soundMark_ alone, so the message lists the audible sounds that
        // were searched.
        for (const auto& file : soundsSince(soundMark_)) list += (list.empty() ? "" : ", ") + file;
        return fail("heard since the previous expect-sound: " + (list.empty() ? std::string("nothing") : list));
    }
    default:
        return true;
    }
}

// Null when the stage has no audio, which callers treat as an empty log. The pointer is fetched
// anew for each use rather than stored.
const std::vector<stage::HeardSound>* ScriptRunner::heardLog() {
    stage::Audio* audio = stage::Stage::get().audio();
    return audio ? &audio->heardLog() : nullptr;
}

size_t ScriptRunner::heardCount() const {
    const auto* log = heardLog();
    return log ? log->size() : 0;
}

// A `first` at or beyond the end of the log gives an empty list. Inaudible entries are left out,
// although heardCount does count them, since it gives positions in the log.
std::vector<std::string> ScriptRunner::soundsSince(size_t first) const {
    std::vector<std::string> files;
    const auto* log = heardLog();
    for (size_t i = first; log && i < log->size(); ++i) {
        if (isAudible((*log)[i])) files.push_back((*log)[i].file);
    }
    return files;
}

}  // namespace desktop
