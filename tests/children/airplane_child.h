// The airplane game's child: holds one finger on the screen and flies the plane in the middle of
// the sky, where nothing touches it, until a number comes near; then into that number's lane,
// unless a storm cloud comes first in it. The finger moves at most as fast as a child's hand.
#pragma once

#include <initializer_list>

#include "engine/base/geometry.h"
#include "tests/children/scripted_child.h"

class GameAirplane;

namespace children {

// True when `node` is a sprite showing one of the frames `names`.
bool shows(const stage::Node* node, std::initializer_list<const char*> names);
// Whether `node` shows a number / a storm cloud.
bool showsNumber(const stage::Node* node);
bool showsStorm(const stage::Node* node);

class AirplaneChild : public ScriptedChild {
public:
    // Where the finger first goes down.
    static constexpr stage::Vec2 kFingerDown{600, 300};

    explicit AirplaneChild(GameAirplane* game) : game_(game) {}

    // Puts the finger down now (play does so by itself once the plane can be held).
    void holdOn(stage::TestDriver& driver);
    // One frame: the finger put down once the plane can be held, then steered while the run plays.
    float play(stage::TestDriver& driver) override;
    void end(stage::TestDriver& driver) override;

    // Looks at the sky and moves the finger.
    void steer(stage::TestDriver& driver);

private:
    template <class Test>
    const stage::Node* nearestAhead(float planeX, Test test) const;

    GameAirplane* game_;
    stage::Vec2 finger_;
    bool holding_ = false;
};

}  // namespace children
