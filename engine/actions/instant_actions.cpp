// Instant actions.
#include "engine/actions/instant_actions.h"

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace stage {
namespace {

// Performs one-step changes on a target node: run a function, change visibility, position or
// mirroring, or detach the node. The work happens in update, which ignores its progress argument,
// so a single call does the whole job. The target must be set before that call, since most of
// these use it without a check. Clones carry the same settings, and reversing gives the opposite
// action where there is one, otherwise the same action again.
template <class T, class... Args>
T* make(Args&&... args) {
    return makeAutoreleased<T>(std::forward<Args>(args)...);
}

}  // namespace

// Fills only the plain function; the null leaves the node version empty, which is how update tells
// the two kinds apart.
CallBack* CallBack::create(std::function<void()> fn) { return makeAutoreleased<CallBack>(std::move(fn), nullptr); }
CallBack* CallBack::createWithNode(std::function<void(Node*)> fn) { return makeAutoreleased<CallBack>(nullptr, std::move(fn)); }

bool CallBack::init(std::function<void()> fn, std::function<void(Node*)> withNode) {
    fn_ = std::move(fn);
    withNode_ = std::move(withNode);
    return true;
}

void CallBack::update(float) {
    // Copies: the call may stop this action and drop the last reference to the closure's owner.
    Node* target = target_;
    // The plain function wins if both are set, and nothing happens if both are empty.
    if (fn_) {
        auto fn = fn_;
        fn();
    } else if (withNode_) {
        auto fn = withNode_;
        fn(target);
    }
}

// Copies the function objects, so anything they capture by pointer or reference is shared between
// the clones.
CallBack* CallBack::clone() const { return makeAutoreleased<CallBack>(fn_, withNode_); }
CallBack* CallBack::reverse() const { return clone(); }

void Show::update(float) { target_->setVisible(true); }
Show* Show::create() { return makeAutoreleased<Show>(); }
Show* Show::clone() const { return create(); }
InstantAction* Show::reverse() const { return Hide::create(); }

void Hide::update(float) { target_->setVisible(false); }
Hide* Hide::create() { return makeAutoreleased<Hide>(); }
Hide* Hide::clone() const { return create(); }
InstantAction* Hide::reverse() const { return Show::create(); }

void ToggleVisibility::update(float) { target_->setVisible(!target_->isVisible()); }
ToggleVisibility* ToggleVisibility::create() { return makeAutoreleased<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling twice restores the first state, so a toggle is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

// Detaching may release the target, so nothing here touches it afterwards.
void RemoveSelf::update(float) { target_->removeFromParent(cleanup_); }
RemoveSelf* RemoveSelf::create(bool cleanup) { return makeAutoreleased<RemoveSelf>(cleanup); }
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
// The reverse removes the node as well; it does not put it back.
RemoveSelf* RemoveSelf::reverse() const { return create(cleanup_); }

void Place::update(float) { target_->setPosition(position_); }
Place* Place::create(Vec2 position) { return makeAutoreleased<Place>(position); }
Place* Place::clone() const { return create(position_); }

void FlipX::update(float) {
    // The cast gives null for a target that is not a sprite, and the action then does nothing.
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedX(flipped_);
}
FlipX* FlipX::create(bool flipped) { return makeAutoreleased<FlipX>(flipped); }
FlipX* FlipX::clone() const { return create(flipped_); }
// Sets the opposite flag rather than restoring the earlier state: reversing FlipX(true) always
// leaves the sprite unflipped, even if it was flipped beforehand.
FlipX* FlipX::reverse() const { return create(!flipped_); }

void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedY(flipped_);
}
FlipY* FlipY::create(bool flipped) { return makeAutoreleased<FlipY>(flipped); }
FlipY* FlipY::clone() const { return create(flipped_); }
FlipY* FlipY::reverse() const { return create(!flipped_); }

}  // namespace stage
