// story-extremes: sets every number in every demo page file and auto-play file, one at a time, to
// each of 0, -1, INT_MAX, 1e308 and the text "NaN", and opens the page so damaged (headless, played
// for a few frames as in story_world.h). Built with the fuzz build, so the sanitizers watch every
// case. Fails (exit status 1) when a frame, or the page's building, takes over 100 ms of CPU time
// (so the figure holds on a busy machine too; each page is played once undamaged first, so that
// loading its pictures is not counted); a case that does not end within 20 s stops the run with
// its name. Prints the cases run and the slowest frame.
// Usage: story-extremes (assets from PLAYROOM_ASSETS, else the dev build's tree)
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "fuzz/story_world.h"
#include "engine/base/log.h"

namespace {

constexpr double kMostFrameSeconds = 0.1;
constexpr unsigned kMostCaseSeconds = 20;
constexpr int kDemoStories = 2;

enum class Extreme { Zero, MinusOne, IntMax, Huge, NaNText };
constexpr Extreme kExtremes[] = {Extreme::Zero, Extreme::MinusOne, Extreme::IntMax, Extreme::Huge, Extreme::NaNText};

const char* nameOf(Extreme e) {
    switch (e) {
        case Extreme::Zero: return "0";
        case Extreme::MinusOne: return "-1";
        case Extreme::IntMax: return "2147483647";
        case Extreme::Huge: return "1e308";
        case Extreme::NaNText: return "\"NaN\"";
    }
    return "?";
}

// The case now running, for the watchdog's message.
char g_case[512];

void onHang(int) {
    const char prefix[] = "story-extremes: a case did not end in time: ";
    (void)!write(2, prefix, sizeof prefix - 1);
    (void)!write(2, g_case, strnlen(g_case, sizeof g_case));
    (void)!write(2, "\n", 1);
    _exit(3);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every number in `value`, depth first.
void collectNumbers(rapidjson::Value& value, std::vector<rapidjson::Value*>& found) {
    if (value.IsNumber()) found.push_back(&value);
    else if (value.IsObject())
        for (rapidjson::SizeType i = 0; i < value.MemberCount(); ++i) collectNumbers((value.MemberBegin() + i)->value, found);
    else if (value.IsArray())
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i) collectNumbers(value[i], found);
}

// `json` with its number number `which` (depth-first order) set to `extreme`.
std::string damaged(const std::string& json, size_t which, Extreme extreme) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    std::vector<rapidjson::Value*> numbers;
    collectNumbers(doc, numbers);
    rapidjson::Value& v = *numbers.at(which);
    switch (extreme) {
        case Extreme::Zero: v.SetInt(0); break;
        case Extreme::MinusOne: v.SetInt(-1); break;
        case Extreme::IntMax: v.SetInt(INT_MAX); break;
        case Extreme::Huge: v.SetDouble(1e308); break;
        case Extreme::NaNText: v.SetString("NaN", doc.GetAllocator()); break;
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return out.GetString();
}

size_t numberCount(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    if (doc.HasParseError()) return 0;
    std::vector<rapidjson::Value*> numbers;
    collectNumbers(doc, numbers);
    return numbers.size();
}

struct Tally {
    int cases = 0, slowCases = 0;
    double slowest = 0;
    std::string slowestCase;
};

void runCase(storyfuzz::World& world, const std::string& page, const std::string& autoPlay, const std::string& name,
             Tally& tally) {
    std::snprintf(g_case, sizeof g_case, "%s", name.c_str());
    world.write(1, "data", page.data(), page.size());
    world.write(1, "auto", autoPlay.data(), autoPlay.size());
    double worst = 0;
    alarm(kMostCaseSeconds);
    world.play(true, [&](double seconds) { worst = std::max(worst, seconds); });
    alarm(0);
    ++tally.cases;
    if (worst > tally.slowest) tally.slowest = worst, tally.slowestCase = name;
    if (worst > kMostFrameSeconds) {
        ++tally.slowCases;
        std::printf("story-extremes: %s: a frame took %.0f ms\n", name.c_str(), worst * 1000);
    }
}

}  // namespace

int main() {
    stage::setLogToStderr(false);
    signal(SIGALRM, onHang);
    Tally tally;
    for (int story = 0; story < kDemoStories; ++story) {
        storyfuzz::World world("playroom-story-extremes", story);
        const std::string dir = storyfuzz::assetsDir() + "/" + StoryPageInfo::directoryOf(story);
        for (int p = 1; storyfuzz::fs::exists(dir + "story" + std::to_string(p) + "_data.json"); ++p) {
            const std::string stem = dir + "story" + std::to_string(p);
            const std::string page = readText(stem + "_data.json");
            const std::string autoPlay = readText(stem + "_auto.json");
            const std::string where = "story " + std::to_string(story) + " page " + std::to_string(p);
            // Undamaged first, unmeasured: the first use of each picture, font and sound loads it.
            world.write(1, "data", page.data(), page.size());
            world.write(1, "auto", autoPlay.data(), autoPlay.size());
            world.play(true);
            for (size_t n = 0, count = numberCount(page); n < count; ++n)
                for (Extreme e : kExtremes)
                    runCase(world, damaged(page, n, e), autoPlay,
                            where + " page-file number " + std::to_string(n) + " = " + nameOf(e), tally);
            for (size_t n = 0, count = numberCount(autoPlay); n < count; ++n)
                for (Extreme e : kExtremes)
                    runCase(world, page, damaged(autoPlay, n, e),
                            where + " auto-play number " + std::to_string(n) + " = " + nameOf(e), tally);
        }
    }
    std::printf("story-extremes: %d cases, slowest frame %.1f ms (%s), %d over %.0f ms\n", tally.cases,
                tally.slowest * 1000, tally.slowestCase.c_str(), tally.slowCases, kMostFrameSeconds * 1000);
    return tally.cases > 0 && tally.slowCases == 0 ? 0 : 1;
}
