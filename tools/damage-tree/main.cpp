// damage-tree: damages one file of a generated assets tree at a time, in a few ways each, through an
// overlay folder searched before the tree (a second search path), and for each damaged file runs
// content-check on it and the headless app on the scenes that read it, several cases at a time.
// Every case must end without a crash or a hang, and content-check must name the damaged file.
// Run the app built with the sanitizers (the asan preset) to catch what does not crash outright.
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>

#include "tools/content/atlas_file.h"
#include "tools/content/file_facts.h"
#include "tools/content/manifest.h"
#include "tools/damage-tree/damage.h"

namespace {

namespace fs = std::filesystem;
using damagetree::Damage;

// One way to bring the app to the screens that read a manifest's files.
struct Scene {
    // Also names the scene's log, script and writable folder, so it must be unique within a case
    // and fit for a file name.
    std::string name;
    // Added at the end of the app's command line, after the options all scenes share.
    std::vector<std::string> args;
    std::string script;
    bool firstStart = false;  // no consent given yet
};

// One file with one kind of damage; a file that can be damaged in four ways makes four cases, each
// running all of its scenes.
struct Case {
    std::string file;  // relative to the tree
    Damage damage;
    std::vector<Scene> scenes;
};

// A case passes only when `named` is true and `faults` is empty; the two are judged and counted
// separately.
struct Outcome {
    bool named = false;           // content-check named the file
    std::vector<std::string> faults;  // crashes, hangs, sanitizer reports
};

// The index comes from the folder name: for "game0_12_en/a.png" the number is read after the six
// characters of "game0_" and stops at the next underscore, giving "game12" and "game:12".
Scene gameScene(int index) {
    return {"game" + std::to_string(index), {"--scene", "game:" + std::to_string(index)},
            "wait 3\ntap 512 307\nwait 6\nshot game\n"};
}

// The scenes that read the files of manifest `name` (whose folder is `folder`).
std::vector<Scene> scenesFor(const std::string& name, const std::string& path) {
    const Scene consent{"consent", {}, "wait 4.5\nshot consent\n", true};
    const Scene menu{"menu", {"--scene", "menu"}, "wait 4\nshot menu\n"};
    if (name == "consent") return {consent};
    // Files of this manifest are tried on both screens, the first start and the menu itself.
    if (name == "menu") return {consent, menu};
    if (name == "dialogs") return {{"quit-dialog", {"--scene", "menu"}, "wait 4\nback\nwait 1\nshot quit\n"}};
    if (name == "popups") return {{"events", {"--scene", "menu", "--scenario", "events"}, "wait 5\nshot events\n"}};
    if (name == "story") return {{"story", {"--scene", "story:0:0"}, "wait 6\nshot story\n"}};
    // Game folders are "game0_<index>_en/"; the shared frame and the faces are seen in game 0.
    if (path.rfind("game0_", 0) == 0) return {gameScene(std::atoi(path.c_str() + 6))};
    return {gameScene(0)};
}

// Every file an entry stands for: a sheet's picture, a skeleton's JSON, atlas and page pictures.
std::vector<std::string> filesOf(const content::Entry& e, const std::string& tree) {
    const std::string folder = fs::path(e.path).parent_path().string();
    // A file at the top of the tree has no folder, and joining would give it a leading slash that
    // its tree-relative name must not have.
    auto inFolder = [&](const std::string& name) { return folder.empty() ? name : folder + "/" + name; };
    if (e.kind == "sheet") return {e.path, e.sheetPicture()};
    if (e.kind == "skeleton") {
        std::vector<std::string> files = {e.path + ".json", e.path + ".atlas"};
        bool ok = false;
        // The page pictures are named only inside the atlas, so it is read from the undamaged
        // tree. If it cannot be read or parsed, the JSON and the atlas are still returned.
        auto text = content::readFileBytes(tree + "/" + e.path + ".atlas", ok);
        std::vector<content::AtlasPage> pages;
        std::string error;
        if (ok && content::readAtlas(std::string(text.begin(), text.end()), pages, error))
            for (const auto& page : pages) files.push_back(inFolder(page.file));
        return files;
    }
    return {e.path};
}

// Runs `argv` with its output in `log`; the exit status, or 128 + signal, or -1 when it ran past
// `seconds` (then it is killed).
int runProcess(const std::vector<std::string>& argv, const std::string& log, double seconds) {
    pid_t child = fork();
    if (child == 0) {
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both output streams go to the one log, so sanitizer reports, which are printed on the
        // error stream, can be found there with the rest.
        dup2(out, 1);
        dup2(out, 2);
        // The child leads a process group of its own, so that on a timeout the kill also reaches
        // processes it has started.
        setpgid(0, 0);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so the first argument must be a usable path to the program.
        // It returns only on failure.
        execv(args[0], args.data());
        // _exit rather than exit, so the copied process does not flush the parent's buffered
        // output or run its exit handlers.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs, so this loop looks every 20 ms
    // until it ends or the deadline passes.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-child, SIGKILL);
            // Aimed at the child itself as well, in case it has not yet moved into its own group
            // and the group kill found nothing.
            kill(child, SIGKILL);
            // Waits for the killed child, so it does not stay behind as a zombie.
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A crash by signal 11 gives 139, which runCase turns back into 11 by taking off 128.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file that cannot be opened reads as empty text, so a missing log simply holds none of the
// texts searched for.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log is searched because the exit status alone is not enough: the undefined-behaviour
// sanitizer, by default, prints "runtime error:" and lets the program go on.
bool sanitizerSpoke(const std::string& log) {
    for (const char* mark : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer", "AddressSanitizer:DEADLYSIGNAL"}) {
        if (log.find(mark) != std::string::npos) return true;
    }
    return false;
}

// Filled in by main before the workers start and only read afterwards, so they share it without a
// lock.
struct Settings {
    std::string tree, manifests, playroom, contentCheck, out;
    int jobs = 4;
    size_t sample = 0;
    std::vector<std::string> match;
    double timeoutSeconds = 90;
};

// `number` is the case's place in the final list; it names the folder and seeds the noise. Other
// --match or --sample values shift the numbers, so the same file may then get different noise.
Outcome runCase(const Case& c, size_t number, const Settings& s) {
    Outcome outcome;
    const fs::path dir = fs::path(s.out) / ("case-" + std::to_string(number));
    // Clears what an earlier run left under the same number, so old logs and overlay files cannot
    // mix with this case.
    fs::remove_all(dir);
    const fs::path overlay = dir / "overlay";
    // The damaged copy keeps its path relative to the tree, which is how the overlay, searched
    // first, hides the good file. The tree itself is never changed.
    fs::create_directories((overlay / c.file).parent_path());
    bool ok = false;
    auto bytes = content::readFileBytes(s.tree + "/" + c.file, ok);
    content::writeFileBytes((overlay / c.file).string(), damagetree::damaged(bytes, c.damage, c.file, uint32_t(number)));

    const std::string checkLog = (dir / "content-check.log").string();
    int checked = runProcess({s.contentCheck, s.tree, "--manifests", s.manifests, "--overlay", overlay.string(), "--only",
                              c.file}, checkLog, s.timeoutSeconds);
    const std::string report = readText(checkLog);
    // Status 1 is content-check's answer for problems found. With any other status the file does
    // not count as named, even if its path is in the report.
    outcome.named = checked == 1 && report.find(c.file) != std::string::npos;
    // Status 0 adds no fault here, it only leaves `named` false; above 1, signals included, the
    // checker itself has failed.
    if (checked < 0) outcome.faults.push_back("content-check hung");
    else if (checked > 1) outcome.faults.push_back("content-check ended with status " + std::to_string(checked));

    for (const Scene& scene : c.scenes) {
        // Each scene starts with its own writable folder, so nothing saved by one scene changes
        // the next.
        const fs::path writable = dir / ("writable-" + scene.name);
        fs::create_directories(writable);
        // Marks the consent as given, so the scene does not stop at the consent screen; a first
        // start must go without this file.
        if (!scene.firstStart) content::writeTextFile((writable / "settings.json").string(), "{\"isCheckPrivacy\": true}\n");
        const std::string script = (dir / (scene.name + ".script")).string();
        content::writeTextFile(script, scene.script);
        std::vector<std::string> argv = {s.playroom, "--headless", "--assets", s.tree, "--overlay", overlay.string(),
                                         "--writable", writable.string(), "--screenshots", (dir / "shots").string(),
                                         "--script", script, "--seed", "1"};
        argv.insert(argv.end(), scene.args.begin(), scene.args.end());
        const std::string log = (dir / (scene.name + ".log")).string();
        int status = runProcess(argv, log, s.timeoutSeconds);
        const std::string text = readText(log);
        // At most one fault is noted per scene, the first that fits. A status from 1 to 127 is no
        // fault by itself, only together with a sanitizer report.
        if (status < 0) outcome.faults.push_back(scene.name + ": hung");
        else if (status >= 128) outcome.faults.push_back(scene.name + ": crashed (signal " + std::to_string(status - 128) + ")");
        else if (sanitizerSpoke(text)) outcome.faults.push_back(scene.name + ": sanitizer report");
    }
    // Only a passed case is tidied away; a failed one keeps its overlay, logs and screenshots for
    // study.
    if (outcome.named && outcome.faults.empty()) fs::remove_all(dir);
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Damages one file of an assets tree at a time and requires the app and content-check to cope."};
    Settings s;
    app.add_option("--assets", s.tree, "Generated assets tree")->required()->check(CLI::ExistingDirectory);
    app.add_option("--manifests", s.manifests, "Manifest folder")->required()->check(CLI::ExistingDirectory);
    app.add_option("--playroom", s.playroom, "The playroom program (built with the sanitizers, ideally)")->required();
    app.add_option("--content-check", s.contentCheck, "The content-check program")->required();
    app.add_option("--out", s.out, "Work folder; failing cases are kept there")->required();
    app.add_option("--jobs", s.jobs, "Cases run at once");
    app.add_option("--sample", s.sample, "Run only this many cases, spread over the whole list (0: all)");
    app.add_option("--match", s.match, "Damage only files whose path holds one of these texts");
    app.add_option("--timeout", s.timeoutSeconds, "Seconds one program may take before it counts as hung");
    CLI11_PARSE(app, argc, argv);
    s.tree = fs::absolute(s.tree).string();
    s.out = fs::absolute(s.out).string();
    fs::create_directories(s.out);
    // The last argument 0 keeps a value the caller has already set. Both variables are inherited
    // by the programs started later, and are set before the threads begin because changing the
    // environment is not thread-safe.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    content::Catalogue catalogue;
    if (!catalogue.loadDirectory(s.manifests)) {
        std::cerr << "damage-tree: cannot read the manifests in " << s.manifests << "\n";
        return 2;
    }
    std::vector<Case> cases;
    std::set<std::string> seen;
    for (const auto& e : catalogue.entries()) {
        for (const std::string& file : filesOf(e, s.tree)) {
            // A file named by several entries is damaged once, with the scenes of the first entry
            // that names it. Files absent from the tree make no case.
            if (!seen.insert(file).second || !fs::is_regular_file(s.tree + "/" + file)) continue;
            const bool wanted = s.match.empty() || std::any_of(s.match.begin(), s.match.end(), [&](const std::string& m) {
                                    return file.find(m) != std::string::npos;
                                });
            if (!wanted) continue;
            for (Damage d : damagetree::damagesFor(file)) cases.push_back({file, d, scenesFor(e.manifest, file)});
        }
    }
    if (s.sample > 0 && s.sample < cases.size()) {
        std::vector<Case> picked;
        // Takes evenly spaced cases: 4 out of 10 picks 0, 2, 5 and 7. The sample is smaller than
        // the list here, so no case is picked twice.
        for (size_t i = 0; i < s.sample; ++i) picked.push_back(cases[i * cases.size() / s.sample]);
        cases.swap(picked);
    }
    std::cout << "damage-tree: " << cases.size() << " cases over " << seen.size() << " files, " << s.jobs
              << " at a time" << std::endl;

    // `next` hands out each index once, so the workers share the list without a lock and a slow
    // case holds up only its own worker.
    std::atomic<size_t> next{0}, done{0};
    std::mutex printing;
    // Sized before the threads start and never resized, so each worker can write its own slot
    // while others write theirs.
    std::vector<Outcome> outcomes(cases.size());
    std::vector<std::thread> workers;
    // With --jobs 0 or less there is still one worker, otherwise no case would run.
    for (int w = 0; w < std::max(1, s.jobs); ++w) {
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < cases.size();) {
                outcomes[i] = runCase(cases[i], i, s);
                // Taken only after the case has run, so cases overlap freely while the lines of
                // one report stay together. Counting under the same lock prints each multiple of
                // 50 once.
                std::lock_guard lock(printing);
                ++done;
                const Outcome& o = outcomes[i];
                if (!o.named || !o.faults.empty()) {
                    std::cout << "FAIL " << cases[i].file << " (" << damagetree::nameOf(cases[i].damage) << "), case-" << i
                              << ":" << (o.named ? "" : " content-check did not name it;");
                    for (const auto& f : o.faults) std::cout << " " << f << ";";
                    std::cout << std::endl;
                }
                if (done % 50 == 0) std::cout << "damage-tree: " << done << " of " << cases.size() << " done" << std::endl;
            }
        });
    }
    // The outcomes may be read only after this, and the workers use main's local variables by
    // reference, so they must end first.
    for (auto& worker : workers) worker.join();

    size_t named = 0, clean = 0;
    for (const auto& o : outcomes) {
        // A bool adds 1 when true, so both sums count cases.
        named += o.named;
        clean += o.faults.empty();
    }
    std::cout << "damage-tree: " << cases.size() << " cases; content-check named the damaged file in " << named
              << "; no crash or hang in " << clean << "\n";
    // Success needs both counts to be full: a case that neither crashes nor hangs still fails the
    // run if content-check did not name its file.
    return named == cases.size() && clean == cases.size() ? 0 : 1;
}
