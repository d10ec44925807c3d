// The test driver: input and time through the stage's queues, lookups over the shown scene.
#include "engine/runtime/test_driver.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/app.h"
#include "engine/assets/assets.h"
#include "engine/render/render_backend.h"
#include "engine/runtime/stage.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace stage {
namespace {

// Depth-first over `node` and its subtree; stops when `visit` returns true.
bool walk(Node* node, const std::function<bool(Node*)>& visit) {
    if (!node) return false;
    // A parent is visited before its children, and a true result unwinds the whole recursion.
    // Visitors that collect nodes return false to see the full tree.
    if (visit(node)) return true;
    for (Node* child : node->getChildren())
        if (walk(child, visit)) return true;
    return false;
}

// Tells the sprites that show a picture file or a sheet frame, by the name a test or script gives.
class PictureMatcher {
public:
    // Resolves the name once, so testing many sprites needs no further lookups. The frame is held
    // by plain pointer, so a matcher should be short-lived.
    explicit PictureMatcher(const std::string& name) {
        Assets* assets = Stage::get().assets();
        // Without assets both fields stay empty and no sprite matches.
        if (!assets) return;
        if (assets->sheets().hasFrame(name)) frame_ = assets->sheets().frame(name);
        // Textures are known by their full path; one still shown after its store was emptied keeps it.
        std::string full = assets->files().fullPathForFilename(name);
        path_ = full.empty() ? name : full;
    }

    bool operator()(const Node* node) const {
        auto* sprite = dynamic_cast<const Sprite*>(node);
        if (!sprite || !sprite->getTexture()) return false;
        // A name can stand for a sheet frame and a file at once; either match is enough.
        if (frame_ && sprite->isFrameDisplayed(frame_)) return true;
        return !path_.empty() && sprite->getTexture()->debugName() == path_;
    }

private:
    const SpriteFrame* frame_ = nullptr;
    std::string path_;
};

}  // namespace

TestDriver::TestDriver(Application* app) : app_(app) {}

int TestDriver::framesFor(float seconds) const {
    float interval = Stage::get().getAnimationInterval();
    // The small tolerance absorbs float rounding: at 1/60 s, 0.5 s may come out just above 30 and
    // must still give 30 frames, not 31. A real remainder rounds up, so 0.51 s (30.6) gives 31.
    // Negative times give 0.
    return std::max(0, int(std::ceil(seconds / interval - 1e-4f)));
}

void TestDriver::stepFrames(int frames) {
    Stage& stage = Stage::get();
    // Passes the interval directly and never asks the clock, so the step does not depend on real
    // time.
    for (int i = 0; i < frames; ++i) stage.stepFrame(stage.getAnimationInterval());
}

void TestDriver::stepSeconds(float seconds) { stepFrames(framesFor(seconds)); }

void TestDriver::press(Vec2 point, int touchId) {
    Stage::get().queueTouch(TouchPhase::Began, touchId, point);
    stepFrames(1);
}

void TestDriver::move(Vec2 point, int touchId) {
    Stage::get().queueTouch(TouchPhase::Moved, touchId, point);
    stepFrames(1);
}

void TestDriver::release(Vec2 point, int touchId) {
    Stage::get().queueTouch(TouchPhase::Ended, touchId, point);
    stepFrames(1);
}

void TestDriver::cancel(Vec2 point, int touchId) {
    Stage::get().queueTouch(TouchPhase::Cancelled, touchId, point);
    stepFrames(1);
}

void TestDriver::tap(Vec2 point) {
    // Both events are dispatched in one batch, before that frame's actions, updates and timers
    // run.
    Stage::get().queueTouch(TouchPhase::Began, 0, point);
    Stage::get().queueTouch(TouchPhase::Ended, 0, point);
    stepFrames(1);
}

void TestDriver::drag(Vec2 from, Vec2 to, int steps) {
    press(from);
    // At least one step, which also keeps the division below away from zero.
    steps = std::max(1, steps);
    // From x = 0 to x = 100 in 4 steps, the moves land on 25, 50, 75 and 100. With the press and
    // the release that takes 6 frames.
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
    release(to);
}

bool TestDriver::tapNode(const Node* node) {
    // Only visibility is checked. The tap then goes through normal dispatch, so true means it was
    // sent, not that this node received it.
    if (!isVisibleOnScreen(node)) return false;
    tap(worldCentre(node));
    return true;
}

void TestDriver::pressBack() {
    Stage::get().queueKey(KeyCode::Back, true);
    Stage::get().queueKey(KeyCode::Back, false);
    stepFrames(1);
}

void TestDriver::enterBackground() {
    if (app_) app_->enterBackground();
}

void TestDriver::enterForeground() {
    if (app_) app_->enterForeground();
}

Scene* TestDriver::scene() const { return Stage::get().getActiveScene(); }

Node* TestDriver::findByTag(int tag) const {
    Node* found = nullptr;
    // The comma expression stores the node and yields true, which ends the walk at the first
    // match.
    walk(scene(), [&](Node* node) { return node->getTag() == tag ? (found = node, true) : false; });
    return found;
}

Node* TestDriver::findByText(const std::string& text) const {
    Node* found = nullptr;
    walk(scene(), [&](Node* node) { return node->getDisplayedText() == text ? (found = node, true) : false; });
    return found;
}

std::vector<Node*> TestDriver::findAllByTag(int tag) const {
    std::vector<Node*> found;
    walk(scene(), [&](Node* node) {
        if (node->getTag() == tag) found.push_back(node);
        return false;
    });
    return found;
}

std::vector<Node*> TestDriver::findAllShowing(const std::string& picture) const {
    PictureMatcher shows(picture);
    std::vector<Node*> found;
    walk(scene(), [&](Node* node) {
        if (shows(node)) found.push_back(node);
        return false;
    });
    return found;
}

// Resolves the name on each call; findAllShowing shares one matcher across the whole tree.
bool TestDriver::isShowing(const Node* node, const std::string& picture) { return PictureMatcher(picture)(node); }

Node* TestDriver::findVisibleShowing(const std::string& picture) const {
    PictureMatcher shows(picture);
    Node* found = nullptr;
    // The picture is tested first, so the climb through the parents is made only for matches.
    walk(scene(), [&](Node* node) { return shows(node) && isVisibleOnScreen(node) ? (found = node, true) : false; });
    return found;
}

std::vector<std::string> TestDriver::visibleTexts() const {
    std::vector<std::string> texts;
    walk(scene(), [&](Node* node) {
        std::string text = node->getDisplayedText();
        if (!text.empty() && isVisibleOnScreen(node)) texts.push_back(std::move(text));
        return false;
    });
    return texts;
}

bool TestDriver::isVisibleOnScreen(const Node* node) {
    if (!node || !node->isRunning() || node->getDisplayedOpacity() == 0) return false;
    // A node keeps its own flag when a parent is hidden, so each ancestor has to be asked.
    // Position is not considered: a node outside the design area can still pass.
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Vec2 TestDriver::worldCentre(const Node* node) {
    Size size = node->getContentSize();
    // The centre is taken in the node's own space, (50, 20) for 100x40 content, and then
    // converted.
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool TestDriver::screenshot(const std::string& path) { return Stage::get().saveScreenshot(path); }

PixelBuffer TestDriver::capture() { return Stage::get().capture(); }

}  // namespace stage
