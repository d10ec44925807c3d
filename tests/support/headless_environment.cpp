// Linked into every test program: SDL runs with its dummy audio driver and, unless a display is
// there (window tests under a virtual X server), its dummy video driver, so no test needs a device.
#include <cstdlib>

namespace {

const bool headlessEnvironment = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
