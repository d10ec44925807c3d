// The sheet packer, round trip: a folder of pictures of mixed sizes (odd sizes, transparent borders
// on some sides, soft edges, wholly transparent, one pixel) is packed with turning, extrusion and a
// small page size; every picture drawn back from the sheet through the engine's sheet store and its
// quads is the input, pixel for pixel. The output repeats byte for byte, animation lists load with
// the engine's animation store, and content-check accepts a packed sheet in an art folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <random>

#include "engine/assets/animation_store.h"
#include "engine/assets/file_system.h"
#include "engine/assets/sheet_store.h"
#include "engine/assets/texture_store.h"
#include "engine/base/ref.h"
#include "engine/render/counting_backend.h"
#include "engine/sdl/sdl_image_codec.h"
#include "tools/content-check/check/art_report.h"
#include "tools/content-check/check/tree_check.h"
#include "tools/content/canvas.h"
#include "tools/content/manifest.h"
#include "tools_fixture.h"

namespace {

namespace fs = std::filesystem;
using toolstest::readFile;
using toolstest::writeFile;

// Runs the packer through the shell, so callers put single quotes round their paths. The packer's
// output is thrown away; the exit status is the whole result, and -1 stands for a command that did
// not exit normally.
int runSheetpack(const std::string& arguments) {
    std::string command = std::string(SHEETPACK_PATH) + " " + arguments + " > /dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A picture with a soft-edged blob inside random transparent margins (some none), noise inside.
content::Canvas randomPicture(std::mt19937& random, int w, int h) {
    content::Canvas c(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    // Each margin is at most a third of the side, so two of them leave at least one inked pixel: a
    // width of 3 allows margins of 1 and 1, a width of 1 only zeros.
    int left = random() % 4 == 0 ? 0 : int(random() % (w / 3 + 1)), right = random() % 3 == 0 ? 0 : int(random() % (w / 3 + 1));
    int top = random() % 4 == 0 ? 0 : int(random() % (h / 3 + 1)), bottom = random() % 3 == 0 ? 0 : int(random() % (h / 3 + 1));
    for (int y = top; y < h - bottom; ++y)
        for (int x = left; x < w - right; ++x) {
            // Soft edges: low alpha near the border of the inked part.
            int edge = std::min({x - left, w - right - 1 - x, y - top, h - bottom - 1 - y});
            // Alpha is 1 to 80 on the outer ring and 1 to 255 inside, never 0. The visible box is
            // therefore exactly the part inside the margins, and a packer that trimmed faint
            // pixels would lose some of the ring.
            uint8_t alpha = edge == 0 ? uint8_t(1 + byte(random) % 80) : uint8_t(std::max(1, byte(random)));
            c.put(x, y, {uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random)), alpha});
        }
    return c;
}

// The upright untrimmed picture of `frame` as a sprite shows it: each pixel centre of the content box
// mapped through the frame's quad onto the page, nearest texel; outside the quad transparent.
content::Canvas drawFrame(const stage::SpriteFrame& frame, const content::Canvas& page) {
    stage::SpriteFrame::Quad q = frame.fullQuad();
    int sw = int(frame.getOriginalSize().width), sh = int(frame.getOriginalSize().height);
    content::Canvas out(sw, sh);
    // Corners: bottom-left, bottom-right, top-left, top-right.
    float x0 = q.position[0].x, x1 = q.position[1].x, y0 = q.position[0].y, y1 = q.position[2].y;
    for (int py = 0; py < sh; ++py)
        for (int px = 0; px < sw; ++px) {
            // Rows count down from the top while content space goes up: in a picture 12 high, row
            // 0 has its centre at 11.5 and row 11 at 0.5.
            float cx = px + 0.5f, cy = sh - py - 0.5f;  // content space, y up
            if (cx < x0 || cx > x1 || cy < y0 || cy > y1) continue;
            float s = (cx - x0) / (x1 - x0), t = (cy - y0) / (y1 - y0);
            // Both s and t can move u and v. In an upright frame u follows s alone; in one turned
            // by a quarter it follows t, and the same sum covers both.
            float u = q.uv[0].x + s * (q.uv[1].x - q.uv[0].x) + t * (q.uv[2].x - q.uv[0].x);
            float v = q.uv[0].y + s * (q.uv[1].y - q.uv[0].y) + t * (q.uv[2].y - q.uv[0].y);
            // Centres keep the samples away from texel borders. If u runs from 20/256 to 30/256
            // over ten pixels, the first centre gives s = 0.05 and u * 256 = 20.5, which is texel
            // 20.
            int tx = int(std::floor(u * page.width())), ty = int(std::floor(v * page.height()));
            out.put(px, py, page.at(tx, ty));
        }
    return out;
}

// "" when `drawn` shows `wanted`: the same pixels wherever either is visible.
std::string difference(const content::Canvas& wanted, const content::Canvas& drawn) {
    if (wanted.width() != drawn.width() || wanted.height() != drawn.height())
        return "size " + std::to_string(drawn.width()) + "x" + std::to_string(drawn.height());
    for (int y = 0; y < wanted.height(); ++y)
        for (int x = 0; x < wanted.width(); ++x) {
            content::Rgba a = wanted.at(x, y), b = drawn.at(x, y);
            // Where the wanted pixel is transparent its colour does not matter, but the drawn one
            // must be transparent too; elsewhere the four channels must match exactly.
            bool same = a.a == 0 ? b.a == 0 : (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a);
            if (!same) return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

// Each test gets a fresh folder with the same pictures in it, as the fixed seed repeats them.
// Files lie under in/, and a file's path below it is also the name its frame must have in the
// sheet.
class Sheetpack : public ::testing::Test {
protected:
    void SetUp() override {
        std::mt19937 random(2024);
        // Mixed sizes, with the awkward ones named: odd, thin, one pixel, wholly transparent.
        std::vector<std::pair<int, int>> sizes = {{1, 1}, {1, 40}, {90, 1}, {33, 17}, {200, 60}, {60, 200}, {7, 7}};
        for (int k = 0; k < 53; ++k) sizes.push_back({3 + int(random() % 150), 3 + int(random() % 150)});
        for (size_t k = 0; k < sizes.size(); ++k) {
            // Every fifth picture goes to a subfolder, so names with a slash are packed too. The
            // animation test relies on this: walk_0, walk_5 and walk_10 are in walk/, item_1 and
            // item_2 are not.
            std::string name = (k % 5 == 0 ? "walk/walk_" : "item_") + std::to_string(k) + ".png";
            pictures[name] = randomPicture(random, sizes[k].first, sizes[k].second);
        }
        pictures["empty.png"] = content::Canvas(24, 12);
        fs::create_directories(dir / "in/walk");
        for (const auto& [name, picture] : pictures) ASSERT_TRUE(picture.savePng(dir / ("in/" + name))) << name;
    }
    // File names of the page plists, without the animation list, which has the same extension.
    // They are sorted because a directory is walked in no fixed order.
    std::vector<std::string> pages(const std::string& folder) const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir / folder))
            if (entry.path().extension() == ".plist" && entry.path().string().find("-animations") == std::string::npos)
                out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    toolstest::TempDir dir;
    std::map<std::string, content::Canvas> pictures;
};

TEST_F(Sheetpack, EveryPictureDrawnFromTheSheetIsTheInputPixelForPixel) {
    for (const char* format : {"2", "3"}) {
        std::string out = std::string("out") + format;
        // The slash of dir / "in" binds tighter than +, so each path is joined before the quotes
        // are put round it. The effects of --extrude 2 and --max-size 256 are checked below.
        ASSERT_EQ(runSheetpack("'" + dir / "in" + "' --out '" + dir / (out + "/sheet.plist") + "' --rotate --extrude 2 --padding 1 --max-size 256 --format " + format), 0);
        std::vector<std::string> plists = pages(out);
        ASSERT_GE(plists.size(), 2u) << "a 256 page cannot hold them all, so more pages are made";
        // Further pages sort ahead of it when their names go on with a hyphen, as '-' comes before
        // '.' in the byte order.
        EXPECT_EQ(plists.back(), "sheet.plist") << "the first page has the name asked for";

        stage::FileSystem files;
        files.setSearchPaths({dir / out});
        stage::SdlImageCodec codec;
        stage::CountingBackend backend;
        stage::TextureStore textures(&files, &codec, &backend);
        stage::SheetStore sheets(&files, &textures);
        std::map<std::string, content::Canvas> pagePictures;
        for (const auto& plist : plists) {
            std::string png = fs::path(plist).replace_extension(".png").string();
            ASSERT_GT(sheets.addSheet(plist, png), 0) << plist;
            std::string error;
            ASSERT_TRUE(content::Canvas::load(dir / (out + "/" + png), pagePictures[plist], error)) << error;
            EXPECT_LE(pagePictures[plist].width(), 256);
            EXPECT_LE(pagePictures[plist].height(), 256);
        }
        ASSERT_EQ(sheets.size(), pictures.size());
        int rotated = 0, trimmed = 0;
        for (const auto& [name, wanted] : pictures) {
            stage::SpriteFrame* frame = sheets.frame(name);
            ASSERT_NE(frame, nullptr) << name;
            rotated += frame->isRotated();
            trimmed += frame->getRect().size.width < wanted.width() || frame->getRect().size.height < wanted.height();
            // The page the frame's texture came from.
            const content::Canvas* page = nullptr;
            // Texture pointers are compared: each page's png name is its key in the texture store,
            // so the match tells which page to sample.
            for (const auto& [plist, picture] : pagePictures)
                if (textures.getTextureForKey(fs::path(plist).replace_extension(".png").string()) == frame->getTexture())
                    page = &picture;
            ASSERT_NE(page, nullptr) << name;
            EXPECT_EQ(difference(wanted, drawFrame(*frame, *page)), "") << name << " in format " << format;
            // Extruded: the texels just outside the packed box repeat its edge, so filtering blends in nothing else.
            const stage::Rect& r = frame->getRect();
            int x = int(r.origin.x), y = int(r.origin.y);
            // getRect() gives the size as the picture stands upright, so a turned frame's width
            // and height change places on the page.
            int pw = int(frame->isRotated() ? r.size.height : r.size.width), ph = int(frame->isRotated() ? r.size.width : r.size.height);
            auto same = [](content::Rgba a, content::Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
            // Two opposite corners are tried. For a box with x = 10 and pw = 5 the columns inside
            // are 10 to 14, so x - 2 is 8 and x + pw + 1 is 16, the outer of the two extruded
            // columns on either side.
            EXPECT_TRUE(same(page->at(x - 2, y - 1), page->at(x, y))) << name;
            EXPECT_TRUE(same(page->at(x + pw + 1, y + ph), page->at(x + pw - 1, y + ph - 1))) << name;
        }
        EXPECT_GE(rotated, 3) << "turning is used where it packs tighter";
        EXPECT_GE(trimmed, 30) << "transparent borders are cut";
        // Frames refer to textures, so the sheets are emptied first; the shared pool is drained
        // while the stores of this round still exist, before the next format starts.
        sheets.removeAll();
        textures.removeAllTextures();
        stage::ReleasePool::shared().drain();
    }
}

TEST_F(Sheetpack, TheSamePicturesGiveTheSameBytesAndAnimationListsLoad) {
    // Each animation line gives a name, a delay and the frames in order; the line with # is no
    // animation, as the count of 2 below shows. item_1.png comes twice in wave and must count as
    // two frames.
    writeFile(dir / "walk.txt", "# walking, then waving\nwalk 0.1 walk/walk_0.png walk/walk_5.png walk/walk_10.png\n"
                                "wave 0.25 item_1.png item_2.png item_1.png\n");
    std::string options = " --rotate --max-size 512 --animations '" + dir / "walk.txt" + "'";
    ASSERT_EQ(runSheetpack("'" + dir / "in" + "' --out '" + dir / "a/sheet.plist" + "'" + options), 0);
    ASSERT_EQ(runSheetpack("'" + dir / "in" + "' --out '" + dir / "b/sheet.plist" + "'" + options), 0);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir / "a")) written.push_back(entry.path().filename().string());
    ASSERT_GE(written.size(), 3u);
    for (const auto& name : written) EXPECT_EQ(readFile(dir / ("a/" + name)), readFile(dir / ("b/" + name))) << name;

