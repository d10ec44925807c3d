/*
 * Turns property-list sheets into sprite frames stored under one global set of names. A load reads
 * the list, settles on a picture, then reads each entry by the sheet's layout format into one
 * common description, which is checked against the real texture before a frame is made from it.
 * Alongside the frames the store records, per sheet, which names it brought and what it was loaded
 * from; removal and reloading work from those records. One bad entry costs only itself, whereas a
 * bad list, picture or format number stops the load before anything is recorded.
 */
#include "engine/assets/sheet_store.h"

#include <cmath>
#include <optional>

#include "engine/assets/file_system.h"
#include "engine/assets/picture_header.h"
#include "engine/assets/plist_value.h"
#include "engine/assets/texture_store.h"
#include "engine/base/checked_number.h"
#include "engine/base/log.h"

namespace stage {

using detail::PlistValue;

namespace {

// One frame as the sheet describes it, in texture pixels.
struct FrameData {
    // Width and height are those of the upright picture even when the frame is packed rotated;
    // fitsTexture swaps them to get the area really covered.
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    // Zero on an axis means the sheet stated no untrimmed size; hasPlausibleTrim then takes the
    // packed size for that axis.
    Size sourceSize;
    std::vector<std::string> aliases;
};

// Far beyond any picture's coordinates, and well inside a float's range.
constexpr double kLargestCoordinate = 1e6;

// Also bounds the values before they are narrowed to float; NaN and infinities fail.
bool usable(double v) { return std::isfinite(v) && std::fabs(v) <= kLargestCoordinate; }

bool finite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!usable(v)) return false;
    }
    return true;
}

// Reads `key` as a geometry string of exactly `count` numbers.
std::optional<std::vector<double>> geometry(const PlistValue& dict, const char* key, size_t count) {
    // An absent key and a malformed one both give nullopt, so a caller that must tell them apart
    // looks for the key first, as readTrim does.
    const PlistValue* v = dict.find(key);
    if (!v) return std::nullopt;
    auto numbers = v->numbers();
    if (numbers.size() != count) return std::nullopt;
    for (double n : numbers) {
        if (!usable(n)) return std::nullopt;
    }
    return numbers;
}

// Reads the optional offset and untrimmed size keys into `f`; false when present but unreadable.
bool readTrim(const PlistValue& d, const char* offsetKey, const char* sizeKey, FrameData& f) {
    // An absent key leaves the zero default and is fine; a key that is there but unreadable
    // rejects the whole frame, since drawing it without its offset would misplace it.
    if (d.find(offsetKey)) {
        auto offset = geometry(d, offsetKey, 2);
        if (!offset) return false;
        f.offset = Vec2(float((*offset)[0]), float((*offset)[1]));
    }
    if (d.find(sizeKey)) {
        auto source = geometry(d, sizeKey, 2);
        if (!source) return false;
        f.sourceSize = Size(float(std::fabs((*source)[0])), float(std::fabs((*source)[1])));
    }
    return true;
}

std::optional<FrameData> readFormat0(const PlistValue& d) {
    // The NAN fallback makes the four rectangle keys compulsory: an absent one passes the optional
    // test below but fails finite(). The offset and original size fall back to 0, so they may be
    // left out.
    auto x = d.numberAt("x", NAN), y = d.numberAt("y", NAN), w = d.numberAt("width", NAN),
         h = d.numberAt("height", NAN), ox = d.numberAt("offsetX", 0), oy = d.numberAt("offsetY", 0),
         sw = d.numberAt("originalWidth", 0), sh = d.numberAt("originalHeight", 0);
    // The optionals are tested before the braces dereference them; keep that order.
    if (!x || !y || !w || !h || !ox || !oy || !sw || !sh || !finite({*x, *y, *w, *h, *ox, *oy, *sw, *sh})) return std::nullopt;
    FrameData f;
    f.rect = Rect(float(*x), float(*y), float(*w), float(*h));
    f.offset = Vec2(float(*ox), float(*oy));
    // Some writers store the original size negative.
    f.sourceSize = Size(float(std::fabs(*sw)), float(std::fabs(*sh)));
    return f;
}

