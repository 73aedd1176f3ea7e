#pragma once

#include "scan/PointIndex.h"

#include <cmath>
#include <limits>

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

// A ratio's place on a logarithmic axis: its common logarithm, NaN at or below 0, which has none.
inline double ratioLogarithm(double ratio)
{
    return ratio > 0.0 ? std::log10(ratio) : std::numeric_limits<double>::quiet_NaN();
}

// Where the ratio is largest, the one rule for it: the ratios are taken in order and compared with
// ">" from a start of -1e300, so a tie keeps the earliest, and neither NaN nor a ratio of -1e300 or
// below (-inf) ever wins; when none wins, the first one taken stands. The painting's findings
// (PlotFindings) and the maximum the command line reports (RatioMaximum) both follow it. A plain
// value, so that a loop keeps it in registers.
struct LargestRatio
{
    double largest = -1e300;
    PointIndex at = -1; // where the largest was taken; -1 while none has won

    void take(PointIndex position, double ratio)
    {
        if (ratio > largest) {
            largest = ratio;
            at = position;
        }
    }
    // Where the maximum is, for ratios taken from position first on.
    PointIndex position(PointIndex first) const { return at < 0 ? first : at; }
};
