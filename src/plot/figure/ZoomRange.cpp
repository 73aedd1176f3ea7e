/*
 * Turns a span, a rectangle or a zoom step about a point, given in the pixels of a laid-out
 * figure, into axis limits. Pixels go through the axis's map to a place on its scale, then through
 * valueAt to a value, and closed orders and checks the two ends. A rectangle or a step about a
 * point yields a zoom only if x, y and, where the figure has one, the ratio axis all give a usable
 * range.
 */
#include "plot/figure/ZoomRange.h"

#include "plot/figure/FigureLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// One finite end is enough to make a range count as set.
bool isOpen(const FigureAxis::Limits &limits)
{
    return !std::isfinite(limits.low) && !std::isfinite(limits.high);
}

// A closed range from two values in either order, if it is one a figure can show.
std::optional<FigureAxis::Limits> closed(double a, double b)
{
    // The width test is relative to the larger end, and its negated form refuses equal ends too, 0
    // and 0 included.
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    if (!std::isfinite(low) || !std::isfinite(high)
        || !(high - low > ZoomRange::narrowest * std::max(std::fabs(low), std::fabs(high))))
        return std::nullopt;
    return FigureAxis::Limits{low, high};
}

// The figure's axis and its mapping onto the plot's pixels along it.
const FigureAxis &axisOf(const FigureLayout &layout, ZoomRange::Axis axis)
{
    switch (axis) {
    case ZoomRange::Axis::X:
        return layout.x;
    case ZoomRange::Axis::Y:
        return layout.y;
    case ZoomRange::Axis::Ratio:
        break;
    }
    return layout.ratio;
}

AxisMap mapOf(const FigureLayout &layout, ZoomRange::Axis axis)
{
    switch (axis) {
    case ZoomRange::Axis::X:
        return layout.scansMapping().xMap();
    case ZoomRange::Axis::Y:
        return layout.scansMapping().yMap();
    case ZoomRange::Axis::Ratio:
        break;
    }
    return layout.ratioMapping().yMap();
}

bool hasAxis(const FigureLayout &layout, ZoomRange::Axis axis)
{
    return axis != ZoomRange::Axis::Ratio || layout.hasRatio;
}

} // namespace

bool ZoomRange::isHome() const
{
    return isOpen(x) && isOpen(y) && isOpen(ratio);
}

XWindow ZoomRange::xWindow() const
{
    // A range with just one finite end is still handed on with both ends as they are.
    return isOpen(x) ? XWindow() : XWindow(x.low, x.high);
}

FigureAxis::Limits &ZoomRange::limits(Axis axis)
{
    switch (axis) {
    case Axis::X:
        return x;
    case Axis::Y:
        return y;
    case Axis::Ratio:
        break;
    }
    return ratio;
}

std::optional<FigureAxis::Limits> ZoomRange::ofSpan(const FigureLayout &layout, Axis axis, double from, double to)
{
    // The distance is in pixels and may run either way; written as a negated comparison, the test
    // also refuses a NaN.
    if (!hasAxis(layout, axis) || !(std::fabs(to - from) >= smallestRect))
        return std::nullopt;
    const FigureAxis &shown = axisOf(layout, axis);
    const AxisMap map = mapOf(layout, axis);
    return closed(shown.valueAt(map.invTransform(from)), shown.valueAt(map.invTransform(to)));
}

std::optional<FigureAxis::Limits> ZoomRange::aroundOn(const FigureLayout &layout, Axis axis, double at, double factor)
{
    if (!hasAxis(layout, axis) || !(factor > 0.0) || !std::isfinite(factor))
        return std::nullopt;
    // About the place under the mouse on the axis's own scale, a logarithmic one's too.
    const FigureAxis &shown = axisOf(layout, axis);
    const double place = mapOf(layout, axis).invTransform(at);
    // Both ends move towards or away from place by factor, so place keeps its relative position: 0
    // to 10 about 4 with factor 0.5 becomes 2 to 7, with 4 still two fifths along. The scaling
    // must come before valueAt, since low and high are places on the scale.
    return closed(shown.valueAt(place + (shown.low - place) * factor),
                  shown.valueAt(place + (shown.high - place) * factor));
}

std::optional<ZoomRange> ZoomRange::ofRect(const FigureLayout &layout, const QRectF &rect)
{
    // A rectangle dragged up or leftwards has negative sides, which would fail the size test
    // unless normalized.
    const QRectF r = rect.normalized();
    if (r.width() < smallestRect || r.height() < smallestRect)
        return std::nullopt;
    ZoomRange zoom;
    const std::optional<FigureAxis::Limits> x = ofSpan(layout, Axis::X, r.left(), r.right());
    const std::optional<FigureAxis::Limits> y = ofSpan(layout, Axis::Y, r.bottom(), r.top());
    if (!x || !y)
        return std::nullopt;
    zoom.x = *x;
    zoom.y = *y;
    if (layout.hasRatio) {
        // The same pixel rows as for y, read through the ratio's own mapping.
        const std::optional<FigureAxis::Limits> r2 = ofSpan(layout, Axis::Ratio, r.bottom(), r.top());
        if (!r2)
            return std::nullopt;
        zoom.ratio = *r2;
    }
    return zoom;
}

std::optional<ZoomRange> ZoomRange::around(const FigureLayout &layout, QPointF at, double factor)
{
    ZoomRange zoom;
    const std::optional<FigureAxis::Limits> x = aroundOn(layout, Axis::X, at.x(), factor);
    const std::optional<FigureAxis::Limits> y = aroundOn(layout, Axis::Y, at.y(), factor);
    if (!x || !y)
        return std::nullopt;
    zoom.x = *x;
    zoom.y = *y;
    if (layout.hasRatio) {
        // A factor below 1 narrows this axis about the same pixel row as y.
        const std::optional<FigureAxis::Limits> r = aroundOn(layout, Axis::Ratio, at.y(), factor);
        if (!r)
            return std::nullopt;
        zoom.ratio = *r;
    }
    return zoom;
}
