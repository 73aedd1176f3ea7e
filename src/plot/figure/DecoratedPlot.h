#pragma once

#include "plot/ScanPlot.h"
#include "plot/figure/FigureSettings.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
struct FigureLayout;
struct PlotCurves;
struct ScanSet;

// The plot for a report or a paper: the curves as the view paints them, in a rectangle framed by
// numbered ticks along the bottom (X), the left (the scans' Y) and the right edge (the ratio,
// whose curve has an axis of its own), with a title beside each axis, a legend, an optional title
// line above, and the largest ratio marked on its curve.
//
// Lengths are set for 96 dots per inch and scaled by the figure's DPI, and text has a size in
// points, so that a picture at 300 DPI whose sides are 300/96 times as long looks like the one at
// 96 DPI printed larger. The layout (FigureLayout) is worked out from the size, the settings and
// the data before anything is painted: the tick labels are measured, the plot gets the room they
// leave, and each axis gets as many labelled ticks as its length holds without two labels
// touching, so that a figure a journal column wide is as readable as a large one.
class DecoratedPlot
{
public:
    DecoratedPlot(QSize size, const FigureSettings &figure);

    // The layout of a picture of these curves: where everything goes, and what the axes show.
    FigureLayout layout(const PlotCurves &curves) const;
    // The same with what PlotFindings::of(curves) gives already at hand.
    FigureLayout layout(const PlotCurves &curves, const PlotFindings &found) const;
    // Where the curves go: what the titles, the legend, the tick labels and the frame leave free.
    QRect plotRect(const PlotCurves &curves) const;
    // Whether the settings are in their ranges and the size is at least minimumSize(figure);
    // paint needs it.
    bool fits() const;
    // The smallest picture for the settings, with every title given: the smallest whose plot
    // holds four labelled X ticks and three on each Y axis (FigureLengths::minimumSize). Its sides grow
    // with the DPI and the font size.
    static QSize minimumSize(const FigureSettings &figure);
    // The same for the default settings at a resolution.
    static QSize minimumSize(int dpi = FigureSettings::defaultDpi);

    // Paints the whole size on any painter (an image, an SVG or PDF writer): background, curves
    // (by ScanPlot into the plot, on the axes' ranges, with the pens of pens()), frame,
    // ticks, titles, legend and marker. A picture that does not fit is left plain white. Returns
    // what the painting of the curves found.
    PlotFindings paint(QPainter *painter, const ScanSet &low, const ScanSet &high,
                       const ScanPlotColors &colors) const;
    // The same for curves whose ratio is made of pairs of their own (PlotCurves); the marker's
    // label gives the whole scans' index of the pair.
    PlotFindings paint(QPainter *painter, const PlotCurves &curves, const ScanPlotColors &colors) const;
    // The same with what PlotFindings::of gives for the curves already at hand; laidOut, where
    // given, receives the layout the picture was painted by (left as it was when it does not fit).
    void paint(QPainter *painter, const PlotCurves &curves, const PlotFindings &found, const ScanPlotColors &colors,
               FigureLayout *laidOut = nullptr) const;
    // The painters the parts of a picture go to, in the order they are painted: the background,
    // the curves (clipped to the plot's rectangle), everything else. One painter may take all
    // three; a writer that keeps no clip (SVG) takes the curves apart, for its caller to clip.
    struct Layers
    {
        QPainter *background;
        QPainter *curves;
        QPainter *decorations;
    };
    void paint(const Layers &layers, const PlotCurves &curves, const PlotFindings &found, const ScanPlotColors &colors,
               FigureLayout *laidOut = nullptr) const;

    // The curves' pens in the figure: colors' colours, or black in the grey style with its
    // dashes, at the figure's line width.
    ScanPlotColors pens(const ScanPlotColors &colors) const;

    // The marker's label: pattern with {x}, {ratio} and {index} filled in, numbers with U+2212
    // for a minus sign.
    static QString markerText(const QString &pattern, PointIndex index, double x, double ratio);

    // The width of the curves at a resolution, in pixels: 1 at 96 DPI. The frame and the tick
    // marks take it rounded to whole pixels.
    static double lineWidth(int dpi) { return dpi / double(FigureSettings::defaultDpi); }

private:
    QSize size;
    FigureSettings figure;
};
