// Skeleton summary (plain parsing, no pictures) and preview sheet (a software target of its own).
#include "skeleton/inspect.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/scene/label.h"
#include "engine/sdl/graphics.h"
#include "engine/sdl/sdl_image_codec.h"
#include "skeleton/skeleton_json.h"
#include "skeleton/skeleton_node.h"
#include "skeleton/skeleton_store.h"

namespace skel {
namespace {

// Captions are optional: previewSkeleton looks for this file first and draws the sheet without
// text when it is absent.
constexpr const char* kCaptionFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Pixels added to each row above its tiles. The band is kept even when no captions are drawn, so
// the layout does not depend on the font.
constexpr int kCaptionHeight = 18;

// Binary mode keeps the bytes as they are on disk. A file that opens but is empty counts as read
// and gives an empty `out`; it is then up to the parser to reject it.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return bool(in) || in.eof();
}

// Swaps just the last extension: "art/hero.json" gives "art/hero.atlas", and "hero.v2.json" gives
// "hero.v2.atlas".
std::string atlasPathFor(const std::string& jsonPath) {
    return std::filesystem::path(jsonPath).replace_extension(".atlas").string();
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The length is passed along because names read from JSON may hold a NUL character, at which a
// plain C string would be cut short.
void writeString(Writer& w, const std::string& s) { w.String(s.c_str(), rapidjson::SizeType(s.size())); }

void writeNames(Writer& w, const char* key, const std::vector<std::string>& names) {
    w.Key(key);
    w.StartArray();
    for (const std::string& n : names) writeString(w, n);
    w.EndArray();
}

// Old-form atlases cannot say whether a page is premultiplied; the runtime takes them as straight
// alpha. A premultiplied picture never has a colour channel above its alpha, while straight
// pictures with soft edges almost always do, so the pixels tell which the artist exported.
enum class AlphaLook { Straight, Premultiplied, Undecided };

// One pixel such as (200, 0, 0, 100) settles the answer as Straight, since 200 is above its alpha.
// Premultiplied is only inferred from the absence of such pixels, so it needs evidence: at least
// 17 partly transparent pixels that are not black.
AlphaLook alphaLook(const stage::Image& image) {
    size_t soft = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const uint8_t a = image.rgba[i + 3];
        if (std::max({image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]}) > a) return AlphaLook::Straight;
        // Opaque, fully transparent and black pixels fit both forms: (0, 0, 0, 128) is the same
        // either way. They are left out of the count, and a picture made of them stays Undecided.
        if (a > 0 && a < 255 && (image.rgba[i] | image.rgba[i + 1] | image.rgba[i + 2])) ++soft;
    }
    return soft > 16 ? AlphaLook::Premultiplied : AlphaLook::Undecided;
}

// Decodes the picture and compares its pixels with the page's flag. An Undecided look adds no
// problem, so small or hard-edged pages are not reported on a guess.
void checkPageAlpha(const std::filesystem::path& picture, const AtlasPage& page, std::vector<std::string>& problems) {
    std::ifstream in(picture, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stage::SdlImageCodec codec;
    stage::Image image;
    std::string error;
    if (!codec.decode(bytes, image, error)) {
        problems.push_back("page picture '" + page.name + "' is not a picture: " + error);
        return;
    }
    const AlphaLook look = alphaLook(image);
    if (!page.premultiplied && look == AlphaLook::Premultiplied)
        problems.push_back("page '" + page.name + "' looks premultiplied but the atlas does not say 'pma: true'; it is drawn as straight alpha");
    if (page.premultiplied && look == AlphaLook::Straight)
        problems.push_back("page '" + page.name + "' is marked 'pma: true' but has colours above their alpha");
}

// Parses the atlas beside the JSON; problems (missing file, syntax, missing or doubtful page
// pictures) are noted.
std::shared_ptr<Atlas> readAtlas(const std::string& atlasPath, std::vector<std::string>& problems) {
    std::string text, error;
    // Only a missing or unparsable atlas text gives null. Trouble with page pictures is noted
    // further down, but the atlas is still returned, because its regions can be listed and matched
    // without pixels.
    if (!readFile(atlasPath, text)) {
        problems.push_back("atlas '" + atlasPath + "' not found");
        return nullptr;
    }
    std::shared_ptr<Atlas> atlas = Atlas::parse(text, &error);
    if (!atlas) {
        problems.push_back("atlas '" + atlasPath + "' is broken: " + error);
        return nullptr;
    }
    // Page names are taken relative to the atlas's own folder, not the working directory.
    const auto folder = std::filesystem::path(atlasPath).parent_path();
    for (const AtlasPage& page : atlas->pages()) {
        if (!std::filesystem::exists(folder / page.name)) problems.push_back("page picture '" + page.name + "' not found");
        else checkPageAlpha(folder / page.name, page, problems);
    }
    return atlas;
}

void writeAtlas(Writer& w, const std::string& atlasPath, const Atlas* atlas) {
    w.Key("atlas");
    // The key is already written, so a value must follow it: a missing atlas becomes "atlas":null
    // and the member is present in both cases.
    if (!atlas) {
        w.Null();
        return;
    }
    w.StartObject();
    w.Key("file");
    writeString(w, std::filesystem::path(atlasPath).filename().string());
    w.Key("pages");
    w.StartArray();
    for (const AtlasPage& page : atlas->pages()) {
        w.StartObject();
        w.Key("name");
        writeString(w, page.name);
        w.Key("width");
        w.Int(page.width);
        w.Key("height");
        w.Int(page.height);
        w.Key("premultiplied");
        w.Bool(page.premultiplied);
        w.EndObject();
    }
    w.EndArray();
    w.Key("regions");
    w.Uint(unsigned(atlas->regions().size()));
    w.EndObject();
}

// The writer emits text as it goes, so the order of calls here is the order of the members, and
// each Key needs exactly one value or one closed array or object after it.
std::string summaryJson(const std::string& jsonPath, const SkeletonData& data, const std::string& atlasPath,
                        const Atlas* atlas, const std::vector<std::string>& problems) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("kind");
    w.String("skeleton");
    w.Key("file");
    writeString(w, std::filesystem::path(jsonPath).filename().string());
    w.Key("version");
    // Without a version text the parsed numbers are joined instead, so major 4 and minor 1 give
    // "4.1".
    writeString(w, data.version.empty() ? std::to_string(data.versionMajor) + "." + std::to_string(data.versionMinor) : data.version);
    w.Key("bones");
    w.Uint(unsigned(data.bones.size()));
    w.Key("slots");
    w.Uint(unsigned(data.slots.size()));
    std::vector<std::string> names;
    for (const auto& skin : data.skins) names.push_back(skin->name());
    writeNames(w, "skins", names);
    w.Key("animations");
    w.StartArray();
    for (const Animation& a : data.animations) {
        w.StartObject();
        w.Key("name");
        writeString(w, a.name());
        w.Key("duration");
        // Key times are written to 4 decimals; more digits would only show float noise.
        w.Double(std::round(double(a.duration()) * 10000) / 10000);
        w.EndObject();
    }
    w.EndArray();
    names.clear();
    for (const EventData& e : data.events) names.push_back(e.name);
    writeNames(w, "events", names);
    writeAtlas(w, atlasPath, atlas);
    writeNames(w, "unplayed", data.unplayedFeatures);
    writeNames(w, "problems", problems);
    w.EndObject();
    return buffer.GetString();
}

