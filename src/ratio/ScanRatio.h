#pragma once

#include <cmath>

// The smallest magnitude of a high Y the ratio divides by (scanRatio).
constexpr double ratioFloor = 1e-10;

// The low/high ratio at one index: low divided by high, where a high whose magnitude is below
// ratioFloor (strictly) is replaced by +ratioFloor whatever its sign, so a zero never divides.
// Inline: a painting takes it twice for every point.
inline double scanRatio(double low, double high)
{
    const double g = std::fabs(high) < ratioFloor ? ratioFloor : high;
    return low / g;
}
