// The headless tour; see tour_runner.h.
#include "desktop/tour_runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "desktop/options.h"
#include "desktop/server/server_paths.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

// Keeps a table cell on one line and free of the column separator.
std::string cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        // An unescaped bar would start a new column, so "a|b" becomes "a\|b".
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    // The separator goes in front of an item once there is text, so one item gets no comma and an
    // empty list gives an empty string.
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

std::string findTourScript() {
    std::error_code error;
    // Tried in order, so a script beside the program wins over the compiled-in path. The error
    // argument makes a missing file a plain "no" instead of an exception.
    for (const fs::path& candidate : {fs::path(programFolder()) / "tour" / "tour.script", fs::path(PLAYROOM_TOUR_SCRIPT)}) {
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return {};
}

std::string tourSummary(const std::string& scriptName, const std::vector<StepRecord>& records, int status,
                        const std::string& failure) {
    std::string text = "# Tour\n\nScript: `" + scriptName + "`\n\n";
    text += "| # | line | step | scene | screenshot | sounds heard |\n|---|---|---|---|---|---|\n";
    int number = 0;
    for (const auto& record : records) {
        // A step without a screenshot leaves its cell empty. Otherwise the recorded name serves as
        // both link text and target, relative to the summary.
        std::string shot = record.screenshot.empty() ? "" : "[" + record.screenshot + "](" + record.screenshot + ")";
        // The first column counts steps from 1, while the second is the step's line in the script.
        text += "| " + std::to_string(++number) + " | " + std::to_string(record.line) + " | `" + cell(record.source) +
                "` | " + cell(record.scene) + " | " + shot + " | " + cell(joined(record.sounds)) + " |\n";
    }
    text += "\nExit status: " + std::to_string(status);
    text += status == kExitOk ? " (every step ran)\n" : "\n";
    if (!failure.empty()) text += "\nFailure: " + cell(failure) + "\n";
    return text;
}

int runTour(stage::TestDriver& driver, const std::string& scriptPath, const std::string& outputDir,
            ScriptRunner::AfterFrame afterFrame) {
    std::string error;
    auto script = loadScript(scriptPath, error);
    // Nothing has been written yet, so a script that fails to load leaves no summary.
    if (!script) {
        std::cerr << "tour: " << error << "\n";
        return kExitBadInput;
    }
    ScriptRunner runner(driver, outputDir, std::move(afterFrame));
    // The status is kept rather than acted on, so a failed run still gets its summary with the
    // steps recorded so far.
    int status = runner.run(*script);

    std::error_code ignored;
    // An error here is ignored because a missing folder shows up as a failed write below.
    fs::create_directories(outputDir, ignored);
    fs::path summary = fs::path(outputDir) / "summary.md";
    std::ofstream out(summary);
    out << tourSummary(scriptPath, runner.records(), status, runner.failure());
    // A summary that cannot be opened is only reported; the caller still gets the status of the
    // run itself.
    if (!out) std::cerr << "tour: cannot write " << summary.string() << "\n";
    else std::cout << "tour: " << runner.records().size() << " steps, summary in " << summary.string() << "\n";
    return status;
}

}  // namespace desktop
