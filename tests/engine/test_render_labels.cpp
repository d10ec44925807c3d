// Labels: our own line layout (breaks, wrapping, alignment, line height), outline and shadow in the
// pixels, Korean text, and a missing font giving an empty label.
#include <numeric>

#include "engine/assets/assets.h"
#include "engine/scene/label.h"
#include "tests/engine/render_fixture.h"

namespace stage::testing {
namespace {

// Both fonts are read from absolute system paths, so these tests need the DejaVu and Nanum fonts
// installed there.
const std::string kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kKorean = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

class LabelTest : public RenderFixture {};

// Puts one space back at each line break. Wrapping drops the space it breaks at, so a text with
// single spaces comes back unchanged if nothing else was lost.
std::string joined(const Label& label) {
    std::string all;
    for (const auto& line : label.getLines()) all += (all.empty() ? "" : " ") + line.text;
    return all;
}

TEST_F(LabelTest, LineBreaksInTheTextAreKept) {
    Label* label = Label::create("first line\nsecond", kLatin, 30);
    // A label is created even when its font can't be loaded, so the pointer alone doesn't prove
    // that there is text to measure.
    ASSERT_TRUE(label && label->hasFont());
    ASSERT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(label->getLines()[0].text, "first line");
    EXPECT_EQ(label->getLines()[1].text, "second");
    // Without dimensions the label is as wide as its longest line.
    EXPECT_FLOAT_EQ(label->getContentSize().width, label->getLines()[0].width);
    EXPECT_EQ(label->getDisplayedText(), "first line\nsecond");
}

TEST_F(LabelTest, LineHeightSpacesTheLines) {
    Label* label = Label::create("one\ntwo\nthree", kLatin, 36);
    label->setLineHeight(45);
    const auto& lines = label->getLines();
    ASSERT_EQ(lines.size(), 3u);
    // Tops are measured upwards from the bottom of the label, so an earlier line has the larger
    // value.
    EXPECT_FLOAT_EQ(lines[0].top - lines[1].top, 45);
    EXPECT_FLOAT_EQ(lines[1].top - lines[2].top, 45);
    EXPECT_FLOAT_EQ(lines[0].top, label->getContentSize().height);
    float oneLine = Label::create("one", kLatin, 36)->getContentSize().height;
    // Three lines have two gaps of 45 between their tops, and the last line adds its own height
    // instead of another 45. The total is 90 plus the height of a single line.
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2 * 45 + oneLine);
}

TEST_F(LabelTest, WrapsAtSpacesWithinTheWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog and runs far away";
    // A height of 0 leaves the height open, so the text wraps at 200 and takes as many lines as it
    // needs.
    Label* label = Label::create(text, kLatin, 25, Size(200, 0));
    ASSERT_GT(label->getStringNumLines(), 2);
    for (const auto& line : label->getLines()) EXPECT_LE(line.width, 200);
    EXPECT_EQ(joined(*label), text);
    // With a width given, the content is as wide as the box, even where the longest line is
    // shorter.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 200);
}

TEST_F(LabelTest, AWordWiderThanTheBoxBreaksInsideIt) {
    Label* label = Label::create("Supercalifragilisticexpialidocious", kLatin, 30, Size(120, 0));
    ASSERT_GT(label->getStringNumLines(), 1);
    std::string all;
    for (const auto& line : label->getLines()) {
        EXPECT_LE(line.width, 120);
        // The pieces are joined without a separator, so a lost letter or an added hyphen at a
        // break would show in the comparison below.
        all += line.text;
    }
    EXPECT_EQ(all, "Supercalifragilisticexpialidocious");
}

TEST_F(LabelTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float anchorX;    // 0 left edge, 0.5 centre, 1 right edge of each line...
        float expectedX;  // ...sits here
        float blockTop;   // top of the first line; -1: half-way between the box top and the text's bottom
    };
    Label* probe = Label::create("wide line here\nshort", kLatin, 20);
    // An unboxed label with the same text, font and size gives the height of the text block, from
    // which the expected tops are worked out. If it were 50, the centred block would start at 200
    // - 75 = 125 and the bottom one at 50.
    const float textHeight = probe->getContentSize().height;
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0, 0, 200},
        {TextHAlignment::Center, TextVAlignment::Center, 0.5f, 150, 200 - (200 - textHeight) / 2},
        {TextHAlignment::Right, TextVAlignment::Bottom, 1, 300, textHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.h));
        Label* label = Label::create("wide line here\nshort", kLatin, 20, Size(300, 200), c.h, c.v);
        const auto& lines = label->getLines();
        ASSERT_EQ(lines.size(), 2u);
        // Both lines are checked against the box by themselves. Aligning the block as a whole
        // would leave the short line off its mark.
        for (const auto& line : lines) EXPECT_NEAR(line.x + line.width * c.anchorX, c.expectedX, 0.01);
        EXPECT_NEAR(lines[0].top, c.blockTop, 0.01);
        EXPECT_EQ(label->getContentSize(), Size(300, 200));
    }
}