// Every pose on the sheet: (animation or null for setup, time).
struct Moment {
    // Points into the animation list of a SkeletonData, which must outlive the moment.
    const Animation* animation;
    float time;
};

// One node serves the whole sheet, so tracks and pose left by the previous moment are cleared
// before the new one is set. Without the reset, bones that the next animation does not key would
// keep their old values.
void pose(SkeletonNode& node, const Moment& m) {
    node.clearTracks();
    node.setToSetupPose();
    if (m.animation) node.setAnimation(0, m.animation->name(), false);
    node.advance(m.time);
}

}  // namespace

std::string describeSkeleton(const std::string& jsonPath, std::string* error) {
    std::string json;
    if (!readFile(jsonPath, json)) {
        if (error) *error = "'" + jsonPath + "' not found";
        return "";
    }
    std::vector<std::string> problems;
    const std::string atlasPath = atlasPathFor(jsonPath);
    std::shared_ptr<Atlas> atlas = readAtlas(atlasPath, problems);
    SkeletonJsonOptions options;
    std::string loadError;
    // The strict read comes first because its error tells which region is at fault. Without an
    // atlas it is skipped: readAtlas has already noted the reason.
    std::shared_ptr<SkeletonData> data = atlas ? SkeletonJson::read(json, atlas, options, &loadError) : nullptr;
    if (!data) {
        // Missing regions (or no atlas at all) must not hide the rest of the summary.
        if (atlas) problems.push_back(loadError);
        options.allowMissingRegions = true;
        data = SkeletonJson::read(json, atlas, options, &loadError);
    }
    // Failing the lenient read too means the JSON itself is at fault. The caller then gets just
    // this error, and the problems collected so far are dropped.
    if (!data) {
        if (error) *error = "'" + jsonPath + "' is broken: " + loadError;
        return "";
    }
    return summaryJson(jsonPath, *data, atlasPath, atlas.get(), problems);
}

