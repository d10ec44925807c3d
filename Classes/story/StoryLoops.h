// The two action shapes the page's endless scrolls and loops are made of.
#pragma once

#include <initializer_list>

#include "engine/actions/actions.h"

namespace StoryLoops {

// An action that repeats `steps` forever.
inline stage::RepeatForever* forever(std::initializer_list<stage::FiniteTimeAction*> steps) {
    return stage::RepeatForever::create(stage::Sequence::create(steps));
}

// An instant move by `delta` (the wrap-around step of an endless scroll).
inline stage::MoveBy* jumpBy(stage::Vec2 delta) { return stage::MoveBy::create(0, delta); }

}  // namespace StoryLoops
