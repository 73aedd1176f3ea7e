#pragma once

#include "plot/MergedPolyline.h"
#include "plot/PixelMap.h"
#include "scan/PointIndex.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>

class QPainter;

// Draws the polyline through points 0 .. n - 1, point i being pointAt(i), placed by map, with
// exactly the pixels of one drawLine per segment, through a MergedPolyline; or, through a
// PolylinePath, as one line along the same pixel chains, for a dashed pen.
//
// On a dense curve most of the work is placing every point, so runs of points in one pixel
// column are found without placing each one. Once two consecutive points share a column,
// PixelMap::columnSpan gives an X range that surely maps to that column; the points that follow
// inside it, with a finite Y, are only compared. Their segments form one vertical chain, and as
// the mapping is monotone, the chain's end rows are those of the run's smallest and largest Y.
// So the run is handed over as its extreme rows and its last point: the same chain, ending at
// the same point. When an extreme does not map to a finite real (a degenerate axis), the run's
// points are placed one by one instead.
template <typename Line = MergedPolyline, typename PointAt>
void drawMergedCurve(QPainter *painter, const PixelMap &map, PointIndex n, PointAt pointAt)
{
    if (n < 2)
        return;
    Line line(painter);
    const QPointF first = pointAt(0);
    PixelPoint last = map.at(first.x(), first.y());
    line.add(last);
    PointIndex i = 0; // the last point handed over
    while (i + 1 < n) {
        const QPointF next = pointAt(i + 1);
        const PixelPoint p = map.at(next.x(), next.y());
        if (last.drawable && p.drawable && p.x == last.x) {
            double low = 0.0, high = 0.0;
            map.columnSpan(next.x(), low, high);
            double yMin = next.y(), yMax = next.y(), yLast = next.y();
            PointIndex end = i + 2; // the run is points i + 1 .. end - 1
            for (; end < n; ++end) {
                const QPointF q = pointAt(end);
                if (!(q.x() >= low && q.x() <= high && std::fabs(q.y()) <= std::numeric_limits<double>::max()))
                    break;
                yMin = std::min(yMin, q.y());
                yMax = std::max(yMax, q.y());
                yLast = q.y();
            }
            if (end > i + 2) {
                const double rowOfMin = map.realY(yMin);
                const double rowOfMax = map.realY(yMax);
                if (std::isfinite(rowOfMin) && std::isfinite(rowOfMax)) {
                    line.add({true, p.x, PixelMap::truncated(rowOfMin)});
                    line.add({true, p.x, PixelMap::truncated(rowOfMax)});
                    last = {true, p.x, PixelMap::truncated(map.realY(yLast))};
                    line.add(last);
                } else {
                    for (PointIndex k = i + 1; k < end; ++k) {
                        const QPointF q = pointAt(k);
                        last = map.at(q.x(), q.y());
                        line.add(last);
                    }
                }
                i = end - 1;
                continue;
            }
        }
        line.add(p);
        last = p;
        ++i;
    }
}
