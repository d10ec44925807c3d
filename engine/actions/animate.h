// Plays a frame animation on a sprite target: each frame shows for its delay units x the
// animation's delay per unit, the whole run `loops` times; with restoreOriginalFrame the sprite
// goes back to the frame it showed before. Loops = the largest unsigned value plays without end.
#pragma once

#include "engine/actions/action.h"
#include <vector>

#include "engine/base/ref.h"

namespace stage {

class Animation;
class SpriteFrame;

class Animate : public IntervalAction {
public:
    // Null (with a log line) when `animation` is null or has no frames.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // By time directly: an endless animation is too long for float progress.
    void updateAtSeconds(double seconds) override { showAt(seconds); }
    Animate* clone() const override;
    Animate* reverse() const override;
    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last (-1 before the first).
    int getCurrentFrameIndex() const { return currentFrame_; }

private:
    // Shows the frame due `seconds` after the start.
    void showAt(double seconds);
    RefPtr<Animation> animation_;
    std::vector<double> frameStarts_;  // seconds into one loop at which each frame starts
    RefPtr<SpriteFrame> originalFrame_;
    int currentFrame_ = -1;
    double loopDuration_ = 0;
};

}  // namespace stage
