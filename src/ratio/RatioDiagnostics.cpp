#include "ratio/RatioDiagnostics.h"

#include "ratio/ScanRatio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

QString shown(double value)
{
    return QString::number(value, 'g', 6);
}

struct YBounds
{
    double smallest = std::numeric_limits<double>::infinity();
    double largest = -std::numeric_limits<double>::infinity();
};

// The smallest and the largest finite Y.
YBounds yBounds(const QVector<QPointF> &points)
{
    YBounds bounds;
    for (const QPointF &p : points) {
        if (std::isfinite(p.y())) {
            bounds.smallest = std::min(bounds.smallest, p.y());
            bounds.largest = std::max(bounds.largest, p.y());
        }
    }
    return bounds;
}

// The small-denominator rule against the Y range of the points. A range wider than the largest
// double (finite Y near both ends of it) is infinite as a difference: half the Y is compared with
// 5% of half the range then.
bool smallDenominatorAmong(double highY, const QVector<QPointF> &points)
{
    const YBounds bounds = yBounds(points);
    const double range = bounds.largest >= bounds.smallest ? bounds.largest - bounds.smallest : 0.0;
    if (std::isfinite(range))
        return RatioDiagnostics::isSmallDenominator(highY, range);
    return std::fabs(highY) < ratioFloor
        || std::fabs(highY) / 2
        < RatioDiagnostics::smallDenominatorFraction * (bounds.largest / 2 - bounds.smallest / 2);
}

} // namespace

bool RatioDiagnostics::isSmallDenominator(double highY, double highYRange)
{
    const double size = std::fabs(highY);
    return size < ratioFloor || size < smallDenominatorFraction * highYRange;
}

double RatioDiagnostics::xGapTolerance(const QVector<QPointF> &low)
{
    std::vector<double> steps;
    steps.reserve(size_t(std::max(low.size() - 1, 0)));
    for (int i = 1; i < low.size(); ++i) {
        // A step between finite X that overflows is larger than every other: it counts as such.
        if (std::isfinite(low[i].x()) && std::isfinite(low[i - 1].x()))
            steps.push_back(std::fabs(low[i].x() - low[i - 1].x()));
    }
    if (steps.empty())
        return 0.0;
    const auto middle = steps.begin() + std::ptrdiff_t(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return xStepFraction * *middle;
}

double RatioDiagnostics::yRange(const QVector<QPointF> &points)
{
    const YBounds bounds = yBounds(points);
    return bounds.largest >= bounds.smallest ? bounds.largest - bounds.smallest : 0.0;
}

QString RatioDiagnostics::smallDenominatorRule()
{
    return QStringLiteral("The denominator at the maximum counts as small when the high-energy Y there is, in "
                          "magnitude, below %1% of the high-energy scan's Y range (its largest minus its smallest "
                          "finite Y), or below 1e-10, where the ratio divides by 1e-10 instead.")
        .arg(smallDenominatorFraction * 100);
}

QString RatioDiagnostics::xGapRule()
{
    return QStringLiteral("Points paired by index count as paired at different X when their X values lie farther "
                          "apart than half the low-energy scan's median X step (the median of the distances "
                          "between its consecutive X values).");
}

RatioDiagnostics RatioDiagnostics::of(const RatioPairs &pairs, const RatioMaximum &maximum, const XWindow &window,
                                      const ScanReadCounts &lowCounts, const ScanReadCounts &highCounts)
{
    RatioDiagnostics d;
    d.pairing = pairs.pairing();
    d.pairs = pairs.size();
    d.lowPoints = pairs.low().size();
    d.highPoints = pairs.high().size();
    d.unpairedLow = d.lowPoints - d.pairs;
    d.lowCounts = lowCounts;
    d.highCounts = highCounts;
    d.highYRange = yRange(pairs.high());
    if (maximum.found) {
        d.lowY = maximum.pair.lowY;
        d.highY = maximum.pair.highY;
        d.xGap = std::fabs(maximum.pair.lowX - maximum.pair.highX);
        d.smallDenominator = smallDenominatorAmong(d.highY, pairs.high());
    }
    if (d.pairing != RatioPairs::Pairing::ByIndex)
        return d;

    d.unequalPointCounts = d.lowPoints != d.highPoints;
    d.xTolerance = xGapTolerance(pairs.low());
    for (int k = 0; k < pairs.size(); ++k) {
        const RatioPair pair = pairs.at(k);
        if (!window.contains(pair.lowX))
            continue;
        const double gap = std::fabs(pair.lowX - pair.highX);
        if (gap > d.maxXGap) {
            d.maxXGap = gap;
            d.maxXGapIndex = pair.index;
        }
    }
    d.pairedAtDifferentX = d.maxXGap > d.xTolerance;
    return d;
}

QStringList RatioDiagnostics::warnings() const
{
    QStringList lines;
    if (pairedAtDifferentX)
        lines.append(QStringLiteral("points paired by index lie up to %1 apart in X (at index %2), %3 at the maximum: "
                                    "more than %4, half the low-energy scan's median X step")
                         .arg(shown(maxXGap), QString::number(maxXGapIndex), shown(xGap), shown(xTolerance)));
    if (unequalPointCounts)
        lines.append(QStringLiteral("the scans have unequal point counts, %1 low-energy and %2 high-energy: only the "
                                    "first %3 points are paired by index")
                         .arg(lowPoints)
                         .arg(highPoints)
                         .arg(pairs));
    if (smallDenominator) {
        if (std::fabs(highY) < ratioFloor)
            lines.append(QStringLiteral("small denominator at the maximum: the high-energy Y there is %1, below 1e-10 "
                                        "in magnitude, so the ratio divides by 1e-10")
                             .arg(shown(highY)));
        else
            lines.append(QStringLiteral("small denominator at the maximum: the high-energy Y there is %1, below %2% "
                                        "of the high-energy scan's Y range %3")
                             .arg(shown(highY), shown(smallDenominatorFraction * 100), shown(highYRange)));
    }
    if (lowCounts.nonNumeric > 0 || highCounts.nonNumeric > 0)
        lines.append(QStringLiteral("fields that are not numbers were read as 0: %1 in the low-energy scan, %2 in the "
                                    "high-energy scan")
                         .arg(lowCounts.nonNumeric)
                         .arg(highCounts.nonNumeric));
    return lines;
}
