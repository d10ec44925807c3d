// Actions that happen in one step: call a function, show, hide, toggle visibility, remove the
// target from its parent, place it, flip it.
#pragma once

#include <functional>

#include "engine/actions/action.h"
#include "engine/base/geometry.h"

namespace stage {

// Calls a function (optionally with the target).
class CallBack : public InstantAction {
public:
    static CallBack* create(std::function<void()> fn);
    static CallBack* createWithNode(std::function<void(Node*)> fn);
    bool init(std::function<void()> fn, std::function<void(Node*)> withNode);
    void update(float t) override;
    CallBack* clone() const override;
    CallBack* reverse() const override;

private:
    std::function<void()> fn_;
    std::function<void(Node*)> withNode_;
};

class Show : public InstantAction {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
    InstantAction* reverse() const override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
    InstantAction* reverse() const override;
};

class ToggleVisibility : public InstantAction {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float t) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
};

// Removes the target from its parent (stopping its actions and timers when `cleanup`).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup) { cleanup_ = cleanup; return true; }
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    bool cleanup_ = true;
};

class Place : public InstantAction {
public:
    static Place* create(Vec2 position);
    bool init(Vec2 position) { position_ = position; return true; }
    void update(float t) override;
    Place* clone() const override;

private:
    Vec2 position_;
};

// Sets a sprite target's horizontal (FlipX) or vertical (FlipY) mirroring; other nodes are left alone.
class FlipX : public InstantAction {
public:
    static FlipX* create(bool flipped);
    bool init(bool flipped) { flipped_ = flipped; return true; }
    void update(float t) override;
    FlipX* clone() const override;
    FlipX* reverse() const override;

private:
    bool flipped_ = false;
};

class FlipY : public InstantAction {
public:
    static FlipY* create(bool flipped);
    bool init(bool flipped) { flipped_ = flipped; return true; }
    void update(float t) override;
    FlipY* clone() const override;
    FlipY* reverse() const override;

private:
    bool flipped_ = false;
};

}  // namespace stage
