#include "ratio/PlotFindings.h"

#include "ratio/PlotCurves.h"
#include "scan/ScanSet.h"

#include <algorithm>
#include <cmath>

namespace {

// The bounds widened by the points. Taken and given by value, and kept out of longer functions,
// so that the compiler keeps the four bounds in registers through the loop: on a million points
// this is a large part of a painting.
Q_NEVER_INLINE ValueBounds widened(ValueBounds b, const QVector<QPointF> &points)
{
    for (const QPointF &p : points) {
        const double x = p.x(), y = p.y();
        b.minX = b.minX > x ? x : b.minX;
        b.maxX = x > b.maxX ? x : b.maxX;
        b.minY = b.minY > y ? y : b.minY;
        b.maxY = y > b.maxY ? y : b.maxY;
    }
    return b;
}

// The ratio over the first pairs points of the curve: its range and where it is largest. Worked
// on in locals, which the compiler keeps in registers through the loop.
template <typename PairAt>
void findRatio(PlotFindings &found, PairAt pairAt)
{
    double rmin = found.ratioMin;
    LargestRatio largest;
    for (PointIndex i = 0; i < found.pairs; ++i) {
        const RatioPair pair = pairAt(i);
        const double r = scanRatio(pair.lowY, pair.highY);
        // A strict test, as the maximum's: NaN compares false both ways.
        rmin = rmin > r ? r : rmin;
        largest.take(i, r);
    }
    found.ratioMin = rmin;
    found.ratioMax = largest.largest;
    found.best = largest.position(0);
}

bool isFinite(const ValueBounds &b)
{
    return std::isfinite(b.minX) && std::isfinite(b.maxX) && std::isfinite(b.minY) && std::isfinite(b.maxY);
}

// The bounds widened by the points' finite coordinates only; a point's finite X counts where its
// Y does not, as NaN is passed over on its own axis.
ValueBounds widenedFinite(ValueBounds b, const QVector<QPointF> &points)
{
    for (const QPointF &p : points) {
        const double x = p.x(), y = p.y();
        if (std::isfinite(x)) {
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
        }
        if (std::isfinite(y)) {
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
        }
    }
    return b;
}

// The range of the finite ratios over the first pairs points of the curve.
template <typename PairAt>
void findFiniteRatio(PlotFindings &found, PairAt pairAt)
{
    double rmin = 1e300, rmax = -1e300;
    for (PointIndex i = 0; i < found.pairs; ++i) {
        const RatioPair pair = pairAt(i);
        const double r = scanRatio(pair.lowY, pair.highY);
        if (std::isfinite(r)) {
            rmin = std::min(rmin, r);
            rmax = std::max(rmax, r);
        }
    }
    found.finiteRatioMin = rmin;
    found.finiteRatioMax = rmax;
}

// The ranges of the finite values. Only an infinity makes them differ from the plain ranges,
// and an infinity puts itself at one of their ends, so finite plain ranges are taken as they are
// and the points are gone over again only where one is not.
void findFiniteRanges(PlotFindings &found, const PlotCurves *curves, const ScanSet &low, const ScanSet &high)
{
    found.finiteScans = found.scans;
    if (!isFinite(found.scans)) {
        found.finiteScans = ValueBounds();
        for (const ScanSet *set : {&low, &high}) {
            if (set->loaded)
                found.finiteScans = widenedFinite(found.finiteScans, set->points);
        }
    }
    found.finiteRatioMin = found.ratioMin;
    found.finiteRatioMax = found.ratioMax;
    if (!curves || (std::isfinite(found.ratioMin) && std::isfinite(found.ratioMax)))
        return;
    curves->readRatio([&found](auto pairAt) { findFiniteRatio(found, pairAt); });
}

} // namespace

PlotFindings PlotFindings::of(const ScanSet &low, const ScanSet &high)
{
    return of(PlotCurves(low, high));
}

PlotFindings PlotFindings::of(const PlotCurves &curves)
{
    const ScanSet &low = curves.low;
    const ScanSet &high = curves.high;
    PlotFindings found;
    for (const ScanSet *set : {&low, &high}) {
        if (set->loaded)
            found.scans = widened(found.scans, set->points);
    }
    if (!low.loaded || !high.loaded) {
        findFiniteRanges(found, nullptr, low, high);
        return found;
    }

    found.pairs = curves.ratioSize();
    curves.readRatio([&found](auto pairAt) { findRatio(found, pairAt); });
    found.hasMax = found.pairs > 0;
    if (found.hasMax) {
        const RatioPair best = curves.ratioPair(found.best);
        found.lowX = best.lowX;
        found.highX = best.highX;
        found.ratio = best.ratio();
    }
    findFiniteRanges(found, &curves, low, high);
    return found;
}
