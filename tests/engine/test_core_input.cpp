// Input: touch listeners asked topmost first, claiming and swallowing, pausing with their node,
// fixed priorities, changes from inside callbacks, the back key, and no input during transitions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/runtime/keyboard_listener.h"
#include "engine/runtime/touch_listener.h"
#include "engine/runtime/fade_transition.h"
#include "engine/scene/node.h"

namespace stage {
namespace {

using testing::CoreTest;

// The tests attach listeners to nodes, feed touches or keys through the driver and compare the
// order in which callbacks ran. listen() does the attaching: it puts a node into the scene or
// under a given parent, and its callbacks append to log_. A press asks each listener in turn
// through onTouchBegan; those that return true get the later moves, the end or the cancel. The
// lists in log_ therefore show both who was asked and who claimed.
class TouchTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene_ = runScene();
    }

    // A node at `z` in the scene whose listener logs "<name>.<phase>" and claims when `claims`.
    TouchListener* listen(const std::string& name, int z, bool claims, bool swallow, Node* parent = nullptr) {
        Node* node = Node::create();
        (parent ? parent : scene_)->addChild(node, z);
        TouchListener* listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        // name and claims are captured by value, since the callbacks run long after listen() has
        // returned.
        listener->onTouchBegan = [=, this](Touch*, Event*) { log_.push_back(name + ".began"); return claims; };
        listener->onTouchMoved = [=, this](Touch* t, Event*) {
            log_.push_back(name + ".moved" + std::to_string(int(t->getDelta().x)));
        };
        listener->onTouchEnded = [=, this](Touch*, Event*) { log_.push_back(name + ".ended"); };
        listener->onTouchCancelled = [=, this](Touch*, Event*) { log_.push_back(name + ".cancelled"); };
        // The listener is bound to its node, so its turn follows the node's draw order, and it
        // falls silent when the node is paused or removed.
        Stage::get().eventDispatcher().addListener(listener, node);
        nodes_[name] = node;
        return listener;
    }

    Scene* scene_ = nullptr;
    std::vector<std::string> log_;
    // Plain pointers that own nothing: once a node is removed from its parent, its entry here may
    // point to freed memory.
    std::map<std::string, Node*> nodes_;
};

TEST_F(TouchTest, AskedTopmostFirstAndSwallowingStopsTheRest) {
    // Added in an order that differs from their z values, so the order of adding cannot explain
    // the result. "top" claims and swallows, and the other two are not even asked.
    listen("bottom", 0, true, false);
    listen("top", 2, true, true);
    listen("middle", 1, true, false);
    driver_.tap({10, 10});
    EXPECT_EQ(log_, (std::vector<std::string>{"top.began", "top.ended"}));
}

TEST_F(TouchTest, WithoutSwallowingEveryClaimerFollowsTheTouch) {
    listen("a", 0, true, false);
    listen("b", 1, false, false);  // looks but does not claim
    listen("c", 2, true, false);
    // "b" is asked but returns false, so it gets no move or end and does not keep the touch from
    // "a". The 5 is the x distance from 10 to 15.
    driver_.press({10, 10});
    driver_.move({15, 10});
    driver_.release({15, 10});
    EXPECT_EQ(log_, (std::vector<std::string>{"c.began", "b.began", "a.began", "c.moved5", "a.moved5", "c.ended",
                                              "a.ended"}));
}

TEST_F(TouchTest, DrawOrderFollowsTheTreeNotJustZ) {
    // A child drawn on top of its parent's later sibling only when its parent is above that sibling.
    Node* low = Node::create();
    scene_->addChild(low, 0);
    // A z of 100 counts only among the children of `low`. As `low` itself (0) lies under "high"
    // (1), "high" is asked first and swallows the touch.
    listen("lowChild", 100, true, true, low);
    listen("high", 1, true, true);
    listen("belowParent", -1, true, true, low);
    driver_.tap({1, 1});
    EXPECT_EQ(log_.front(), "high.began");
    log_.clear();
    // Raising the parent lifts its whole subtree above "high". The order must be worked out again,
    // although no listener was added or removed.
    low->setLocalZOrder(2);
    driver_.tap({1, 1});
    EXPECT_EQ(log_.front(), "lowChild.began");
}

TEST_F(TouchTest, PausedDisabledAndDetachedListenersHearNothing) {
    TouchListener* disabled = listen("disabled", 3, true, false);
    disabled->setEnabled(false);
    listen("paused", 2, true, false);
    nodes_["paused"]->pause();
    RefPtr<Node> detached = Node::create();
    TouchListener* loose = TouchListener::create();
    loose->onTouchBegan = [this](Touch*, Event*) { log_.push_back("loose"); return true; };
    Stage::get().eventDispatcher().addListener(loose, detached.get());
    listen("live", 1, true, false);
    driver_.tap({0, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"live.began", "live.ended"}));
    log_.clear();
    nodes_["paused"]->resume();
    // Once resumed, "paused" is asked before "live" again because of its higher z; it did not have
    // to be added a second time.
    driver_.tap({0, 0});
    EXPECT_EQ(log_.front(), "paused.began");
}

