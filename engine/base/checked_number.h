// Range-checked conversions from the numbers files and servers give (doubles) to the whole numbers
// the code keeps: a value that is not finite or does not fit is a bad value, never a wrapped one.
#pragma once

#include <cmath>
#include <limits>
#include <optional>

namespace stage {

// `value` truncated toward zero, as a cast would, when it fits an int; nullopt otherwise.
inline std::optional<int> checkedInt(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    double whole = std::trunc(value);
    if (whole < double(std::numeric_limits<int>::min()) || whole > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(whole);
}

// checkedInt, or `fallback` when the value is out of range.
inline int intOr(double value, int fallback) { return checkedInt(value).value_or(fallback); }

// `value` as a float when it is finite and within a float's range; nullopt otherwise.
inline std::optional<float> checkedFloat(double value) {
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(value);
}

}  // namespace stage
