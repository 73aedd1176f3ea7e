// The lengths a figure's layout is made of that do not depend on any text: set at 96 dots per
// inch and scaled by the resolution, or given in the label font's size. Apart from the layout's
// measuring of text, so that the smallest figure can be reckoned without the painting libraries
// (marlovex-ratio checks a size before it knows whether it paints).

#pragma once

#include "plot/figure/FigureSettings.h"

#include <QSize>

namespace FigureLengths {

// Lengths at 96 dots per inch, in pixels.
inline constexpr double padLength = 2.0;
inline constexpr double tickLength = 4.0;
inline constexpr double tickGapLength = 3.0;
inline constexpr double titleGapLength = 2.0; // from tick labels, the title or the legend to what follows
inline constexpr double labelGapLength = 2.0; // the least air between any two labels
// The maximum's marker: the radius of its ring and the ring's pen, the air between the ring and
// its label, and the width of the line that ties a label farther off to it.
inline constexpr double markerRadius = 4.5;
inline constexpr double markerPen = 1.5;
inline constexpr double markerLabelGap = 4.0;
inline constexpr double leaderWidth = 0.75;

// Lengths in the label font's size (em). Labels along X: at least 3 em from centre to centre and
// 0.5 em of air between; along Y, 2 em from centre to centre.
inline constexpr double xPitch = 3.0;
inline constexpr double xGap = 0.5;
inline constexpr double yPitch = 2.0;
inline constexpr double yGap = 0.25;
// And at most ten intervals between labels along any axis.
inline constexpr double mostIntervals = 10.0;
// The legend: a swatch 2 em by 0.7 em, 0.5 em from its text; entries in a row 1.5 em apart;
// inside the plot, 0.4 em from its frame to the entries and from the plot's edges to its frame.
inline constexpr double swatchWidth = 2.0;
inline constexpr double swatchHeight = 0.7;
inline constexpr double swatchGap = 0.5;
inline constexpr double entryGap = 1.5;
inline constexpr double legendPadding = 0.4;
inline constexpr double legendInset = 0.4;

// The least plot of the smallest figure, in label pitches: four labelled ticks along X and three
// along Y, with room to spare for where the round values fall.
inline constexpr double leastXLabels = 4.5;
inline constexpr double leastYLabels = 4.0;
// The figure's font, DejaVu Sans, in ems: a line (its ascent and descent), a digit, the point and
// the minus sign; so the X label "10000" (energies in eV reach five digits) and the Y label "-0.25".
inline constexpr double lineEms = 1.168;
inline constexpr double digitEms = 0.636;
inline constexpr double pointEms = 0.318;
inline constexpr double minusEms = 0.838;
inline constexpr double leastXLabelEms = 5 * digitEms;
inline constexpr double leastYLabelEms = minusEms + 3 * digitEms + pointEms;

// The lengths of a layout that depend on the resolution and the font size alone, in pixels at the
// figure's resolution where they are lengths.
struct Scaled
{
    // Text sizes in points.
    double labelPoints = FigureSettings::defaultFontSize; // tick labels, legend, the maximum's label
    double axisTitlePoints = 0.0;                        // one point more
    double titlePoints = 0.0;                            // two points more, bold

    double scale = 1.0;  // dpi / 96
    int dpi = FigureSettings::defaultDpi;
    int line = 1;        // width of the frame and the tick marks
    int tick = 0;        // length of a tick mark
    int tickGap = 0;     // from a tick mark to its label
    int textLine = 0;    // height of a line of label text
    int titleGap = 0;    // from tick labels to an axis title
    double labelGap = 0.0; // the least air between two labels
    double em = 0.0;     // the label font's size in pixels

    // A length at 96 DPI, in pixels at this resolution, rounded up.
    int pixels(double at96) const;
};

// The lengths the margins are made of, in pixels: whole ones in a layout, exact ones for the
// smallest size.
struct Lengths
{
    double pad = 0.0;
    double line = 0.0;
    double tick = 0.0;
    double tickGap = 0.0;
    double titleGap = 0.0;
    double labelGap = 0.0;
    double textLine = 0.0;      // of label text
    double axisTitleLine = 0.0; // of an axis title
    double titleLine = 0.0;     // of the title line
};

// Above the plot: the pad, the title, a legend above the plot legendHeight pixels high, and half a
// label, or with a factor line a label and the air between labels, for the common factor of the Y
// axes' labels.
double topMargin(const Lengths &n, bool title, double legendHeight, bool factorLine = false);
// From the plot's bottom edge to the X labels: past the tick marks, and clear of the lowest Y
// labels, which reach half a line below the plot, by the air labels keep.
double xLabelTop(const Lengths &n);
// Below the plot: the X labels, the X title (or with a factor line and no title, a line of label
// text for the common factor of the X labels) and the pad.
double bottomMargin(const Lengths &n, bool title, bool factorLine = false);
// One side: the pad, the title, the labels, the tick marks and the frame.
double sideMargin(const Lengths &n, bool title, double labelWidth);
// The lengths of a layout, in whole pixels.
Lengths lengthsOf(const Scaled &l, int titleLine, int axisTitleLine);
// The lengths that depend on the resolution and the font size alone.
Scaled scaled(const FigureSettings &figure);
// The smallest size for a figure of these settings with every title given: one whose plot takes
// four labels of five digits along X and three along each Y axis, with Y tick labels of five
// characters ("-0.25") beside it.
QSize minimumSize(const FigureSettings &figure);

} // namespace FigureLengths
