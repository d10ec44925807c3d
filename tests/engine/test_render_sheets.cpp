// Property-list sheets: every layout format, rotated and trimmed frames drawn exactly like the single
// pictures they were packed from, and sheets with missing, broken or odd content.
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/scene/sprite.h"
#include "tests/engine/render_fixture.h"

namespace stage::testing {
namespace {

// Writes small property-list sheets and their pictures as test files, loads them through the
// assets and compares the outcome with the single pictures. SheetTest::pack builds the sheet
// picture and returns the frame records describing it; sheetXml and frameDict turn those records
// into one of four layouts. Tests then draw sprites from the sheet and from the single files and
// compare pixels, or feed in damaged content and look at the count returned by addSheet and at the
// log. The frame and texture caches live on between loads, so tests that load repeatedly clear
// them first.
struct PackedFrame {
    std::string name;
    int x, y, w, h;  // packed rectangle, upright size
    // A turned frame still states its upright size. The 60 x 10 bar at (40, 2) then covers 10
    // columns and 60 rows of the sheet, down to row 62 of 64.
    bool rotated;
    // ox and oy lead from the centre of the untrimmed picture to the centre of the trimmed part,
    // with y pointing up; sw and sh are the untrimmed size.
    int ox, oy, sw, sh;
};

// Gives the "{a,b}" form that the formats with text fields use for points and sizes. Whole numbers
// print without decimals.
std::string pair(double a, double b) {
    std::ostringstream s;
    s << "{" << a << "," << b << "}";
    return s.str();
}

// Writes one frame in the layout of the given format. The same facts go under different keys and
// value types, so a reader that mixes up two layouts gets a wrong picture or no frame.
std::string frameDict(const PackedFrame& f, int format) {
    std::ostringstream s;
    auto key = [&](const std::string& k, const std::string& v) { s << "<key>" << k << "</key>" << v; };
    auto str = [](const std::string& v) { return "<string>" + v + "</string>"; };
    auto integer = [](int v) { return "<integer>" + std::to_string(v) + "</integer>"; };
    s << "<dict>";
    switch (format) {
        case 0:
            key("x", integer(f.x)); key("y", integer(f.y)); key("width", integer(f.w)); key("height", integer(f.h));
            // One offset is written as a real and the other as an integer, so the reader has to
            // take either kind of number.
            key("offsetX", "<real>" + std::to_string(f.ox) + "</real>"); key("offsetY", integer(f.oy));
            // Some writers store the original size negative.
            key("originalWidth", integer(-f.sw)); key("originalHeight", integer(f.sh));
            break;
        case 1:
        case 2:
            key("frame", str("{" + pair(f.x, f.y) + "," + pair(f.w, f.h) + "}"));
            key("offset", str(pair(f.ox, f.oy)));
            key("sourceSize", str(pair(f.sw, f.sh)));
            // Format 1 says nothing about turning, so frames written that way must be packed
            // upright.
            if (format == 2) key("rotated", f.rotated ? "<true/>" : "<false/>");
            // This rectangle matches neither picture. Taking the frame's size from it would spoil
            // the pixel comparison.
            key("sourceColorRect", str("{{0,0},{1,1}}"));
            break;
        case 3:
            // Gives the frame a second name, which has to lead to the same frame.
            key("aliases", "<array><string>" + f.name + ".alias</string></array>");
            key("spriteOffset", str(pair(f.ox, f.oy)));
            key("spriteSize", str(pair(f.w, f.h)));
            key("spriteSourceSize", str(pair(f.sw, f.sh)));
            // The size part of textureRect is not the one to use.
            key("textureRect", str("{{ " + std::to_string(f.x) + ", " + std::to_string(f.y) + "}, {1, 1}}"));
            // The flag appears as text when true and as a boolean when false, and the reader must
            // understand both.
            key("textureRotated", f.rotated ? "<string>true</string>" : "<false/>");
            key("spriteTrimmed", "<true/>");
            break;
    }
    // An unknown key holding a date, a type used nowhere else here. The reader has to step over it
    // without losing the rest of the frame.
    key("someFutureKey", "<date>2020-01-01T00:00:00Z</date>");
    s << "</dict>";
    return s.str();
}

// Wraps the frames in a complete document, with a declaration, a document type and a comment for
// the reader to pass over. The extra frames are raw XML put inside the frames dictionary, which is
// how tests add damaged entries beside good ones.
std::string sheetXml(const std::vector<PackedFrame>& frames, int format, const std::string& extraFrames = "",
                     const std::string& statedSize = "{128,64}") {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict>\n<!-- made by the test -->"
         "<key>frames</key><dict>";
    for (const auto& f : frames) s << "<key>" << f.name << "</key>" << frameDict(f, format) << "\n";
    s << extraFrames << "</dict>";
    // Format 0 gets no metadata, hence no stated size and no picture name; loading such a sheet
    // requires naming the picture in the addSheet call.
    if (format > 0) s << "<key>metadata</key><dict><key>format</key><integer>" << format
                      << "</integer><key>size</key><string>" << statedSize
                      << "</string><key>textureFileName</key><string>sheet.png</string></dict>";
    s << "</dict></plist>\n";
    return s.str();
}

// star.png: 40 x 40, only a 30 x 28 block at (4, 5) is opaque; bar.png: 60 x 10, fully opaque.
class SheetTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        star_ = Image::filled(40, 40, {0, 0, 0, 0});
        // Leaves a transparent border round the block: 4 columns on the left, 6 on the right, 5
        // rows above and 7 below. The uneven border is what gives the star an offset.
        blit(patternPicture(30, 28, 11), 0, 0, 30, 28, star_, 4, 5, false);
        bar_ = patternPicture(60, 10, 77);
        writePicture("star.png", star_);
        writePicture("bar.png", bar_);
    }