// Serves formats 1 and 2, which share their keys. Only format 2 passes mayRotate, so a "rotated"
// key in a format 1 sheet is ignored.
std::optional<FrameData> readFormat12(const PlistValue& d, bool mayRotate) {
    auto frame = geometry(d, "frame", 4);
    if (!frame) return std::nullopt;
    FrameData f;
    f.rect = Rect(float((*frame)[0]), float((*frame)[1]), float((*frame)[2]), float((*frame)[3]));
    if (!readTrim(d, "offset", "sourceSize", f)) return std::nullopt;
    f.rotated = mayRotate && d.boolAt("rotated", false);
    return f;
}

std::optional<FrameData> readFormat3(const PlistValue& d) {
    auto textureRect = geometry(d, "textureRect", 4);
    auto spriteSize = geometry(d, "spriteSize", 2);
    if (!textureRect) return std::nullopt;
    FrameData f;
    // The position comes from textureRect, but spriteSize, when readable, overrides its size. A
    // missing or malformed spriteSize falls back to the size in textureRect.
    double w = spriteSize ? (*spriteSize)[0] : (*textureRect)[2];
    double h = spriteSize ? (*spriteSize)[1] : (*textureRect)[3];
    f.rect = Rect(float((*textureRect)[0]), float((*textureRect)[1]), float(w), float(h));
    if (!readTrim(d, "spriteOffset", "spriteSourceSize", f)) return std::nullopt;
    f.rotated = d.boolAt("textureRotated", false);
    if (const PlistValue* aliases = d.find("aliases")) {
        for (const auto& alias : aliases->items()) {
            // Aliases that are not strings have empty text and are dropped here.
            if (!alias.text().empty()) f.aliases.push_back(alias.text());
        }
    }
    return f;
}

// Returns nullopt for an entry that cannot be read; addFrames logs it and goes on with the next.
std::optional<FrameData> readFrame(const PlistValue& d, int format) {
    switch (format) {
        case 0: return readFormat0(d);
        case 1: return readFormat12(d, false);
        case 2: return readFormat12(d, true);
        case 3: return readFormat3(d);
        default: return std::nullopt;
    }
}

// The packed pixels, moved by their offset, must lie inside the untrimmed frame (a pixel or two of
// rounding allowed), and the untrimmed frame must be a size a picture can have.
bool hasPlausibleTrim(const FrameData& f) {
    constexpr float kRounding = 2;
    // Each axis falls back by itself, so a sheet may state just one of the two.
    const float sourceW = f.sourceSize.width > 0 ? f.sourceSize.width : f.rect.size.width;
    const float sourceH = f.sourceSize.height > 0 ? f.sourceSize.height : f.rect.size.height;
    // Trimming can shift the centre by at most half of what was cut. A 100x50 frame cut from
    // 120x60 may be offset by up to (120-100)/2+2 = 12 across and (60-50)/2+2 = 7 up or down. The
    // untrimmed size may reach twice kMaxPictureSide, 8192 a side, because it is only a box around
    // the pixels.
    return sourceW <= 2 * kMaxPictureSide && sourceH <= 2 * kMaxPictureSide &&
           std::fabs(f.offset.x) <= std::fabs(sourceW - f.rect.size.width) / 2 + kRounding &&
           std::fabs(f.offset.y) <= std::fabs(sourceH - f.rect.size.height) / 2 + kRounding;
}

// The packed pixels must have a size and start inside the picture.
bool hasUsableRect(const FrameData& f) {
    // Written as positive comparisons; together with the upper bound in fitsTexture this keeps the
    // rectangle inside the picture.
    return f.rect.size.width > 0 && f.rect.size.height > 0 && f.rect.origin.x >= 0 && f.rect.origin.y >= 0;
}

// The packed pixels must lie inside the texture (half a pixel of rounding allowed).
bool fitsTexture(const FrameData& f, const Texture& texture) {
    // A rotated 100x50 frame covers 50 across and 100 down. At x = 206 in a 256-wide texture it
    // ends at 256 and fits, while the same frame unrotated would end at 306 and be refused.
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x + w <= float(texture.width()) + 0.5f && f.rect.origin.y + h <= float(texture.height()) + 0.5f;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// a bare name gives "".
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/ui" becomes
    // "v1.2/ui.png", not "v1.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

}  // namespace

SheetStore::SheetStore(FileSystem* files, TextureStore* textures) : files_(files), textures_(textures) {}

