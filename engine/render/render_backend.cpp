/*
 * Registers each backend under its serial while it is alive, so the holder of a serial can ask
 * whether its backend still exists; also reads single pixels from a read-back buffer.
 */
#include "engine/render/render_backend.h"

#include <unordered_map>

namespace stage {

namespace {

// Backends alive now, by serial (the main thread makes and drops them).
std::unordered_map<uint64_t, RenderBackend*>& liveBackends() {
    static std::unordered_map<uint64_t, RenderBackend*> live;
    return live;
}

uint64_t nextSerial = 1;

}  // namespace

RenderBackend::RenderBackend() : serial_(nextSerial++) { liveBackends()[serial_] = this; }

RenderBackend::~RenderBackend() { liveBackends().erase(serial_); }

RenderBackend* RenderBackend::find(uint64_t serial) {
    auto it = liveBackends().find(serial);
    return it == liveBackends().end() ? nullptr : it->second;
}

Color4B PixelBuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace stage
