// Event dispatch. The order of node-bound listeners is worked out at each event from the running
// scene's drawing order (events are rare next to frames, so nothing is cached to go stale).
#include "engine/runtime/event_dispatcher.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace stage {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllListeners(); }

// ---- registration

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logLine("EventDispatcher: listener or node missing; not added");
        return;
    }
    if (listener->registered_) {
        logLine("EventDispatcher: listener already registered; not added again");
        return;
    }
    // The dispatcher owns one reference per registration; removeListener gives it back.
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener added to a node that is not running starts paused and gets nothing until
    // resumeListenersForNode clears the flag.
    listener->paused_ = !node->isRunning();
    listeners_.push_back(listener);
    byNode_[node].push_back(listener);
}

void EventDispatcher::addListenerWithPriority(EventListener* listener, int priority) {
    if (!listener || listener->registered_) {
        logLine("EventDispatcher: listener missing or already registered; not added");
        return;
    }
    if (priority == 0) {
        logLine("EventDispatcher: priority 0 belongs to node-bound listeners; using 1");
        priority = 1;
    }
    listener->retain();
    listener->registered_ = true;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    listeners_.push_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    // A second removal does nothing, so each retain is matched by one release.
    if (!listener || !listener->registered_) return;
    // Cleared first because a dispatch in progress may still hold this listener in its snapshot;
    // isDeliverable then skips it.
    listener->registered_ = false;
    std::erase(listeners_, listener);
    if (listener->node_) {
        auto it = byNode_.find(listener->node_);
        if (it != byNode_.end()) {
            std::erase(it->second, listener);
            if (it->second.empty()) byNode_.erase(it);
        }
    }
    // Touches it had claimed forget it, so their later phases no longer reach it.
    if (listener->getKind() == EventListener::Kind::Touch) releaseClaims(static_cast<TouchListener*>(listener));
    listener->node_ = nullptr;
    // Comes last because it may free the listener.
    listener->release();
}

void EventDispatcher::releaseClaims(const TouchListener* listener) {
    for (auto& [id, active] : touches_)
        std::erase_if(active.claimedBy, [listener](const RefPtr<TouchListener>& l) { return l.get() == listener; });
}

void EventDispatcher::removeListenersForNode(Node* node, bool recursive) {
    auto it = byNode_.find(node);
    if (it != byNode_.end()) {
        // A copy, because removeListener erases from the bound list and drops the map entry once
        // that list is empty.
        std::vector<EventListener*> bound = it->second;
        for (EventListener* listener : bound) removeListener(listener);
    }
    if (recursive)
        for (Node* child : node->getChildren()) removeListenersForNode(child, true);
}

void EventDispatcher::removeAllListeners() {
    // A copy again, since each removal shortens listeners_.
    std::vector<EventListener*> all = listeners_;
    for (EventListener* listener : all) removeListener(listener);
    touches_.clear();
}

// ---- pausing

void EventDispatcher::forEachNodeListener(Node* node, bool recursive, void (*fn)(EventListener&)) {
    auto it = byNode_.find(node);
    if (it != byNode_.end())
        for (EventListener* listener : it->second) fn(*listener);
    if (recursive)
        for (Node* child : node->getChildren()) forEachNodeListener(child, true, fn);
}

// Only sets a flag: the listeners keep their registration, their order and their touch claims, and
// are skipped while paused.
void EventDispatcher::pauseListenersForNode(Node* node, bool recursive) {
    forEachNodeListener(node, recursive, [](EventListener& l) { l.paused_ = true; });
}

void EventDispatcher::resumeListenersForNode(Node* node, bool recursive) {
    forEachNodeListener(node, recursive, [](EventListener& l) { l.paused_ = false; });
}

// ---- ordering

bool EventDispatcher::isDeliverable(const EventListener& listener) {
    // Checked just before each callback and not when the list is built, since an earlier callback
    // may have removed, disabled or paused a listener further down.
    return listener.registered_ && listener.enabled_ && !listener.paused_;
}

void EventDispatcher::collectInDrawOrder(Node* node, EventListener::Kind kind,
                                         std::vector<RefPtr<EventListener>>& out) const {
    // The split below stops at the first child whose z order is not negative, so the children must
    // be in order first.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children with negative z come before the node itself, the rest after it: z orders -1, 0 and
    // 2 give -1, node, 0, 2, which orderedListeners reverses to 2, 0, node, -1.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectInDrawOrder(children[i], kind, out);
    auto it = byNode_.find(node);
    if (it != byNode_.end())
        for (EventListener* listener : it->second)
            if (listener->getKind() == kind) out.emplace_back(listener);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], kind, out);
}

