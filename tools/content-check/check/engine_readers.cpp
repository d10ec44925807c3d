// Engine loaders wired for the checker, frame cutting and a small skeleton rasteriser for previews.
#include "tools/content-check/check/engine_readers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "skeleton/atlas.h"
#include "skeleton/attachment.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_json.h"
#include "tools/content/file_facts.h"

namespace contentcheck {
namespace fs = std::filesystem;

EngineReaders::EngineReaders(const std::string& root) {
    if (!root.empty()) files_.setSearchPaths({root});
    textures_ = std::make_unique<stage::TextureStore>(&files_, &codec_, &backend_);
    sheets_ = std::make_unique<stage::SheetStore>(&files_, textures_.get());
    stage::setLogToStderr(false);
    stage::setLogObserver([this](const std::string& line) { log_.push_back(line); });
}

EngineReaders::~EngineReaders() {
    sheets_->removeAll();
    textures_->removeAllTextures();
    // No frame loop runs here, so the release pool is drained by hand.
    stage::ReleasePool::shared().drain();
    stage::setLogObserver({});
    stage::setLogToStderr(true);
}

std::string EngineReaders::lastLog() {
    std::string line = log_.empty() ? "" : log_.back();
    log_.clear();
    return line;
}

std::string EngineReaders::fullPath(const std::string& path) const {
    std::string full = files_.fullPathForFilename(path);
    return full.empty() ? path : full;
}

bool EngineReaders::readPicture(const std::string& path, stage::Image& out, std::string& error) {
    bool ok = false;
    auto bytes = content::readFileBytes(fullPath(path), ok);
    if (!ok) {
        error = "cannot be read";
        return false;
    }
    return codec_.decode(bytes, out, error);
}

std::optional<double> EngineReaders::soundLength(const std::string& path) {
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
    if (added <= 0) {
        error = lastLog();
        if (error.empty()) error = "the sheet holds no frames";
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

std::shared_ptr<skel::SkeletonData> EngineReaders::readSkeleton(const std::string& stem,
                                                                std::vector<content::Canvas>* pages, std::string& error) {
    std::string json = files_.getStringFromFile(stem + ".json");
    std::string atlasText = files_.getStringFromFile(stem + ".atlas");
    log_.clear();
    if (json.empty()) {
        error = stem + ".json is missing or empty";
        return nullptr;
    }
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
        std::string page = (folder.empty() ? "" : folder + "/") + atlas->pages()[i].name;
        stage::Image image;
        std::string why;
        if (!readPicture(page, image, why)) {
            error = "atlas page " + page + ": " + why;
            return nullptr;
        }
        if (!atlas->settlePageSize(int(i), image.width, image.height, &error)) return nullptr;
        if (pages) {
            content::Canvas c(image.width, image.height);
            c.pixels() = image.rgba;
            pages->push_back(std::move(c));
        }
    }
    auto data = skel::SkeletonJson::read(json, atlas, {}, &error);
    if (!data && error.empty()) error = "the skeleton does not load";
    return data;
}

content::Canvas cutFrame(const content::Canvas& texture, const FrameFacts& f) {
    content::Canvas packed = texture.crop(int(f.x), int(f.y), int(f.rotated ? f.h : f.w), int(f.rotated ? f.w : f.h));
    content::Canvas upright = f.rotated ? packed.rotatedCounterClockwise() : packed;
    content::Canvas out(std::max(1, int(f.sourceW)), std::max(1, int(f.sourceH)));
    float x0 = (f.sourceW - f.w) / 2 + f.offsetX;
    float yTop = (f.sourceH - f.h) / 2 - f.offsetY;
    out.blit(upright, std::round(x0), std::round(yTop), 1);
    return out;
}

namespace {

// Fills the triangle (skeleton-space points mapped to canvas pixels) with page texels.
void texturedTriangle(content::Canvas& out, const content::Canvas& page, const float* p, const float* uv, int a, int b, int c) {
    float ax = p[a * 2], ay = p[a * 2 + 1], bx = p[b * 2], by = p[b * 2 + 1], cx = p[c * 2], cy = p[c * 2 + 1];
    float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (std::fabs(area) < 1e-6f) return;
    int x0 = std::max(0, int(std::floor(std::min({ax, bx, cx})))), x1 = std::min(out.width() - 1, int(std::ceil(std::max({ax, bx, cx}))));
    int y0 = std::max(0, int(std::floor(std::min({ay, by, cy})))), y1 = std::min(out.height() - 1, int(std::ceil(std::max({ay, by, cy}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float w0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) / area;
            float w1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) / area;
            float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float u = w0 * uv[a * 2] + w1 * uv[b * 2] + w2 * uv[c * 2];
            float v = w0 * uv[a * 2 + 1] + w1 * uv[b * 2 + 1] + w2 * uv[c * 2 + 1];
            content::Rgba t = page.at(int(u * page.width()), int(v * page.height()));
            if (t.a == 0) continue;
            content::Rgba under = out.at(x, y);
            float alpha = t.a / 255.f;
            out.put(x, y, {uint8_t(t.r * alpha + under.r * (1 - alpha)), uint8_t(t.g * alpha + under.g * (1 - alpha)),
                           uint8_t(t.b * alpha + under.b * (1 - alpha)), uint8_t(std::max<int>(under.a, t.a))});
        }
}

}  // namespace

void drawSkeleton(const skel::SkeletonData& data, const std::vector<content::Canvas>& pages, const std::string& animation,
                  float time, content::Canvas& out) {
    skel::Skeleton skeleton(std::shared_ptr<const skel::SkeletonData>(&data, [](const skel::SkeletonData*) {}));
    skeleton.setToSetupPose();
    if (const skel::Animation* a = animation.empty() ? nullptr : data.findAnimation(animation))
        a->apply(skeleton, time, true, 1, skel::MixBlend::Setup);
    skeleton.updateWorldTransform();
    // Fit the set-up bounds into the canvas, y up to y down.
    float left = data.x, bottom = data.y, w = std::max(1.f, data.width), h = std::max(1.f, data.height);
    float scale = std::min(out.width() / (w * 1.5f), out.height() / (h * 1.5f));
    float ox = out.width() / 2.f - (left + w / 2) * scale, oy = out.height() * 0.85f + bottom * scale;
    std::vector<float> vertices;
    for (int index : skeleton.drawOrder()) {
        const skel::Slot& slot = skeleton.slots()[size_t(index)];
        const auto* region = dynamic_cast<const skel::RegionAttachment*>(slot.attachment());
        if (!region || !region->region || !skeleton.isSlotDrawn(slot)) continue;
        if (skeleton.computeSlotVertices(slot, vertices) < 8) continue;
        float p[8];
        for (int k = 0; k < 4; ++k) {
            p[k * 2] = ox + vertices[size_t(k * 2)] * scale;
            p[k * 2 + 1] = oy - vertices[size_t(k * 2 + 1)] * scale;
        }
        const content::Canvas& page = pages[size_t(region->region->page)];
        texturedTriangle(out, page, p, region->uvs.data(), 0, 1, 2);
        texturedTriangle(out, page, p, region->uvs.data(), 2, 3, 0);
    }
}

}  // namespace contentcheck
