// The off-screen software render target: SDL's software renderer drawing into a memory surface, so no
// video device is needed. Headless runs, screenshots and pixel tests use it; it is the reference look.
#pragma once

#include <memory>

#include "engine/sdl/sdl_backend.h"

namespace stage {

class SoftwareTarget : public SdlBackend {
public:
    // A `width` x `height` pixel target; null (with a log line) if SDL cannot make one.
    static std::unique_ptr<SoftwareTarget> create(int width, int height);
    ~SoftwareTarget() override;

    int targetWidth() const override;
    int targetHeight() const override;
    void beginFrame(Color4B clear, const AffineTransform& worldToPixel) override;
    void endFrame() override;
    PixelBuffer readPixels() override;

    struct Impl;

private:
    explicit SoftwareTarget(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace stage
