/*
 * A request is answered from faces_ or built by openFace, which resolves the name, has the file
 * checked and asks the rasteriser for the face. Fallbacks are opened the same way at the same size
 * and outline, then wrapped together with the main face. Only successes enter faces_, so a failed
 * request is tried again next time, whereas the verdicts in wholeFonts_ last until removeAll.
 */
#include "engine/assets/font_store.h"

#include "engine/assets/fallback_font_face.h"
#include "engine/assets/file_system.h"
#include "engine/assets/font_file.h"
#include "engine/base/log.h"

namespace stage {

// Neither pointer is owned; both must outlive the store unless null. A null one makes opening a
// face fail with a log line.
FontStore::FontStore(FileSystem* files, FontRasterizer* rasterizer) : files_(files), rasterizer_(rasterizer) {}

void FontStore::setFallbackFonts(std::vector<std::string> files) {
    fallbacks_ = std::move(files);
    // Cached faces have the old fallbacks built in, so they are dropped; callers still holding one
    // keep it alive.
    faces_.clear();
}

std::shared_ptr<FontFace> FontStore::openFace(const std::string& filename, int pixelSize, int outlinePixels, bool quiet) {
    std::string path = files_ ? files_->fullPathForFilename(filename) : "";
    if (path.empty()) {
        // quiet silences only this message; a broken fallback is still logged.
        if (!quiet) logLine("font: %s not found", filename.c_str());
        return nullptr;
    }
    if (!rasterizer_) {
        logLine("font: no rasteriser to open %s", filename.c_str());
        return nullptr;
    }
    if (!isWhole(path)) return nullptr;
    std::shared_ptr<FontFace> face = rasterizer_->open(path, pixelSize, outlinePixels);
    if (!face) logLine("font: %s is not a font", filename.c_str());
    return face;
}

bool FontStore::isWhole(const std::string& path) {
    auto known = wholeFonts_.find(path);
    if (known != wholeFonts_.end()) return known->second;
    std::string why;
    const bool whole = isWholeFont(files_->getDataFromFile(path), &why);
    if (!whole) logLine("font: %s is broken (%s)", path.c_str(), why.c_str());
    wholeFonts_.emplace(path, whole);
    return whole;
}

std::shared_ptr<FontFace> FontStore::face(const std::string& filename, int pixelSize, int outlinePixels) {
    if (pixelSize <= 0 || outlinePixels < 0) return nullptr;
    auto key = std::make_tuple(filename, pixelSize, outlinePixels);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    std::shared_ptr<FontFace> face = openFace(filename, pixelSize, outlinePixels, false);
    if (!face) return nullptr;
    std::vector<std::shared_ptr<FontFace>> fallbacks;
    for (const auto& file : fallbacks_) {
        // The font's own file would add no glyphs as its own fallback.
        if (file == filename) continue;
        if (auto fallback = openFace(file, pixelSize, outlinePixels, true)) fallbacks.push_back(std::move(fallback));
    }
    if (!fallbacks.empty()) face = std::make_shared<detail::FallbackFontFace>(std::move(face), std::move(fallbacks));
    faces_.emplace(key, face);
    return face;
}

}  // namespace stage
