// What every loader does before trusting a file: JSON nesting and numbers, a picture's claimed size
// and completeness, a font's tables. Each case is a file a damaged install or a hostile server could
// hand the app.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/assets/font_file.h"
#include "engine/assets/picture_header.h"
#include "engine/base/checked_number.h"
#include "engine/base/json_text.h"
#include "engine/sdl/sdl_image_codec.h"
#include "tests/engine/render_fixture.h"

namespace stage::testing {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(JsonText, RefusesWhatNoFileOfOursHoldsAndReadsTheRest) {
    struct Case {
        const char* what;
        std::string text;
        bool parses;
        const char* why;
    };
    // Built from the limit itself, so the row sits exactly on it whatever its value, and the next
    // row's one extra pair of brackets is the smallest text that crosses it.
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    const Case cases[] = {
        {"a plain object", R"({"a": [1, 2.5, "x", null, true], "b": {}})", true, ""},
        {"as deep as allowed", deepest, true, ""},
        {"one level deeper", "[" + deepest + "]", false, "nested too deeply"},
        {"100000 open brackets", std::string(100000, '['), false, "nested too deeply"},
        {"100000 objects deep", std::string(100000, '{').insert(1, "\"a\":"), false, ""},
        {"a number beyond a double", R"({"x": 1.8e308})", false, "a number too large"},
        {"cut short", R"({"x": [1, 2)", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rapidjson::Document document;
        std::string why;
        EXPECT_EQ(parseJson(c.text, document, &why), c.parses) << why;
        if (!c.parses) {
            // An empty `why` in the table is found in any string, so those rows ask only for the
            // refusal and not for its wording.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            // A refused text must leave the document null, so that a caller who ignores the result
            // can't read a half-built tree.
            EXPECT_TRUE(document.IsNull());
        }
    }
}

TEST(JsonText, ANumberBeyondADoubleCanBeReadAsNull) {
    rapidjson::Document document;
    JsonOptions options;
    options.nonFiniteAsNull = true;
    // Beyond a double by rounding and by an exponent the reader cannot even hold.
    ASSERT_TRUE(parseJson(R"({"x": 1.8e308, "z": 1e400, "w": -1e99999, "y": 2, "t": 1e-400,)"
                          R"( "u": 18446744073709551615, "v": -9223372036854775808, "h": 123456789012345678901234, "f": -2.5})",
                          document, nullptr, options));
    EXPECT_TRUE(document["x"].IsNull());
    EXPECT_TRUE(document["z"].IsNull());
    EXPECT_TRUE(document["w"].IsNull());
    EXPECT_EQ(document["y"].GetInt(), 2);
    // Too small is not too large: 1e-400 underflows to zero and stays a number, even with the
    // option set.
    EXPECT_EQ(document["t"].GetDouble(), 0.0);
    // The largest unsigned and smallest signed 64-bit values must come back exactly; read through
    // a double, 18446744073709551615 would round up to 2^64.
    EXPECT_EQ(document["u"].GetUint64(), 18446744073709551615u);
    EXPECT_EQ(document["v"].GetInt64(), INT64_MIN);
    // This one has more digits than 64 bits can hold, so it is kept as the nearest double.
    EXPECT_DOUBLE_EQ(document["h"].GetDouble(), 123456789012345678901234.0);
    EXPECT_EQ(document["f"].GetDouble(), -2.5);
    // Without the option such a text is refused whole.
    EXPECT_FALSE(parseJson(R"({"z": 1e400})", document));
}

TEST(CheckedNumber, OutOfRangeIsNoValueNeverAWrappedOne) {
    // 4294967297 is 2^32 + 1, which would become 1 if only its low 32 bits were kept.
    EXPECT_EQ(checkedInt(4294967297.0), std::nullopt);
    EXPECT_EQ(checkedInt(1e308), std::nullopt);
    // One below the smallest int; wrapped, it would turn into 2147483647.
    EXPECT_EQ(checkedInt(-2147483649.0), std::nullopt);
    // NaN compares false with both ends of a range, so a check that only asks "too small or too
    // large?" would let it through.
    EXPECT_EQ(checkedInt(std::nan("")), std::nullopt);
    // In range, the fraction is dropped towards zero, not rounded down to -3.
    EXPECT_EQ(checkedInt(-2.9), -2);
    EXPECT_EQ(checkedInt(2147483647.0), 2147483647);
    EXPECT_EQ(intOr(1e10, 7), 7);
    EXPECT_EQ(checkedFloat(1e300), std::nullopt);
    EXPECT_EQ(checkedFloat(1.5), 1.5f);
}

// A hand-made JPEG header: start, one APP0 segment, a baseline frame of `width` x `height`.
Bytes jpegHeader(int width, int height) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F', 0xFF, 0xC0, 0x00, 0x0B, 0x08};
    // A JPEG frame stores height before width, each as two bytes with the high one first: 20000
    // goes in as 0x4E, 0x20.
    for (int v : {height, width}) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    }
    // The bytes stop inside the scan data, without an end marker; a test that wants a complete
    // file appends 0xFF, 0xD9 itself.
    b.insert(b.end(), {0x01, 0x01, 0x11, 0x00, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34});
    return b;
}

