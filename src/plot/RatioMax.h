#pragma once

#include <QPointF>
#include <QVector>

#include <cmath>

// The low/high ratio at one index: low divided by high, where a high whose magnitude is below
// 1e-10 (strictly) is replaced by +1e-10 whatever its sign, so a zero never divides. Inline: a
// painting takes it twice for every point.
inline double scanRatio(double low, double high)
{
    const double floor = 1e-10;
    const double g = std::fabs(high) < floor ? floor : high;
    return low / g;
}

// The ratio over the points both scans have, and where it is largest.
struct RatioMax
{
    // Points paired: the smaller of both counts, so neither scan is read past its end.
    int pairs = 0;
    // Index of the largest ratio; on ties the earliest, and a NaN ratio never wins.
    int best = 0;
    // Bounds over the ratios that are numbers; they keep their start values when none is.
    double rmin = 1e300;
    double rmax = -1e300;

    bool hasPair() const { return pairs > 0; }
};

// Ratios of the Y values of low (set 0) over those of high (set 1), index by index.
RatioMax findRatioMax(const QVector<QPointF> &low, const QVector<QPointF> &high);
