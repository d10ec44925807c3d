// sheetpack PICTURES_DIR --out NAME.plist: packs a folder of PNG pictures into a property-list sheet
// (NAME.plist over NAME.png; when one page is not enough, NAME-1.plist over NAME-1.png and so on), the
// frames named by their paths inside the folder. --animations LIST adds NAME-animations.plist.
#include <SDL_hints.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include <CLI/CLI.hpp>

#include "tools/content/file_facts.h"
#include "tools/sheetpack/pack/animation_list.h"
#include "tools/sheetpack/pack/sheet_packer.h"

namespace {

namespace fs = std::filesystem;

// Returns 1 so that main can report an error and leave with a failing exit code in one statement,
// return fail(...).
int fail(const std::string& message) {
    std::cerr << "sheetpack: " << message << "\n";
    return 1;
}

// The extension is compared in lower case, so walk_1.PNG counts as well. The unsigned char
// parameter matters: tolower is undefined for the negative values a plain char can hold.
bool isPng(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png";
}

// The page files of sheet `stem`: page 0 is stem.plist/stem.png, page k stem-k.plist/stem-k.png.
fs::path pagePath(const fs::path& stem, size_t page, const char* extension) {
    // With the stem out/hero, page 0 gives out/hero.png and page 2 gives out/hero-2.png. Writing
    // the pages and clearing out old ones both go through here, so the two agree on the names.
    std::string name = stem.filename().string() + (page == 0 ? "" : "-" + std::to_string(page)) + extension;
    return stem.parent_path() / name;
}

// Writes through a temporary file, so a reader never sees half a page.
bool writeAtomically(const fs::path& path, const std::function<bool(const std::string&)>& write) {
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces an existing file in one step.
    std::string temporary = path.string() + ".part";
    std::error_code ec;
    // A failed write takes its partial file away again; the comma expression then yields false,
    // whatever the removal did.
    if (!write(temporary)) return fs::remove(temporary, ec), false;
    fs::rename(temporary, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    // SDL would otherwise turn an interrupt into a quit event, and nothing here reads events, so
    // Ctrl+C would not stop a long run. The hint has to be set before SDL starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CLI::App app{"Packs a folder of PNG pictures into a property-list sprite sheet and its page picture."};
    std::string input, out, animations;
    sheetpack::PackOptions options;
    bool noTrim = false;
    app.add_option("pictures", input, "Folder of PNG pictures (frame names are their paths inside it)")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--out", out, "The sheet to write, NAME.plist (its page is NAME.png)")->required();
    // The defaults shown in the help come from PackOptions itself. Ranges are not checked while
    // parsing: packPictures refuses a bad format, padding, extrusion or page size with its own
    // message.
    app.add_option("--format", options.format, "Layout format of the property list, 2 or 3")->capture_default_str();
    app.add_flag("--no-trim", noTrim, "Keep transparent borders");
    app.add_flag("--rotate", options.rotate, "Allow boxes turned 90 degrees clockwise to pack tighter");
    app.add_option("--padding", options.padding, "Transparent pixels between boxes")->capture_default_str();
    app.add_option("--extrude", options.extrude, "Edge pixels repeated round each box")->capture_default_str();
    app.add_option("--max-size", options.maxSize, "Largest page width and height; more pages when needed")
        ->capture_default_str();
    app.add_option("--animations", animations, "Frame orders, one animation a line: NAME SECONDS FRAME FRAME ...")
        ->check(CLI::ExistingFile);
    // The macro returns from main on a bad command line and also after printing the help, so the
    // code below runs only with parsed options.
    CLI11_PARSE(app, argc, argv);
    options.trim = !noTrim;

    fs::path plist(out);
    if (plist.extension() != ".plist") return fail("--out wants a NAME.plist");
    // The common start of all output names: out/hero.plist gives out/hero, to which page numbers
    // and extensions are added.
    fs::path stem = plist.parent_path() / plist.stem();
    std::error_code ec;
    // Resolved so that two spellings of one folder compare equal below. The weak form also accepts
    // a folder that does not exist yet, and a bare file name stands for the current folder.
    fs::path ownFolder = fs::weakly_canonical(plist.parent_path().empty() ? "." : plist.parent_path(), ec);

    std::vector<sheetpack::Picture> pictures;
    size_t skipped = 0;
    std::vector<fs::path> files;
    // A listing error ends the loop through `ec`, either at the start or on a later step, and is
    // reported after it. A partly read folder is therefore never packed.
    for (auto it = fs::recursive_directory_iterator(input, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Names starting with a dot are left out and not counted as skipped. For such a folder the
        // descent must be called off before the iterator moves on, or its contents would still be
        // visited.
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(it->path());
    }
    if (ec) return fail("cannot read " + input + ": " + ec.message());
    // Directory order is unspecified; sorting makes the files load, and the first error show up,
    // in the same order each time.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // The sheet's own pages, when written into the folder it packs, are not pictures of it.
        std::string base = file.filename().string();
        bool ownPage = fs::weakly_canonical(file.parent_path(), ec) == ownFolder &&
                       (base == stem.filename().string() + ".png" || base.rfind(stem.filename().string() + "-", 0) == 0);
        if (!isPng(file) || ownPage) {
            ++skipped;
            continue;
        }
        sheetpack::Picture picture;
        // The generic form uses forward slashes on every platform, so walk/walk_1.png is the frame
        // name everywhere. The animation list must spell its frames the same way.
        picture.name = fs::relative(file, input).generic_string();
        std::string error;
        // One picture that cannot be loaded stops the run while the earlier output is still
        // untouched.
        if (!content::Canvas::load(file.string(), picture.pixels, error)) return fail(file.string() + ": " + error);
        pictures.push_back(std::move(picture));
    }

    std::vector<sheetpack::Animation> orders;
    if (!animations.empty()) {
        // The list is checked against the loaded names before packing, so a misspelt frame fails
        // before any page is written.
        std::set<std::string> names;
        for (const auto& p : pictures) names.insert(p.name);
        bool ok = false;
        auto bytes = content::readFileBytes(animations, ok);
        std::string error;
        // The list is parsed only if the file could be read; `ok` then tells which of the two
        // messages applies.
        if (!ok || !sheetpack::readAnimationList(std::string(bytes.begin(), bytes.end()), names, orders, error))
            return fail(animations + ": " + (ok ? error : "unreadable"));
    }

    std::vector<sheetpack::Page> pages;
    std::string error;
    // The pictures are moved into the packer and must not be used after this call; the frame names
    // live on in the pages.
    if (!sheetpack::packPictures(std::move(pictures), options, pages, error)) return fail(error);
    if (!plist.parent_path().empty()) fs::create_directories(plist.parent_path(), ec);
    std::vector<std::string> sheetNames;
    size_t frames = 0;
    for (size_t k = 0; k < pages.size(); ++k) {
        sheetpack::Page& page = pages[k];
        fs::path png = pagePath(stem, k, ".png"), pagePlist = pagePath(stem, k, ".plist");
        // The packer leaves this field to its caller. It has to be set before the property list
        // text is made, and holds a bare file name because both files share a folder.
        page.sheet.textureFile = png.filename().string();
        // The picture goes first, so a newly created property list never names a page picture that
        // has yet to be written.
        if (!writeAtomically(png, [&](const std::string& path) { return page.picture.savePng(path); }))
            return fail("cannot write " + png.string());
        std::string text = content::writeSheetPlist(page.sheet);
        if (!writeAtomically(pagePlist, [&](const std::string& path) { return content::writeTextFile(path, text); }))
            return fail("cannot write " + pagePlist.string());
        sheetNames.push_back(pagePlist.filename().string());
        frames += page.sheet.frames.size();
        std::cout << "sheetpack: " << pagePlist.string() << ": " << page.sheet.frames.size() << " frames on "
                  << page.picture.width() << "x" << page.picture.height() << "\n";
    }
    // Pages a larger run left behind would be read as part of this sheet.
    for (size_t k = pages.size();; ++k) {
        bool any = false;
        for (const char* extension : {".png", ".plist"})
            if (fs::path old = pagePath(stem, k, extension); k > 0 && fs::is_regular_file(old, ec)) {
                fs::remove(old, ec);
                any = true;
                std::cout << "sheetpack: removed " << old.string() << ", a page of an earlier run\n";
            }
        if (!any) break;
    }
    if (!orders.empty()) {
        // Written last, once the names of all page lists are known, because the animation list
        // names the sheets it draws on.
        fs::path list = stem.string() + "-animations.plist";
        std::string text = sheetpack::writeAnimationPlist(orders, sheetNames);
        if (!content::writeTextFile(list.string(), text))
            return fail("cannot write " + list.string());
        std::cout << "sheetpack: " << list.string() << ": " << orders.size() << " animations\n";
    }
    if (pages.size() > 1)
        std::cout << "sheetpack: " << pages.size() << " pages: the app loads " << plist.filename().string()
                  << " alone, so frames on the other pages are found only if its code loads them too\n";
    // The count covers files that are not PNGs and the sheet's own pages found in the input
    // folder.
    if (skipped) std::cout << "sheetpack: skipped " << skipped << " files that are not pictures of the sheet\n";
    std::cout << "sheetpack: " << frames << " frames packed\n";
    return 0;
}
