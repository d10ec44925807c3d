// bench-continuous: the memory of continuous play. A scripted child plays every game to its ending
// and taps on to the next, round the ten games ten times (100 games), on the virtual clock in the
// software target, as a child would who never goes back to the menu. Prints
//   continuous play peak rss: X MB      the process's peak resident memory (goal: at most 150 MB)
//   continuous play rss growth: Y %     resident memory after the last round against after the first
//                                       (goal: at most 5 %)
// Resident memory after a round is read at the last game's ending, once the allocator has handed
// its free pages back (malloc_trim), so that it shows what is held rather than the heap's slack.
// and, per round, the resident memory and what the engine holds alive at the last ending.
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/frame/GameFactory.h"
#include "bench/support/bench_services.h"
#include "engine/base/log.h"
#include "engine/runtime/test_driver.h"
#include "engine/sdl/graphics.h"
#include "tests/children/continuous_play.h"

namespace {

constexpr int kRounds = 10;

// A field of /proc/self/status ("VmRSS", "VmHWM") in MB; 0 when it cannot be read.
double statusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

}  // namespace

int main() {
    stage::setLogToStderr(false);
    std::string writable = (std::filesystem::temp_directory_path() / "playroom-bench-continuous/").string();
    std::filesystem::create_directories(writable);
    int status = 0;
    {
        stage::Graphics::Options options;
        options.window = false;
        auto graphics = stage::Graphics::create(options);
        if (!graphics) {
            std::fprintf(stderr, "bench-continuous: no software target\n");
            return 1;
        }
        bench::Services services(graphics->assets(), graphics->renderer(), writable);
        stage::TestDriver driver;
        children::ContinuousPlay play(driver);
        if (!play.open(0)) {
            std::fprintf(stderr, "bench-continuous: no game opened (are the assets built in %s?)\n", bench::assetsDir().c_str());
            return 1;
        }
        const int first = play.game()->gameIndex();
        double afterFirstRound = 0, afterLastRound = 0;
        int games = 0, won = 0;
        for (int round = 0; round < kRounds && status == 0; ++round) {
            children::LiveCounts last;
            do {
                children::PlayedGame game = play.playToEnding();
                ++games;
                if (game.reachedEnding) ++won;
                else std::fprintf(stderr, "bench-continuous: round %d, game %d reached no ending\n", round, game.index);
                last = game.atEnding;
                // The heard log is the virtual audio's record for tests, not the app's memory.
                services.audio.clearHeardLog();
                if (!game.reachedEnding || !play.goOn()) {
                    status = 1;
                    break;
                }
            } while (play.game() && play.game()->gameIndex() != first);
            malloc_trim(0);
            double rss = statusMegabytes("VmRSS");
            if (round == 0) afterFirstRound = rss;
            afterLastRound = rss;
            std::printf("  round %d: rss %.1f MB; at the last ending %s\n", round + 1, rss, last.describe().c_str());
        }
        std::printf("continuous play games: %d won of %d played\n", won, games);
        std::printf("continuous play peak rss: %.1f MB\n", statusMegabytes("VmHWM"));
        double growth = afterFirstRound > 0 ? (afterLastRound - afterFirstRound) / afterFirstRound * 100 : 0;
        std::printf("continuous play rss growth: %.1f %%\n", growth);
    }
    std::filesystem::remove_all(writable);
    return status;
}
