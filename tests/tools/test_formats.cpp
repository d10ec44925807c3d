// The files the generator writes read back through the engine's loaders as drawn: sheet frames
// (trimmed and turned) come out upright, atlases parse with the same regions, sounds have their
// length, and the inspector describes and draws them.
#include <gtest/gtest.h>

#include <filesystem>

#include <rapidjson/document.h>

#include "skeleton/atlas.h"
#include "tools/content-check/check/engine_readers.h"
#include "tools/content-check/check/inspect.h"
#include "tools/content/atlas_file.h"
#include "tools/content/canvas.h"
#include "tools/content/file_facts.h"
#include "tools/content/sheet_file.h"
#include "tools_fixture.h"

namespace {

using content::Canvas;
using content::Rgba;

// A 20 x 40 picture, trimmed by 5 on the left and top: red left half, blue right half, a green top row.
Canvas marked() {
    // The paint covers x 5 to 24 and y 5 to 44, which leaves 5 empty columns on each side and 5
    // empty rows on top but none below. The lopsided margin gives the frame a vertical offset that
    // is not zero.
    Canvas c(30, 45);
    for (int y = 5; y < 45; ++y)
        for (int x = 5; x < 25; ++x) c.put(x, y, x < 15 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255});
    // Drawn after the halves so that it covers their first row; it tells top from bottom, as the
    // colours tell left from right.
    for (int x = 5; x < 25; ++x) c.put(x, 5, {0, 255, 0, 255});
    return c;
}

// Packs `picture` as one frame (turned or not, in layout `format`) and reads it back as the engine does.
Canvas roundTrip(const Canvas& picture, bool turned, int format, contentcheck::FrameFacts& facts) {
    toolstest::TempDir dir;
    int bx, by, bw, bh;
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
    EXPECT_TRUE(picture.opaqueBounds(bx, by, bw, bh));
    Canvas cut = picture.crop(bx, by, bw, bh);
    Canvas page(64, 64);
    // A turned cut takes 40 x 20 on the page instead of 20 x 40, and either fits from (3, 4) on
    // the 64 x 64 page.
    page.blit(turned ? cut.rotatedClockwise() : cut, 3, 4, 1);
    content::SheetFile sheet;
    sheet.format = format;
    sheet.textureW = sheet.textureH = 64;
    sheet.textureFile = "s.png";
    // Width and height are those of the upright cut even when it lies turned. The offset runs from
    // the centre of the whole picture to the centre of the cut, y up: for marked() it is 5 + 10 -
    // 15 = 0 across and 22.5 - (5 + 20) = -2.5 up.
    sheet.frames.push_back({"f.png", 3, 4, bw, bh, turned, bx + bw / 2.f - picture.width() / 2.f,
                            picture.height() / 2.f - (by + bh / 2.f), picture.width(), picture.height()});
    EXPECT_TRUE(page.savePng(dir / "s.png"));
    toolstest::writeFile(dir / "s.plist", content::writeSheetPlist(sheet));
    contentcheck::EngineReaders readers(dir.path());
    std::vector<contentcheck::FrameFacts> frames;
    std::string error;
    EXPECT_TRUE(readers.readSheet("s.plist", "s.png", frames, error)) << error;
    // A failed EXPECT does not stop the function, so this keeps frames[0] from being read when
    // there is none.
    if (frames.size() != 1) return {};
    facts = frames[0];
    // Cuts from the page in memory, so the pixels depend on the rectangle, turn and offset read
    // from the plist and not on how the PNG was saved.
    return contentcheck::cutFrame(page, facts);
}