TEST_F(LabelTest, AFixedBoxKeepsItsSizeWithAnOutline) {
    Label* boxed = Label::create("caption text that wraps inside", kLatin, 33, Size(200, 84), TextHAlignment::Center);
    boxed->enableOutline({0, 0, 0, 255}, 2);
    boxed->enableShadow({0, 0, 0, 255}, Size(0, -3), 0);
    EXPECT_EQ(boxed->getContentSize(), Size(200, 84));
    // The outline still shows: the texture reaches past the box by it (and the shadow).
    Texture* texture = boxed->getTextTexture();
    ASSERT_TRUE(texture);
    // The outline adds 2 on both sides, so 200 becomes 204. The shadow has no sideways offset and
    // adds nothing here, but its drop of 3 adds to the height, giving 91.
    EXPECT_EQ(texture->width(), 204);
    EXPECT_EQ(texture->height(), 84 + 4 + 3);
}

TEST_F(LabelTest, KoreanTextRendersGlyphs) {
    Label* label = Label::create("안녕하세요 친구들", kKorean, 32);
    ASSERT_TRUE(label->hasFont());
    EXPECT_GT(label->getContentSize().width, 100);
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    PixelBuffer pixels = drawAlone(label);
    int inked = 0;
    // The bytes run red, green, blue, alpha, so starting at 3 and stepping by 4 reads the alpha
    // values. Those above 128 count as inked, which leaves out faint edge pixels.
    for (size_t i = 3; i < pixels.rgba.size(); i += 4) inked += pixels.rgba[i] > 128;
    EXPECT_GT(inked, 200);
}

TEST_F(LabelTest, CharactersTheFontLacksComeFromTheFallbackFont) {
    // DejaVu has no Hangul; the fallback (Debian's Nanum) draws it, so the label is as wide as
    // the Latin part plus the Korean part alone.
    Label* mixed = Label::create("Hi 친구", kLatin, 32);
    // The trailing space counts towards the width, so this label ends where the Korean part of the
    // mixed one begins.
    Label* latin = Label::create("Hi ", kLatin, 32);
    Label* korean = Label::create("친구", kKorean, 32);
    EXPECT_NEAR(mixed->getContentSize().width, latin->getContentSize().width + korean->getContentSize().width, 3);
    mixed->setAnchorPoint({0, 0});
    PixelBuffer pixels = drawAlone(mixed);
    int inked = 0;
    // The label is drawn with its bottom left corner at the origin, so widths in the label can be
    // used directly as pixel columns. The scan starts 2 columns further on to keep clear of the
    // Latin part.
    float hangulStart = latin->getContentSize().width;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = int(hangulStart) + 2; x < int(mixed->getContentSize().width); ++x) inked += pixels.at(x, y).a > 128;
    EXPECT_GT(inked, 100);
    // Without fallbacks the same text still lays out (with the font's own missing-glyph boxes).
    assets().fonts().setFallbackFonts({});
    // Being wider than the Latin part alone shows that characters without a glyph still take up
    // room.
    EXPECT_GT(Label::create("Hi 친구", kLatin, 32)->getContentSize().width, latin->getContentSize().width);
}

TEST_F(LabelTest, OutlineAndShadowShowInTheirColours) {
    Label* label = Label::create("Hi", kLatin, 60);
    // The size has to be read before the outline is enabled, because a label without a fixed box
    // grows with it.
    Size plain = label->getContentSize();
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({255, 0, 0, 255}, 3);
    label->enableShadow({0, 0, 255, 255}, Size(0, -8), 0);
    // An outline of 3 adds 6 to the width and height. The shadow's drop of 8 isn't part of the
    // content size.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 6, plain.height + 6));
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    PixelBuffer pixels = drawAlone(label);
    int white = 0, red = 0, blue = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            Color4B c = pixels.at(x, y);
            // Half-covered edge pixels are left out, so the colour counts below rest on nearly
            // opaque ones.
            if (c.a < 250) continue;
            white += c.r > 240 && c.g > 240 && c.b > 240;
            red += c.r > 240 && c.g < 20 && c.b < 20;
            // Blue can be seen where the shadow, 8 lower, comes out from under the text and its
            // outline, so fewer pixels are asked for.
            blue += c.b > 240 && c.r < 20 && c.g < 20;
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 20);
}

TEST_F(LabelTest, AMissingFontGivesAnEmptyLabel) {
    Label* label = Label::create("hello", "no-such-font.ttf", 30);
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getTextTexture(), nullptr);
    EXPECT_TRUE(logged("no-such-font.ttf not found"));
    writeText("broken.ttf", "not a font at all");
    // A file that exists but isn't a font has to end in the same state as a missing one.
    EXPECT_FALSE(Label::create("x", "broken.ttf", 30)->hasFont());
    PixelBuffer pixels = drawAlone(label);
    // A sum of 0 over the whole buffer, alpha included, means that drawing the empty label left no
    // mark on the clear frame.
    EXPECT_EQ(std::accumulate(pixels.rgba.begin(), pixels.rgba.end(), 0), 0);
}

TEST_F(LabelTest, ChangingTheTextRelaysOutAndRedraws) {
    Label* label = Label::create("a", kLatin, 30);
    float narrow = label->getContentSize().width;
    Texture* before = label->getTextTexture();
    ASSERT_TRUE(before);
    label->setString("a much longer text");
    // The new text has 18 characters against one, so a factor of four holds even with narrow
    // letters and spaces.
    EXPECT_GT(label->getContentSize().width, narrow * 4);
    EXPECT_GT(label->getTextTexture()->width(), before->width() * 4);
    // An empty text gives up the texture as well as the size, the same state a label without a
    // font is in.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getTextTexture(), nullptr);
}

}  // namespace
}  // namespace stage::testing
