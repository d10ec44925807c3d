// The frame meter; see frame_meter.h.
#include "desktop/frame_meter.h"

#include <cmath>

#include "engine/render/renderer.h"
#include "engine/runtime/stage.h"
#include "engine/scene/label.h"

namespace desktop {

namespace {
// Debian's font package; the meter needs nothing from the app's content.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr double kRefreshSeconds = 0.5;
}  // namespace

FrameMeter::FrameMeter(Steady::time_point start) : since_(start) {
    label_ = stage::Label::create(describe(0, 0), kFont, 16);
    // Held for the meter's lifetime; the destructor's release is the other half of this pair.
    label_->retain();
    // Anchored at its top-left corner, so a longer text grows to the right and the corner stays
    // put.
    label_->setAnchorPoint({0, 1});
    label_->setPosition({6, stage::Stage::get().getDesignResolution().height - 4});
    label_->setColor({255, 255, 80});
    label_->enableOutline({0, 0, 0, 255}, 2);
    stage::Stage::get().setOverlay(label_);
}

FrameMeter::~FrameMeter() {
    stage::Stage::get().setOverlay(nullptr);
    label_->release();
}

std::string FrameMeter::describe(double framesPerSecond, int drawCalls) {
    return std::to_string(int(std::lround(framesPerSecond))) + " fps, " + std::to_string(drawCalls) + " draw calls";
}

std::string FrameMeter::text() const { return label_->getDisplayedText(); }

void FrameMeter::afterFrame(Steady::time_point now) {
    ++frames_;
    double seconds = std::chrono::duration<double>(now - since_).count();
    // Frames keep adding up until the interval has passed, which also means the division below
    // never sees zero seconds.
    if (seconds < kRefreshSeconds) return;
    stage::Renderer* renderer = stage::Stage::get().renderer();
    // Divides by the time really elapsed, not by the nominal interval: 31 frames in 0.52 s are
    // 59.6, shown as 60 fps. Without a renderer the draw calls read 0.
    label_->setString(describe(frames_ / seconds, renderer ? renderer->drawCallCount() : 0));
    frames_ = 0;
    since_ = now;
}

}  // namespace desktop
