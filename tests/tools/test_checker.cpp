// The checker on small trees: a generated tree passes, and each kind of fault made in it is caught
// with its own one-line report.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tools/content-check/check/tree_check.h"
#include "tools/content/canvas.h"
#include "tools/content/file_facts.h"
#include "tools/content/manifest.h"
#include "tools/content/sheet_file.h"
#include "tools_fixture.h"

namespace {

using toolstest::readFile;
using toolstest::writeFile;

// The tree under test comes from this manifest: the fixture runs the generator on it and loads the
// same directory into the catalogue that checkTree compares the tree with. Each fault then edits a
// generated file in place, and lines() joins the reports into "path: message" strings to compare.
// The expected texts repeat names, sizes and keys written here, so a change here must be followed
// there. A path with a leading slash lands at the root of the assets, the others inside "folder".
const char* kManifest = R"({
  "covers": "a little of everything",
  "folder": "game0_0_en/",
  "theme": "car",
  "files": [
    {"path": "bg.jpg", "kind": "picture", "size": [320, 200], "look": "scene"},
    {"path": "/face0_1.png", "kind": "face", "size": [256, 256], "expression": "happy", "offset": -4},
    {"path": "data_item.plist", "kind": "sheet", "format": 2, "frames": [
      {"name": "{letter}.png", "range": [0, 2], "size": [60, 60], "look": "glyph", "title": "{LETTER}"},
      {"name": "tall.png", "size": [30, 90], "look": "object", "symbol": "drop"}
    ]},
    {"path": "hero", "kind": "skeleton", "symbol": "bear", "height": 100, "faceSlots": 1, "events": ["face"],
     "animations": {"1": "idle", "2": "jump"}},
    {"path": "card_0.mp3", "kind": "effect", "tone": "pop", "seconds": 0.2},
    {"path": "/strings_game_en.xml", "kind": "strings", "entries": {"yes": "Yes", "no": "No"}},
    {"path": "/myfont.ttf", "kind": "font", "from": ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]},
    {"path": "strings.json", "kind": "json", "content": {"opText": "Go!", "edText": "Done!", "opVal": [300, 394, 110, 0, 0]},
     "fixed": ["opVal"]}
  ]
})";

// A fresh object is built for each test, so each one starts with its own directory, its own
// generated tree and a newly loaded catalogue.
class CheckerOnSmallTree : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir / "manifests/small.json", kManifest);
        // The asserts matter here: a fatal failure in SetUp keeps the test body from running on a
        // tree that was never generated.
        ASSERT_EQ(toolstest::runContentgen(dir / "manifests", assets(), CONTENT_CACHE_DIR), 0);
        ASSERT_TRUE(catalogue.loadDirectory(dir / "manifests"));
    }
    std::string assets() const { return dir / "assets"; }
    // `rel` counts from the root of the assets, so files of the manifest's folder need
    // "game0_0_en/" in front.
    std::string file(const std::string& rel) const { return dir / ("assets/" + rel); }
    // Checks the tree anew on each call. The catalogue stays as SetUp loaded it, so what a test
    // changes on disk shows up as a difference from the manifest.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& p : contentcheck::checkTree(catalogue, assets())) out.push_back(p.path + ": " + p.message);
        return out;
    }

    // Holds manifests/ and assets/ side by side, so the tree can be deleted and generated again
    // while the manifest stays.
    toolstest::TempDir dir;
    content::Catalogue catalogue;
};

// The baseline for the fault test: its demand for exactly one report means something only if an
// undamaged tree gives none.
TEST_F(CheckerOnSmallTree, GeneratedTreePasses) { EXPECT_EQ(lines(), std::vector<std::string>{}); }

// Editors write their canvas size into a sheet, not the exported picture's: with every frame inside
// the real picture the sheet is sound.
TEST_F(CheckerOnSmallTree, ASheetStatingALargerPictureWithEveryFrameInsideItPasses) {
    content::SheetFile sheet;
    std::string error;
    ASSERT_TRUE(content::readSheetPlist(readFile(file("game0_0_en/data_item.plist")), sheet, error));
    // A height of 0 would stay 0 when multiplied, and the test would then pass without stating a
    // larger picture.
    ASSERT_GT(sheet.textureH, 0);
    // Only the size stated in the plist grows. The PNG and the frame rectangles stay as generated,
    // so each frame still lies inside the real picture.
    sheet.textureW *= 4;
    sheet.textureH *= 16;
    writeFile(file("game0_0_en/data_item.plist"), content::writeSheetPlist(sheet));
    EXPECT_EQ(lines(), std::vector<std::string>{});
}

