// Easing curves at chosen points, and the end points of every curve an ease action can use.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/ease_actions.h"
#include "engine/actions/easing.h"

namespace stage {
namespace {

// Checks the easing functions in two passes. The first calls a curve directly at a chosen t and
// compares the result with a value worked out by hand. The second goes through applyEase with a
// table of EaseCurve values, so it also covers the step from enum value to function, and looks at
// t = 0 and t = 1. That one table supplies both the parameters and the printed test names. A last
// test pins how reversedEase pairs the curves.
struct CurvePoint {
    const char* name;
    std::function<float(float)> curve;
    float t;
    float expected;
};

class EasingAtPoint : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(EasingAtPoint, MatchesClosedForm) {
    const CurvePoint& c = GetParam();
    EXPECT_NEAR(c.curve(c.t), c.expected, 1e-4f) << c.name << " at " << c.t;
}

using namespace easing;
// Expected values come from the closed forms. For bounceOut at 0.5, 7.5625 * (0.5 - 1.5/2.75)^2 +
// 0.75 = 0.765625, and bounceIn is its mirror, 1 - 0.765625 = 0.234375. exponentialIn at 0.5 is
// 2^-5 - 0.001 = 0.03025, while exponentialInOut at 0.25 has no such 0.001 term: 2^-5 / 2 =
// 0.015625.
INSTANTIATE_TEST_SUITE_P(
    Curves, EasingAtPoint,
    ::testing::Values(
        CurvePoint{"linear", linear, 0.3f, 0.3f},
        CurvePoint{"easeIn rate 2", [](float t) { return easeIn(t, 2); }, 0.5f, 0.25f},
        CurvePoint{"easeOut rate 2", [](float t) { return easeOut(t, 2); }, 0.25f, 0.5f},
        CurvePoint{"easeInOut rate 2", [](float t) { return easeInOut(t, 2); }, 0.25f, 0.125f},
        CurvePoint{"easeInOut rate 2 late", [](float t) { return easeInOut(t, 2); }, 0.75f, 0.875f},
        CurvePoint{"sineIn", sineIn, 0.5f, 0.292893f},
        CurvePoint{"sineOut", sineOut, 0.5f, 0.707107f},
        CurvePoint{"sineInOut", sineInOut, 0.25f, 0.146447f},
        CurvePoint{"exponentialIn", exponentialIn, 0.5f, 0.03025f},
        CurvePoint{"exponentialOut", exponentialOut, 0.5f, 0.96875f},
        CurvePoint{"exponentialInOut", exponentialInOut, 0.25f, 0.015625f},
        CurvePoint{"exponentialInOut late", exponentialInOut, 0.75f, 0.984375f},
        CurvePoint{"quadraticOut", quadraticOut, 0.5f, 0.75f},
        CurvePoint{"cubicIn", cubicIn, 0.5f, 0.125f},
        CurvePoint{"cubicOut", cubicOut, 0.5f, 0.875f},
        CurvePoint{"circleOut", circleOut, 0.5f, 0.866025f},
        CurvePoint{"backIn dips below zero", backIn, 0.5f, -0.0876975f},
        CurvePoint{"backOut overshoots", backOut, 0.5f, 1.0876975f},
        CurvePoint{"bounceOut", bounceOut, 0.5f, 0.765625f},
        CurvePoint{"bounceOut first bounce", bounceOut, 1 / 2.75f, 1.0f},
        CurvePoint{"bounceIn", bounceIn, 0.5f, 0.234375f},
        CurvePoint{"elasticOut period 0.3 early", [](float t) { return elasticOut(t, 0.3f); }, 0.1f, 1.25f},
        CurvePoint{"elasticOut period 0.3 mid", [](float t) { return elasticOut(t, 0.3f); }, 0.5f, 1.015625f},
        CurvePoint{"elasticIn period 0.3", [](float t) { return elasticIn(t, 0.3f); }, 0.9f, -0.25f}),
    [](const ::testing::TestParamInfo<CurvePoint>& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so spaces and
        // dots are dropped: "easeIn rate 2" becomes easeInrate2. The names must still differ after
        // that, which is why second points on a curve carry a word such as "late".
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// Every curve starts at 0 and arrives at exactly 1, so eased actions land where they aim.
class EaseEnds : public ::testing::TestWithParam<EaseCurve> {};

TEST_P(EaseEnds, StartAtZeroAndArriveAtOne) {
    EaseCurve curve = GetParam();
    float parameter = 0.3f;
    // The plain power curves take a rate here, and the elastic ones take a period such as 0.3, as
    // in the point cases above.
    if (curve == EaseCurve::In || curve == EaseCurve::Out || curve == EaseCurve::InOut) parameter = 2.5f;
    // A fixed tolerance is used because a relative one shrinks to nothing around 0. The
    // 2^(10(t-1)) - 0.001 form gives about -0.00002 at t = 0, too far off for this check, so that
    // end needs exact handling.
    EXPECT_NEAR(applyEase(curve, parameter, 0), 0, 1e-6f);
    EXPECT_FLOAT_EQ(applyEase(curve, parameter, 1), 1);
    // The reverse of a curve is a curve too.
    EXPECT_FLOAT_EQ(applyEase(reversedEase(curve), parameter, 1), 1);
}

// A curve left out of this table is not tested at its ends, so a new EaseCurve value needs a row
// here.
const std::pair<EaseCurve, const char*> kCurveNames[] = {
    {EaseCurve::In, "In"}, {EaseCurve::Out, "Out"}, {EaseCurve::InOut, "InOut"}, {EaseCurve::SineIn, "SineIn"},
    {EaseCurve::SineOut, "SineOut"}, {EaseCurve::SineInOut, "SineInOut"}, {EaseCurve::ExponentialIn, "ExponentialIn"},
    {EaseCurve::ExponentialOut, "ExponentialOut"}, {EaseCurve::ExponentialInOut, "ExponentialInOut"},
    {EaseCurve::QuadraticIn, "QuadraticIn"}, {EaseCurve::QuadraticOut, "QuadraticOut"},
    {EaseCurve::QuadraticInOut, "QuadraticInOut"}, {EaseCurve::CubicIn, "CubicIn"}, {EaseCurve::CubicOut, "CubicOut"},
    {EaseCurve::CubicInOut, "CubicInOut"}, {EaseCurve::CircleIn, "CircleIn"}, {EaseCurve::CircleOut, "CircleOut"},
    {EaseCurve::CircleInOut, "CircleInOut"}, {EaseCurve::BackIn, "BackIn"}, {EaseCurve::BackOut, "BackOut"},
    {EaseCurve::BackInOut, "BackInOut"}, {EaseCurve::BounceIn, "BounceIn"}, {EaseCurve::BounceOut, "BounceOut"},
    {EaseCurve::BounceInOut, "BounceInOut"}, {EaseCurve::ElasticIn, "ElasticIn"}, {EaseCurve::ElasticOut, "ElasticOut"},
    {EaseCurve::ElasticInOut, "ElasticInOut"}};

INSTANTIATE_TEST_SUITE_P(All, EaseEnds,
                         ::testing::ValuesIn([] {
                             std::vector<EaseCurve> curves;
                             for (const auto& [curve, name] : kCurveNames) curves.push_back(curve);
                             return curves;
                         }()),
                         [](const ::testing::TestParamInfo<EaseCurve>& info) {
                             // The values come from the same table, so the search finds a row and
                             // the fallback name stays unused.
                             for (const auto& [curve, name] : kCurveNames)
                                 if (curve == info.param) return std::string(name);
                             return std::string("Unnamed");
                         });

TEST(EaseReverse, SwapsInAndOut) {
    EXPECT_EQ(reversedEase(EaseCurve::ExponentialIn), EaseCurve::ExponentialOut);
    EXPECT_EQ(reversedEase(EaseCurve::BackOut), EaseCurve::BackIn);
    // An in-out curve mirrors itself: easeInOut gives 0.125 at 0.25 and 0.875 at 0.75, which add
    // up to 1. Its reverse is therefore the same curve.
    EXPECT_EQ(reversedEase(EaseCurve::SineInOut), EaseCurve::SineInOut);
}

}  // namespace
}  // namespace stage