    // Packs the pictures into sheet.png: star trimmed at (2, 2), bar at (40, 2), turned if `rotateBar`.
    std::vector<PackedFrame> pack(bool rotateBar) {
        Image sheet = Image::filled(128, 64, {0, 0, 0, 0});
        // Copies the opaque block alone, as a packer that trims would; the border survives just in
        // the frame's offset and untrimmed size.
        blit(star_, 4, 5, 30, 28, sheet, 2, 2, false);
        blit(bar_, 0, 0, 60, 10, sheet, 40, 2, rotateBar);
        writePicture("sheet.png", sheet);
        // The star's offset follows from its block. Its centre is at x 4 + 15 = 19 and, from the
        // top, y 5 + 14 = 19, while the picture's centre is (20, 20). That is one to the left and
        // one up: (-1, 1). The bar is not trimmed, so its offset is zero.
        return {{"star.png", 2, 2, 30, 28, false, -1, 1, 40, 40}, {"bar.png", 40, 2, 60, 10, rotateBar, 0, 0, 60, 10}};
    }

    // The sprite drawn at (100, 100), anchored bottom left, as pixels.
    PixelBuffer drawn(Sprite* sprite) {
        // Anchoring at the corner puts both untrimmed boxes at the same place, so an error in a
        // trimmed frame's offset shows as shifted pixels.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(100, 100);
        return drawAlone(sprite);
    }

    Image star_, bar_;
};

