#include "ratio/PlotFindings.h"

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

// The ratio over the first pairs points of both scans: its range and where it is largest. Worked
// on in locals, which the compiler keeps in registers through the loop.
void findRatio(PlotFindings &found, const QPointF *lp, const QPointF *hp)
{
    double rmin = found.ratioMin;
    LargestRatio largest;
    for (PointIndex i = 0; i < found.pairs; ++i) {
        const double r = scanRatio(lp[i].y(), hp[i].y());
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

// The ranges of the finite values. Only an infinity makes them differ from the plain ranges,
// and an infinity puts itself at one of their ends, so finite plain ranges are taken as they are
// and the points are gone over again only where one is not.
void findFiniteRanges(PlotFindings &found, const ScanSet &low, const ScanSet &high, const QPointF *lp,
                      const QPointF *hp)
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
    if (std::isfinite(found.ratioMin) && std::isfinite(found.ratioMax))
        return;
    double rmin = 1e300, rmax = -1e300;
    for (PointIndex i = 0; i < found.pairs; ++i) {
        const double r = scanRatio(lp[i].y(), hp[i].y());
        if (std::isfinite(r)) {
            rmin = std::min(rmin, r);
            rmax = std::max(rmax, r);
        }
    }
    found.finiteRatioMin = rmin;
    found.finiteRatioMax = rmax;
}

} // namespace

PlotFindings PlotFindings::of(const ScanSet &low, const ScanSet &high)
{
    return of(low, high, low, high);
}

PlotFindings PlotFindings::of(const ScanSet &low, const ScanSet &high, const ScanSet &ratioLow,
                              const ScanSet &ratioHigh)
{
    PlotFindings found;
    for (const ScanSet *set : {&low, &high}) {
        if (set->loaded)
            found.scans = widened(found.scans, set->points);
    }
    if (!low.loaded || !high.loaded) {
        findFiniteRanges(found, low, high, nullptr, nullptr);
        return found;
    }

    const QVector<QPointF> &lp = ratioLow.points;
    const QVector<QPointF> &hp = ratioHigh.points;
    found.pairs = std::min(lp.size(), hp.size());
    findRatio(found, lp.constData(), hp.constData());
    found.hasMax = found.pairs > 0;
    if (found.hasMax) {
        const PointIndex b = found.best;
        found.lowX = lp[b].x();
        found.highX = hp[b].x();
        found.ratio = scanRatio(lp[b].y(), hp[b].y());
    }
    findFiniteRanges(found, low, high, lp.constData(), hp.constData());
    return found;
}
