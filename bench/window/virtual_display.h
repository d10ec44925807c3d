// A display for the benchmark's windows: the one DISPLAY names, or else a private Xvfb server it
// starts (and ends) when Xvfb is installed.
#pragma once

#include <sys/types.h>

namespace bench {

class VirtualDisplay {
public:
    // Starts Xvfb when no display is set; ready() tells whether windows can open.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ready() const { return ready_; }
    // True when the display is this benchmark's own Xvfb.
    bool isOwn() const { return server_ > 0; }

private:
    pid_t server_ = 0;
    bool ready_ = false;
};

}  // namespace bench
