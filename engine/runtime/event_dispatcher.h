// Delivers touches and keys to listeners. Listeners bound to a node are ordered by the node's place
// in the drawing of the running scene (topmost first) and pause with it; fixed-priority listeners
// come before them (priority < 0) or after them (priority > 0), lower first.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/runtime/keyboard_listener.h"
#include "engine/runtime/touch.h"
#include "engine/runtime/touch_listener.h"

namespace stage {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // ---- registration (the dispatcher retains the listener; a listener is registered once)
    // Binds `listener` to `node`: ordered by draw order, paused while the node is paused.
    void addListener(EventListener* listener, Node* node);
    // A listener bound to no node; `priority` must not be 0.
    void addListenerWithPriority(EventListener* listener, int priority);
    void removeListener(EventListener* listener);
    // Removes the listeners bound to `node` (and to its descendants when `recursive`).
    void removeListenersForNode(Node* node, bool recursive = false);
    void removeAllListeners();

    // ---- pausing with nodes (Node::pause / resume call these)
    void pauseListenersForNode(Node* node, bool recursive = false);
    void resumeListenersForNode(Node* node, bool recursive = false);

    // ---- dispatch (the stage calls these with queued input; positions in world design units)
    void dispatchTouch(TouchPhase phase, int touchId, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);
    // Cancels every touch in progress (listeners that claimed one get onTouchCancelled).
    void cancelAllTouches();
    // While disabled (during scene transitions) input is dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Number of registered listeners.
    size_t listenerCount() const { return listeners_.size(); }

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<RefPtr<TouchListener>> claimedBy;
    };
    // Listeners of `kind` in dispatch order, each retained for the duration of the dispatch.
    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Kind kind) const;
    void collectInDrawOrder(Node* node, EventListener::Kind kind, std::vector<RefPtr<EventListener>>& out) const;
    void forEachNodeListener(Node* node, bool recursive, void (*fn)(EventListener&));
    static bool isDeliverable(const EventListener& listener);
    void releaseClaims(const TouchListener* listener);

    std::vector<EventListener*> listeners_;
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    std::unordered_map<int, ActiveTouch> touches_;
    bool enabled_ = true;
};

}  // namespace stage
