#pragma once

#include "plot/AxisMap.h"

#include <algorithm>
#include <cmath>

// A data point placed on whole pixels: drawable is false when the point has no place.
struct PixelPoint
{
    bool drawable = false;
    int x = 0;
    int y = 0;
};

// Places data points on whole pixels under the mapping of two axes on a w x h view, without ever
// turning a real that is not finite, or that lies beyond the int range, into an int.
//
// - A coordinate that is not finite in the data (NaN, infinity) has no place: the point is not
//   drawable, and the segments touching it are left out.
// - A finite coordinate whose mapping is not finite lies on a degenerate axis, as a rule one
//   without width (all values equal, so the scale divides by zero): it goes to the middle of the
//   view on that axis, w / 2 or h / 2, so flat data shows as a line across the middle instead of
//   vanishing.
// - Otherwise the mapped real is truncated toward zero. Beyond +-2^24 it is held at that bound
//   first. Points of the data always map inside the view up to rounding, so the bound only keeps
//   the conversion defined; 2^24 is far outside any view and still small enough for the
//   painter's integer and fixed-point line code.
//
// The axes work out their scale once, when they are made, instead of for every point: a painting
// maps millions of points.
class PixelMap
{
public:
    PixelMap(const AxisMap &x, const AxisMap &y, int w, int h)
        : xAxis(x)
        , yAxis(y)
        , midX(w / 2)
        , midY(h / 2)
    {
    }

    PixelPoint at(double x, double y) const
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return {};
        const double px = realX(x);
        const double py = realY(y);
        return {true, placed(px, midX), placed(py, midY)};
    }

    // The mapped reals before truncation; not finite on a degenerate axis. Each is monotone in
    // its value: every floating-point step of it is, so a value between two others maps between
    // their images, and when both images are finite so is every image between them.
    double realX(double x) const { return xAxis.transform(x); }
    double realY(double y) const { return yAxis.transform(y); }

    // A range [low, high] of X values around x that all map to x's column (for an x that has no
    // finite real, only x itself). It is found by guessing the column's edges from the inverse
    // mapping and checking the guesses: by monotony, when both ends map to finite reals of one
    // column, every value between them does too. It may be narrower than the column, never wider.
    void columnSpan(double x, double &low, double &high) const;

    // Truncation toward zero of a finite real, held inside +-pixelLimit.
    static int truncated(double p)
    {
        const double limit = pixelLimit;
        return static_cast<int>(std::clamp(p, -limit, limit));
    }

    // A mapped real on whole pixels: truncated when finite, else mid, the middle of the view on
    // that axis.
    static int placed(double p, int mid) { return std::isfinite(p) ? truncated(p) : mid; }

    static constexpr int pixelLimit = 1 << 24;

private:
    AxisMap xAxis;
    AxisMap yAxis;
    int midX = 0;
    int midY = 0;
};