TEST_F(CheckerOnSmallTree, EachFaultIsReportedOnItsOwnLine) {
    // `make` damages a freshly generated tree, and `expected` is the start of the one report that
    // must follow. Texts that depend on packing or region names can therefore stop early.
    struct Fault {
        const char* name;
        // An ASSERT inside such a lambda leaves only the lambda, not the test. The loop then finds
        // the tree unchanged, and its count of reports stops the test.
        std::function<void()> make;
        std::string expected;
    };
    std::vector<Fault> faults = {
        {"missing file", [&] { std::filesystem::remove(file("game0_0_en/bg.jpg")); }, "game0_0_en/bg.jpg: missing"},
        {"sheet without a frame", [&] {
             content::SheetFile sheet;
             std::string error;
             ASSERT_TRUE(content::readSheetPlist(readFile(file("game0_0_en/data_item.plist")), sheet, error));
             // The range [0, 2] yields a.png, b.png and c.png. Dropping the middle one leaves its
             // pixels in the picture and the other frames in place, so nothing else is wrong.
             std::erase_if(sheet.frames, [](const content::SheetFrame& f) { return f.name == "b.png"; });
             writeFile(file("game0_0_en/data_item.plist"), content::writeSheetPlist(sheet));
         }, "game0_0_en/data_item.plist: missing frame b.png"},
        {"skeleton without an animation", [&] {
             std::string json = readFile(file("game0_0_en/hero.json"));
             // The colon and brace in the search text make it match a key that opens an object,
             // not a plain value "2". Only the three characters of the quoted key are replaced, so
             // the JSON stays well formed.
             size_t at = json.find("\"2\":{");
             ASSERT_NE(at, std::string::npos);
             json.replace(at, 3, "\"22\"");
             writeFile(file("game0_0_en/hero.json"), json);
         }, "game0_0_en/hero.json: missing animation 2"},
        {"skeleton without its face slot", [&] {
             std::string json = readFile(file("game0_0_en/hero.json"));
             // Renames each occurrence, so names that refer to one another still agree and the
             // missing slot is the only fault. The loop ends because the new name does not contain
             // the old one.
             for (size_t at; (at = json.find("face0_0")) != std::string::npos;) json.replace(at, 7, "cheek_0");
             writeFile(file("game0_0_en/hero.json"), json);
         }, "game0_0_en/hero.json: missing slot face0_0"},
        {"table without a key", [&] {
             std::string xml = readFile(file("strings_game_en.xml"));
             // 14 is the length of <key>yes</key>. The table now also holds a key the manifest
             // lacks, and the single expected report means that this extra key draws none.
             xml.replace(xml.find("<key>yes</key>"), 14, "<key>yep</key>");
             writeFile(file("strings_game_en.xml"), xml);
         }, "strings_game_en.xml: missing key yes"},
        {"face picture without its offset byte", [&] {
             std::string png = readFile(file("face0_1.png"));
             // The offset is the last byte of the file, behind the end of the PNG data, so the
             // picture itself is still whole.
             writeFile(file("face0_1.png"), png.substr(0, png.size() - 1));
         }, "face0_1.png: face picture without its offset byte after the PNG end"},
        {"picture of the wrong format", [&] {
             // JPEG bytes under a .png name: the format has to be told from the content.
             // overwrite_existing is needed because copy_file otherwise fails on a target that
             // exists.
             std::filesystem::copy_file(file("game0_0_en/bg.jpg"), file("game0_0_en/data_item.png"),
                                        std::filesystem::copy_options::overwrite_existing);
         }, "game0_0_en/data_item.plist: wrong format: game0_0_en/data_item.png not a PNG"},
        {"picture of a clearly wrong size", [&] {
             content::Canvas(100, 60, {200, 100, 50, 255}).saveJpg(file("game0_0_en/bg.jpg"));
         }, "game0_0_en/bg.jpg: wrong size: 100x60, expected about 320x200"},
        {"sound that is not audio", [&] { writeFile(file("game0_0_en/card_0.mp3"), "not a sound at all"); },
         "game0_0_en/card_0.mp3: unreadable: no MPEG audio frames"},
        {"document without a key", [&] {
             // opVal keeps its five values here, so that the absent edText is the only fault.
             writeFile(file("game0_0_en/strings.json"), R"({"opText": "Go!", "opVal": [300, 394, 110, 0, 0]})");
         }, "game0_0_en/strings.json: missing key edText"},
        {"document with a short face placement", [&] {
             // The manifest lists opVal under "fixed" and gives it five values; that is the count
             // expected here.
             writeFile(file("game0_0_en/strings.json"), R"({"opText": "Go!", "edText": "Done!", "opVal": [300, 394, 110]})");
         }, "game0_0_en/strings.json: key opVal should hold 5 values, holds 3"},
        {"document with a text where a number goes", [&] {
             // The report counts values from 1: the quoted "394" has index 1 and is named value 2.
             writeFile(file("game0_0_en/strings.json"), R"({"opText": "Go!", "edText": "Done!", "opVal": [300, "394", 110, 0, 0]})");
         }, "game0_0_en/strings.json: key opVal value 2 should be a number"},
    };
    // Damage that used to pass unseen, or to be blamed on another file.
    auto setFirstOffset = [&](const std::string& offset) {
        std::string plist = readFile(file("game0_0_en/data_item.plist"));
        size_t at = plist.find("<key>offset</key>");
        ASSERT_NE(at, std::string::npos);
        // 8 is the length of <string>, so `open` stands on the first character of the text and
        // `close` on the tag after it.
        size_t open = plist.find("<string>", at) + 8, close = plist.find("</string>", open);
        // The plist stays well formed with either text. {1e30,0} holds a number no int can take,
        // while {500,0} is an ordinary number far outside the 60 x 60 frame, so the two reach
        // different checks.
        plist.replace(open, close - open, offset);
        writeFile(file("game0_0_en/data_item.plist"), plist);
    };
    std::vector<Fault> damage = {
        {"JPEG cut short", [&] {
             // Two thirds of the bytes keep the start of the file, so it is still recognised as a
             // JPEG and only its end is gone.
             std::string jpeg = readFile(file("game0_0_en/bg.jpg"));
             writeFile(file("game0_0_en/bg.jpg"), jpeg.substr(0, jpeg.size() * 2 / 3));
         }, "game0_0_en/bg.jpg: unreadable: JPEG cut short"},
        {"JPEG claiming 20000 x 20000", [&] {
             std::string jpeg = readFile(file("game0_0_en/bg.jpg"));
             // FF C0 marks the baseline frame header. After the marker come two length bytes and
             // one precision byte, so height and width start at +5, two bytes each, high byte
             // first: 0x4E20 is 20000.
             size_t sof = jpeg.find("\xFF\xC0");
             ASSERT_NE(sof, std::string::npos);
             jpeg.replace(sof + 5, 4, "\x4E\x20\x4E\x20");
             writeFile(file("game0_0_en/bg.jpg"), jpeg);
         }, "game0_0_en/bg.jpg: unreadable: claims 20000x20000 pixels"},
        {"PNG claiming 20000 x 20000", [&] {
             std::string png = readFile(file("face0_1.png"));
             // In a PNG, 8 signature bytes, 4 of chunk length and 4 of chunk type come before the
             // width and height, hence position 16. The explicit length 8 is needed because the
             // literal starts with a zero byte.
             png.replace(16, 8, std::string("\0\0\x4E\x20\0\0\x4E\x20", 8));
             writeFile(file("face0_1.png"), png);
         }, "face0_1.png: unreadable: claims 20000x20000 pixels"},
        {"half a font", [&] {
             std::string font = readFile(file("myfont.ttf"));
             writeFile(file("myfont.ttf"), font.substr(0, font.size() / 2));
         }, "myfont.ttf: unreadable: font cut short"},
        {"sheet frame offset of 1e30", [&] { setFirstOffset("{1e30,0}"); },
         "game0_0_en/data_item.plist: unreadable: frame \"a.png\" has no usable rectangle or numbers out of range"},
        {"sheet frame offset beyond its frame", [&] { setFirstOffset("{500,0}"); },
         "game0_0_en/data_item.plist: unreadable: sheet: game0_0_en/data_item.plist: frame a.png is offset beyond its untrimmed size"},
        {"1 x 1 sheet picture", [&] {
             // Here the real picture is too small for any frame, unlike the sheet above that
             // merely states a larger one. The expected text stops before the size, which depends
             // on the packing.
             content::Canvas(1, 1, {200, 100, 50, 255}).savePng(file("game0_0_en/data_item.png"));
         }, "game0_0_en/data_item.png: wrong size: 1x1, game0_0_en/data_item.plist is laid out for "},
        {"atlas region outside its page", [&] {
             std::string atlas = readFile(file("game0_0_en/hero.atlas"));
             // The first "xy: " belongs to the first region. The text up to the end of its line is
             // replaced, so the atlas still parses line by line and only the place is wrong.
             size_t at = atlas.find("xy: ");
             ASSERT_NE(at, std::string::npos);
             atlas.replace(at, atlas.find('\n', at) - at, "xy: 5000, 5000");
             writeFile(file("game0_0_en/hero.atlas"), atlas);
         },
         "game0_0_en/hero.atlas: unreadable: atlas: region "},
        {"atlas cut short", [&] {
             std::string atlas = readFile(file("game0_0_en/hero.atlas"));
             // What is left is judged against the skeleton: the report names hero.json, whose
             // regions were in the lost half.
             writeFile(file("game0_0_en/hero.atlas"), atlas.substr(0, atlas.size() / 2));
         }, "game0_0_en/hero.atlas: unreadable: lacks a region game0_0_en/hero.json draws"},
        {"atlas zeroed", [&] {
             // The file keeps its length but holds only zero bytes. They appear as question marks
             // in the expected text, which keeps the report printable.
             writeFile(file("game0_0_en/hero.atlas"), std::string(readFile(file("game0_0_en/hero.atlas")).size(), '\0'));
         }, "game0_0_en/hero.atlas: unreadable: atlas: names page \"???"},
        {"document nested 100000 deep", [&] {
             // The brackets are never closed either, so the depth limit has to strike before the
             // parser meets that error. Without a limit, a recursive parser could run out of stack
             // here.
             writeFile(file("game0_0_en/strings.json"), "{\"opVal\": " + std::string(100000, '[') + "}");
         }, "game0_0_en/strings.json: unreadable: not JSON (nested too deeply"},
        {"MP3 cut short", [&] {
             std::string mp3 = readFile(file("game0_0_en/card_0.mp3"));
             // With an even number of equal frames, half the file would end exactly between two
             // frames and look whole; 7 more bytes put the cut inside a frame.
             writeFile(file("game0_0_en/card_0.mp3"), mp3.substr(0, mp3.size() / 2 + 7));
         }, "game0_0_en/card_0.mp3: unreadable: MP3 cut short"},
        {"WAV whose chunk size wraps to the same place", [&] {
             // The chunk size is 0xFFFFFFF8, which is 8 short of 2^32. Added to the 8-byte chunk
             // header in 32 bits it gives 0, so a reader that steps this way would stay on the
             // same chunk for ever. The length 20 keeps the zero bytes of the literal.
             std::string wav("RIFF\0\0\0\0WAVEjunk\xF8\xFF\xFF\xFF", 20);
             writeFile(file("game0_0_en/card_0.mp3"), wav + std::string(64, '\0'));
         }, "game0_0_en/card_0.mp3: unreadable: WAVE without format or data"},
    };
    faults.insert(faults.end(), damage.begin(), damage.end());
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Each fault gets a clean tree; otherwise damage from earlier rounds would add reports of
        // its own.
        std::filesystem::remove_all(assets());
        ASSERT_EQ(toolstest::runContentgen(dir / "manifests", assets(), CONTENT_CACHE_DIR), 0);
        fault.make();
        auto found = lines();
        // Exactly one report is required, so a fault that is also blamed on a second file fails.
        // It has to be an ASSERT because the next line reads found[0].
        ASSERT_EQ(found.size(), 1u) << (found.empty() ? "nothing reported" : found[0]);
        EXPECT_EQ(found[0].substr(0, fault.expected.size()), fault.expected);
    }
}

TEST(StringTableCheck, PairsAsTheAppReadsThem) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string error;
    ASSERT_TRUE(contentcheck::readStringTable(
        "<dict><key>yes</key><string>Yes</string><note>x</note><key>no</key><string>No</string></dict>", pairs, error));
    // The stray element shifts the pairing: "x" is read as a key, then the "no" key element as its text.
    ASSERT_EQ(pairs.size(), 3u);
    // Five elements taken two by two make three pairs. The last starts with the lone "No", and its
    // content is not checked here.
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"yes", "Yes"}));
    EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"x", "no"}));
    // Text without a dict, and a dict that is never closed, are refused rather than read as an
    // empty table.
    EXPECT_FALSE(contentcheck::readStringTable("<plist/>", pairs, error));
    EXPECT_FALSE(contentcheck::readStringTable("<dict>", pairs, error));
}

}  // namespace
