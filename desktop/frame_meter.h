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
    FrameMeter();
    ~FrameMeter();
    FrameMeter(const FrameMeter&) = delete;
    FrameMeter& operator=(const FrameMeter&) = delete;

    // After every frame drawn.
    void afterFrame();
    // What the meter shows ("60 fps, 42 draw calls").
    std::string text() const;

    static std::string describe(double framesPerSecond, int drawCalls);

private:
    using Steady = std::chrono::steady_clock;
    stage::Label* label_ = nullptr;
    Steady::time_point since_ = Steady::now();
    int frames_ = 0;
};

}  // namespace desktop
