#pragma once

#include <cmath>
#include <limits>

namespace rgui {

// How the toolkit turns a real number into a whole one (shade offsets,
// positions from pixels, values read from text): the nearest integer, halves
// to the even neighbour (30.5 gives 30, -30.5 gives -30), saturated to the
// 64-bit range, NaN as 0. floor, the subtraction and fmod are exact, so the
// result does not depend on the floating-point rounding mode.
inline long long roundHalfEvenWide(double value) {
    if (std::isnan(value)) return 0;
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
    // 2^63 is the first double beyond the range; -2^63 itself is in it.
    constexpr double Limit = 9223372036854775808.0;
    if (rounded >= Limit) return std::numeric_limits<long long>::max();
    if (rounded < -Limit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(rounded);
}

// The same, saturated to the int range.
inline int roundHalfEven(double value) {
    const long long rounded = roundHalfEvenWide(value);
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

}  // namespace rgui
