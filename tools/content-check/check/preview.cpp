// --preview and the contact sheet: pictures, sheet frames and skeleton poses laid out in labelled cells.
// Skeletons are drawn by the skeleton runtime's inspector.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <unistd.h>

#include "skeleton/atlas.h"
#include "skeleton/inspect.h"
#include "tools/content-check/check/engine_readers.h"
#include "tools/content-check/check/inspect.h"
#include "tools/content-check/check/tree_check.h"
#include "tools/content/file_facts.h"
#include "tools/content/painter.h"

namespace contentcheck {
namespace {

namespace fs = std::filesystem;
using content::Canvas;

// One square of the sheet. An empty picture is allowed and leaves a bare board above the label,
// which is how broken files are shown.
struct Cell {
    Canvas picture;
    std::string label;
};

struct Section {
    std::string title;
    std::vector<Cell> cells;
};

// Draws sections of cells, `columns` wide, each cell `size` square with its label underneath.
Canvas layOut(const std::vector<Section>& sections, int columns, int size) {
    const int labelH = 14, headerH = 30, pad = 6;
    int cellH = size + labelH + pad;
    int height = pad;
    // Rounds the row count up: 21 cells in 20 columns give (21 + 19) / 20 = 2 rows, and no cells
    // give none.
    for (const auto& s : sections) height += headerH + int((s.cells.size() + columns - 1) / columns) * cellH + pad;
    int width = columns * (size + pad) + pad;
    Canvas out(width, height, {246, 242, 232, 255});
    int y = pad;
    for (const auto& s : sections) {
        out.fill(content::roundRect(pad, y, width - 2 * pad, headerH - 6, 8), {90, 70, 55, 255});
        out.text(s.title, width / 2.f, y + (headerH - 6) / 2.f, 15, {255, 255, 255, 255}, width - 20);
        y += headerH;
        for (size_t i = 0; i < s.cells.size(); ++i) {
            // Cells fill row by row: with 20 columns, index 21 lands in column 1 of row 1, both
            // counted from 0.
            int cx = pad + int(i % columns) * (size + pad), cy = y + int(i / columns) * cellH;
            // A two-tone board shows transparency.
            for (int by = 0; by < size; by += 8)
                for (int bx = 0; bx < size; bx += 8)
                    out.fill(content::roundRect(cx + bx, cy + by, 8, 8, 0),
                             ((bx + by) / 8) % 2 ? content::Rgba{225, 225, 225, 255} : content::Rgba{250, 250, 250, 255});
            const Canvas& p = s.cells[i].picture;
            // An empty canvas has no size to divide by in the scale below.
            if (!p.empty()) {
                // Fits the longer side into the cell less a 2 pixel margin all round, and enlarges
                // at most twice. In a 112 cell a 720x420 picture is scaled by 108 / 720 = 0.15,
                // while a 20x20 icon stops at 40x40.
                float scale = std::min({float(size - 4) / p.width(), float(size - 4) / p.height(), 2.f});
                out.blit(p, cx + (size - p.width() * scale) / 2, cy + (size - p.height() * scale) / 2, scale);
            }
            out.text(s.cells[i].label, cx + size / 2.f, cy + size + labelH / 2.f + 1, 10, content::kInk, size);
        }
        y += int((s.cells.size() + columns - 1) / columns) * cellH + pad;
    }
    return out;
}


// Reads the sheet through the engine's store for the frame numbers, then loads its texture again
// as a canvas to cut them from. Cells are added only after both succeed, so a failed sheet leaves
// `cells` as it was.
bool sheetCells(EngineReaders& readers, const std::string& plist, const std::string& prefix, std::vector<Cell>& cells,
                std::string& error) {
    std::string texture = content::textureNamedBy(plist);
    std::vector<FrameFacts> frames;
    if (!readers.readSheet(plist, texture, frames, error)) return false;
    Canvas page;
    if (!Canvas::load(texture, page, error)) return false;
    for (const auto& f : frames) cells.push_back({cutFrame(page, f), prefix + f.name});
    return true;
}

// The set-up pose of a skeleton as the runtime draws it (through the engine's software target).
bool skeletonCell(const std::string& stem, std::vector<Cell>& cells, std::string& error) {
    // The runtime draws into a file, so the pose goes through a temporary picture. The process id
    // keeps runs side by side apart; calls within one run reuse the name, one after another.
    std::string picture = (fs::temp_directory_path() / ("content-check-" + std::to_string(getpid()) + ".png")).string();
    skel::PreviewOptions options;
    options.tileSize = 112;
    options.momentsPerAnimation = 1;
    options.maxAnimations = 0;
    bool ok = skel::previewSkeleton(stem + ".json", picture, &error, options);
    Canvas pose;
    // The load is tried only after a successful drawing, so the first error is the one kept.
    ok = ok && Canvas::load(picture, pose, error);
    std::error_code ec;
    // Runs on failure too, and the error-code form does not throw when no picture was written.
    fs::remove(picture, ec);
    if (ok) cells.push_back({pose, fs::path(stem).filename().string()});
    return ok;
}

}  // namespace

bool previewFile(const std::string& given, const std::string& out, std::string& error) {
    // The readers below get no root folder to search, so the path is made absolute first.
    std::string file = fs::absolute(given).string();
    if (!fs::is_regular_file(file)) {
        error = "no such file";
        return false;
    }
    EngineReaders readers("");
    std::string ext = fs::path(file).extension().string();
    Section section{fs::path(file).filename().string(), {}};
    if (ext == ".plist") {
        if (!sheetCells(readers, file, "", section.cells, error)) return false;
    } else if (ext == ".json" || ext == ".atlas") {
        // Skeletons leave here: the runtime writes `out` itself, without the cell layout. Either
        // file of the pair may be given, as the .json name is rebuilt from the stem.
        return skel::previewSkeleton(stemOf(file) + ".json", out, &error);
    } else if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        Canvas picture;
        if (!Canvas::load(file, picture, error)) return false;
        section.cells.push_back({picture, section.title});
    } else {
        error = "nothing to draw for this kind of file (sheets .plist, skeletons .json or .atlas, pictures)";
        return false;
    }
    // As many columns as cells, from 1 to 8: 3 frames make one row of 3, 20 frames make three
    // rows. The lower bound keeps layOut from dividing by zero.
    int columns = std::min<int>(8, std::max<int>(1, int(section.cells.size())));
    Canvas sheet = layOut({section}, columns, ext == ".plist" || ext == ".json" || ext == ".atlas" ? 160 : 480);
    if (!sheet.savePng(out)) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}

