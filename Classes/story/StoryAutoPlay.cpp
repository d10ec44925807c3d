#include "Classes/story/StoryAutoPlay.h"

#include "Classes/story/StoryAutoPlayFile.h"
#include "Classes/story/StoryScene.h"
#include "engine/actions/actions.h"
#include "engine/assets/file_system.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"

using namespace stage;

namespace {

void after(StoryScene& page, float seconds, std::function<void()> step) {
    page.runAction(Sequence::create({Delay::create(seconds), CallBack::create(std::move(step))}));
}

}  // namespace

namespace StoryAutoPlay {

void schedule(StoryScene& page) {
    std::string path = page.storyDir + "story" + std::to_string(page.pageNumber) + "_auto.json";
    StoryAutoPlayFile file = StoryAutoPlayFile::parse(Stage::get().files().getStringFromFile(path), page.visibleSize.height);
    if (!file.loaded) {
        logLine("story page %d: no auto-play file %s; the page waits for a finger", page.pageNumber, path.c_str());
        return;
    }
    const float extra = page.tutorialWasShown ? 0 : kTutorialDelay;
    for (const StoryAutoTap& tap : file.taps) {
        Vec2 p = tap.point;
        after(page, tap.delay + extra, [&page, p] {
            page.myTouchBegan(p);
            page.myTouchEnded(p);
        });
    }
    for (const StoryAutoDrag& drag : file.drags) {
        // Decimal durations such as 0.32 do not divide 0.016 exactly in binary: a little slack keeps
        // them at their whole number of moves. A drag shorter than one move (outside the format)
        // still makes one.
        int steps = std::max(1, int(drag.duration / kMoveSeconds + 1e-3f));
        Vec2 from = drag.from, step = (drag.to - drag.from) / float(steps);
        after(page, drag.delay + extra, [&page, from, step, steps] {
            page.myTouchBegan(from);
            after(page, kMoveSeconds, [&page, from, step, steps] { page.autoTouchMoved(from, step, steps); });
        });
    }
    if (file.next) after(page, *file.next + extra, [&page] { page.nextScene(page.pageNumber + 1); });
}

void moveStep(StoryScene& page, Vec2 p, Vec2 step, int steps) {
    if (page.dragTarget >= 0 && page.pickedNode) page.pickedNode->setPosition(page.pickedOrigin + (p - page.lastTouchPoint));
    p += step;
    if (steps < 2) {
        page.myTouchEnded(p);
        return;
    }
    after(page, kMoveSeconds, [&page, p, step, steps] { page.autoTouchMoved(p, step, steps - 1); });
}

}  // namespace StoryAutoPlay
