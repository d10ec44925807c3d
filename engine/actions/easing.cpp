// Easing curves (the usual closed forms; the elastic ones with the classic period parameter).
#include "engine/actions/easing.h"

#include <cmath>
#include <numbers>

namespace stage::easing {
namespace {
// Computes eased progress from plain progress with stateless formulas. Most In-Out curves double
// t, run an In shape over the first half and an Out shape over the second, and meet at 0.5. Where
// a formula misses 0 or 1 at an end, that end is returned directly. Back and elastic curves leave
// 0..1 on the way, so callers must not assume a bounded result.
constexpr float kPi = std::numbers::pi_v<float>;
// With this value backIn dips to about -0.1 near t = 0.42 before it rises to 1.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float linear(float t) { return t; }

float easeIn(float t, float rate) { return std::pow(t, rate); }
// The inverse of easeIn: with rate 2, easeIn takes 0.5 to 0.25 and this takes 0.25 back to 0.5.
// The rate must not be zero.
float easeOut(float t, float rate) { return std::pow(t, 1 / rate); }
float easeInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    // Mirrors the first half: at t = 0.75 and rate 2 the doubled t is 1.5, giving 1 - 0.5 * 0.25 =
    // 0.875.
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

float sineIn(float t) { return -std::cos(t * kPi / 2) + 1; }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

// The usual form falls 0.001 short at the end; the end is pinned to 1 so eased moves arrive.
float exponentialIn(float t) {
    if (t == 0 || t == 1) return t;
    return std::pow(2.0f, 10 * (t - 1)) - 0.001f;
}
// At t = 1 the formula alone gives 1 - 2^-10, about 0.999; at 0 it is exactly 0 and needs no
// special case.
float exponentialOut(float t) { return t == 1 ? 1 : -std::pow(2.0f, -10 * t) + 1; }
float exponentialInOut(float t) {
    if (t == 0 || t == 1) return t;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (t * 2 - 1));
    return 0.5f * (-std::pow(2.0f, -10 * (t * 2 - 1)) + 2);
}

float quadraticIn(float t) { return t * t; }
float quadraticOut(float t) { return -t * (t - 2); }
float quadraticInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t;
    t -= 1;
    return -0.5f * (t * (t - 2) - 1);
}

float cubicIn(float t) { return t * t * t; }
float cubicOut(float t) {
    t -= 1;
    return t * t * t + 1;
}
float cubicInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t;
    // Moves the second half from 1..2 to -1..0, where the cube rises to 0: t = 0.75 becomes -0.5
    // and gives 0.9375.
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

// The root needs t within -1..1; beyond that the result is NaN. At t = 0.6 the root is 0.8 and the
// result 0.2.
float circleIn(float t) { return -(std::sqrt(1 - t * t) - 1); }
float circleOut(float t) {
    t -= 1;
    return std::sqrt(1 - t * t);
}
float circleInOut(float t) {
    t *= 2;
    if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
    t -= 2;
    return 0.5f * (std::sqrt(1 - t * t) + 1);
}

float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
float backOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
float backInOut(float t) {
    constexpr float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}

// Four parabolas joined where each reaches 1, since 7.5625 is 2.75 squared. The later ones bottom
// out at 0.75, 0.9375 and 0.984375, so the bounces shrink. At t = 0.5 the second one gives
// 0.765625. The tests must stay in rising order.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
float bounceInOut(float t) {
    if (t < 0.5f) return bounceIn(t * 2) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

float elasticIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    // A quarter-period shift puts the sine at -1 when the shifted t is 0, so the curve meets its
    // end at exactly 1. The period is a divisor and must not be zero.
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}
float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}
float elasticInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    t *= 2;
    float s = period / 4;
    t -= 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    // Both halves give 0.5 at the middle, where the shifted t is 0 and the sine is -1.
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
}

}  // namespace stage::easing