TEST_F(SheetTest, FramesOfEveryFormatDrawLikeTheirSinglePictures) {
    for (int format : {0, 1, 2, 3}) {
        SCOPED_TRACE("format " + std::to_string(format));
        // Frames already stored under these names would be kept, and a cached sheet.png could
        // still show the bar packed the other way, so both caches are emptied before the next
        // format.
        assets().sheets().removeAll();
        assets().textures().removeAllTextures();
        // Formats 0 and 1 have no field for turning, so the bar is turned from format 2 on.
        bool rotate = format >= 2;
        writeText("sheet.plist", sheetXml(pack(rotate), format));
        // The picture is named because format 0 cannot name it. The count is 2 even for format 3,
        // so aliases are not counted.
        ASSERT_EQ(assets().sheets().addSheet("sheet.plist", "sheet.png"), 2);

        for (const char* name : {"star.png", "bar.png"}) {
            SCOPED_TRACE(name);
            Sprite* fromSheet = Sprite::createWithFrameName(name);
            Sprite* single = Sprite::create(name);
            ASSERT_TRUE(fromSheet && single);
            // Content size is the untrimmed source size.
            EXPECT_EQ(fromSheet->getContentSize(), single->getContentSize());
            PixelBuffer a = drawn(fromSheet), b = drawn(single);
            // Two empty buffers would compare equal, so there must be pixels before the comparison
            // means anything.
            ASSERT_FALSE(a.empty());
            int differing = 0;
            // Counts the differing bytes, so that a mismatch gives one failure with its extent
            // rather than one for each byte.
            for (size_t i = 0; i < a.rgba.size(); ++i) differing += a.rgba[i] != b.rgba[i];
            EXPECT_EQ(differing, 0);
            // Something was really drawn where the picture sits (y counted from the top of 614).
            EXPECT_EQ(a.at(100 + 10, 614 - 100 - 8).a, 255);
            // Flipped both ways they still match.
            for (Sprite* s : {fromSheet, single}) {
                s->setFlippedX(true);
                s->setFlippedY(true);
            }
            PixelBuffer fa = drawn(fromSheet), fb = drawn(single);
            EXPECT_EQ(fa.rgba, fb.rgba);
            // If flipping did nothing to either sprite, the comparison above would still hold;
            // this shows that the picture really changed.
            EXPECT_NE(fa.rgba, a.rgba);
        }
    }
}

TEST_F(SheetTest, TrimmedFrameSitsInsideItsUntrimmedBox) {
    writeText("sheet.plist", sheetXml(pack(true), 2));
    // No picture is named here, so it is found through textureFileName in the metadata.
    ASSERT_EQ(assets().sheets().addSheet("sheet.plist"), 2);
    // Measured from the bottom left, the trimmed part starts at half the spare space plus the
    // offset: (40 - 30) / 2 - 1 = 4 and (40 - 28) / 2 + 1 = 7.
    SpriteFrame* star = assets().sheets().frame("star.png");
    ASSERT_TRUE(star);
    // Worked example of the format: the quad starts at (4, 7) in the 40 x 40 box.
    EXPECT_EQ(star->trimmedRect(), Rect(4, 7, 30, 28));
    SpriteFrame* bar = assets().sheets().frame("bar.png");
    ASSERT_TRUE(bar && bar->isRotated());
    // The bar's upright top-left corner samples texel (50, 2).
    SpriteFrame::Quad q = bar->fullQuad();
    // Texture coordinates run from 0 to 1, so multiplying by the sheet's 128 x 64 gives texels.
    // Corner 2 is the top left. The bar was turned clockwise, which puts that corner at the right
    // edge of its area: 40 + 10 = 50.
    EXPECT_FLOAT_EQ(q.uv[2].x * 128, 50);
    EXPECT_FLOAT_EQ(q.uv[2].y * 64, 2);
}

