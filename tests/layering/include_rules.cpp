/*
 * Finds source files whose includes cross a table of layers. The walk gathers the .h and .cpp
 * paths below the parts' top folders, gives a file the part with the longest matching path, then
 * scans its text for include lines and looks up the included file's part the same way. Parts refer
 * to one another by name, but a file's own part is recognised by its address, so one list of parts
 * has to serve a whole run. Nothing is compiled: the verdict rests on paths and text.
 */
#include "tests/layering/include_rules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace layering {

namespace {

// These strings are both the names of parts and the entries of their mayInclude lists, which are
// compared as text, so a rule has to use the same constant as the part it points to.
const char* const kEngine = "engine";
const char* const kSdl = "engine's SDL backend";
const char* const kMixer = "engine's audio mixer backend";
const char* const kCurl = "engine's HTTP backend";
const char* const kFetch = "engine's browser HTTP backend";
const char* const kSkeleton = "skeleton";
const char* const kInspector = "skeleton inspector";
const char* const kHost = "host";
const char* const kApp = "app";
const char* const kServer = "desktop start-up server";
const char* const kRunners = "desktop runners";
const char* const kShowcase = "engine showcase";
const char* const kProgram = "playroom program";
const char* const kChildren = "scripted children";
const char* const kContent = "content library";
const char* const kTools = "tools";

bool isTopFolderOf(const std::vector<Part>& parts, const std::string& folder) {
    for (const Part& part : parts)
        for (const std::string& path : part.paths)
            if (path.substr(0, path.find('/')) == folder) return true;
    return false;
}

// A set, because parts share folders: "Classes/" and "Classes/fuzz/" both give Classes, and
// walking it twice would report its violations twice.
std::set<std::string> topFolders(const std::vector<Part>& parts) {
    std::set<std::string> folders;
    for (const Part& part : parts)
        for (const std::string& path : part.paths) folders.insert(path.substr(0, path.find('/')));
    return folders;
}

// A part path ending in '/' covers everything below it; any other has to be equal to the file's
// path. It must not be empty, as back() reads its last character.
bool matches(const std::string& partPath, const std::string& path) {
    if (partPath.back() == '/') return path.compare(0, partPath.size(), partPath) == 0;
    return path == partPath;
}

// A quoted include names a file beside the includer first, then one from the root.
std::string resolve(const fs::path& root, const std::string& includer, const std::string& included) {
    // Normalising decides the part: from Classes/menu/Menu.cpp, "../../desktop/options.h" becomes
    // desktop/options.h. Unnormalised, the joined path would still begin with Classes/ and pass as
    // the app's own file.
    const fs::path beside = fs::path(includer).parent_path() / included;
    if (fs::exists(root / beside)) return beside.lexically_normal().generic_string();
    return fs::path(included).lexically_normal().generic_string();
}

// rfind with position 0 tests the start of the name, so SDL_image.h and curl/curl.h both match.
bool isPlatformHeader(const std::string& header) {
    return header.rfind("SDL", 0) == 0 || header.rfind("curl/", 0) == 0;
}

void checkFile(const fs::path& root, const std::string& file, const Part& part, const std::vector<Part>& parts,
               std::vector<Violation>& out) {
    // Group 1 is the opening mark and group 2 the header. The pattern sees one line at a time and
    // knows nothing of #if, so includes in a branch for another platform are checked too.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(root / file);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::smatch match;
        if (!std::regex_search(text, match, includeLine)) continue;
        const std::string header = match[2];
        if (match[1] == "<") {
            if (isPlatformHeader(header) && !part.platformLibraries)
                out.push_back({file, line, part.name + " uses the platform library header <" + header +
                                               ">: only the engine's backends, programs and tests may"});
            continue;
        }
        const std::string path = resolve(root, file, header);
        // Without this test a quoted header of a third-party library would be looked up among the
        // parts for nothing.
        if (!isTopFolderOf(parts, path.substr(0, path.find('/')))) continue;  // not one of ours
        const Part* target = partOf(parts, path);
        // The address test works because both pointers lead into the same vector; it also spares a
        // part from listing itself in mayInclude.
        if (!target || target == &part) continue;  // files outside every part are reported on their own
        // The lists are not followed further: the app fuzzers may include the app, and the app the
        // skeleton, yet the fuzzers may not include the skeleton.
        if (std::find(part.mayInclude.begin(), part.mayInclude.end(), target->name) != part.mayInclude.end()) continue;
        out.push_back({file, line, part.name + " includes \"" + header + "\" of the " + target->name +
                                       ", which it may not (an arrow up a layer, or across)"});
    }
}

}  // namespace

