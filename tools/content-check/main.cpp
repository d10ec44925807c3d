// content-check [ASSETS]: lists every file of an assets tree that is missing, unreadable, of the
// wrong format, lacking something the code needs or of a clearly wrong size; exit 0 only when the
// tree is complete. With --art DIR the art folder's files replace the tree's; each is said to replace
// a placeholder (and is held to the placeholder's size) or to be read by nothing. --info FILE prints what our loaders read from one file, --preview OUT.png FILE
// draws it, --contact-sheet OUT.png ASSETS shows a whole tree on one picture.
#include <SDL_hints.h>

#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/content-check/check/art_report.h"
#include "tools/content-check/check/inspect.h"
#include "tools/content-check/check/layout_table.h"
#include "tools/content-check/check/tree_check.h"
#include "tools/content/file_facts.h"
#include "tools/content/manifest.h"
#include "tools/content/scenario_pictures.h"

namespace {

int fail(const std::string& subject, const std::string& error) {
    std::cerr << "content-check: " << subject << ": " << error << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // SDL would turn SIGINT and SIGTERM into quit events nobody reads, so a long check could not be
    // stopped; without its handlers the signals end the program as they end any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CLI::App app{"Checks an assets tree against the content manifests, or inspects one file."};
    std::string assets = "assets", manifests = CONTENT_MANIFEST_DIR, info, preview, contactSheet;
    std::string scenarios = CONTENT_SCENARIO_DIR, layout;
    contentcheck::TreeScope scope;
    app.add_option("assets", assets, "Assets tree to check (or to draw with --contact-sheet)");
    app.add_option("--manifests", manifests, "Folder of manifest files");
    app.add_option("--scenarios", scenarios, "Start-up server scenario files whose pictures the tree must hold");
    app.add_option("--art,--overlay", scope.overlay,
                   "Art folder searched before ASSETS: its files replace the tree's; says what each replaces")
        ->check(CLI::ExistingDirectory);
    app.add_option("--only", scope.only, "Check only the entries that read these files (paths inside ASSETS)");
    app.add_option("--info", info, "Print, as JSON, what our loaders read from this file");
    app.add_option("--preview", preview, "Draw the file given as ASSETS into this PNG");
    app.add_option("--contact-sheet", contactSheet, "Draw every picture and frame of ASSETS into this PNG");
    app.add_option("--layout", layout, "Write the table of every file the app reads (size, anchor, needs) as Markdown");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    if (!info.empty()) {
        std::string json;
        if (!contentcheck::describeFile(info, json, error)) return fail(info, error);
        std::cout << json << "\n";
        return 0;
    }
    if (!preview.empty()) {
        if (!contentcheck::previewFile(assets, preview, error)) return fail(assets, error);
        std::cout << "content-check: drew " << assets << " into " << preview << "\n";
        return 0;
    }
    if (!contactSheet.empty()) {
        int cells = 0;
        if (!contentcheck::writeContactSheet(assets, contactSheet, error, &cells)) return fail(assets, error);
        std::cout << "content-check: " << cells << " pictures and frames drawn into " << contactSheet << "\n";
        return 0;
    }

    content::Catalogue catalogue;
    catalogue.loadDirectory(manifests);
    if (!scenarios.empty()) content::addScenarioPictures(catalogue, scenarios);
    for (const auto& p : catalogue.problems()) std::cout << "manifest: " << p << "\n";
    if (!layout.empty()) {
        std::string table = contentcheck::layoutTable(catalogue);
        if (!content::writeTextFile(layout, table)) return fail(layout, "cannot be written");
        std::cout << "content-check: " << catalogue.entries().size() << " files listed in " << layout << "\n";
        return 0;
    }
    contentcheck::ArtReview art;
    std::vector<contentcheck::Problem> problems;
    if (!scope.overlay.empty() && !scope.only.empty()) {
        // Some files of an art folder (a running window asks so of each save): their faults alone.
        problems = contentcheck::checkArtFiles(catalogue, assets, scope.overlay, scope.only, art.unread);
        problems.insert(problems.end(), art.unread.begin(), art.unread.end());
    } else if (!scope.overlay.empty()) {
        problems = contentcheck::checkTree(catalogue, assets, scope);
        art = contentcheck::reviewArtFolder(catalogue, assets, scope.overlay);
        for (const auto& notes : {art.replaced, art.ignored})
            for (const auto& n : notes) std::cout << "art: " << n.path << ": " << n.message << "\n";
        problems.insert(problems.end(), art.unread.begin(), art.unread.end());
    } else {
        problems = contentcheck::checkTree(catalogue, assets, scope);
    }
    for (const auto& p : problems) std::cout << p.path << ": " << p.message << "\n";
    size_t total = problems.size() + catalogue.problems().size();
    std::cout << "content-check: " << catalogue.entries().size() << " entries from " << catalogue.manifests().size()
              << " manifests, " << total << (total == 1 ? " problem" : " problems") << " in " << assets;
    if (!scope.overlay.empty() && scope.only.empty())
        std::cout << " with the art folder " << scope.overlay << " (" << art.replaced.size() << " replacing placeholders, "
                  << art.unread.size() << " read by nothing)";
    std::cout << "\n";
    return total == 0 ? 0 : 1;
}
