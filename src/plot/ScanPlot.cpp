#include "ScanPlot.h"

#include "ChCoord.h"
#include "PixelMap.h"
#include "RatioMax.h"
#include "ScanSet.h"

#include <QPainter>

namespace {

// One drawLine per segment between consecutive points 0 .. n - 1; a segment with an end that
// has no pixel is left out.
template <typename PointAt>
void drawSegments(QPainter *painter, const PixelMap &map, int n, PointAt pointAt)
{
    if (n < 2)
        return;
    const QPointF first = pointAt(0);
    PixelPoint from = map.at(first.x(), first.y());
    for (int i = 1; i < n; ++i) {
        const QPointF p = pointAt(i);
        const PixelPoint to = map.at(p.x(), p.y());
        if (from.drawable && to.drawable)
            painter->drawLine(from.x, from.y, to.x, to.y);
        from = to;
    }
}

} // namespace

ScanPlotResult paintScanPlot(QPainter *painter, int w, int h, const ScanSet &low, const ScanSet &high,
                             const ScanPlotColors &colors, ChCoord &coord)
{
    coord.setPixelRect(0, 0, w, h);
    painter->fillRect(QRect(0, 0, w, h), QColor(255, 255, 255));
    if (!low.loaded && !high.loaded)
        return {};

    // Strict tests, so NaN never widens the range.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const ScanSet *set : {&low, &high}) {
        if (!set->loaded)
            continue;
        for (const QPointF &p : set->points) {
            if (minX > p.x())
                minX = p.x();
            if (p.x() > maxX)
                maxX = p.x();
            if (minY > p.y())
                minY = p.y();
            if (p.y() > maxY)
                maxY = p.y();
        }
    }
    coord.setValueRange(minX, minY, maxX, maxY);

    const PixelMap map(coord, w, h);
    // The pen is set even for a scan that is not loaded.
    auto drawScan = [painter, &map](const ScanSet &set, const QColor &color) {
        painter->setPen(color);
        if (set.loaded)
            drawSegments(painter, map, set.points.size(), [&set](int i) { return set.points[i]; });
    };
    drawScan(low, colors.low);
    drawScan(high, colors.high);
    if (!low.loaded || !high.loaded)
        return {};

    const RatioMax found = findRatioMax(low.points, high.points);
    painter->setPen(colors.ratio);
    coord.setValueRange(minX, found.rmin, maxX, found.rmax);
    // The ratio curve stands on the low scan's X values.
    const QVector<QPointF> &lp = low.points;
    const QVector<QPointF> &hp = high.points;
    drawSegments(painter, map, found.pairs,
                 [&lp, &hp](int i) { return QPointF(lp[i].x(), scanRatio(lp[i].y(), hp[i].y())); });
    if (!found.hasPair())
        return {};
    const int b = found.best;
    return {true, b, lp[b].x(), hp[b].x(), scanRatio(lp[b].y(), hp[b].y())};
}