    stage::FileSystem files;
    files.setSearchPaths({dir / "a"});
    stage::SdlImageCodec codec;
    stage::CountingBackend backend;
    stage::TextureStore textures(&files, &codec, &backend);
    stage::SheetStore sheets(&files, &textures);
    stage::AnimationStore animations(&files, &sheets);
    // The animations refer to frames by name, so the sheets have to be loaded first.
    for (const auto& plist : pages("a")) ASSERT_GT(sheets.addSheet(plist), 0);
    ASSERT_EQ(animations.addAnimationsFile("sheet-animations.plist"), 2);
    stage::Animation* wave = animations.animation("wave");
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(wave->getFrames().size(), 3u);
    // Pointer comparison: the animation must hold the sheet store's own frame, not a copy of it.
    EXPECT_EQ(wave->getFrames()[0].frame.get(), sheets.frame("item_1.png"));
    EXPECT_EQ(wave->getFrames()[1].frame.get(), sheets.frame("item_2.png"));
    EXPECT_FLOAT_EQ(wave->getDelayPerUnit(), 0.25f);
    sheets.removeAll();
    textures.removeAllTextures();
    stage::ReleasePool::shared().drain();
}

// The status has to be exactly 1. A crash or a packer that could not be started gives another
// value, so neither passes for a refusal.
TEST_F(Sheetpack, BadInputIsRefusedWithStatus1) {
    writeFile(dir / "bad.txt", "walk 0.1 no_such_frame.png\n");
    const std::vector<std::string> cases = {
        "--out '" + dir / "x/sheet.png" + "'",                              // not a .plist
        "--out '" + dir / "x/sheet.plist" + "' --max-size 64",              // 200-wide pictures
        "--out '" + dir / "x/sheet.plist" + "' --format 1",
        "--out '" + dir / "x/sheet.plist" + "' --animations '" + dir / "bad.txt" + "'",
    };
    for (const auto& arguments : cases) EXPECT_EQ(runSheetpack("'" + dir / "in" + "' " + arguments), 1) << arguments;
    fs::create_directories(dir / "nothing");
    EXPECT_EQ(runSheetpack("'" + dir / "nothing" + "' --out '" + dir / "x/sheet.plist" + "'"), 1);
}