// Failure is a None value, so callers test isDict(); a dict returned from here is sure to hold a
// "frames" dict, which addFrames relies on.
PlistValue SheetStore::readSheet(const std::string& plistFile) const {
    if (!files_->isFileExist(plistFile)) {
        logLine("sheet: %s not found", plistFile.c_str());
        return {};
    }
    std::string error;
    PlistValue root = PlistValue::parse(files_->getStringFromFile(plistFile), error);
    const PlistValue* frames = root.isDict() ? root.find("frames") : nullptr;
    if (!frames || !frames->isDict()) {
        logLine("sheet: %s is broken (%s)", plistFile.c_str(), error.empty() ? "no frames dictionary" : error.c_str());
        return {};
    }
    return root;
}

int SheetStore::addSheet(const std::string& plistFile, const std::string& textureFile) {
    if (!files_ || !textures_) return 0;
    PlistValue root = readSheet(plistFile);
    if (!root.isDict()) return 0;
    // The caller's picture wins, then the name in the metadata, taken relative to the sheet's own
    // folder, then the sheet's name with ".png".
    std::string picture = textureFile;
    const PlistValue* metadata = root.find("metadata");
    if (picture.empty() && metadata && !metadata->stringAt("textureFileName").empty())
        picture = directoryOf(plistFile) + metadata->stringAt("textureFileName");
    if (picture.empty()) picture = withPngExtension(plistFile);
    bool premultiplied = metadata && metadata->boolAt("premultiplyAlpha", false);
    // The picture is loaded before addFrames records anything, so a sheet whose picture fails does
    // not become loaded by this call.
    Texture* texture = textures_->addImage(picture, premultiplied);
    if (!texture) {
        logLine("sheet: picture %s of %s is missing or broken", picture.c_str(), plistFile.c_str());
        return 0;
    }
    int added = addFrames(root, plistFile, texture);
    // The record is looked up rather than assumed, because addFrames makes none when it refuses
    // the format. The resolved picture name is kept, not the argument, so reloadFile can match a
    // picture the caller never named.
    if (auto source = sourceBySheet_.find(keyOf(plistFile)); source != sourceBySheet_.end()) source->second.picture = picture;
    return added;
}

int SheetStore::addSheet(const std::string& plistFile, Texture* texture) {
    if (!files_ || !texture) return 0;
    PlistValue root = readSheet(plistFile);
    return root.isDict() ? addFrames(root, plistFile, texture) : 0;
}