TEST(SheetFiles, TrimmedAndTurnedFramesComeBackUprightInBothLayouts) {
    Canvas original = marked();
    for (int format : {2, 3})
        for (bool turned : {false, true}) {
            SCOPED_TRACE("format " + std::to_string(format) + (turned ? " turned" : ""));
            contentcheck::FrameFacts facts;
            Canvas back = roundTrip(original, turned, format, facts);
            // The full 30 x 45 has to come back, not the trimmed 20 x 40; the pixel reads below
            // rely on that size.
            ASSERT_EQ(back.width(), 30);
            ASSERT_EQ(back.height(), 45);
            EXPECT_EQ(facts.rotated, turned);
            // The frame's size is reported upright in both cases, not swapped to 40 x 20 when
            // turned.
            EXPECT_EQ(facts.w, 20);
            EXPECT_EQ(facts.h, 40);
            // One sample for each part: the empty margin, the red left half, the blue right half
            // and the green top row. A frame left turned, mirrored or shifted by its margin would
            // miss at least one.
            EXPECT_EQ(back.at(2, 2).a, 0);
            EXPECT_EQ(back.at(7, 30).r, 255);
            EXPECT_EQ(back.at(20, 30).b, 255);
            EXPECT_EQ(back.at(10, 5).g, 255);
        }
}

TEST(AtlasFiles, WrittenRegionsParseWithTheSkeletonRuntime) {
    content::AtlasPage page{"hero.png", 128, 64, false, {}};
    // The arm is 14 x 33 cut from 14 x 35, with one of the two lost rows counted in its offset.
    // Turned, it covers x from 2 to 35 on the page and so stays clear of the head at 40.
    page.regions.push_back({"arm", 2, 2, 14, 33, true, 0, 1, 14, 35, -1});
    page.regions.push_back({"head", 40, 2, 42, 40, false, 4, 2, 50, 50, -1});
    std::string error;
    auto atlas = skel::Atlas::parse(content::writeAtlas({page}), &error);
    ASSERT_TRUE(atlas) << error;
    const skel::AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotated);
    // The width stays 14 although the region lies turned on the page: the size is the upright one.
    EXPECT_EQ(arm->width, 14);
    EXPECT_EQ(arm->originalHeight, 35);
    EXPECT_EQ(arm->offsetY, 1);
    EXPECT_EQ(atlas->findRegion("head")->offsetX, 4);
    std::vector<content::AtlasPage> ours;
    // The tools have a reader of their own for atlases, so the same text must satisfy it as well
    // as the runtime's parser.
    ASSERT_TRUE(content::readAtlas(content::writeAtlas({page}), ours, error));
    ASSERT_EQ(ours.size(), 1u);
    ASSERT_GE(ours[0].regions.size(), 2u);
    // Regions come back in the order they were written, so index 1 is the head.
    EXPECT_EQ(ours[0].regions[1].origW, 50);
}

