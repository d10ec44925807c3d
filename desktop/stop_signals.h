// SIGINT, SIGTERM and SIGHUP stop a desktop program at the next frame, headless as in a window,
// through the same ending as any run (settings flushed, the tour's summary written). SDL would
// otherwise turn the first two into quit events that a headless run never reads, so they went
// unheard while it was busy, and SIGHUP ended the program without saving.
#pragma once

#include <optional>

namespace desktop {

// Takes the three signals over (call before SDL starts). A second signal ends the program at once.
void catchStopSignals();
// 128 + the signal's number once one arrived (the shell's status for a signalled program).
std::optional<int> stopRequest();

}  // namespace desktop