// Builds the delivery order: negative priorities, then node-bound listeners from the topmost node
// down, then positive priorities, for example -5, -1, nodes, 1, 10. Node-bound listeners are found
// by walking the active scene, so those on nodes outside it are left out. The RefPtrs keep each
// listener alive while callbacks remove others or themselves.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Kind kind) const {
    std::vector<RefPtr<EventListener>> before, graph, after;
    for (EventListener* listener : listeners_) {
        if (listener->getKind() != kind || listener->node_) continue;
        (listener->fixedPriority_ < 0 ? before : after).emplace_back(listener);
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    // Stable, so listeners of equal priority stay in the order they were added.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    if (!byNode_.empty()) {
        if (Scene* scene = Stage::get().getActiveScene()) collectInDrawOrder(scene, kind, graph);
        // The reversal also applies within one node: of its listeners, the one added last is asked
        // first.
        std::reverse(graph.begin(), graph.end());  // topmost (drawn last) first
    }
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// ---- dispatch

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 location) {
    if (!enabled_) return;
    Event event(Event::Kind::Touch);
    if (phase == TouchPhase::Began) {
        // The nested call tells the old claimers and erases their entry, so the new touch starts
        // without them.
        if (touches_.count(touchId)) dispatchTouch(TouchPhase::Cancelled, touchId, location);  // a lost release
        ActiveTouch active{Touch(touchId, location), {}};
        for (const RefPtr<EventListener>& listener : orderedListeners(EventListener::Kind::Touch)) {
            if (!isDeliverable(*listener)) continue;
            auto* touchListener = static_cast<TouchListener*>(listener.get());
            if (!touchListener->onTouchBegan) continue;
            event.setCurrentTarget(listener->node_);
            auto began = touchListener->onTouchBegan;  // the callback may replace itself
            bool claimed = began(&active.touch, &event);
            // The callback may have removed its own listener. This touch is not in touches_ yet,
            // so releaseClaims could not have dropped the claim, and the check keeps it from being
            // recorded.
            if (claimed && listener->registered_) {
                active.claimedBy.emplace_back(touchListener);
                // Swallowing needs a successful claim, while a stopped event ends the loop whether
                // or not the listener claimed the touch.
                if (touchListener->isSwallowTouches()) break;
            }
            if (event.isStopped()) break;
        }
        // Stored only if claimed; without an entry, the later phases of this touch return early.
        if (!active.claimedBy.empty()) touches_[touchId] = std::move(active);
        return;
    }
    auto it = touches_.find(touchId);
    if (it == touches_.end()) return;  // nobody claimed it
    it->second.touch.moveTo(location);
    // Callbacks may add or erase touches, which can invalidate the iterator, so the loop works on
    // copies of the touch and its claimers.
    Touch touch = it->second.touch;
    std::vector<RefPtr<TouchListener>> claimers = it->second.claimedBy;
    // Erased before the callbacks run, so one that calls cancelAllTouches does not end the same
    // touch twice.
    if (phase != TouchPhase::Moved) touches_.erase(it);
    for (const RefPtr<TouchListener>& listener : claimers) {
        if (!isDeliverable(*listener)) continue;
        event.setCurrentTarget(listener->getBoundNode());
        const auto& callback = phase == TouchPhase::Moved  ? listener->onTouchMoved
                               : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                            : listener->onTouchCancelled;
        if (callback) {
            auto call = callback;  // the callback may replace itself
            call(&touch, &event);
        }
        if (event.isStopped()) break;
    }
    if (phase == TouchPhase::Moved) {
        // Looked up again because a callback may have ended this touch; if it is still there, it
        // takes over the copy the callbacks were given.
        auto again = touches_.find(touchId);
        if (again != touches_.end()) again->second.touch = touch;
    }
}

void EventDispatcher::cancelAllTouches() {
    // Ids are collected first because each cancel erases an entry from touches_, and each is
    // looked up again in case an earlier callback already ended that touch.
    std::vector<int> ids;
    for (const auto& [id, active] : touches_) ids.push_back(id);
    for (int id : ids) {
        auto it = touches_.find(id);
        if (it != touches_.end()) dispatchTouch(TouchPhase::Cancelled, id, it->second.touch.getLocation());
    }
}

// Keys have no claims: press and release each run down the whole order until a callback stops the
// event, so a listener can get a release without having seen the press.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    Event event(Event::Kind::Keyboard);
    for (const RefPtr<EventListener>& listener : orderedListeners(EventListener::Kind::Keyboard)) {
        if (!isDeliverable(*listener)) continue;
        auto* keyListener = static_cast<KeyboardListener*>(listener.get());
        // Copied, so the callback can replace itself on the listener while it runs.
        auto callback = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        if (!callback) continue;
        event.setCurrentTarget(listener->node_);
        callback(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace stage
