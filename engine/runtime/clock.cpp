// The frame clock.
#include "engine/runtime/clock.h"

#include <algorithm>

namespace stage {

Clock::Clock(Mode mode) : mode_(mode) {}

// Zero, negative and NaN factors all fall back to 1.
void Clock::setSpeed(float factor) { speed_ = factor > 0 ? factor : 1; }

float Clock::nextFrameDelta(float frameInterval) {
    float dt = frameInterval;
    if (mode_ == Mode::Real) {
        Steady::time_point now = Steady::now();
        dt = hasLast_ ? std::chrono::duration<float>(now - last_).count() : frameInterval;
        // Clamped before the speed applies, so a 2-second stall at speed 4 returns 0.25 * 4 = 1
        // second.
        dt = std::clamp(dt, 0.0f, kMaxRealStep);
        last_ = now;
        hasLast_ = true;
    }
    dt *= speed_;
    elapsed_ += dt;
    return dt;
}

double Clock::secondsUntilNextFrame(float frameInterval) const {
    if (mode_ == Mode::Virtual || !hasLast_) return 0;
    double since = std::chrono::duration<double>(Steady::now() - last_).count();
    return std::max(0.0, double(frameInterval) - since);
}

// The next real step then equals frameInterval, and secondsUntilNextFrame returns 0 until that
// step is taken.
void Clock::resetReference() { hasLast_ = false; }

}  // namespace stage
