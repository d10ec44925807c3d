// The headless tour: plays the tour script (every `shot` line a screenshot) and writes a one-page
// summary.md beside the screenshots: each step, the scene reached, its screenshot, the sounds heard
// and the exit status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/script_runner.h"

namespace desktop {

// The tour's seed when --seed names none, so the tour repeats picture for picture.
inline constexpr uint64_t kTourSeed = 1;

// The tour script: "tour/tour.script" next to the program, else the one beside the sources; empty
// when neither exists.
std::string findTourScript();

// Plays the script at `scriptPath`, writes screenshots and "summary.md" into `outputDir`, and returns
// the run's exit status (kExitBadInput when the script cannot be read or parsed).
int runTour(stage::TestDriver& driver, const std::string& scriptPath, const std::string& outputDir,
            ScriptRunner::AfterFrame afterFrame = {});

// The summary page of a finished run.
std::string tourSummary(const std::string& scriptName, const std::vector<StepRecord>& records, int status,
                        const std::string& failure);

}  // namespace desktop
