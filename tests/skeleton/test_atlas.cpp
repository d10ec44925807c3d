// The text atlas: both syntaxes, rotation, stripping, several pages, and rejection of bad files.
#include <gtest/gtest.h>

#include "skeleton/atlas.h"

namespace skel {
namespace {

// The raw string opens with a line break, so the parser also has to skip a blank line before the
// page name.
const char* const kOldForm = R"(
hero.png
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 2
  size: 60, 100
  orig: 64, 104
  offset: 1, 3
  index: -1
arm
  rotate: true
  xy: 64, 2
  size: 20, 50
  orig: 20, 50
  offset: 0, 0
  index: -1
)";

// Same regions with tabs and CRLF line ends. Here bounds joins xy and size, and offsets joins
// offset and orig. The arm has no offsets line, so its original size has to come from its bounds.
const char* const kNewForm = "hero.png\r\n\tsize: 256, 128\r\n\tfilter: Linear, Linear\r\n\tpma: true\r\n"
                             "body\r\n\tbounds: 2, 2, 60, 100\r\n\toffsets: 1, 3, 64, 104\r\n"
                             "arm\r\n\tbounds: 64, 2, 20, 50\r\n\trotate: 90\r\n\torigin: 142, 3\r\n";

// Returns null after recording the failure, so a test that goes on to use the atlas needs its own
// ASSERT to stop cleanly.
std::unique_ptr<Atlas> parseOrFail(const std::string& text) {
    std::string error;
    auto atlas = Atlas::parse(text, &error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

TEST(Atlas, OldAndNewFormsDescribeTheSameRegions) {
    auto oldForm = parseOrFail(kOldForm);
    // The three bytes in front are the UTF-8 byte order mark; if the parser kept them, the page
    // name would not equal "hero.png".
    auto newForm = parseOrFail(std::string("\xEF\xBB\xBF") + kNewForm);
    ASSERT_TRUE(oldForm && newForm);
    for (const Atlas* atlas : {oldForm.get(), newForm.get()}) {
        ASSERT_EQ(atlas->pages().size(), 1u);
        EXPECT_EQ(atlas->pages()[0].name, "hero.png");
        EXPECT_EQ(atlas->pages()[0].width, 256);
        EXPECT_EQ(atlas->pages()[0].magFilter, TextureFilter::Linear);
        const AtlasRegion* body = atlas->findRegion("body");
        ASSERT_TRUE(body);
        EXPECT_EQ(body->x, 2);
        EXPECT_EQ(body->width, 60);
        EXPECT_EQ(body->originalWidth, 64);
        EXPECT_EQ(body->originalHeight, 104);
        EXPECT_EQ(body->offsetX, 1);
        EXPECT_EQ(body->offsetY, 3);
        EXPECT_FALSE(body->rotated);
        const AtlasRegion* arm = atlas->findRegion("arm");
        ASSERT_TRUE(arm);
        // Written as "true" in the old form and "90" in the new one.
        EXPECT_TRUE(arm->rotated);
        EXPECT_EQ(arm->originalWidth, 20);
        EXPECT_EQ(arm->originalHeight, 50);
    }
    ASSERT_EQ(oldForm->pages().size(), 1u);
    ASSERT_EQ(newForm->pages().size(), 1u);
    // The one intended difference: only the new form has a pma line, and without it a page counts
    // as straight alpha.
    EXPECT_FALSE(oldForm->pages()[0].premultiplied);
    EXPECT_TRUE(newForm->pages()[0].premultiplied);
}

TEST(Atlas, RotatedRegionFootprintIsTurnedAndItsUprightTopLeftIsTheFootprintBottomLeft) {
    auto atlas = parseOrFail(kOldForm);
    const AtlasRegion* arm = atlas->findRegion("arm");
    // Upright 20 x 50 is stored 50 wide and 20 tall at (64, 2).
    EXPECT_FLOAT_EQ(arm->u, 64.0f / 256);
    // The upright height runs along the page's x axis: 64 + 50 = 114. Down the page the upright
    // width counts: 2 + 20 = 22.
    EXPECT_FLOAT_EQ(arm->u2, 114.0f / 256);
    EXPECT_FLOAT_EQ(arm->v, 2.0f / 128);
    EXPECT_FLOAT_EQ(arm->v2, 22.0f / 128);
    float u, v;
    // Takes fractions of the upright picture; multiplying the result by the page size gives pixels
    // again. Going from 0 to 1 in upright x moves up the page by the upright width, from 22 to 2.
    arm->packedPointToUV(0, 0, u, v);
    EXPECT_FLOAT_EQ(u * 256, 64);
    EXPECT_FLOAT_EQ(v * 128, 22);
    arm->packedPointToUV(1, 0, u, v);  // upright top-right: footprint top-left
    EXPECT_FLOAT_EQ(u * 256, 64);
    EXPECT_FLOAT_EQ(v * 128, 2);
}

TEST(Atlas, SeveralPagesKeepTheirRegionsAndIndexedFramesAreFoundByIndex) {
    // A blank line ends a page, and the next non-blank line names a new one. The two "run" regions
    // share a name and differ only by index.
    auto atlas = parseOrFail(R"(
a.png
size: 64, 64
run
  bounds: 0, 0, 8, 8
  index: 1
run
  bounds: 8, 0, 8, 8
  index: 2


b.png
size: 32, 32
filter: Nearest, Nearest
repeat: xy
tail
  bounds: 0, 0, 32, 32
)");
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_TRUE(atlas->pages()[1].repeatX && atlas->pages()[1].repeatY);
    EXPECT_EQ(atlas->findRegion("tail")->page, 1);
    // With no index given, the first region of that name in file order is found.
    EXPECT_EQ(atlas->findRegion("run")->x, 0);
    EXPECT_EQ(atlas->findRegion("run", 2)->x, 8);
    // A missing index gives null instead of falling back to another frame of the same name.
    EXPECT_EQ(atlas->findRegion("run", 3), nullptr);
    EXPECT_EQ(atlas->findRegion("Tail"), nullptr);
}

TEST(Atlas, PageWithoutSizeTakesTheImageSizeWhenSettled) {
    auto atlas = parseOrFail("p.png\nbox\n  xy: 10, 10\n  size: 10, 20\n");
    std::string error;
    // Texture coordinates need the page size as divisor, so they can only be checked after this
    // call: 10 / 40 = 0.25 for the left edge and (10 + 20) / 40 = 0.75 for the bottom.
    ASSERT_TRUE(atlas->settlePageSize(0, 40, 40, &error)) << error;
    const AtlasRegion* box = atlas->findRegion("box");
    EXPECT_FLOAT_EQ(box->u, 0.25f);
    EXPECT_FLOAT_EQ(box->v2, 0.75f);
}

TEST(Atlas, RejectsMalformedFiles) {
    // Apart from the empty text, each case breaks one thing in an otherwise tiny file. "region
    // outside page", for example, reaches 2 + 3 = 5 on a page 4 wide.
    const struct { const char* what; const char* text; } cases[] = {
        {"empty", ""},
        {"property before page", "size: 2, 2\n"},
        {"non-numeric size", "p.png\nsize: big, 2\n"},
        {"missing value", "p.png\nsize: 4,4\nr\n  bounds: 1, 2, 3\n"},
        {"nan", "p.png\nsize: 4,4\nr\n  xy: nan, 0\n  size: 1, 1\n"},
        {"huge", "p.png\nsize: 4,4\nr\n  xy: 1e300, 0\n  size: 1, 1\n"},
        {"rotate 270", "p.png\nsize: 4,4\nr\n  bounds: 0, 0, 1, 1\n  rotate: 270\n"},
        {"region outside page", "p.png\nsize: 4,4\nr\n  bounds: 2, 2, 3, 3\n"},
        {"negative size", "p.png\nsize: 4,4\nr\n  bounds: 0, 0, -1, 1\n"},
        {"unknown filter", "p.png\nfilter: Blurry, Linear\n"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot hide a
        // rejection that gives no reason.
        std::string error;
        EXPECT_EQ(Atlas::parse(c.text, &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Atlas, ToleratesUnknownKeysAndNinePatchValues) {
    // Unknown keys are tried at page level (scale) and at region level (whatever); neither may end
    // the region or be taken for a new name.
    auto atlas = parseOrFail("p.png\nsize: 8,8\nscale: 0.5\nr\n  bounds: 0, 0, 4, 4\n  split: 1, 1, 1, 1\n  pad: 0, 0, 0, 0\n  whatever: 3\n");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->findRegion("r"));
}

}  // namespace
}  // namespace skel
