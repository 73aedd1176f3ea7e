#pragma once

class ChCoord;

// A data point placed on whole pixels: drawable is false when the point has no place.
struct PixelPoint
{
    bool drawable = false;
    int x = 0;
    int y = 0;
};

// Places data points on whole pixels under a ChCoord's current mapping, without ever turning a
// real that is not finite, or that lies beyond the int range, into an int.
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
class PixelMap
{
public:
    PixelMap(const ChCoord &coord, int w, int h);

    PixelPoint at(double x, double y) const;

    // Truncation toward zero of a finite real, held inside +-pixelLimit.
    static int truncated(double p);

    static constexpr int pixelLimit = 1 << 24;

private:
    const ChCoord &coord;
    int midX = 0;
    int midY = 0;
};
