// Engine loaders wired for the checker, and frame cutting.
#include "tools/content-check/check/engine_readers.h"

#include <cmath>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "skeleton/atlas.h"
#include "skeleton/skeleton_json.h"
#include "tools/content/file_facts.h"

namespace contentcheck {
namespace fs = std::filesystem;

namespace {

// A name from a damaged file, fit for one report line: control bytes shown as '?', at most 60 bytes.
std::string printable(const std::string& name) {
    std::string out = name.substr(0, 60);
    for (char& c : out) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
        // negative and so count as control bytes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    // The length of the original name decides, since `out` is already cut. A name of 75 bytes
    // gives 60 bytes and three dots.
    return name.size() > 60 ? out + "..." : out;
}

}  // namespace

EngineReaders::EngineReaders(const std::string& root, const std::string& overlay) {
    // The overlay is listed ahead of the root so that its files are found first. An overlay
    // without a root sets no search path.
    if (!root.empty() && !overlay.empty()) files_.setSearchPaths({overlay, root});
    else if (!root.empty()) files_.setSearchPaths({root});
    textures_ = std::make_unique<stage::TextureStore>(&files_, &codec_, &backend_);
    sheets_ = std::make_unique<stage::SheetStore>(&files_, textures_.get());
    stage::setLogToStderr(false);
    // The observer holds `this`, so the destructor has to take it down before the object is gone.
    // The collected lines are how readSheet learns why a sheet failed.
    stage::setLogObserver([this](const std::string& line) { log_.push_back(line); });
}

EngineReaders::~EngineReaders() {
    // Sheets go before the textures they were built on, and the pool is drained after both. The
    // observer is removed last, so anything logged during the release still finds `log_` alive.
    sheets_->removeAll();
    textures_->removeAllTextures();
    // No frame loop runs here, so the release pool is drained by hand.
    stage::ReleasePool::shared().drain();
    stage::setLogObserver({});
    stage::setLogToStderr(true);
}

// Returns the newest line and forgets all of them, so a second call gives an empty string until
// something new is logged.
std::string EngineReaders::lastLog() {
    std::string line = log_.empty() ? "" : log_.back();
    log_.clear();
    return line;
}

std::string EngineReaders::fullPath(const std::string& path) const {
    std::string full = files_.fullPathForFilename(path);
    // A path that is not found comes back as given, so the read that follows fails on a real name
    // and not on an empty one.
    return full.empty() ? path : full;
}

bool EngineReaders::readPicture(const std::string& path, stage::Image& out, std::string& error) {
    bool ok = false;
    // The file is decoded directly and does not pass through the texture store, so reading a
    // picture leaves no texture behind there.
    auto bytes = content::readFileBytes(fullPath(path), ok);
    if (!ok) {
        error = "cannot be read";
        return false;
    }
    return codec_.decode(bytes, out, error);
}

std::optional<double> EngineReaders::soundLength(const std::string& path) {
    // fullPath may return a relative path, so it is made absolute before the audio code gets it.
    auto length = audio_.lengthOf(fs::absolute(fullPath(path)).string());
    log_.clear();
    return length;
}

bool EngineReaders::readSheet(const std::string& plist, const std::string& texture, std::vector<FrameFacts>& frames,
                              std::string& error) {
    frames.clear();
    sheets_->removeAll();
    textures_->removeAllTextures();
    log_.clear();
    stage::ReleasePool::shared().drain();
    int added = sheets_->addSheet(plist, texture);
    // A picture of another size than the sheet states is the store's note, not a fault: the frames
    // inside the picture load, and any outside it are named in lines of their own.
    std::erase_if(log_, [](const std::string& line) { return line.find(", the sheet is laid out for ") != std::string::npos; });
    if (added <= 0 || !log_.empty()) {
        // The first reason the store gave: what went wrong first.
        error = log_.empty() ? "the sheet holds no frames" : log_.front();
        log_.clear();
        return false;
    }
    // The store does not list names; the property list does.
    std::string text = files_.getStringFromFile(plist);
    content::SheetFile sheet;
    if (!content::readSheetPlist(text, sheet, error)) return false;
    for (const auto& f : sheet.frames) {
        stage::SpriteFrame* frame = sheets_->frame(f.name);
        if (!frame) continue;
        const stage::Rect& r = frame->getRect();
        frames.push_back({f.name, r.origin.x, r.origin.y, r.size.width, r.size.height, frame->isRotated(),
                          frame->getOffset().x, frame->getOffset().y, frame->getOriginalSize().width,
                          frame->getOriginalSize().height});
    }
    log_.clear();
    return true;
}

std::shared_ptr<skel::SkeletonData> EngineReaders::readSkeleton(const std::string& stem, std::string& error,
                                                                std::string* culprit) {
    std::string blamed;
    // Callers may pass null, and a local string then takes the name. `culprit` is moved along
    // before each step, so on failure it names the file to blame.
    if (!culprit) culprit = &blamed;
    std::string json = files_.getStringFromFile(stem + ".json");
    std::string atlasText = files_.getStringFromFile(stem + ".atlas");
    log_.clear();
    *culprit = stem + ".json";
    if (json.empty()) {
        error = stem + ".json is missing or empty";
        return nullptr;
    }
    *culprit = stem + ".atlas";
    if (atlasText.empty()) {
        error = stem + ".atlas is missing or empty";
        return nullptr;
    }
    std::shared_ptr<skel::Atlas> atlas = skel::Atlas::parse(atlasText, &error);
    if (!atlas) {
        error = "atlas: " + error;
        return nullptr;
    }
    std::string folder = fs::path(stem).parent_path().string();
    for (size_t i = 0; i < atlas->pages().size(); ++i) {
        // Pages are named relative to the atlas: for the stem "game/hero", the page "hero.png" is
        // read as "game/hero.png".
        std::string page = (folder.empty() ? "" : folder + "/") + atlas->pages()[i].name;
        stage::Image image;
        std::string why;
        if (files_.fullPathForFilename(page).empty()) {
            // A page that is not there is the atlas's fault (a damaged atlas names pages at random).
            error = "atlas: names page \"" + printable(atlas->pages()[i].name) + "\", which is missing";
            return nullptr;
        }
        if (!readPicture(page, image, why)) {
            *culprit = page;
            error = "atlas page " + page + ": " + why;
            return nullptr;
        }
        // The atlas gets the real picture size before the skeleton is read against it. A size it
        // cannot accept is blamed on the atlas, not the picture.
        if (!atlas->settlePageSize(int(i), image.width, image.height, &error)) {
            error = "atlas: " + error;
            return nullptr;
        }
    }
    *culprit = stem + ".json";
    auto data = skel::SkeletonJson::read(json, atlas, {}, &error);
    // The skeleton names what it draws; an atlas without one of those regions is the one lacking.
    if (!data && error.rfind("atlas has no region", 0) == 0) {
        *culprit = stem + ".atlas";
        // The test above depends on how the skeleton reader words its message. If that wording
        // changes, the blame falls back to the .json file.
        error = "lacks a region " + stem + ".json draws (" + error + ")";
    }
    // A null result thus comes with a reason even when the reader gave none.
    if (!data && error.empty()) error = "the skeleton does not load";
    return data;
}

content::Canvas cutFrame(const content::Canvas& texture, const FrameFacts& f) {
    // A rotated frame lies on its side in the texture, so the block cut out has width and height
    // swapped: a 60 by 40 frame takes 40 by 60 pixels.
    content::Canvas packed = texture.crop(int(f.x), int(f.y), int(f.rotated ? f.h : f.w), int(f.rotated ? f.w : f.h));
    content::Canvas upright = f.rotated ? packed.rotatedCounterClockwise() : packed;
    // At least one pixel each way, so a frame with a zero source size still gives a usable canvas.
    content::Canvas out(std::max(1, int(f.sourceW)), std::max(1, int(f.sourceH)));
    float x0 = (f.sourceW - f.w) / 2 + f.offsetX;
    // Offsets run from the centre with y up, while canvas rows run down, hence the minus. A 60 by
    // 40 frame in a 100 by 80 source with offset (10, 5) lands at x = 20 + 10 = 30 and y = 20 - 5
    // = 15.
    float yTop = (f.sourceH - f.h) / 2 - f.offsetY;
    out.blit(upright, std::round(x0), std::round(yTop), 1);
    return out;
}

}  // namespace contentcheck
