// Stop signals; see stop_signals.h.
#include "desktop/stop_signals.h"

#include <SDL_hints.h>

#include <csignal>

namespace desktop {

namespace {

volatile std::sig_atomic_t received = 0;

void onStopSignal(int signal) {
    received = signal;
}

}  // namespace

void catchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // The first signal asks for a clean stop; if that stop hangs, the next one ends the program.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal (or a session that logs out) sends SIGHUP: the same clean stop, settings saved.
    sigaction(SIGHUP, &action, nullptr);
}

std::optional<int> stopRequest() {
    if (received == 0) return std::nullopt;
    return 128 + int(received);
}

}  // namespace desktop
