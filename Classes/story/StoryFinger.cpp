/*
 * Turns a finger's press, movement and lift into page actions. A press is filtered and its start
 * point kept; movement drags what was picked up or is measured as a swipe; a lift closes the open
 * bar or releases at the point. The swipe test relies on the start point set at the press and on
 * the seconds update() adds each frame. listen() has to come first, as it supplies the page,
 * number and height.
 */
#include "Classes/story/StoryFinger.h"

#include <cmath>

#include "Classes/frame/GameKit.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/story/StoryBackground.h"
#include "Classes/story/StoryInteraction.h"
#include "Classes/story/StoryNavigation.h"
#include "engine/runtime/event_dispatcher.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/touch.h"
#include "engine/runtime/touch_listener.h"

using namespace stage;

namespace {

bool autoPlaying() { return PlaySettings::autoPlay(); }

}  // namespace

void StoryFinger::listen(Node& page, int number, float visibleHeight) {
    page_ = &page;
    number_ = number;
    height_ = visibleHeight;
    TouchListener* touches = TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* t, Event*) { return began(t); };
    touches->onTouchMoved = [this](Touch* t, Event*) { moved(t); };
    touches->onTouchEnded = [this](Touch* t, Event*) { ended(t); };
    touches->onTouchCancelled = [this](Touch* t, Event*) { ended(t); };
    Stage::get().eventDispatcher().addListener(touches, &page);
}

void StoryFinger::update(float dt) {
    if (swipeTimerRunning_) swipeTimer_ += dt;
}

bool StoryFinger::began(Touch* touch) {
    if (navigation_.turning() || navigation_.leaving()) return false;
    Vec2 p = touch->getLocation();
    bool barOpen = navigation_.barOpen();
    if (barOpen && p.y > height_ - StoryNavigation::kBarHeight) return false;
    // The gate is asked last, so a touch refused by the earlier tests does not reach it.
    if (!barOpen && (!background_.touchesAllowed() || touch->getId() != 0 || !gate_.tryPass(page_))) return false;
    // Under the open bar a touch only closes it (when it ends), so nothing is picked up.
    if (!barOpen && !autoPlaying()) interaction_.pick(p);
    swipeTimer_ = 0;
    swipeTimerRunning_ = true;
    start_ = p;
    return true;
}

void StoryFinger::moved(Touch* touch) {
    Vec2 p = touch->getLocation();
    // A held object (index 0 or more) rules out a swipe; a tap-only one does not.
    if (interaction_.dragTarget() < 0) {
        float dx = p.x - start_.x;
        // Average pace since the press: 100 points in 0.1 s is 0.001 s a point and passes, in 0.2
        // s it is 0.002 and fails. Testing the distance first also keeps dx = 0 out of the
        // division.
        bool fast = std::abs(dx) > kSwipeDistance && swipeTimer_ / std::abs(dx) < kSwipeSecondsPerPoint;
        bool clearOfBar = !navigation_.barOpen() || p.y <= height_ - StoryNavigation::kBarHeight;
        if (fast && clearOfBar) {
            if (dx < 0) navigation_.turnTo(number_ + 1);
            else if (number_ >= 2) navigation_.turnTo(number_ - 1);
        }
    }
    if (autoPlaying()) return;
    interaction_.dragTo(p);
}

void StoryFinger::ended(Touch* touch) {
    // A swipe in moved() may have begun a turn already; its lift must not count as a tap too.
    if (navigation_.turning()) return;
    if (navigation_.barOpen()) {
        navigation_.closeBar();
        return;
    }
    swipeTimerRunning_ = false;
    Vec2 p = touch->getLocation();
    if (!autoPlaying()) interaction_.release(p);
    GameKit::showStarBurst(page_, p, kTouchStarZ);
}
