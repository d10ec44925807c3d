// Base of the input listeners: enabled flag, paused flag (set while its node is paused or not in the
// running scene) and the node it is bound to. Register one with the EventDispatcher.
#pragma once

#include "engine/base/ref.h"

namespace stage {

class Node;

class EventListener : public Ref {
public:
    enum class Kind { Touch, Keyboard };

    Kind getKind() const { return kind_; }
    // A disabled listener is skipped (default enabled).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Paused with its node; the dispatcher sets this.
    bool isPaused() const { return paused_; }
    // The node whose draw order places it, or null for a fixed-priority listener.
    Node* getBoundNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

}  // namespace stage
