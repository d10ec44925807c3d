// Where frame time comes from. Real: the wall clock (what a window run uses). Virtual: every frame is
// exactly one frame interval long, so a test or a script repeats identically however fast it runs.
#pragma once

#include <chrono>

namespace stage {

class Clock {
public:
    enum class Mode { Real, Virtual };

    explicit Clock(Mode mode = Mode::Virtual);

    Mode mode() const { return mode_; }
    bool isVirtual() const { return mode_ == Mode::Virtual; }
    // Multiplies every frame's time (--speed); 1 by default.
    void setSpeed(float factor);
    float getSpeed() const { return speed_; }

    // Seconds the next frame advances the scene: the frame interval on the virtual clock, the real
    // time since the previous call on the real clock (capped so a stall does not jump the game ahead).
    float nextFrameDelta(float frameInterval);
    // Real clock: seconds to wait until the next frame is due; virtual clock: 0.
    double secondsUntilNextFrame(float frameInterval) const;
    // Scene seconds handed out so far.
    double elapsedSeconds() const { return elapsed_; }
    // Forgets the time spent away (after a pause of the frame loop) so the next real frame is short.
    void resetReference();

    // Longest real frame step, in seconds.
    static constexpr float kMaxRealStep = 0.25f;

private:
    using Steady = std::chrono::steady_clock;
    Mode mode_;
    float speed_ = 1;
    double elapsed_ = 0;
    Steady::time_point last_;
    bool hasLast_ = false;
};

}  // namespace stage
