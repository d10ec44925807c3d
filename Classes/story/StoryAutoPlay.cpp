/*
 * Turns a page's auto-play file into delayed actions on the page node, which call the touch
 * handling or the page turn when they fall due. start() stores the page and its number first,
 * because after() and turnPage() work from them; schedule() therefore needs an earlier start(). A
 * drag is a chain: each move schedules the next, and the last one releases.
 */
#include "Classes/story/StoryAutoPlay.h"

#include <algorithm>
#include <cmath>

#include "Classes/story/StoryAutoPlayFile.h"
#include "Classes/story/StoryInteraction.h"
#include "Classes/story/StoryNarration.h"
#include "Classes/story/StoryNavigation.h"
#include "Classes/story/StoryPageInfo.h"
#include "engine/actions/actions.h"
#include "engine/assets/file_system.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"

using namespace stage;

void StoryAutoPlay::after(float seconds, std::function<void()> step) {
    page_->runAction(Sequence::create({Delay::create(seconds), CallBack::create(std::move(step))}));
}

void StoryAutoPlay::start(Node& page, const StoryPageInfo& info, float extraDelay, bool narrationPlays,
                          float narrationStart) {
    page_ = &page;
    number_ = info.number;
    const std::string name = "story" + std::to_string(info.number) + "_auto.json";
    StoryAutoPlayFile file = StoryAutoPlayFile::parse(info.readFile(name, StoryAutoPlayFile::kMostBytes), info.visibleSize.height);
    if (!file.loaded) {
        logLine("story page %d: no auto-play file %s; the page turns %.0f s after its narration", info.number,
                info.storyFile(name).c_str(), kAfterNarrationSeconds);
        // The callback only begins the two-second wait, so the delay counts from the end of the
        // narration, not from the page start.
        if (narrationPlays) narration_.whenOver([this] { after(kAfterNarrationSeconds, [this] { turnPage(); }); });
        else after(narrationStart + kAfterNarrationSeconds, [this] { turnPage(); });
        // Runs beside the wait above as an upper limit. Both ask for number_ + 1, a fixed page
        // rather than "one further".
        after(kMostWaitSeconds, [this] { turnPage(); });
        return;
    }
    schedule(file, extraDelay);
}

void StoryAutoPlay::schedule(const StoryAutoPlayFile& file, float extra) {
    for (const StoryAutoTap& tap : file.taps) {
        Vec2 p = tap.point;
        after(tap.delay + extra, [this, p] {
            interaction_.pick(p);
            interaction_.release(p);
        });
    }
    for (const StoryAutoDrag& drag : file.drags) {
        // Decimal durations such as 0.32 do not divide 0.016 exactly in binary: a little slack keeps
        // them at their whole number of moves. A drag shorter than one move (outside the format)
        // still makes one.
        // The duration is bounded before it is counted in moves (it may be any float, even infinite).
        float seconds = std::isfinite(drag.duration) ? std::clamp(drag.duration, 0.0f, StoryAutoPlayFile::kMostDragSeconds)
                                                     : StoryAutoPlayFile::kMostDragSeconds;
        // A drag of 0.32 s from x = 0 to 100 gets 20 moves of 5. The minimum of 1 also keeps the
        // division below from dividing by zero.
        int steps = std::max(1, int(seconds / kMoveSeconds + 1e-3f));
        Vec2 from = drag.from, step = (drag.to - drag.from) / float(steps);
        after(drag.delay + extra, [this, from, step, steps] {
            interaction_.pick(from);
            after(kMoveSeconds, [this, from, step, steps] { moveStep(from, step, steps); });
        });
    }
    if (file.next) after(*file.next + extra, [this] { turnPage(); });
}

void StoryAutoPlay::turnPage() { navigation_.turnTo(number_ + 1); }

void StoryAutoPlay::moveStep(Vec2 p, Vec2 step, int steps) {
    // The point is used before the step is added, so the first move repeats the picked point. In
    // the example of 20 moves they go to 0, 5 ... 95, and the last call then releases at 100.
    interaction_.dragTo(p);
    p += step;
    if (steps < 2) {
        interaction_.release(p);
        return;
    }
    after(kMoveSeconds, [this, p, step, steps] { moveStep(p, step, steps - 1); });
}