TEST_F(SheetTest, PartOfARotatedFrameDrawsThatPartOnly) {
    writeText("sheet.plist", sheetXml(pack(true), 2));
    assets().sheets().addSheet("sheet.plist");
    SpriteFrame* bar = assets().sheets().frame("bar.png");
    SpriteFrame::Quad left;
    // The left half of the upright bar.
    ASSERT_TRUE(bar->quadFor(Rect(0, 0, 30, 10), left));
    // Corner 3 is the top right, so its x is the width of the part asked for.
    EXPECT_FLOAT_EQ(left.position[3].x, 30);
    // Upright top-right of the left half is texel (50, 2 + 30).
    EXPECT_FLOAT_EQ(left.uv[3].x * 128, 50);
    // Moving right along the upright bar means moving down the sheet. Thirty units of the bar
    // therefore add 30 to the row and leave the column at 50.
    EXPECT_FLOAT_EQ(left.uv[3].y * 64, 32);
    SpriteFrame::Quad none;
    // The bar is 60 wide, so a part starting at 70 has nothing in common with it and the call
    // reports that there is nothing to draw.
    EXPECT_FALSE(bar->quadFor(Rect(70, 0, 10, 10), none));
}

TEST_F(SheetTest, PartOfARotatedFrameDrawsLikeThatPartOfTheSinglePicture) {
    // A progress bar showing 37.5 % of the bar: 22.5 units, not a whole number of texels.
    writeText("sheet.plist", sheetXml(pack(true), 2));
    assets().sheets().addSheet("sheet.plist");
    SpriteFrame* packed = assets().sheets().frame("bar.png");
    // The same bar from its own, unturned picture, as the reference for the packed one.
    SpriteFrame* single = SpriteFrame::createWithTexture(assets().textures().addImage("bar.png"), Rect(0, 0, 60, 10));
    auto drawPart = [&](SpriteFrame* frame) {
        SpriteFrame::Quad q;
        EXPECT_TRUE(frame->quadFor(Rect(0, 0, 22.5f, 10), q));
        Vertex corners[4];
        for (int i = 0; i < 4; ++i) {
            // The quad's corners are relative to the frame, so they are moved to (100, 100), away
            // from the edges of the target.
            corners[i].position = q.position[i] + Vec2(100, 100);
            corners[i].u = q.uv[i].x;
            corners[i].v = q.uv[i].y;
        }
        renderer().beginFrame({0, 0, 0, 0});
        renderer().drawQuad(frame->getTexture(), BlendMode::Alpha, corners);
        renderer().endFrame();
        // The pixels are read after the frame has ended, once the quad has been drawn.
        return graphics_->backend().readPixels();
    };
    PixelBuffer a = drawPart(packed), b = drawPart(single);
    // Triangles sample a little differently from copies, but every pixel shows the texel there or
    // its neighbour (a mixed-up turn would show texels from far away); nothing is drawn past the cut.
    int far = 0;
    // Rows count from the top, so a bar 10 high standing at y 100 covers rows 504 to 513. The part
    // ends at x 122.5; stopping after column 120 keeps the right-hand neighbour, 121, inside it.
    for (int y = 614 - 110; y < 614 - 100; ++y)
        for (int x = 100; x < 121; ++x) {
            bool near = false;
            // Accepts a pixel if it equals any of the nine around the same place in the reference,
            // which allows for a shift of one texel but no more.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) near = near || a.at(x, y) == b.at(x + dx, y + dy);
            far += !near;
        }
    EXPECT_EQ(far, 0);
    // Column 124 lies beyond the cut at 122.5, so it must have stayed clear, while column 110 lies
    // well inside and must be opaque.
    EXPECT_EQ(a.at(124, 614 - 105).a, 0);
    EXPECT_EQ(a.at(110, 614 - 105).a, 255);
}

