// Window tests open real SDL windows through SDL's offscreen video driver: no display is needed, so
// CI runs them, and no window manager moves focus or sizes behind the test's back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

// While alive, SDL video starts with the offscreen driver (SDL reads the variable at each start).
class OffscreenVideo {
public:
    OffscreenVideo() {
        if (const char* value = std::getenv("SDL_VIDEODRIVER")) previous_ = value;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~OffscreenVideo() {
        if (previous_) setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }
    OffscreenVideo(const OffscreenVideo&) = delete;
    OffscreenVideo& operator=(const OffscreenVideo&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace testing_support
