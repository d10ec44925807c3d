// Pictures, face pictures and property-list sheets.
#include <filesystem>

#include "tools/content/file_facts.h"
#include "tools/content/sheet_file.h"
#include "tools/contentgen/generator.h"
#include "tools/contentgen/story_pictures.h"

namespace contentgen {
namespace {

namespace fs = std::filesystem;
using content::Canvas;

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test must come first: with a shorter `s` the unsigned subtraction would wrap
    // round to a huge position.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void sizeOf(const content::Json& fields, int& w, int& h, int fallback) {
    // Both sides start at the fallback, so a missing "size", or one that is not an array of
    // exactly two, gives a square.
    w = h = fallback;
    auto it = fields.FindMember("size");
    if (it != fields.MemberEnd() && it->value.IsArray() && it->value.Size() == 2) {
        // No side falls below one pixel: [0, 40] becomes 1 x 40.
        w = std::max(1, it->value[0].GetInt());
        h = std::max(1, it->value[1].GetInt());
    }
}

bool save(const Canvas& c, const std::string& path) {
    return endsWith(path, ".jpg") || endsWith(path, ".jpeg") ? c.saveJpg(path) : c.savePng(path);
}

}  // namespace

// paintForGame gets the first try; when it returns false the canvas is filled from the general
// look instead, tiled or plain.
void makePicture(Generator& gen, const content::Entry& e) {
    int w, h;
    sizeOf(*e.fields, w, h, 128);
    content::Look look = lookOf(*e.fields, e.text("theme"), fileName(e.path));
    look.stamp = gen.stampNames();
    Canvas c;
    // "tile": "vertical" makes a picture whose stacked copies meet without a seam (story scrolls).
    if (!paintForGame(*e.fields, e.text("theme"), fileName(e.path), w, h, look.stamp, c))
        c = e.text("tile") == "vertical" ? paintTiledVertically(look, w, h) : content::paint(look, w, h);
    if (!save(c, gen.outputPath(e.path))) gen.fail(e.path + ": cannot be written");
}

void makeFace(Generator& gen, const content::Entry& e) {
    int w, h;
    sizeOf(*e.fields, w, h, 256);
    // A face is square, so the shorter side counts: a size of 300 x 200 gives a 200 pixel face.
    Canvas c = content::paintFace(std::min(w, h), e.text("expression", "rest"), {255, 222, 190, 255});
    std::string out = gen.outputPath(e.path);
    bool ok = c.savePng(out);
    // The encoded picture is read back as bytes because the offset has to follow the finished PNG;
    // the file is then written a second time with that byte added.
    std::vector<uint8_t> bytes = content::readFileBytes(out, ok);
    // The face's seat offset travels as one signed byte after the picture's end chunk.
    bytes.push_back(uint8_t(int8_t(e.number("offset", 0))));
    if (!ok || !content::writeFileBytes(out, bytes)) gen.fail(e.path + ": cannot be written");
}

void makeSheet(Generator& gen, const content::Entry& e) {
    const content::Json* frames = e.member("frames");
    if (!frames || !frames->IsArray() || frames->Empty()) {
        gen.fail(e.path + ": a sheet needs frames");
        return;
    }
    // The picture is saved under its full path, while the sheet file records the bare file name.
    const std::string texturePath = e.sheetPicture();
    const std::string texture = fs::path(texturePath).filename().string();

    content::SheetFile sheet;
    sheet.format = int(e.number("format", 2));
    sheet.textureFile = texture;
    std::vector<Canvas> packed;
    std::vector<content::PackBox> boxes;
    for (const auto& f : frames->GetArray()) {
        std::string name = f.HasMember("name") && f["name"].IsString() ? f["name"].GetString() : "";
        // A frame without a name is left out of all three lists, which must stay in step because
        // they are matched by index after packing.
        if (name.empty()) continue;
        int w, h;
        sizeOf(f, w, h, 96);
        content::Look look = lookOf(f, e.text("theme"), name);
        look.stamp = gen.stampNames();
        Canvas full;
        if (!paintForGame(f, e.text("theme"), name, w, h, look.stamp, full)) full = content::paint(look, w, h);
        content::SheetFrame frame;
        frame.name = name;
        frame.sourceW = w;
        frame.sourceH = h;
        int bx = 0, by = 0, bw = w, bh = h;
        // Trimming is the default; only an explicit "trim": false turns it off.
        bool trim = !(f.HasMember("trim") && f["trim"].IsBool() && !f["trim"].GetBool());
        if (!trim || !full.opaqueBounds(bx, by, bw, bh)) {
            bx = by = 0;
            bw = w;
            bh = h;
        }
        frame.w = bw;
        frame.h = bh;
        // The offset runs from the middle of the full picture to the middle of the cut, with y
        // pointing up. In a 96 x 96 frame cut to 40 x 60 at (10, 20), x is 10 + 20 - 48 = -18 and
        // y is 48 - (20 + 30) = -2.
        frame.offsetX = bx + bw / 2.f - w / 2.f;
        frame.offsetY = h / 2.f - (by + bh / 2.f);
        // Unless the manifest decides, clearly tall cuts are turned: 40 x 60 is, since 60 > 46,
        // but 40 x 45 is not.
        bool rotate = f.HasMember("rotate") && f["rotate"].IsBool() ? f["rotate"].GetBool() : bh > bw * 1.15f;
        frame.rotated = rotate;
        Canvas cut = full.crop(bx, by, bw, bh);
        packed.push_back(rotate ? cut.rotatedClockwise() : cut);
        // The box and the frame keep the size before turning; the flag alone tells that the packed
        // pixels lie on their side.
        boxes.push_back({bw, bh, rotate});
        sheet.frames.push_back(frame);
    }
    Canvas page = content::packPictures(packed, boxes);
    sheet.textureW = page.width();
    sheet.textureH = page.height();
    // The places are known only once everything is packed, so the frames get their positions in
    // this second pass.
    for (size_t i = 0; i < boxes.size(); ++i) {
        sheet.frames[i].x = boxes[i].x;
        sheet.frames[i].y = boxes[i].y;
    }
    // The picture goes first; if it cannot be saved, the sheet file is not written either.
    if (!page.savePng(gen.outputPath(texturePath)) ||
        !content::writeTextFile(gen.outputPath(e.path), content::writeSheetPlist(sheet)))
        gen.fail(e.path + ": cannot be written");
}

}  // namespace contentgen