int SheetStore::addFrames(const PlistValue& root, const std::string& plistFile, Texture* texture) {
    const PlistValue* frames = root.find("frames");
    int format = 0;
    // No metadata or no format key means format 0; a format that is present but unreadable becomes
    // -1 and is refused below.
    if (const PlistValue* metadata = root.find("metadata")) format = intOr(metadata->numberAt("format", 0).value_or(-1), -1);
    if (format < 0 || format > 3) {
        logLine("sheet: %s has unknown format %d", plistFile.c_str(), format);
        return 0;
    }
    std::string sheetKey = keyOf(plistFile);
    // The sheet counts as loaded from here on, even if every frame is then skipped. Loading it
    // again adds to the same list, and names already stored are refused, so the list gains no
    // duplicates.
    auto& names = namesBySheet_[sheetKey];
    sourceBySheet_[sheetKey].plist = plistFile;
    int added = 0;
    const PlistValue* metadata = root.find("metadata");
    auto laidOutFor = metadata ? geometry(*metadata, "size", 2) : std::nullopt;
    // The insert comes last in the condition, so a sheet is marked as reported only when its size
    // really differs.
    if (laidOutFor && ((*laidOutFor)[0] != texture->width() || (*laidOutFor)[1] != texture->height()) &&
        mismatchLogged_.insert(sheetKey).second) {
        // Editors write their canvas size there, not the exported picture's: the frames count, each
        // checked against the real picture below. Said once per sheet, however often it is loaded.
        logLine("sheet: %s: its picture is %dx%d, the sheet is laid out for %gx%g", plistFile.c_str(),
                texture->width(), texture->height(), (*laidOutFor)[0], (*laidOutFor)[1]);
    }
    // Members come in key order, which decides clashes within a sheet: if frame "a" has the alias
    // "b", that alias takes the name before a frame "b" is reached.
    for (const auto& [name, dict] : frames->members()) {
        auto data = dict.isDict() ? readFrame(dict, format) : std::nullopt;
        if (!data || !hasUsableRect(*data)) {
            logLine("sheet: %s: frame %s has bad numbers, skipped", plistFile.c_str(), name.c_str());
            continue;
        }
        if (!fitsTexture(*data, *texture)) {
            logLine("sheet: %s: frame %s lies outside the %dx%d picture, skipped", plistFile.c_str(), name.c_str(),
                    texture->width(), texture->height());
            continue;
        }
        if (!hasPlausibleTrim(*data)) {
            logLine("sheet: %s: frame %s is offset beyond its untrimmed size or sized beyond any picture, skipped", plistFile.c_str(), name.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, data->rect, data->rotated, data->offset, data->sourceSize);
        if (addFrame(frame, name)) {
            names.push_back(name);
            ++added;
        }
        // Aliases share the frame object and are tried even when the main name was taken. They are
        // recorded for removal but not counted: a frame with two free aliases adds three names and
        // returns 1.
        for (const auto& alias : data->aliases) {
            if (addFrame(frame, alias)) names.push_back(alias);
        }
    }
    return added;
}

bool SheetStore::addFrame(SpriteFrame* frame, const std::string& name) {
    // Refusing a taken name also keeps it out of the second sheet's list, so removing that sheet
    // leaves the first one's frame alone.
    if (!frame || name.empty() || frames_.count(name)) return false;
    frames_.emplace(name, frame);
    return true;
}

// Resolving to the full path lets different spellings of the same file share one record.
std::string SheetStore::keyOf(const std::string& plistFile) const {
    std::string key = files_ ? files_->fullPathForFilename(plistFile) : "";
    return key.empty() ? plistFile : key;
}

bool SheetStore::isSheetLoaded(const std::string& plistFile) const {
    return namesBySheet_.count(keyOf(plistFile)) != 0;
}

// The pointer is borrowed from the store's RefPtr; a caller that needs the frame after its removal
// must hold a reference of its own.
SpriteFrame* SheetStore::frame(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        logLine("sheet: no frame called %s", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void SheetStore::removeFrame(const std::string& name) { frames_.erase(name); }

void SheetStore::removeSheet(const std::string& plistFile) {
    removeSheetByKey(keyOf(plistFile));
}

void SheetStore::removeSheetByKey(const std::string& key) {
    auto it = namesBySheet_.find(key);
    if (it == namesBySheet_.end()) return;
    for (const auto& name : it->second) frames_.erase(name);
    namesBySheet_.erase(it);
    sourceBySheet_.erase(key);
}

int SheetStore::reloadFile(const std::string& file) {
    // The matches are copied first because the loop below erases from and inserts into
    // sourceBySheet_, which would upset iteration and leave the key and source references
    // dangling.
    std::vector<std::pair<std::string, Source>> changed;
    for (const auto& [key, source] : sourceBySheet_)
        if (source.plist == file || source.picture == file) changed.push_back({key, source});
    for (const auto& [key, source] : changed) {
        // A sheet over a caller's texture keeps that texture.
        RefPtr<Texture> texture;
        // An empty picture name marks a sheet loaded over a caller's texture. That texture is
        // recorded nowhere else, so it is taken from the first of the sheet's frames still stored,
        // and held by RefPtr because those frames may be its last owners.
        if (auto names = namesBySheet_.find(key); source.picture.empty() && names != namesBySheet_.end())
            for (const auto& name : names->second)
                if (auto f = frames_.find(name); f != frames_.end() && f->second->getTexture()) {
                    texture = f->second->getTexture();
                    break;
                }
        // Removal has to come first: addFrame refuses names already stored, so the old frames
        // would otherwise stay.
        removeSheetByKey(key);
        if (!source.picture.empty()) addSheet(source.plist, source.picture);
        else if (texture) addSheet(source.plist, texture.get());
    }
    return int(changed.size());
}

// mismatchLogged_ is left alone, so a sheet loaded again after emptying does not repeat its size
// message.
void SheetStore::removeAll() {
    frames_.clear();
    namesBySheet_.clear();
    sourceBySheet_.clear();
}

}  // namespace stage
