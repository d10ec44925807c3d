// Inspecting exports: the JSON summary an artist reads and the preview sheet of poses.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

#include "skeleton/inspect.h"
#include "skeleton_fixtures.h"
#include "tests/engine/render_fixture.h"

namespace skel {
namespace {

// Each test starts with hero.json, hero.atlas and hero.png side by side. Tests hand over just the
// JSON path, so the atlas has to be found under the same stem.
class Inspect : public stage::testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        writePicture("hero.png", testing::heroPage());
        writeText("hero.atlas", testing::kHeroAtlas);
        writeText("hero.json", testing::kHeroJson);
    }

    // An empty summary counts as a parse error, so a failed description shows up here along with
    // the loader's reason. The check doesn't stop the test, so callers assert IsObject before they
    // index into the result.
    rapidjson::Document describe(const std::string& file) {
        std::string error;
        std::string summary = describeSkeleton(path(file), &error);
        rapidjson::Document doc;
        doc.Parse(summary.c_str());
        EXPECT_FALSE(doc.HasParseError()) << error << summary;
        return doc;
    }
};

TEST_F(Inspect, SummaryListsWhatTheExportHolds) {
    rapidjson::Document doc = describe("hero.json");
    ASSERT_TRUE(doc.IsObject());
    EXPECT_STREQ(doc["kind"].GetString(), "skeleton");
    EXPECT_STREQ(doc["version"].GetString(), "3.8.99");
    EXPECT_EQ(doc["bones"].GetInt(), 6);
    EXPECT_EQ(doc["slots"].GetInt(), 6);
    ASSERT_EQ(doc["skins"].Size(), 2u);
    EXPECT_STREQ(doc["skins"][1].GetString(), "red");
    bool sawCurves = false;
    // Animations are searched by name, so the test doesn't depend on where "curves" stands in the
    // list.
    for (const auto& a : doc["animations"].GetArray()) {
        if (std::string(a["name"].GetString()) == "curves") {
            sawCurves = true;
            EXPECT_DOUBLE_EQ(a["duration"].GetDouble(), 3.0);
        }
    }
    EXPECT_TRUE(sawCurves);
    EXPECT_EQ(doc["events"].Size(), 2u);
    EXPECT_STREQ(doc["atlas"]["pages"][0]["name"].GetString(), "hero.png");
    EXPECT_EQ(doc["atlas"]["regions"].GetInt(), 7);
    EXPECT_EQ(doc["problems"].Size(), 0u);
}

TEST_F(Inspect, SummaryNamesAMissingAtlasAndStillDescribesTheSkeleton) {
    // Same skeleton under a new stem with no lonely.atlas beside it. The description must go on
    // without regions and report the gap as a problem, not fail.
    writeText("lonely.json", testing::kHeroJson);
    rapidjson::Document doc = describe("lonely.json");
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["bones"].GetInt(), 6);
    EXPECT_TRUE(doc["atlas"].IsNull());
    ASSERT_EQ(doc["problems"].Size(), 1u);
    EXPECT_NE(std::string(doc["problems"][0].GetString()).find("lonely.atlas"), std::string::npos);
}

TEST_F(Inspect, SummaryFlagsPagesWhosePixelsContradictTheirAlphaMode) {
    // Soft edges whose colour never exceeds alpha: premultiplied, though the old form cannot say so.
    stage::Image premultiplied = testing::heroPage();
    // A full row of 40 pixels hints at premultiplied data: 60 stays below alpha 100 throughout.
    // The opposite case below needs just one pixel, because a colour of 250 over alpha 100 cannot
    // occur in premultiplied data.
    for (int x = 0; x < 40; ++x) premultiplied.setPixel(x, 100, {60, 10, 10, 100});
    writePicture("hero.png", premultiplied);
    rapidjson::Document doc = describe("hero.json");
    ASSERT_EQ(doc["problems"].Size(), 1u);
    EXPECT_NE(std::string(doc["problems"][0].GetString()).find("looks premultiplied"), std::string::npos);

    // Marked premultiplied, but a half-transparent pixel is brighter than its alpha.
    stage::Image straight = testing::heroPage();
    straight.setPixel(0, 100, {250, 250, 250, 100});
    writePicture("hero.png", straight);
    // Keeps the hero atlas from its first "size:" onwards and puts a new header in front, so the
    // page gains the pma line while its regions stay as they were.
    writeText("hero.atlas", std::string("hero.png\npma: true\n") + std::string(testing::kHeroAtlas).substr(std::string(testing::kHeroAtlas).find("size:")));
    doc = describe("hero.json");
    ASSERT_EQ(doc["problems"].Size(), 1u);
    EXPECT_NE(std::string(doc["problems"][0].GetString()).find("pma: true"), std::string::npos);
}

TEST_F(Inspect, BrokenJsonGivesNoSummaryButAReason) {
    writeText("broken.json", "{ \"bones\": [ { \"name\": ");
    std::string error;
    EXPECT_EQ(describeSkeleton(path("broken.json"), &error), "");
    EXPECT_NE(error.find("broken.json"), std::string::npos);
    // A file that isn't there also yields an empty summary. The error text isn't checked here,
    // since it may still hold the message from the call above.
    EXPECT_EQ(describeSkeleton(path("absent.json"), &error), "");
}

TEST_F(Inspect, PreviewDrawsEveryPoseRowAndLeavesTheCallersAssetsCurrent) {
    std::string error;
    PreviewOptions options;
    // Fixes the sheet's arithmetic: 300 wide is three tiles of 100, and each row is 118 high, the
    // tile plus an 18 pixel strip above it.
    options.tileSize = 100;
    ASSERT_TRUE(previewSkeleton(path("hero.json"), path("hero-preview.png"), &error, options)) << error;
    // Drawing the preview must not leave another Assets object current, or the fixture's later
    // loads would go to the wrong one.
    EXPECT_EQ(stage::Assets::current(), &assets());
    stage::Image sheet = assets().textures().loadImage(path("hero-preview.png"));
    ASSERT_FALSE(sheet.empty());
    // Counted from the fixture, so adding an animation to the hero makes the expected sheet taller
    // without an edit here. The extra 1 is the set-up pose row.
    const size_t animations = testing::loadHero()->animations.size();
    EXPECT_EQ(sheet.width, 300);
    EXPECT_EQ(sheet.height, int(118 * (1 + animations)));
    // The set-up pose (row 0) shows the hero's red body somewhere in its first tile.
    int red = 0;
    // Starts at 18 to skip the strip above the tile. Only exact matches count, so blended edge
    // pixels add nothing, and the low threshold leaves the figure's scale within the tile open.
    for (int y = 18; y < 118; ++y)
        for (int x = 0; x < 100; ++x) red += sheet.pixel(x, y) == testing::kBodyRed;
    EXPECT_GT(red, 20);
}

TEST_F(Inspect, PreviewFailsCleanlyWithoutItsPictures) {
    writeText("nopics.json", testing::kHeroJson);
    // The atlas itself is present, but the page it names is never written by this test.
    writeText("nopics.atlas", "missing.png\nsize: 128, 128\nbody\n  xy: 0, 0\n  size: 40, 60\n");
    std::string error;
    EXPECT_FALSE(previewSkeleton(path("nopics.json"), path("nopics.png"), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace skel