const std::vector<Part>& projectParts() {
    // Built on the first call and kept until the program ends, so the pointers partOf returns into
    // it stay valid.
    static const std::vector<Part> parts = [] {
        const std::vector<std::string> backends{kEngine, kSdl, kMixer, kCurl, kFetch};
        // Takes base by value and extends the copy, so backends and belowPrograms can be reused
        // unchanged.
        const auto with = [](std::vector<std::string> base, std::initializer_list<const char*> more) {
            base.insert(base.end(), more.begin(), more.end());
            return base;
        };
        const std::vector<std::string> belowPrograms = with(backends, {kSkeleton, kInspector, kHost, kApp});
        return std::vector<Part>{
            {kEngine,
             {"engine/base/", "engine/scene/", "engine/actions/", "engine/runtime/", "engine/assets/", "engine/render/",
              "engine/audio/", "engine/net/", "engine/store/", "engine/app.h"},
             {}},
            {kSdl, {"engine/sdl/"}, {kEngine}, true},
            {kMixer, {"engine/mixer/"}, {kEngine}, true},
            {kCurl, {"engine/curl/"}, {kEngine}, true},
            {kFetch, {"engine/fetch/"}, {kEngine}, true},
            {kSkeleton, {"skeleton/"}, {kEngine}},
            {kInspector, {"skeleton/inspect/", "skeleton/inspect.h"}, {kEngine, kSdl, kSkeleton}},
            {"skeleton fuzzers", {"skeleton/fuzz/"}, {kEngine, kSkeleton}},
            {kHost, {"host/"}, {kEngine}},
            // The app talks to the engine through stage, skel and host only: no backend, no program.
            {kApp, {"Classes/"}, {kEngine, kSkeleton, kHost}},
            {"app fuzzers", {"Classes/fuzz/"}, {kEngine, kApp}},
            {kServer, {"desktop/server/"}, {kEngine}},
            // The runners know no app: the program's main() hands it to them.
            {kRunners, {"desktop/"}, with(backends, {kSkeleton, kHost, kServer}), true},
            {kShowcase, {"desktop/showcase/"}, {kEngine, kSdl, kSkeleton, kRunners}, true},
            // The children play the games through the engine's test driver, for the tests and the
            // tour's `play-game` step.
            {kChildren, {"tests/children/"}, {kEngine, kApp}},
            {kProgram, {"desktop/main.cpp"}, with(belowPrograms, {kRunners, kServer, kChildren}), true},
            {kContent, {"tools/content/"}, {kEngine}, true},
            // Tools are programs too; no program knows another's insides but the face tool's use of the
            // desktop options.
            {kTools, {"tools/"}, with(belowPrograms, {kContent, kRunners, kServer}), true},
            // The browser program is a program like the desktop's, over the browser's backends; its
            // page server is a desktop program that serves it.
            {"web program", {"web/app/"}, belowPrograms, true},
            {"web page server", {"web/serve/"}, {kEngine, kServer}, true},
            {"tests and benchmarks", {"tests/", "bench/", "fuzz/"},
             with(belowPrograms, {"skeleton fuzzers", "app fuzzers", kServer, kRunners, kShowcase, kProgram, kContent,
                                  kTools, kChildren}),
             true},
        };
    }();
    return parts;
}

// For "skeleton/inspect/view.h" both "skeleton/" (9 characters) and "skeleton/inspect/" (17)
// match, and the inspector wins whatever the order of the table. Equal lengths keep the earlier
// part.
const Part* partOf(const std::vector<Part>& parts, const std::string& path) {
    const Part* best = nullptr;
    size_t bestLength = 0;
    for (const Part& part : parts)
        for (const std::string& partPath : part.paths)
            if (matches(partPath, path) && partPath.size() > bestLength) {
                best = &part;
                bestLength = partPath.size();
            }
    return best;
}

std::vector<Violation> findViolations(const fs::path& root, const std::vector<Part>& parts) {
    std::vector<std::string> files;
    for (const std::string& folder : topFolders(parts)) {
        // A top folder that does not exist is passed over, so a small tree with a few folders can
        // be checked against the full table.
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
                files.push_back(entry.path().lexically_relative(root).generic_string());
        }
    }
    // Directory iteration has no fixed order; sorting makes the report the same in each run.
    std::sort(files.begin(), files.end());
    std::vector<Violation> violations;
    for (const std::string& file : files) {
        const Part* part = partOf(parts, file);
        if (!part) {
            violations.push_back({file, 0, "belongs to no part of the layering: add it to the rules"});
            continue;
        }
        checkFile(root, file, *part, parts, violations);
    }
    return violations;
}

}  // namespace layering
