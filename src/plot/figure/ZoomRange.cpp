#include "plot/figure/ZoomRange.h"

#include "plot/figure/FigureLayout.h"

#include <algorithm>
#include <cmath>

namespace {

bool isOpen(const FigureAxis::Limits &limits)
{
    return !std::isfinite(limits.low) && !std::isfinite(limits.high);
}

// A closed range from two values in either order, if it is one a figure can show.
std::optional<FigureAxis::Limits> closed(double a, double b)
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    if (!std::isfinite(low) || !std::isfinite(high)
        || !(high - low > ZoomRange::narrowest * std::max(std::fabs(low), std::fabs(high))))
        return std::nullopt;
    return FigureAxis::Limits{low, high};
}

// The range of an axis after zooming by factor about value.
std::optional<FigureAxis::Limits> scaled(const FigureAxis &axis, double value, double factor)
{
    return closed(value + (axis.low - value) * factor, value + (axis.high - value) * factor);
}

} // namespace

bool ZoomRange::isHome() const
{
    return isOpen(x) && isOpen(y) && isOpen(ratio);
}

XWindow ZoomRange::xWindow() const
{
    return isOpen(x) ? XWindow() : XWindow(x.low, x.high);
}

std::optional<ZoomRange> ZoomRange::ofRect(const FigureLayout &layout, const QRectF &rect)
{
    const QRectF r = rect.normalized();
    if (r.width() < smallestRect || r.height() < smallestRect)
        return std::nullopt;
    const PlotMapping scans = layout.scansMapping();
    ZoomRange zoom;
    const std::optional<FigureAxis::Limits> x = closed(scans.xMap().invTransform(r.left()),
                                                       scans.xMap().invTransform(r.right()));
    const std::optional<FigureAxis::Limits> y = closed(scans.yMap().invTransform(r.bottom()),
                                                       scans.yMap().invTransform(r.top()));
    if (!x || !y)
        return std::nullopt;
    zoom.x = *x;
    zoom.y = *y;
    if (layout.hasRatio) {
        const PlotMapping ratio = layout.ratioMapping();
        const std::optional<FigureAxis::Limits> r2 = closed(ratio.yMap().invTransform(r.bottom()),
                                                            ratio.yMap().invTransform(r.top()));
        if (!r2)
            return std::nullopt;
        zoom.ratio = *r2;
    }
    return zoom;
}

std::optional<ZoomRange> ZoomRange::around(const FigureLayout &layout, QPointF at, double factor)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return std::nullopt;
    const PlotMapping scans = layout.scansMapping();
    ZoomRange zoom;
    const std::optional<FigureAxis::Limits> x = scaled(layout.x, scans.xMap().invTransform(at.x()), factor);
    const std::optional<FigureAxis::Limits> y = scaled(layout.y, scans.yMap().invTransform(at.y()), factor);
    if (!x || !y)
        return std::nullopt;
    zoom.x = *x;
    zoom.y = *y;
    if (layout.hasRatio) {
        const std::optional<FigureAxis::Limits> r =
            scaled(layout.ratio, layout.ratioMapping().yMap().invTransform(at.y()), factor);
        if (!r)
            return std::nullopt;
        zoom.ratio = *r;
    }
    return zoom;
}
