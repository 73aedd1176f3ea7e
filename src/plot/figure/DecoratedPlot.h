#pragma once

#include "plot/ScanPlot.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
struct PlotCurves;
struct ScanSet;

// The plot for a report or a paper: the curves exactly as the view paints them, in a rectangle
// framed by numbered ticks along the bottom (X), the left (the scans' Y) and the right edge (the
// ratio, whose curve is scaled to the full height on its own), with a title beside each axis, a
// legend and an optional title line above, and the largest ratio marked on its curve.
//
// Lengths are set for 96 dots per inch and scaled by the figure's DPI, and text has a size in
// points, so that a picture at 300 DPI whose sides are 300/96 times as long looks like the one at
// 96 DPI printed larger. The layout depends on the size, the DPI and which titles are given, not
// on the data, so the plot rectangle is known before anything is painted; tick counts follow the
// plot's size in text heights, so a larger picture gets readable, not more crowded, ticks.
class DecoratedPlot
{
public:
    static constexpr int defaultDpi = 96;
    // The resolutions a picture is drawn for: below 72, text of 9 points is less than 9 pixels high.
    static constexpr int minimumDpi = 72;
    static constexpr int maximumDpi = 2400;

    // The legend's texts, for the low scan, the high scan and the ratio.
    struct Legend
    {
        QString low = QStringLiteral("low energy");
        QString high = QStringLiteral("high energy");
        QString ratio = QStringLiteral("ratio low / high");
    };

    // What the picture states besides the curves, and the resolution it is drawn for. A title
    // left empty takes no room.
    struct Figure
    {
        Figure() = default;
        // The picture a legend alone asks for: no titles and no marker, so that the plot
        // rectangle holds nothing but the view's own painting. Implicit, so that a Legend serves
        // wherever a Figure is asked for.
        Figure(const Legend &legend); // NOLINT(google-explicit-constructor)

        Legend legend;
        QString xTitle;      // below the X tick labels
        QString yTitle;      // left of the scans' tick labels, read upward
        QString ratioTitle;  // right of the ratio's tick labels, read upward, in the ratio's colour
        QString title;       // one line above the legend
        bool markMaximum = true; // a marker and a label (index and X) at the largest ratio
        int markAt = -1;         // the ratio curve's point to mark instead, where it is one
        int dpi = defaultDpi;    // minimumDpi to maximumDpi
    };

    DecoratedPlot(QSize size, const Figure &figure);

    // Where the curves go: what the titles, the legend, the ticks and the frame leave free.
    QRect plotRect() const;
    // Whether the size is at least minimumSize(dpi); paint needs it.
    bool fits() const;
    // The smallest picture at a resolution: one whose legend and tick labels stay readable, with
    // every title given. Its sides are those at 96 DPI times dpi / 96, rounded up piece by piece.
    static QSize minimumSize(int dpi = defaultDpi);

    // Paints the whole size on any painter (an image, an SVG or PDF writer): background, curves
    // (by paintScanPlot into plotRect(), with colors' line width replaced by the DPI's), frame,
    // ticks, titles, legend and marker. A picture that does not fit is left plain white. Returns
    // what the painting of the curves found.
    PlotFindings paint(QPainter *painter, const ScanSet &low, const ScanSet &high,
                       const ScanPlotColors &colors) const;
    // The same for curves whose ratio divides sets of their own (PlotCurves); the marker's label
    // gives the whole scans' index of the pair.
    PlotFindings paint(QPainter *painter, const PlotCurves &curves, const ScanPlotColors &colors) const;

    // The width of the curves at a resolution, in pixels: 1 at 96 DPI. The frame and the tick
    // marks take it rounded to whole pixels.
    static double lineWidth(int dpi) { return dpi / double(defaultDpi); }

    // The fonts of the figure's text, in the order they are tried for each character: DejaVu
    // Sans, then IPAGothic for the Japanese it lacks. Only what neither holds comes from another
    // installed font, so the same figure looks the same on every machine that has both.
    static QStringList fontFamilies();
    // Text in those fonts at a size in points for a figure of dpi, whatever resolution painter's
    // device has: on a device of that resolution the size is the one given.
    static QFont textFont(const QPainter *painter, int dpi, double points, bool bold = false);

private:
    QSize size;
    Figure figure;
};
