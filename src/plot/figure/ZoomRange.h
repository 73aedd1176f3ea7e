#pragma once

#include "plot/figure/FigureAxis.h"
#include "ratio/XWindow.h"

#include <QPointF>
#include <QRectF>

#include <optional>

struct FigureLayout;

// The value ranges a zoomed figure shows: X, the scans' Y and the ratio's, as the figure's axis
// limits. Home, every end is open and the figure chooses its own ranges from the data; zoomed,
// each range is closed, and the figure shows exactly it.
struct ZoomRange
{
    // The smallest rectangle, in pixels across and down, that zooms: anything smaller is a click.
    static constexpr double smallestRect = 4.0;
    // The narrowest range a zoom goes to, as a part of the largest magnitude of its ends: beyond
    // that the tick labels could no longer tell the ticks apart.
    static constexpr double narrowest = 1e-9;

    // One axis of the figure: X along the bottom, the scans' Y at the left, the ratio's at the
    // right.
    enum class Axis { X, Y, Ratio };

    FigureAxis::Limits x;
    FigureAxis::Limits y;
    FigureAxis::Limits ratio;

    bool isHome() const;
    // The X it shows, as a window of the search for the maximum; the whole X at home.
    XWindow xWindow() const;
    FigureAxis::Limits &limits(Axis axis);

    // The range one axis shows between two places along it, in the plot's pixels (across for X,
    // down for the others), through the mapping the curves were painted with: exactly the values
    // there, a logarithmic axis's as values. None when they lie less than smallestRect apart, or
    // the range would be narrower than narrowest allows or not finite.
    static std::optional<FigureAxis::Limits> ofSpan(const FigureLayout &layout, Axis axis, double from, double to);
    // The range of one axis zoomed by factor about a place along it, as around does it.
    static std::optional<FigureAxis::Limits> aroundOn(const FigureLayout &layout, Axis axis, double at, double factor);

    // The ranges a rectangle of the plot shows, in the pixels of the layout's plot (its top left
    // corner at 0, 0), through the mappings the curves were painted with: exactly the values at
    // its edges. None when the rectangle is smaller than smallestRect either way, or a range
    // would be narrower than narrowest allows or not finite.
    static std::optional<ZoomRange> ofRect(const FigureLayout &layout, const QRectF &rect);
    // The ranges after zooming by factor about a point of the plot (in the plot's pixels): each
    // range shrunk (factor below 1) or grown (above 1) about the value at that point, so that it
    // stays under the mouse. None where a range would not be as ofRect needs it.
    static std::optional<ZoomRange> around(const FigureLayout &layout, QPointF at, double factor);
};