TEST_F(SheetTest, AliasesNamesAndRemoval) {
    writeText("sheet.plist", sheetXml(pack(true), 3));
    ASSERT_EQ(assets().sheets().addSheet("sheet.plist"), 2);
    // The alias gives the very same frame object, not a copy.
    EXPECT_EQ(assets().sheets().frame("star.png.alias"), assets().sheets().frame("star.png"));
    // The first frame stored under a name keeps it.
    SpriteFrame* first = assets().sheets().frame("star.png");
    writeText("other.plist", sheetXml(pack(false), 2));
    // Both names are already taken, so nothing is added and the count is 0.
    EXPECT_EQ(assets().sheets().addSheet("other.plist", "sheet.png"), 0);
    EXPECT_EQ(assets().sheets().frame("star.png"), first);
    assets().sheets().removeSheet("sheet.plist");
    EXPECT_FALSE(assets().sheets().hasFrame("star.png"));
    // Loading the same file after its removal must work again, which then gives removeAll
    // something to clear.
    writeText("sheet.plist", sheetXml(pack(true), 3));
    assets().sheets().addSheet("sheet.plist");
    assets().sheets().removeAll();
    EXPECT_EQ(assets().sheets().size(), 0u);
    // Once its frame is gone, asking for the sprite by name gives null.
    EXPECT_EQ(Sprite::createWithFrameName("star.png"), nullptr);
}

TEST_F(SheetTest, BadSheetsGiveALogLineAndNothingElse) {
    // Puts a good sheet.png in place, so a failure below is due to the list and not to a missing
    // picture.
    pack(true);
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"not xml", "this is not a property list <dict>"},
        {"binary", "bplist00\x01\x02"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"unknown format", "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
                           "<integer>9</integer></dict></dict></plist>"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case; otherwise the line logged for the previous one would satisfy the
        // check.
        log_.clear();
        writeText("bad.plist", c.content);
        EXPECT_EQ(assets().sheets().addSheet("bad.plist", "sheet.png"), 0);
        EXPECT_TRUE(logged("sheet:"));
    }
    log_.clear();
    EXPECT_EQ(assets().sheets().addSheet("missing.plist"), 0);
    EXPECT_TRUE(logged("missing.plist not found"));
    writeText("sheet.plist", sheetXml(pack(true), 2));
    // A good list whose picture cannot be loaded adds no frames at all, rather than frames without
    // a texture.
    EXPECT_EQ(assets().sheets().addSheet("sheet.plist", "nowhere.png"), 0);
    EXPECT_EQ(assets().sheets().size(), 0u);
}

TEST_F(SheetTest, FramesWithBadNumbersAreSkippedAndTheRestLoads) {
    // Each entry fails in its own way: text in place of numbers, a missing height, a rectangle
    // reaching 150 x 90 on a 128 x 64 sheet, a value that number parsers may accept as "nan", and
    // a plain string where a dictionary belongs.
    const std::string bad =
        "<key>words.png</key><dict><key>frame</key><string>{{a,b},{c,d}}</string></dict>"
        "<key>short.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>"
        "<key>outside.png</key><dict><key>frame</key><string>{{120,60},{30,30}}</string></dict>"
        "<key>nan.png</key><dict><key>frame</key><string>{{nan,0},{4,4}}</string></dict>"
        "<key>notadict.png</key><string>hello</string>";
    writeText("sheet.plist", sheetXml(pack(true), 2, bad));
    // The two good frames still count, so one damaged entry does not reject the whole sheet.
    EXPECT_EQ(assets().sheets().addSheet("sheet.plist"), 2);
    EXPECT_TRUE(assets().sheets().hasFrame("bar.png"));
    EXPECT_FALSE(assets().sheets().hasFrame("outside.png"));
    EXPECT_TRUE(logged("words.png has bad numbers"));
}