TEST_F(TouchTest, RemovingNodesAndListenersFromCallbacksIsSafe) {
    TouchListener* top = listen("top", 2, true, false);
    listen("below", 1, true, false);
    // "below" would have been asked next, so the dispatcher must not touch the listener that has
    // just been freed.
    top->onTouchBegan = [this](Touch*, Event*) {
        log_.push_back("top.began");
        nodes_["below"]->removeFromParent();  // frees it and its listener mid-dispatch
        return true;
    };
    driver_.press({0, 0});
    // Replaced between press and release; the release calls the new function. This one removes the
    // node of the very listener that is being called.
    top->onTouchEnded = [this](Touch*, Event*) {
        log_.push_back("top.ended");
        nodes_["top"]->removeFromParent();
    };
    driver_.release({0, 0});
    driver_.tap({0, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"top.began", "top.ended"}));
    // Both listeners left the dispatcher together with their nodes, without being removed by hand.
    EXPECT_EQ(Stage::get().eventDispatcher().listenerCount(), 0u);
}

TEST_F(TouchTest, FixedPrioritiesGoAroundTheSceneGraph) {
    listen("graph", 0, true, false);
    auto fixed = [this](const std::string& name) {
        TouchListener* l = TouchListener::create();
        l->onTouchBegan = [=, this](Touch*, Event*) { log_.push_back(name); return false; };
        return l;
    };
    // Lower numbers are asked earlier: -10, then -1, then the scene graph, then 5. They are added
    // out of order on purpose. The fixed listeners return false, so only "graph" hears the end of
    // the touch.
    Stage::get().eventDispatcher().addListenerWithPriority(fixed("after"), 5);
    Stage::get().eventDispatcher().addListenerWithPriority(fixed("first"), -10);
    Stage::get().eventDispatcher().addListenerWithPriority(fixed("second"), -1);
    driver_.tap({0, 0});
    EXPECT_EQ(log_, (std::vector<std::string>{"first", "second", "graph.began", "after", "graph.ended"}));
}

TEST_F(TouchTest, TouchesCarryTheirStartAndPreviousPoints) {
    TouchListener* l = listen("l", 0, true, false);
    std::vector<Vec2> seen;
    l->onTouchMoved = [&](Touch* t, Event*) { seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation()}; };
    // Three steps move the touch to x = 20, 30 and 40. Each move overwrites `seen`, so the values
    // compared are those of the last: start 10, previous 30, current 40.
    driver_.drag({10, 10}, {40, 10}, 3);
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 10}, {30, 10}, {40, 10}}));
}

TEST_F(TouchTest, BackKeyReachesKeyboardListenersAsCodeSix) {
    Node* node = Node::create();
    scene_->addChild(node);
    KeyboardListener* keys = KeyboardListener::create();
    std::vector<int> pressed;
    keys->onKeyPressed = [&](KeyCode key, Event*) { pressed.push_back(int(key)); };
    Stage::get().eventDispatcher().addListener(keys, node);
    driver_.pressBack();
    EXPECT_EQ(pressed, (std::vector<int>{6}));
    // Key listeners follow their node as well: while it is paused, the second press is not
    // recorded.
    node->pause();
    driver_.pressBack();
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(TouchTest, InputIsOffDuringATransitionAndBackAfter) {
    listen("old", 0, true, false);
    RefPtr<Scene> next = Scene::create();  // held across the frames before the switch
    Node* node = Node::create();
    next->addChild(node);
    TouchListener* fresh = TouchListener::create();
    fresh->onTouchBegan = [this](Touch*, Event*) { log_.push_back("new.began"); return true; };
    Stage::get().eventDispatcher().addListener(fresh, node);
    // Pressed and not released, so a claimed touch is still open when the transition begins. Its
    // owner must be told by a cancel, as it will never see the end.
    driver_.press({0, 0});
    Stage::get().replaceScene(FadeTransition::create(0.5f, next.get()));
    step();
    EXPECT_EQ(log_, (std::vector<std::string>{"old.began", "old.cancelled"}));  // held touch cancelled
    driver_.tap({0, 0});
    EXPECT_EQ(log_.size(), 2u);
    // The fade lasts 30 frames; with the step above, 32 have passed by now, so the new scene is
    // running and takes the tap.
    step(31);
    driver_.tap({0, 0});
    EXPECT_EQ(log_.back(), "new.began");
}

}  // namespace
}  // namespace stage
