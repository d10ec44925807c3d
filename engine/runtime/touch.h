// One finger (or the mouse) on the screen, in world design units, and the event wrapper that lets a
// listener stop an event from reaching the listeners after it.
#pragma once

#include "engine/base/geometry.h"

namespace stage {

class Node;

class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}

    int getId() const { return id_; }
    // Where the touch is now, where it was at the previous event and where it began (world units).
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Moves the touch to `location`, remembering the previous one.
    void moveTo(Vec2 location) { previous_ = location_; location_ = location; }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

// Passed to every listener callback.
class Event {
public:
    enum class Kind { Touch, Keyboard };
    explicit Event(Kind kind) : kind_(kind) {}

    Kind getKind() const { return kind_; }
    // Stops the event from reaching any further listener.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node the listener now being called is bound to (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Kind kind_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace stage
