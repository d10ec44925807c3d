/*
 * Shuts a flag when a touch passes and lets a delayed action on the owner reopen it.
 */
#include "Classes/frame/TouchGate.h"

#include "engine/actions/actions.h"
#include "engine/scene/node.h"

bool TouchGate::tryPass(stage::Node* owner) {
    if (locked_) return false;
    locked_ = true;
    owner->runAction(stage::Sequence::create(
        {stage::Delay::create(kDebounceSeconds), stage::CallBack::create([this] { open(); })}));
    return true;
}
