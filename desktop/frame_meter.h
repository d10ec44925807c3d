// The makers' frame meter (--fps): frames per second of real time and the draw calls of the last frame,
// in the top-left corner over every scene, refreshed twice a second. It stands outside the scene graph,
// so no scene sees it and no test of a scene counts it.
#pragma once

#include <chrono>
#include <string>

namespace stage {
class Label;
}

namespace desktop {

class FrameMeter {
public:
    using Steady = std::chrono::steady_clock;

    explicit FrameMeter(Steady::time_point start = Steady::now());
    ~FrameMeter();
    FrameMeter(const FrameMeter&) = delete;
    FrameMeter& operator=(const FrameMeter&) = delete;

    // After every frame drawn, at real time `now`.
    void afterFrame(Steady::time_point now = Steady::now());
    // What the meter shows ("60 fps, 42 draw calls").
    std::string text() const;

    static std::string describe(double framesPerSecond, int drawCalls);

private:
    stage::Label* label_ = nullptr;
    Steady::time_point since_;
    int frames_ = 0;
};

}  // namespace desktop