bool previewSkeleton(const std::string& jsonPath, const std::string& pngPath, std::string* error, const PreviewOptions& options) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::string json;
    if (!readFile(jsonPath, json)) return fail("'" + jsonPath + "' not found");

    // A first pass without pictures finds the layout and the common scale.
    std::string loadError;
    SkeletonJsonOptions bare;
    bare.allowMissingRegions = true;
    std::shared_ptr<SkeletonData> layoutData = SkeletonJson::read(json, nullptr, bare, &loadError);
    if (!layoutData) return fail("'" + jsonPath + "' is broken: " + loadError);
    // The set-up pose takes one row and the animations the rest: 20 animations with a limit of 12
    // give 13 rows. A negative limit is raised to 0 before the cast, which would otherwise turn it
    // into a huge count.
    const size_t rows = 1 + std::min<size_t>(layoutData->animations.size(), size_t(std::max(options.maxAnimations, 0)));
    const int moments = std::max(options.momentsPerAnimation, 1);
    const int tile = std::max(options.tileSize, 32);
    // With the default options a row is 160 + 18 = 178 pixels high and the sheet 480 wide.
    const int rowHeight = tile + kCaptionHeight;

    // Kept so that the caller's assets can be made current again after the preview's own target is
    // gone.
    stage::Assets* previous = stage::Assets::current();
    stage::Graphics::Options go;
    go.width = tile * moments;
    go.height = rowHeight * int(rows);
    go.designSize = {float(go.width), float(go.height)};
    std::unique_ptr<stage::Graphics> graphics = stage::Graphics::create(go);
    if (!graphics) return fail("no software target");
    // The drawing runs inside a lambda so that each early failure still reaches the clean-up below
    // it, and so that the node, atlas and labels are released before the graphics they were made
    // with.
    bool ok = [&] {
        std::shared_ptr<Atlas> atlas = SkeletonStore::loadAtlas(graphics->assets(), atlasPathFor(jsonPath));
        if (!atlas) return fail("atlas '" + atlasPathFor(jsonPath) + "' or its pictures did not load");
        // Read again, this time against the loaded atlas and without allowing missing regions, so
        // an incomplete export fails here although the layout pass accepted it.
        std::shared_ptr<SkeletonData> data = SkeletonJson::read(json, atlas, {}, &loadError);
        if (!data) return fail("'" + jsonPath + "' is broken: " + loadError);
        stage::RefPtr<SkeletonNode> node(SkeletonNode::createWithData(data));

        std::vector<std::vector<Moment>> sheet{{{nullptr, 0}}};
        for (size_t r = 1; r < rows; ++r) {
            // The row count came from the layout pass, but both passes parse the same text, so the
            // index fits this list too.
            const Animation& a = data->animations[r - 1];
            std::vector<Moment> row;
            // Moments are spread evenly with both ends included: three moments of a 2 second
            // animation fall at 0, 1 and 2. A single moment uses time 0, which avoids dividing by
            // zero.
            for (int m = 0; m < moments; ++m)
                row.push_back({&a, moments == 1 ? 0 : a.duration() * float(m) / float(moments - 1)});
            sheet.push_back(row);
        }
        // One scale for the whole sheet, so poses compare.
        stage::Rect all;
        bool any = false;
        for (const auto& row : sheet) {
            for (const Moment& m : row) {
                pose(*node, m);
                stage::Rect box;
                if (!node->skeleton().computeBounds(box)) continue;
                // The first box is taken as it is. Joining it with the default rectangle could
                // pull the origin into the bounds and shrink the drawing.
                all = any ? all.unionWith(box) : box;
                any = true;
            }
        }
        const float span = any ? std::max(all.size.width, all.size.height) : 1;
        // The larger side fills 90% of a tile, leaving a margin: a span of 800 in a 160 pixel tile
        // gives 0.18. A zero span keeps scale 1 instead of dividing by zero.
        const float scale = span > 0 ? float(tile) * 0.9f / span : 1;
        const bool captions = std::filesystem::exists(kCaptionFont);

        stage::Renderer& renderer = graphics->renderer();
        renderer.beginFrame({48, 48, 56, 255});
        for (size_t r = 0; r < sheet.size(); ++r) {
            // Rows run top to bottom; design y grows upwards.
            const float rowTop = float(go.height) - float(r) * float(rowHeight);
            for (size_t c = 0; c < sheet[r].size(); ++c) {
                // Posed anew, since the measuring pass left the node at the last moment of the
                // sheet.
                pose(*node, sheet[r][c]);
                // The tile's centre lies below the caption band. On a sheet of three 178 pixel
                // rows, row 0 starts at 534 and its centre is at 534 - 18 - 80 = 436.
                const float cx = (float(c) + 0.5f) * float(tile), cy = rowTop - kCaptionHeight - float(tile) / 2;
                node->setScale(scale);
                // Centres the common bounds, not this pose's own box, so movement within an
                // animation stays visible from tile to tile.
                node->setPosition(cx - (all.midX()) * scale, cy - (all.midY()) * scale);
                node->visit(renderer, stage::AffineTransform::identity(), true);
            }
            if (!captions) continue;
            // Rows after the first hold at least one moment, and theirs have an animation, so
            // neither the index nor the pointer needs a check.
            std::string caption = r == 0 ? "set-up pose" : sheet[r][0].animation->name();
            stage::RefPtr<stage::Label> label(stage::Label::create(caption, kCaptionFont, 13));
            label->setAnchorPoint({0, 1});
            label->setPosition(4, rowTop - 2);
            label->visit(renderer, stage::AffineTransform::identity(), true);
        }
        renderer.endFrame();
        if (!graphics->savePixels(graphics->backend().readPixels(), pngPath)) return fail("could not write '" + pngPath + "'");
        return true;
    }();
    // Emptied while the target still exists, so that objects waiting in the pool are let go before
    // the graphics they were created under.
    stage::ReleasePool::shared().drain();
    graphics.reset();
    if (previous) previous->makeCurrent();
    return ok;
}

}  // namespace skel