TEST(Inspector, DescribesDrawsAndRejectsFiles) {
    toolstest::TempDir dir;
    toolstest::writeFile(dir / "m/x.json", R"({"files": [
      {"path": "s.plist", "kind": "sheet", "frames": [{"name": "{letter}.png", "range": [0, 3], "size": [40, 60]}]},
      {"path": "hero", "kind": "skeleton", "height": 80, "animations": {"1": "idle", "2": "walk"}, "events": ["face"]},
      {"path": "beep.mp3", "kind": "effect", "seconds": 0.5},
      {"path": "face0_0.png", "kind": "face", "offset": -3}]})");
    ASSERT_EQ(toolstest::runContentgen(dir / "m", dir / "a", CONTENT_CACHE_DIR), 0);
    std::string json, error;
    ASSERT_TRUE(contentcheck::describeFile(dir / "a/s.plist", json, error)) << error;
    // These are plain text searches, so they also fix the spacing of the output, one blank after
    // each colon.
    EXPECT_NE(json.find("\"kind\": \"sheet\""), std::string::npos);
    // The range includes its end: [0, 3] gives a.png to d.png.
    EXPECT_NE(json.find("\"name\": \"d.png\""), std::string::npos);
    EXPECT_NE(json.find("\"sourceH\": 60"), std::string::npos);
    ASSERT_TRUE(contentcheck::describeFile(dir / "a/hero.json", json, error)) << error;
    // Parsed rather than searched, which also proves that the description is valid JSON.
    rapidjson::Document skeleton;
    skeleton.Parse(json.c_str());
    ASSERT_TRUE(skeleton.IsObject()) << json;
    EXPECT_STREQ(skeleton["kind"].GetString(), "skeleton");
    ASSERT_EQ(skeleton["animations"].Size(), 2u);
    // Animations are listed under the manifest's keys "1" and "2", not under "idle" and "walk".
    EXPECT_STREQ(skeleton["animations"][1]["name"].GetString(), "2");
    EXPECT_GT(skeleton["animations"][1]["duration"].GetDouble(), 0.5);
    EXPECT_STREQ(skeleton["events"][0].GetString(), "face");
    ASSERT_TRUE(contentcheck::describeFile(dir / "a/beep.mp3", json, error)) << error;
    EXPECT_NE(json.find("\"format\": \"mp3\""), std::string::npos);
    ASSERT_TRUE(contentcheck::describeFile(dir / "a/face0_0.png", json, error)) << error;
    // The sign has to survive storage in a single byte: read as unsigned, -3 would come back as
    // 253.
    EXPECT_NE(json.find("\"faceOffset\": -3"), std::string::npos);

    // This file stays in the directory on purpose of the count below, where it takes up one cell.
    toolstest::writeFile(dir / "a/broken.plist", "<plist><dict><key>frames</key>");
    EXPECT_FALSE(contentcheck::describeFile(dir / "a/broken.plist", json, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);

    // The preview is written next to a/, not into it, so the contact sheet does not count it as
    // another picture.
    ASSERT_TRUE(contentcheck::previewFile(dir / "a/hero.json", dir / "hero.png", error)) << error;
    Canvas preview;
    ASSERT_TRUE(Canvas::load(dir / "hero.png", preview, error));
    // A row for the set-up pose and one for each of the two animations, three moments wide.
    EXPECT_GE(preview.height(), 3 * 160);
    EXPECT_GE(preview.width(), 3 * 160);

    int cells = 0;
    // The sum is 4 + 1 + 1 + 1 = 7; beep.mp3 is in the directory too but adds no cell.
    ASSERT_TRUE(contentcheck::writeContactSheet(dir / "a", dir / "contact.png", error, &cells)) << error;
    // Four frames, the skeleton, the face and one marked cell for the broken sheet; the sheet texture
    // and the atlas page are shown through their frames and regions, not again on their own.
    EXPECT_EQ(cells, 7);
}

TEST(SoundFacts, LengthsOfGeneratedSoundsAndRefusalOfOthers) {
    toolstest::TempDir dir;
    toolstest::writeFile(dir / "m/x.json", R"({"files": [
      {"path": "one.mp3", "kind": "effect", "seconds": 1.0},
      {"path": "hi.wav", "kind": "speech", "text": "Hi"}]})");
    ASSERT_EQ(toolstest::runContentgen(dir / "m", dir / "a", CONTENT_CACHE_DIR), 0);
    bool ok = false;
    content::SoundFacts facts;
    std::string error;
    ASSERT_TRUE(content::readSoundFacts(content::readFileBytes(dir / "a/one.mp3", ok), facts, error)) << error;
    EXPECT_EQ(facts.format, "mp3");
    // MP3 stores sound in whole frames, so the length can only come near the second asked for.
    EXPECT_NEAR(facts.seconds, 1.0, 0.15);
    // The reader is given bytes and no file name, so the format has to come from the content.
    ASSERT_TRUE(content::readSoundFacts(content::readFileBytes(dir / "a/hi.wav", ok), facts, error)) << error;
    EXPECT_EQ(facts.format, "wav");
    // The manifest sets no length for speech, so only a lower bound can be checked.
    EXPECT_GT(facts.seconds, 0.1);
    // A run of 0x42 holds neither a RIFF header nor the set bits that start an MPEG frame.
    std::vector<uint8_t> junk(400, 0x42);
    EXPECT_FALSE(content::readSoundFacts(junk, facts, error));
}

}  // namespace
