#pragma once

#include "plot/figure/DecoratedPlot.h"

#include <QRect>
#include <QSize>

// Where each part of a decorated picture goes, in device pixels, worked out from the size, the
// resolution and the titles that are given, never from the data. Every length is one at 96 dots
// per inch times dpi / 96, rounded up piece by piece, so that the pieces add up the same way in a
// layout and in the smallest size.
//
// From the top: the pad, the title line, the legend, a gap that holds half of the topmost Y tick
// labels, the frame, the plot, the frame, tick marks, X tick labels, the X title, the pad. Across:
// the pad, the Y title, Y tick labels, tick marks, the frame, the plot, and the same for the ratio
// in mirror image. The legend is one row where the picture is wide enough to give each entry
// room for a file name, else one row per entry.
struct FigureLayout
{
    // Text sizes in points.
    static constexpr double labelPoints = 9.0; // tick labels, legend, the maximum's label
    static constexpr double axisTitlePoints = 10.0;
    static constexpr double titlePoints = 11.0;

    double scale = 1.0;     // dpi / 96
    int line = 1;           // width of the frame and the tick marks
    int tick = 0;           // length of a tick mark
    int tickGap = 0;        // from a tick mark to its label
    int textLine = 0;       // height of a line of 9-point text
    int xLabelRoom = 0;     // width of an X tick label's rectangle
    int yLabelRoom = 0;     // width of a Y or ratio tick label's rectangle
    int legendBox = 0;      // side of a legend entry's box
    int legendBoxGap = 0;   // from the box to its text
    int legendEntryGap = 0;
    int legendRow = 0;      // height of a legend row
    int legendRows = 1;     // 1, or 3: one entry a row
    int titleGap = 0;       // from tick labels to an axis title

    QRect title;      // empty without a title
    QRect legend;     // the legend's rows across the picture, less the pad
    QRect xTitle;     // centred below the plot; empty without a title
    QRect yTitle;     // a strip left of the Y tick labels, centred on the plot; empty without
    QRect ratioTitle; // the same right of the ratio's tick labels
    QRect plot;

    static FigureLayout of(QSize size, const DecoratedPlot::Figure &figure);
    // The smallest size at a resolution with every title given: the least plot (10 x 6 lines of
    // text) with its margins, and a legend of one entry a row whose text has 150 pixels (at 96
    // DPI: some 22 characters of 9 points).
    static QSize minimum(int dpi);

    // A length at 96 DPI, in pixels at this layout's resolution, rounded up.
    int pixels(double at96) const;
};