class PictureBytes : public RenderFixture {
protected:
    // Each call overwrites the same p.png, but the bytes are returned as a copy, so earlier
    // results stay valid.
    Bytes png(int width, int height) {
        writePicture("p.png", Image::filled(width, height, {10, 20, 30, 255}));
        std::ifstream in(path("p.png"), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(PictureBytes, HeadersAreMeasuredAndBombsAndCutFilesRefusedBeforeDecoding) {
    Bytes bomb = png(4, 4);
    // IHDR width and height: 20000 x 20000, a picture of 1.6 GB once decoded.
    for (int at : {16, 20}) {
        // Both fields are four bytes, high byte first. A side of 4 leaves the upper two at zero,
        // so setting the lower two gives 0x00004E20, or 20000. The chunk's checksum is left stale,
        // yet the expected refusal is the one about size.
        bomb[size_t(at) + 2] = 0x4E;
        bomb[size_t(at) + 3] = 0x20;
    }
    Bytes wholeJpeg = jpegHeader(64, 32);
    wholeJpeg.insert(wholeJpeg.end(), {0xFF, 0xD9});
    Bytes cutPng = png(64, 64);
    // The closing IEND chunk takes 12 bytes, so losing 20 also cuts into the chunk before it. The
    // header is untouched and still gives 64 x 64.
    cutPng.resize(cutPng.size() - 20);
    struct Case {
        const char* what;
        Bytes bytes;
        int width, height;  // what the header claims; 0 when it claims nothing
        const char* refusal;  // "" when the picture is showable
    };
    // The JPEG cut to 12 bytes ends just after the frame segment's length, before its height and
    // width, so it claims no size at all.
    const Case cases[] = {
        {"a whole PNG", png(64, 32), 64, 32, ""},
        {"a PNG claiming 20000 x 20000", bomb, 20000, 20000, "claims 20000x20000 pixels"},
        {"a PNG cut short", cutPng, 64, 64, "PNG cut short"},
        {"a JPEG header claiming 20000 x 20000", jpegHeader(20000, 20000), 20000, 20000, "claims 20000x20000"},
        {"a JPEG without its end marker", jpegHeader(64, 32), 64, 32, "JPEG cut short"},
        {"a JPEG with its end marker", wholeJpeg, 64, 32, ""},
        {"a JPEG cut inside its header", Bytes(wholeJpeg.begin(), wholeJpeg.begin() + 12), 0, 0, "header cut short"},
        {"an error page", Bytes{'<', 'h', 't', 'm', 'l', '>'}, 0, 0, "neither a PNG nor a JPEG"},
        {"nothing", Bytes{}, 0, 0, "empty file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto header = readPictureHeader(c.bytes);
        EXPECT_EQ(header ? header->width : 0, c.width);
        EXPECT_EQ(header ? header->height : 0, c.height);
        std::string why;
        // `*c.refusal == 0` is true for the empty string, which marks the rows that should be
        // showable.
        EXPECT_EQ(isShowablePicture(c.bytes, &why), *c.refusal == 0) << why;
        EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    }
}

TEST_F(PictureBytes, ThePictureCodecAndTextureStoreRefuseABombWithALogLine) {
    Bytes bomb = png(4, 4);
    // Only the width is changed here, giving 20000 x 4. That is just 80,000 pixels in all, and it
    // must still be refused.
    bomb[18] = 0x4E;
    bomb[19] = 0x20;
    Image decoded;
    std::string error;
    EXPECT_FALSE(graphics_->codec().decode(bomb, decoded, error));
    EXPECT_NE(error.find("claims 20000x4"), std::string::npos) << error;
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the texture store looks for it in the fixture's folder.
    std::ofstream(path("bomb.png"), std::ios::binary).write(reinterpret_cast<const char*>(bomb.data()), std::streamsize(bomb.size()));
    EXPECT_EQ(assets().textures().addImage("bomb.png"), nullptr);
    EXPECT_TRUE(logged("bomb.png is not a picture (claims 20000x4 pixels"));
}

// A file that can't be opened gives an empty result, not an error, so callers have to check the
// size.
Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(FontFile, AFontCutShortIsRefusedAndAWholeOneAccepted) {
    const Bytes font = fileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // Stops the test if the system font is not installed; the slices below would otherwise run
    // past the end of an empty vector.
    ASSERT_GT(font.size(), 1000u);
    std::string why;
    EXPECT_TRUE(isWholeFont(font, &why)) << why;
    EXPECT_FALSE(isWholeFont(Bytes(font.begin(), font.begin() + long(font.size() / 2)), &why));
    EXPECT_NE(why.find("cut short"), std::string::npos) << why;
    // A font starts with a 12-byte header and 16 bytes for each table entry, so 30 bytes end
    // inside the second entry.
    EXPECT_FALSE(isWholeFont(Bytes(font.begin(), font.begin() + 30), &why));
    // Long enough for a header, but all zeros, so length alone must not be what gets a font
    // accepted.
    EXPECT_FALSE(isWholeFont(Bytes(200, 0), &why));
}

TEST_F(PictureBytes, AFontCutShortIsNamedInTheLogAndGivesNoFace) {
    const Bytes font = fileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    std::ofstream(path("half.ttf"), std::ios::binary).write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size() / 2));
    // The caller gets only a null face; the reason for it is expected in the log, under the file's
    // name.
    EXPECT_EQ(assets().fonts().face("half.ttf", 20), nullptr);
    EXPECT_TRUE(logged("half.ttf is broken (font cut short"));
}

}  // namespace
}  // namespace stage::testing