// Goes over the files twice: first to learn which pictures belong to sheets and atlases, then to
// make the cells. A file that cannot be drawn becomes a cell marked BROKEN and does not stop the
// sheet; only a missing folder or a failed write returns false.
bool writeContactSheet(const std::string& given, const std::string& out, std::string& error, int* cellCount) {
    std::string assets = fs::absolute(given).string();
    if (!fs::is_directory(assets)) {
        error = "no such folder";
        return false;
    }
    std::vector<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(assets))
        if (item.is_regular_file()) files.push_back(fs::relative(item.path(), assets).string());
    std::sort(files.begin(), files.end());
    std::set<std::string> skipped;  // sheet textures and atlas pages are shown through their frames
    // This pass must finish before any cell is made, since a texture can sort ahead of the file
    // that names it, as hero.jpg does before hero.plist.
    for (const auto& f : files) {
        std::string ext = fs::path(f).extension().string();
        // Turned back into a path relative to `assets`, the form in which the second pass looks
        // files up.
        if (ext == ".plist") skipped.insert(fs::relative(content::textureNamedBy((fs::path(assets) / f).string()), assets).string());
        if (ext == ".atlas") {
            bool ok = false;
            auto bytes = content::readFileBytes((fs::path(assets) / f).string(), ok);
            std::string ignored;
            // Page names are taken relative to the atlas's own folder. An atlas that does not
            // parse skips nothing, so its pages appear as ordinary pictures.
            if (auto atlas = skel::Atlas::parse(std::string(bytes.begin(), bytes.end()), &ignored))
                for (const auto& page : atlas->pages()) skipped.insert((fs::path(f).parent_path() / page.name).string());
        }
    }
    EngineReaders readers(assets);
    std::map<std::string, Section> sections;
    int count = 0;
    for (const auto& f : files) {
        // Groups by the first folder only: "scenes/beach/sky.png" goes under "scenes".
        std::string top = f.find('/') == std::string::npos ? "assets root" : f.substr(0, f.find('/'));
        Section& section = sections[top];
        section.title = top;
        std::string ext = fs::path(f).extension().string();
        std::string full = (fs::path(assets) / f).string();
        std::string why;
        if (ext == ".plist") {
            std::string prefix = fs::path(f).stem().string() + ": ";
            if (!sheetCells(readers, full, prefix, section.cells, why)) section.cells.push_back({{}, f + " BROKEN"});
        } else if (ext == ".atlas") {
            // A skeleton is drawn once, at its .atlas; .json files get no cell of their own.
            if (!skeletonCell(stemOf(full), section.cells, why)) section.cells.push_back({{}, f + " BROKEN"});
        } else if ((ext == ".png" || ext == ".jpg") && !skipped.count(f)) {
            Canvas picture;
            if (Canvas::load(full, picture, why)) section.cells.push_back({picture, fs::path(f).filename().string()});
            else section.cells.push_back({{}, f + " BROKEN"});
        }
    }
    std::vector<Section> ordered;
    for (auto& [name, s] : sections)
        if (!s.cells.empty()) {
            // Counted before the move below empties the section. BROKEN cells are included.
            count += int(s.cells.size());
            ordered.push_back(std::move(s));
        }
    if (cellCount) *cellCount = count;
    Canvas sheet = layOut(ordered, 20, 112);
    // A bare file name has an empty parent path, so the current folder stands in for it.
    fs::create_directories(fs::path(out).parent_path().empty() ? "." : fs::path(out).parent_path());
    if (!sheet.savePng(out)) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}

}  // namespace contentcheck
