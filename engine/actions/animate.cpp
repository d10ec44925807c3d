// Animate: frame animations on sprites.
#include "engine/actions/animate.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/animation_store.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"

namespace stage {

// Turns elapsed seconds into a frame index and puts that frame on the target sprite. init works
// out when each frame starts within one loop, and startWithTarget remembers the sprite's present
// frame so that stop can put it back. Both update and updateAtSeconds end in showAt, which folds
// the time into one loop, searches the start times and touches the sprite only when the index
// changes.
Animate* Animate::create(Animation* animation) { return makeAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation || animation->getFrames().empty()) {
        logLine("Animate: animation missing or without frames");
        return false;
    }
    animation_ = animation;
    frameStarts_.clear();
    double at = 0;
    for (const Animation::Frame& frame : animation->getFrames()) {
        frameStarts_.push_back(at);
        // With delay units 1, 2, 1 and 0.1 s per unit, the starts are 0, 0.1 and 0.3, and the loop
        // lasts 0.4 s.
        at += double(frame.delayUnits) * animation->getDelayPerUnit();
    }
    loopDuration_ = at;
    return initWithDuration(float(loopDuration_ * animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    currentFrame_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite ? sprite->getSpriteFrame() : nullptr;
    if (!sprite) logLine("Animate: the target is not a sprite; nothing to animate");
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_->getRestoreOriginalFrame() && originalFrame_) sprite->setSpriteFrame(originalFrame_.get());
    // Comes last because it clears target_, which the restore above needs.
    IntervalAction::stop();
}

void Animate::update(float t) { showAt(t >= 1 ? double(duration_) : double(t) * duration_); }

void Animate::showAt(double seconds) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    const auto& frames = animation_->getFrames();
    int index;
    if (seconds + kTimeTolerance >= duration_) {
        index = int(frames.size()) - 1;  // finished: the last frame stays (or the original, on stop)
    } else if (loopDuration_ <= 0) {
        // A loop without length has no position to look up, and fmod by zero would give NaN.
        index = 0;
    } else {
        double inLoop = std::fmod(seconds, loopDuration_);
        // Finds the first frame that starts later than now; the one before it is due. With starts
        // 0, 0.1 and 0.3, a time of 0.25 stops at index 2, so frame 1 shows.
        auto after = std::upper_bound(frameStarts_.begin(), frameStarts_.end(), inLoop + kTimeTolerance);
        index = std::max(0, int(after - frameStarts_.begin()) - 1);
    }
    if (index == currentFrame_) return;
    currentFrame_ = index;
    if (SpriteFrame* frame = frames[size_t(index)].frame.get()) sprite->setSpriteFrame(frame);
}

Animate* Animate::clone() const { return create(animation_.get()); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> backwards;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it)
        backwards.push_back(it->frame.get());
    Animation* reversed = Animation::create(backwards, animation_->getDelayPerUnit(), animation_->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace stage
