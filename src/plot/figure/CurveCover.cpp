/*
 * Turns a plot's curves into polylines of pixel positions once, on construction, and then measures
 * how much of their length falls into rectangles asked about later. pixelsIn() walks the stored
 * segments and weights the length of each by the share that partInside() finds. A NaN coordinate
 * marks a point without a place: it is set in placed(), kept in the curves, and makes pixelsIn()
 * skip the segments that touch it.
 */
#include "plot/figure/CurveCover.h"

#include "plot/AxisMap.h"
#include "plot/PlotMapping.h"
#include "ratio/PlotCurves.h"
#include "ratio/PlotFindings.h"
#include "scan/ScanSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A value placed on one axis as the painting places it: no place for a value that is not
// finite, the middle for a finite one on a degenerate axis.
double placed(const AxisMap &axis, double value, double middle)
{
    // Tested before the transform, since afterwards a bad value could not be told from a
    // degenerate axis and would land in the middle.
    if (!std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    const double p = axis.transform(value);
    return std::isfinite(p) ? p : middle;
}

template <typename PointAt>
QVector<QPointF> sampled(PointIndex n, const AxisMap &x, const AxisMap &y, QSize size, PointAt pointAt)
{
    QVector<QPointF> points;
    // Whole division keeps every point below 40000. For n = 50000 the stride is 2: the loop takes
    // 25000 points up to index 49998, and the last one, 49999, is added after it.
    const PointIndex stride = std::max<PointIndex>(1, n / CurveCover::sampleLimit);
    points.reserve(n / stride + 2);
    for (PointIndex i = 0; i < n; i += stride) {
        const QPointF p = pointAt(i);
        points.append(QPointF(placed(x, p.x(), size.width() / 2), placed(y, p.y(), size.height() / 2)));
    }
    // The last point ends the curve wherever the stride leaves off.
    if (n > 0 && (n - 1) % stride != 0) {
        const QPointF p = pointAt(n - 1);
        points.append(QPointF(placed(x, p.x(), size.width() / 2), placed(y, p.y(), size.height() / 2)));
    }
    return points;
}

} // namespace

CurveCover::CurveCover(const PlotCurves &plotted, const PlotFindings &found, const PlotMapping &scans,
                       const PlotMapping &ratio, QSize plotSize, bool logRatio)
{
    const ScanSet &low = plotted.low;
    const ScanSet &high = plotted.high;
    const AxisMap x = scans.xMap();
    const AxisMap scanY = scans.yMap();
    for (const ScanSet *set : {&low, &high}) {
        if (set->loaded)
            curves.append(sampled(set->points.size(), x, scanY, plotSize, [set](PointIndex i) { return set->points[i]; }));
    }
    // A single loaded scan still has its own curve above; only the ratio needs both.
    if (!low.loaded || !high.loaded)
        return;
    const AxisMap ratioY = ratio.yMap();
    plotted.readRatio([&](auto pairAt) {
        curves.append(sampled(found.pairs, x, ratioY, plotSize, [&pairAt, logRatio](PointIndex i) {
            const RatioPair pair = pairAt(i);
            const double r = scanRatio(pair.lowY, pair.highY);
            return QPointF(pair.lowX, logRatio ? ratioLogarithm(r) : r);
        }));
    });
}

// By clipping the segment's parameter range to each edge in turn.
double CurveCover::partInside(const QPointF &a, const QPointF &b, const QRectF &rect)
{
    // Each edge gives a bound q / p on the parameter t, which runs from 0 at a to 1 at b. From (0,
    // 0) to (10, 0) with left 2 and right 6, the left edge gives t0 = 0.2, the right one t1 = 0.6,
    // and the part is 0.4.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    double t0 = 0.0, t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge, the segment lies wholly beyond it or is not cut by it, and
        // dividing by p would fail.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return 0.0;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, so the start moves up; a
        // positive one means it leaves, so the end moves down.
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return 0.0;
    }
    return t1 - t0;
}

double CurveCover::pixelsIn(const QRectF &rect, double enough) const
{
    double n = 0.0;
    for (const QVector<QPointF> &curve : curves) {
        for (int i = 1; i < curve.size(); ++i) {
            const QPointF &a = curve[i - 1];
            const QPointF &b = curve[i];
            // A NaN coordinate fails every comparison; such a segment is not drawn either.
            if (!(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y())))
                continue;
            const double part = partInside(a, b, rect);
            // A segment 10 pixels long with a part of 0.4 adds 4.
            if (part > 0.0 && (n += std::hypot(b.x() - a.x(), b.y() - a.y()) * part) >= enough)
                return enough;
        }
    }
    return n;
}
