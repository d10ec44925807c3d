// Asking content-check about art files; see art_judge.h.
#include "desktop/art_judge.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "desktop/server/server_paths.h"
#include "engine/base/log.h"

namespace desktop {

namespace {

namespace fs = std::filesystem;

// Runs `arguments` (no shell) and returns what it prints; false when it cannot be started.
bool runAndRead(const std::vector<std::string>& arguments, std::string& output) {
    // Made before the fork: the child of a program with threads may only exec.
    std::vector<char*> argv;
    // execv wants pointers to non-const characters, hence the cast; they point into `arguments`,
    // which outlives the call, and the null added after them ends the list.
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves the buffers and exit handlers copied from
        // the parent alone, and 127 is the status the parent reads as "not started".
        _exit(127);
    }
    // The parent's write end has to go before the loop: while it is open, read would never return
    // 0 and the loop would wait for ever after the child ends.
    close(pipeEnds[1]);
    std::array<char, 4096> buffer;
    for (ssize_t n; (n = read(pipeEnds[0], buffer.data(), buffer.size())) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        output.append(buffer.data(), size_t(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Any exit status but 127 counts as a run, so a checker that ends with a failure code still
    // has its output read. A child ended by a signal gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

}  // namespace

// Gives "" when neither place holds a regular file, which contentCheckJudge takes as having no
// program to run.
std::string contentCheckProgram() {
    std::error_code ec;
    if (fs::is_regular_file(PLAYROOM_CONTENT_CHECK, ec)) return PLAYROOM_CONTENT_CHECK;
    fs::path beside = fs::path(programFolder()).parent_path() / "tools" / "content-check";
    return fs::is_regular_file(beside, ec) ? beside.string() : "";
}

std::vector<ArtFinding> findingsIn(const std::string& output, const std::vector<std::string>& files) {
    std::set<std::string> stems;
    for (const auto& f : files) stems.insert(companionStem(f));
    std::vector<ArtFinding> findings;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Lines with these prefixes would otherwise split below into a path such as "art" and a
        // message.
        if (line.rfind("art: ", 0) == 0 || line.rfind("content-check: ", 0) == 0 || line.rfind("manifest: ", 0) == 0)
            continue;
        // The first ": " divides the line: "game0_0_en/hero.atlas: bad size" gives that path and
        // "bad size".
        size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        ArtFinding finding{line.substr(0, colon), line.substr(colon + 2), true};
        // Compared by stem, so a finding about hero.png is kept when only hero.atlas of the same
        // folder was asked about.
        if (!stems.count(companionStem(finding.path))) continue;
        finding.blocks = finding.message.rfind("nothing reads this file", 0) != 0;
        findings.push_back(std::move(finding));
    }
    return findings;
}

ArtJudge contentCheckJudge(std::string program, std::vector<std::string> extraArguments) {
    // Program and arguments are captured by value, as the judge is called after this function has
    // returned.
    return [program, extraArguments](const std::string& assets, const std::string& art,
                                     const std::vector<std::string>& files) -> std::vector<ArtFinding> {
        std::vector<std::string> arguments{program};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        arguments.insert(arguments.end(), {"--art", art});
        for (const auto& f : files) arguments.insert(arguments.end(), {"--only", f});
        arguments.push_back("--");
        arguments.push_back(assets);
        std::string output;
        if (program.empty() || !runAndRead(arguments, output)) {
            // Static, so the log line comes once per process, however many judges are made. The
            // empty list returned blocks no file.
            static bool said = false;
            if (!said) stage::logLine("art: no content-check to judge saved files with; they are taken unjudged");
            said = true;
            return {};
        }
        return findingsIn(output, files);
    };
}

}  // namespace desktop
