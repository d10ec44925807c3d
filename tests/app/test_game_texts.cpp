// A game's "strings.json" (captions and face placements) and the arithmetic that seats a face.
#include <gtest/gtest.h>

#include "Classes/frame/GameTexts.h"

namespace {
// Placements in the file count y from the top while the stage counts it from the bottom, so a y of
// 100 must come out as 614 - 100 = 514.
constexpr float kHeight = 614;
}

TEST(GameTexts, ReadsCaptionsAndPlacementsWithYFromTheTop) {
    GameTexts texts = GameTexts::parse(
        R"({"opText":"Let's drive!","edText":"Well done","opVal":[300.5,100,200,15,0],)"
        R"("opSubVal":[10,20,-120,0,6],"edVal":[512,307,180,-10,2]})",
        kHeight);
    EXPECT_EQ(texts.opText, "Let's drive!");
    EXPECT_EQ(texts.edText, "Well done");
    // A placement is five numbers in a fixed order: x, y, size, angle, face number. The half in
    // 300.5 shows that x is not rounded, while size and angle are compared as whole numbers.
    EXPECT_FLOAT_EQ(texts.opFace.position.x, 300.5f);
    EXPECT_FLOAT_EQ(texts.opFace.position.y, kHeight - 100);
    EXPECT_EQ(texts.opFace.size, 200);
    EXPECT_EQ(texts.opFace.angle, 15);
    EXPECT_EQ(texts.opFace.faceIndex, 0);
    // The minus sign has to survive parsing, because scaleFor reads it as the order to mirror the
    // face.
    EXPECT_EQ(texts.opSubFace.size, -120);
    EXPECT_EQ(texts.opSubFace.faceIndex, 6);
    EXPECT_EQ(texts.edFace.angle, -10);
    EXPECT_EQ(texts.edFace.faceIndex, 2);
}

TEST(GameTexts, BadOrMissingPartsLeaveCaptionsEmptyAndFacesOut) {
    struct Case {
        const char* name;
        const char* json;
        bool opCaption;
        bool opFace;
    };
    // A bad value costs its own caption or placement; text that does not parse costs everything.
    // That is why 1e300, a readable double, loses just the face, while 1.8e308 loses the caption
    // too. 4294967297 is 2^32 + 1, which would pass as an angle of 1 if cut to 32 bits.
    const Case cases[] = {
        {"empty file", "", false, false},
        {"not JSON", "{opText: nope", false, false},
        {"an array, not an object", "[1,2,3]", false, false},
        {"keys missing", R"({"edText":"end"})", false, false},
        {"caption not a string", R"({"opText":5,"opVal":[1,2,3,4,0]})", false, true},
        {"placement too short", R"({"opText":"hi","opVal":[1,2,3,4]})", true, false},
        {"face number not an integer", R"({"opText":"hi","opVal":[1,2,3,4,0.5]})", true, false},
        {"placement holds a string", R"({"opText":"hi","opVal":[1,"2",3,4,0]})", true, false},
        {"size beyond an int", R"({"opText":"hi","opVal":[1,2,1e300,4,0]})", true, false},
        {"angle beyond an int", R"({"opText":"hi","opVal":[1,2,3,4294967297,0]})", true, false},
        {"a number beyond a double", R"({"opText":"hi","opVal":[1,2,3,1.8e308,0]})", false, false},
        // Found by fuzzing: a position a float cannot hold placed a face at infinity.
        {"position beyond a float", R"({"opText":"hi","opVal":[3.4e43,39,3,20,0]})", true, false},
    };
    // The brackets balance and opText comes first, so the depth alone must make the parse fail,
    // and the caption already read must not be kept.
    const std::string deep = R"({"opText":"hi","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    {
        GameTexts texts = GameTexts::parse(deep, kHeight);
        EXPECT_TRUE(texts.opText.empty()) << "nested 100000 deep: the whole file is broken";
    }
    for (const Case& c : cases) {
        GameTexts texts = GameTexts::parse(c.json, kHeight);
        EXPECT_EQ(!texts.opText.empty(), c.opCaption) << c.name;
        EXPECT_EQ(texts.opFace.hasFace(), c.opFace) << c.name;
        // No case supplies opSubVal, so a sub face here could only come from another key's
        // numbers.
        EXPECT_FALSE(texts.opSubFace.hasFace()) << c.name;
    }
}

TEST(FacePlacement, NegativeSizeMirrorsAFaceOfThatWidthAndHeight) {
    FacePlacement p;
    p.size = -200;
    stage::Vec2 scale = p.scaleFor({256, 256});
    EXPECT_FLOAT_EQ(scale.x, -200.0f / 256);
    EXPECT_FLOAT_EQ(scale.y, 200.0f / 256);
    // The scale comes from the width, 128 / 256 = 0.5, and serves both axes; taking it from the
    // height would give 128 / 512 = 0.25.
    p.size = 128;
    scale = p.scaleFor({256, 512});
    EXPECT_FLOAT_EQ(scale.x, 0.5f);
    EXPECT_FLOAT_EQ(scale.y, 0.5f);
}

TEST(FacePlacement, TrailingByteShiftsLowFacesAlongTheirDownwardAxis) {
    FacePlacement p;
    p.position = {400, 300};
    p.faceIndex = 0;
    // Upright: straight down by scale x offset.
    stage::Vec2 at = p.seatedPosition(0.5f, 20);
    EXPECT_NEAR(at.x, 400, 1e-3);
    // The drop is 0.5 x 20 = 10, and y grows upwards, so 300 becomes 290.
    EXPECT_NEAR(at.y, 290, 1e-3);
    // A zero byte gives the exact position.
    at = p.seatedPosition(0.5f, 0);
    EXPECT_NEAR(at.x, 400, 1e-3);
    EXPECT_NEAR(at.y, 300, 1e-3);
    // Turned 90 degrees the face's downward axis points left (a = 180 degrees).
    p.angle = 90;
    at = p.seatedPosition(1, 10);
    EXPECT_NEAR(at.x, 390, 1e-3);
    EXPECT_NEAR(at.y, 300, 1e-3);
    // A negative byte moves it up.
    p.angle = 0;
    at = p.seatedPosition(1, -8);
    EXPECT_NEAR(at.y, 308, 1e-3);
}

TEST(FacePlacement, FaceFiveAndAboveIgnoreTheTrailingByte) {
    FacePlacement p;
    p.position = {10, 20};
    // Five is the first face number that is exempt. If the byte of 100 counted at scale 1, y would
    // fall from 20 to -80.
    for (int face : {5, 6, 9}) {
        p.faceIndex = face;
        stage::Vec2 at = p.seatedPosition(1, 100);
        EXPECT_FLOAT_EQ(at.x, 10) << face;
        EXPECT_FLOAT_EQ(at.y, 20) << face;
    }
}
