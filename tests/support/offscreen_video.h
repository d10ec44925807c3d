// Window tests open real SDL windows through SDL's offscreen video driver: no display is needed, so
// CI runs them, and no window manager moves focus or sizes behind the test's back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_support {

// While alive, SDL video starts with the offscreen driver (SDL reads the variable at each start).
// The driver loads the EGL stack as video starts and leaves some of it allocated at exit (a plain C
// program opening one window leaks the same few KB), so under the address sanitizer what is allocated
// meanwhile is kept from the leak checker; headless tests check the same code of ours for leaks.
class OffscreenVideo {
public:
    OffscreenVideo() {
        if (const char* value = std::getenv("SDL_VIDEODRIVER")) previous_ = value;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~OffscreenVideo() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        if (previous_) setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }
    OffscreenVideo(const OffscreenVideo&) = delete;
    OffscreenVideo& operator=(const OffscreenVideo&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace testing_support
