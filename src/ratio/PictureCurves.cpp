#include "ratio/PictureCurves.h"

#include "ratio/XWindow.h"

#include <algorithm>

namespace {

QVector<QPointF> pointsIn(const QVector<QPointF> &points, const XWindow &window)
{
    // An unlimited window holds every point, NaN X too: the scan itself, shared, not copied.
    if (window.isUnlimited())
        return points;
    // Counted first, so that a narrow window over a long scan holds no more than it keeps.
    QVector<QPointF> kept;
    kept.reserve(int(std::count_if(points.cbegin(), points.cend(),
                                   [&window](const QPointF &p) { return window.contains(p.x()); })));
    for (const QPointF &p : points) {
        if (window.contains(p.x()))
            kept.append(p);
    }
    return kept;
}

} // namespace

PictureCurves::PictureCurves(const RatioPairs &pairs, const XWindow &window, std::optional<double> minDenominator)
    : pairs(pairs)
    , minDenominator(minDenominator)
    , whole(pairs.pairing() == RatioPairs::Pairing::ByIndex && window.isUnlimited() && !minDenominator)
    , limited(!window.isUnlimited())
{
    low.loaded = high.loaded = true;
    low.points = pointsIn(pairs.low(), window);
    high.points = pointsIn(pairs.high(), window);
    if (!limited)
        return;
    // Counted first, as the points are. A pair's low X is its low point's.
    const QVector<QPointF> &lowPoints = pairs.low();
    const auto within = [&](PointIndex k) { return window.contains(lowPoints[pairs.indexAt(k)].x()); };
    PointIndex count = 0;
    for (PointIndex k = 0; k < pairs.size(); ++k)
        count += within(k) ? 1 : 0;
    shown.reserve(count);
    for (PointIndex k = 0; k < pairs.size(); ++k) {
        if (within(k))
            shown.append(k);
    }
}

PlotCurves PictureCurves::curves() const
{
    if (whole)
        return PlotCurves(low, high);
    return PlotCurves(low, high, pairs, limited ? &shown : nullptr, minDenominator);
}

PointIndex PictureCurves::position(PointIndex lowIndex) const
{
    if (whole)
        return lowIndex;
    const PointIndex k = pairs.positionOf(lowIndex);
    if (k < 0 || !limited)
        return k;
    // The places of the pairs shown rise.
    const auto found = std::lower_bound(shown.cbegin(), shown.cend(), k);
    return found != shown.cend() && *found == k ? PointIndex(found - shown.cbegin()) : -1;
}
