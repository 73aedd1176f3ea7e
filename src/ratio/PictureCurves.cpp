#include "ratio/PictureCurves.h"

#include "ratio/RatioPairs.h"
#include "ratio/XWindow.h"

#include <algorithm>
#include <limits>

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
    : whole(pairs.pairing() == RatioPairs::Pairing::ByIndex && window.isUnlimited() && !minDenominator)
{
    low.loaded = high.loaded = ratioLow.loaded = ratioHigh.loaded = true;
    if (whole) {
        // Shared, not copied.
        low.points = pairs.low();
        high.points = pairs.high();
        return;
    }
    low.points = pointsIn(pairs.low(), window);
    high.points = pointsIn(pairs.high(), window);
    const double smallest = minDenominator.value_or(0.0);
    const double gap = std::numeric_limits<double>::quiet_NaN();
    for (PointIndex k = 0; k < pairs.size(); ++k) {
        const RatioPair pair = pairs.at(k);
        if (!window.contains(pair.lowX))
            continue;
        ratioLow.points.append({pair.lowX, pair.below(smallest) ? gap : pair.lowY});
        ratioHigh.points.append({pair.highX, pair.highY});
        index.append(pair.index);
    }
}

PlotCurves PictureCurves::curves() const
{
    if (whole)
        return PlotCurves(low, high);
    return PlotCurves(low, high, ratioLow, ratioHigh, &index);
}

PointIndex PictureCurves::position(PointIndex lowIndex) const
{
    if (whole)
        return lowIndex;
    // The pairs come in the low scan's order, so their indexes rise.
    const auto found = std::lower_bound(index.cbegin(), index.cend(), lowIndex);
    return found != index.cend() && *found == lowIndex ? int(found - index.cbegin()) : -1;
}
