// contentgen --out DIR: writes the complete placeholder assets tree the manifests describe, plus the
// pictures the embedded server's scenarios name. Same bytes on every run; sounds are cached.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "tools/content/manifest.h"
#include "tools/content/scenario_pictures.h"
#include "tools/contentgen/generator.h"

namespace {

// True when `folder` is `art` or lies inside it.
bool isInside(const std::string& folder, const std::string& art) {
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist yet, so an output folder still
    // to be created can be compared too, with links and dots in the existing part resolved.
    auto a = std::filesystem::weakly_canonical(art, ec), f = std::filesystem::weakly_canonical(folder, ec);
    // The paths are compared part by part, not as text: /p/art against /p/art/x uses up all of
    // `a`, so the folder is inside, while /p/art2 differs at its last part and leaves `a`
    // unfinished.
    auto [end, rest] = std::mismatch(a.begin(), a.end(), f.begin(), f.end());
    return end == a.end();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the placeholder assets tree described by the content manifests."};
    std::string out, manifests = CONTENT_MANIFEST_DIR, scenarios = CONTENT_SCENARIO_DIR, cache;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    bool keepStale = false, claim = false, stampNames = false;
    app.add_option("--out", out, "Folder to write the assets tree into")->required();
    app.add_option("--manifests", manifests, "Folder of manifest files");
    app.add_option("--scenarios", scenarios, "Folder of the start-up server's scenario files");
    app.add_option("--cache", cache, "Folder keeping encoded sounds between runs");
    app.add_option("--jobs", jobs, "Worker threads")->check(CLI::Range(1, 256));
    app.add_flag("--keep-stale", keepStale, "Keep files in the output folder that no manifest names");
    app.add_flag("--claim-out", claim, "Treat the output folder as the generator's own even if it was not marked so");
    app.add_flag("--stamp-names", stampNames,
                 "Print each picture's name on it, to find pictures in screenshots (the contact sheet names them anyway)");
    CLI11_PARSE(app, argc, argv);

    // The artists' folder is theirs alone: the generator would overwrite and tidy away their files.
    if (isInside(out, CONTENT_ART_DIR)) {
        std::cerr << "contentgen: " << out << " is the art folder; placeholders go elsewhere (the build's assets)\n";
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    content::Catalogue catalogue;
    catalogue.loadDirectory(manifests);
    // An empty --scenarios leaves these pictures out. They must join before the run, which is
    // handed nothing but the catalogue.
    if (!scenarios.empty()) content::addScenarioPictures(catalogue, scenarios);
    // All problems are printed before giving up, and the generator is not built yet, so no picture
    // or sound is made from a catalogue with problems.
    if (!catalogue.problems().empty()) {
        for (const auto& p : catalogue.problems()) std::cerr << "contentgen: manifest: " << p << "\n";
        return 1;
    }
    contentgen::Generator generator(out, cache, jobs, claim);
    generator.setStampNames(stampNames);
    bool ok = generator.run(catalogue);
    if (!keepStale) generator.removeStale();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The time is cut, not rounded, to one decimal: 12.37 s becomes 123 / 10.0 and prints as 12.3.
    std::cout << "contentgen: " << catalogue.entries().size() << " entries from " << catalogue.manifests().size()
              << " manifests into " << out << " in " << int(seconds * 10) / 10.0 << " s" << (ok ? "" : " (with errors)")
              << "\n";
    // Status 1 stands for manifest problems and failed entries alike; 2 is kept for a refused
    // output folder.
    return ok ? 0 : 1;
}
