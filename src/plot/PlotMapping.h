#pragma once

#include "plot/AxisMap.h"

struct PlotFindings;
struct ValueBounds;

// How values are placed on the pixels of a chart: a pixel rectangle, the value range shown in it
// with Y pointing up (valY0 at the bottom edge pixY1, valY1 at the top edge pixY0), and the two
// axes these make. A plain value: a painting works out its own and hands nothing back, and the
// plot view copies the one a painting ends with into its chart coordinates.
//
// Nothing checks a divisor: an empty pixel or value span makes its axis's results non-finite.
struct PlotMapping
{
    double pixX0 = 0.0;
    double pixY0 = 0.0;
    double pixX1 = 0.0;
    double pixY1 = 0.0;
    double valX0 = 0.0;
    double valY0 = 0.0;
    double valX1 = 0.0;
    double valY1 = 0.0;

    AxisMap xMap() const { return AxisMap(pixX0, pixX1, valX0, valX1); }
    AxisMap yMap() const { return AxisMap(pixY1, pixY0, valY0, valY1, AxisMap::Direction::Upward); }

    // The scan curves on w x h pixels, the rectangle (0, 0, w, h): scaled to the points of both.
    static PlotMapping scans(int w, int h, const ValueBounds &bounds);
    // The ratio curve there: the scans' X range, and the ratio's own range on Y, so that the
    // curve fills the full height whatever the scale of the scans.
    static PlotMapping ratio(int w, int h, const PlotFindings &found);
    // Both on the ranges of the finite values (PlotFindings::finiteScans), as pictures place
    // the curves: a value at an infinity then has no place, and its curve breaks there.
    static PlotMapping finiteScans(int w, int h, const PlotFindings &found);
    static PlotMapping finiteRatio(int w, int h, const PlotFindings &found);
};
