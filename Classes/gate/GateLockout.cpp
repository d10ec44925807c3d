/*
 * Turns every third wrong answer in a row into a sixty-second wait, kept as a start and an end
 * time.
 */
#include "Classes/gate/GateLockout.h"

GateLockout& GateLockout::shared() {
    static GateLockout lockout;
    return lockout;
}

bool GateLockout::noteWrong(double now) {
    if (++wrongInARow_ < kWrongInARow) return false;
    wrongInARow_ = 0;
    shutAt_ = now;
    opensAt_ = now + kShutSeconds;
    return true;
}

double GateLockout::secondsShut(double now) const {
    // Shut at 100, it gives 30 at 130 and 0 at 160.
    if (now < shutAt_ || now >= opensAt_) return 0;
    return opensAt_ - now;
}