TEST(SheetpackForContentCheck, APackedSheetInAnArtFolderPasses) {
    toolstest::TempDir dir;
    writeFile(dir / "manifests/small.json", R"({"covers": "one sheet", "folder": "game0_0_en/", "files": [
      {"path": "data_item.plist", "kind": "sheet", "format": 2, "frames": [
        {"name": "star.png", "size": [40, 40], "symbol": "star"}, {"name": "tall.png", "size": [30, 90], "symbol": "drop"}]}]})");
    ASSERT_EQ(toolstest::runContentgen(dir / "manifests", dir / "assets", CONTENT_CACHE_DIR), 0);
    content::Catalogue catalogue;
    ASSERT_TRUE(catalogue.loadDirectory(dir / "manifests"));
    std::mt19937 random(7);
    fs::create_directories(dir / "pictures");
    ASSERT_TRUE(randomPicture(random, 40, 40).savePng(dir / "pictures/star.png"));
    ASSERT_TRUE(randomPicture(random, 30, 90).savePng(dir / "pictures/tall.png"));
    // The sheet is written to the same relative path under art/ as the generated one has under
    // assets/, so that as an overlay it takes that one's place.
    ASSERT_EQ(runSheetpack("'" + dir / "pictures" + "' --rotate --out '" + dir / "art/game0_0_en/data_item.plist" + "'"), 0);
    contentcheck::TreeScope scope;
    scope.overlay = dir / "art";
    auto problems = contentcheck::checkTree(catalogue, dir / "assets", scope);
    for (const auto& p : problems) ADD_FAILURE() << p.path << ": " << p.message;
    auto review = contentcheck::reviewArtFolder(catalogue, dir / "assets", dir / "art");
    // One sheet counts as two replaced files, the plist and its page picture, in that order.
    ASSERT_EQ(review.replaced.size(), 2u);
    EXPECT_EQ(review.replaced[0].path, "game0_0_en/data_item.plist");
    EXPECT_EQ(review.replaced[1].message, "replaces the placeholder (page picture of the sheet data_item.plist)");
    EXPECT_TRUE(review.unread.empty());
}

}  // namespace
