#include "plot/CursorReadout.h"

#include "ratio/Comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>

NearestX::NearestX(const QVector<QPointF> &points)
    : points(points)
{
    bool rising = true;
    bool falling = true;
    for (PointIndex i = 0; i < points.size() && (rising || falling); ++i) {
        if (!std::isfinite(points[i].x())) {
            rising = falling = false;
        } else if (i > 0) {
            rising = rising && points[i].x() >= points[i - 1].x();
            falling = falling && points[i].x() <= points[i - 1].x();
        }
    }
    order = rising ? Order::Rising : falling ? Order::Falling : Order::Unordered;
}

PointIndex NearestX::of(double x) const
{
    if (!std::isfinite(x) || points.isEmpty())
        return -1;
    const QPointF *const begin = points.constData();
    const QPointF *const end = begin + points.size();
    if (order == Order::Unordered) {
        int best = -1;
        double distance = std::numeric_limits<double>::infinity();
        for (const QPointF *p = begin; p != end; ++p) {
            // Strict, so that the earliest of the nearest stays; a NaN X compares false.
            if (std::fabs(p->x() - x) < distance) {
                distance = std::fabs(p->x() - x);
                best = int(p - begin);
            }
        }
        return best;
    }
    // Along the order: "before" holds for the points that come before a value.
    const bool rising = order == Order::Rising;
    const auto firstNotBefore = [&](double value) {
        return std::partition_point(begin, end, [&](const QPointF &p) { return rising ? p.x() < value : p.x() > value; });
    };
    const QPointF *const after = firstNotBefore(x); // the first point at x or beyond it
    if (after == begin)
        return 0;
    const QPointF *const before = after - 1;
    // On a tie the run before x wins: its points come first. A run of equal X is named by its
    // first point.
    if (after == end || std::fabs(x - before->x()) <= std::fabs(after->x() - x))
        return int(firstNotBefore(before->x()) - begin);
    return int(after - begin);
}

CursorReadout CursorReadout::at(QPointF pixel, const PlotMapping &scans, const QVector<QPointF> &low,
                                const NearestX &nearest, const Comparison *ratio)
{
    CursorReadout r;
    r.x = scans.xMap().invTransform(pixel.x());
    r.y = scans.yMap().invTransform(pixel.y());
    r.index = nearest.of(r.x);
    if (r.index < 0 || r.index >= low.size()) {
        r.index = -1;
        return r;
    }
    r.lowX = low[r.index].x();
    r.lowY = low[r.index].y();
    if (ratio && ratio->paired()) {
        if (const std::optional<RatioPair> pair = ratio->pairOf(r.index)) {
            r.highX = pair->highX;
            r.highY = pair->highY;
            r.ratio = pair->ratio();
        }
    }
    return r;
}
