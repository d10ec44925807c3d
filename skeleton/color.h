// Colour as the skeleton format stores it: four channels in 0..1, straight alpha.
#pragma once

#include <string_view>

namespace skel {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    // Parses "RRGGBBAA" or "RRGGBB" (alpha 1); false on anything else.
    static bool parseHex(std::string_view hex, Color& out);
};

}  // namespace skel