TEST_F(SheetTest, FramesOffsetOrSizedBeyondAnyPictureAreSkippedWithTheirReason) {
    struct Case {
        const char* what;
        // Text placed inside the frame's string element. It closes that element and opens another
        // key and string, whose closing tag comes from the code that builds the sheet.
        std::string frame;
        const char* logLine;
    };
    // Two reasons are told apart. A value like 1e30 is rejected as a number, while 500 and 900000
    // are ordinary numbers that place or size the frame beyond what is allowed.
    const Case cases[] = {
        {"offset 1e30", "{{2,2},{30,28}}</string><key>offset</key><string>{1e30,0}", "far.png has bad numbers"},
        {"offset past its frame", "{{2,2},{30,28}}</string><key>offset</key><string>{500,0}", "far.png is offset beyond"},
        {"untrimmed size 1e30", "{{2,2},{30,28}}</string><key>sourceSize</key><string>{1e30,40}", "far.png has bad numbers"},
        {"untrimmed size beyond a picture", "{{2,2},{30,28}}</string><key>sourceSize</key><string>{900000,40}",
         "far.png is offset beyond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the star and the bar would still be stored from the case before, and the
        // count below would be 0 instead of 2.
        assets().sheets().removeAll();
        log_.clear();
        writeText("sheet.plist", sheetXml(pack(false), 2, "<key>far.png</key><dict><key>frame</key><string>" + c.frame +
                                                               "</string></dict>"));
        EXPECT_EQ(assets().sheets().addSheet("sheet.plist"), 2);
        EXPECT_FALSE(assets().sheets().hasFrame("far.png"));
        EXPECT_TRUE(logged(c.logLine));
    }
}

// Editors write the size of their canvas, not of the picture they export: a sheet that says 128 x 1024
// over its 128 x 64 picture loads every frame inside the picture, says so once however often it is
// loaded, and names each frame that falls outside it.
TEST_F(SheetTest, ASheetStatingALargerPictureLoadsTheFramesInsideTheRealOne) {
    // Format 0 is left out because it has no metadata in which to state a size.
    const int formats[] = {1, 2, 3};
    for (int format : formats) {
        SCOPED_TRACE(format);
        assets().sheets().removeAll();
        assets().textures().removeAllTextures();
        std::vector<PackedFrame> frames = pack(format >= 2);
        // Rows 300 to 320 fit the stated height of 1024 but lie wholly below the real 64.
        frames.push_back({"below.png", 2, 300, 20, 20, false, 0, 0, 20, 20});
        // Rows 50 to 70 cross the real lower edge at 64. A frame that is partly inside is skipped
        // as well, not cut down.
        frames.push_back({"across.png", 100, 50, 20, 20, false, 0, 0, 20, 20});
        writeText("sheet.plist", sheetXml(frames, format, "", "{128,1024}"));
        EXPECT_EQ(assets().sheets().addSheet("sheet.plist"), 2);
        EXPECT_TRUE(assets().sheets().hasFrame("star.png"));
        EXPECT_TRUE(assets().sheets().hasFrame("bar.png"));
        EXPECT_FALSE(assets().sheets().hasFrame("below.png"));
        EXPECT_FALSE(assets().sheets().hasFrame("across.png"));
        // The frames kept draw what was packed.
        Sprite* fromSheet = Sprite::createWithFrameName("bar.png");
        Sprite* single = Sprite::create("bar.png");
        ASSERT_TRUE(fromSheet && single);
        EXPECT_EQ(drawn(fromSheet).rgba, drawn(single).rgba);
    }
    // The log is not cleared between the formats, so this counts over three loads; the note stays
    // single even though the frames and textures were removed in between.
    EXPECT_EQ(loggedCount("its picture is 128x64, the sheet is laid out for 128x1024"), 1) << "the mismatch is said once";
    const int loads = int(std::size(formats));
    // Unlike the note on the size, the line for a skipped frame is repeated at each load.
    EXPECT_EQ(loggedCount("frame below.png lies outside the 128x64 picture, skipped"), loads);
    EXPECT_EQ(loggedCount("frame across.png lies outside the 128x64 picture, skipped"), loads);
    EXPECT_EQ(loggedCount("star.png"), 0) << "nothing is said of the frames inside";
}

TEST_F(SheetTest, APictureOfAnotherSizeThanTheSheetIsNamedInTheLog) {
    pack(false);
    writeText("sheet.plist", sheetXml(pack(false), 2));
    // Has to come after pack(), which writes sheet.png itself and would replace this one-pixel
    // picture.
    writePicture("sheet.png", Image::filled(1, 1, {255, 0, 0, 255}));
    // Neither frame fits into a single pixel, so none is stored.
    EXPECT_EQ(assets().sheets().addSheet("sheet.plist"), 0);
    EXPECT_TRUE(logged("its picture is 1x1, the sheet is laid out for 128x64"));
    EXPECT_TRUE(logged("frame bar.png lies outside the 1x1 picture, skipped"));
}

TEST_F(SheetTest, AnimationNumbersBeyondReasonFallBackToTheirDefaults) {
    writeText("sheet.plist", sheetXml(pack(false), 2));
    // Loaded first because the animation refers to star.png by its frame name.
    ASSERT_EQ(assets().sheets().addSheet("sheet.plist"), 2);
    writeText("anims.plist",
              "<plist><dict><key>animations</key><dict><key>spin</key><dict><key>delayPerUnit</key><real>1e300</real>"
              "<key>loops</key><real>1e30</real><key>frames</key><array><dict><key>spriteframe</key><string>star.png"
              "</string><key>delayUnits</key><real>-1e300</real></dict></array></dict></dict><key>properties</key>"
              "<dict><key>format</key><integer>2</integer></dict></dict></plist>");
    // The animation is still accepted; just its unusable numbers are replaced.
    ASSERT_EQ(assets().animations().addAnimationsFile("anims.plist"), 1);
    Animation* spin = assets().animations().animation("spin");
    ASSERT_NE(spin, nullptr);
    // 1e300 is far beyond the range of a float, so the delay becomes 0. In the same way 1e30 does
    // not fit an integer count, and the loops become 1.
    EXPECT_EQ(spin->getDelayPerUnit(), 0);
    EXPECT_EQ(spin->getLoops(), 1u);
}

TEST_F(SheetTest, PremultipliedSheetsAreStraightenedAtLoad) {
    // One half-transparent red pixel stored premultiplied: (128, 0, 0, 128) means full red at half alpha.
    writePicture("pm.png", Image::filled(2, 2, {128, 0, 0, 128}));
    writeText("pm.plist",
              "<plist><dict><key>frames</key><dict><key>dot.png</key><dict><key>frame</key><string>{{0,0},{2,2}}"
              "</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
              "<key>premultiplyAlpha</key><true/><key>textureFileName</key><string>pm.png</string></dict></dict></plist>");
    // The premultiplyAlpha key in the metadata says how the colours are stored. Loading divides
    // them by alpha: 128 / (128 / 255) = 255, full red.
    ASSERT_EQ(assets().sheets().addSheet("pm.plist"), 1);
    Sprite* dot = Sprite::createWithFrameName("dot.png");
    dot->setAnchorPoint({0, 0});
    dot->setPosition(10, 10);
    // Drawn over opaque black, so the red that arrives is the sprite's red times its alpha and
    // nothing else.
    PixelBuffer p = drawAlone(dot, {0, 0, 0, 255});
    // Over black, straight red at half alpha gives about 128 red, not 64.
    EXPECT_NEAR(p.at(10, 614 - 11).r, 128, 3);
}

TEST_F(SheetTest, MissingPicturesAndFramesGiveNullSprites) {
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    // The file exists but cannot be decoded, which is a different path from the missing file above
    // and has its own log line.
    writeText("broken.png", "not a picture");
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
    EXPECT_TRUE(logged("broken.png is not a picture"));
    EXPECT_EQ(Sprite::createWithFrameName("no-such-frame.png"), nullptr);
    // Asking an existing sprite for an unknown frame leaves it as it was.
    Sprite* sprite = Sprite::create("bar.png");
    ASSERT_TRUE(sprite);
    sprite->setSpriteFrame("no-such-frame.png");
    // The size is still the bar's 60 x 10, so the failed change did not clear the frame that the
    // sprite already had.
    EXPECT_EQ(sprite->getContentSize(), Size(60, 10));
}

}  // namespace
}  // namespace stage::testing
