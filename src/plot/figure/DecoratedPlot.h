#pragma once

#include "plot/ScanPlot.h"
#include "plot/figure/FigureAxis.h"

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
    static constexpr int defaultDpi = 96;
    // The resolutions a picture is drawn for: below 72, text of 9 points is less than 9 pixels high.
    static constexpr int minimumDpi = 72;
    static constexpr int maximumDpi = 2400;
    // Text and line sizes in points, and the ranges a figure takes.
    static constexpr double defaultFontSize = 9.0;
    static constexpr double minimumFontSize = 4.0;
    static constexpr double maximumFontSize = 36.0;
    static constexpr double defaultLineWidth = 0.75; // one pixel at 96 DPI
    static constexpr double minimumLineWidth = 0.1;
    static constexpr double maximumLineWidth = 10.0;

    // The legend's texts, for the low scan, the high scan and the ratio.
    struct Legend
    {
        QString low = QStringLiteral("low energy");
        QString high = QStringLiteral("high energy");
        QString ratio = QStringLiteral("ratio low / high");
    };

    // Where the legend goes: Auto above the plot in one row where it fits, else inside the plot;
    // Top above the plot, one row per entry where one row does not fit; Inside in the plot's
    // corner where it covers the fewest curve segments (the upper right first on a tie); None
    // nowhere.
    enum class LegendPlace { Auto, Top, Inside, None };
    // The curves' pens: Color the colours given (the window's black, blue and red), solid; Grey
    // black, solid for the low scan, dashed for the high one and dotted for the ratio, so that
    // print in grey keeps them apart.
    enum class Style { Color, Grey };

    // The figure's settings, in one value that every caller fills: what the picture states
    // besides the curves, the ranges of its axes, its look and the resolution it is drawn for.
    // A title left empty takes no room.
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
        bool markMaximum = true; // a marker at the largest ratio, and its label
        PointIndex markAt = -1;         // the ratio curve's point to mark instead, where it is one
        // The marker's label: {x} is replaced by the low scan's X there, {ratio} by the ratio,
        // {index} by the index; empty: the marker alone.
        QString markerLabel = defaultMarkerLabel();
        int dpi = defaultDpi;    // minimumDpi to maximumDpi
        LegendPlace legendPlace = LegendPlace::Auto;
        // What each axis shows; an open end is the data's, widened to the next tick where that
        // adds under 5%.
        FigureAxis::Limits xLimits;
        FigureAxis::Limits yLimits;
        FigureAxis::Limits ratioLimits;
        Style style = Style::Color;
        double lineWidth = defaultLineWidth; // of the curves, in points
        // Of the tick labels, the legend and the marker's label, in points; the axis titles are a
        // point larger, the title line two.
        double fontSize = defaultFontSize;
    };

    static QString defaultMarkerLabel() { return QStringLiteral("max at {x}"); }

    DecoratedPlot(QSize size, const Figure &figure);

    // The layout of a picture of these curves: where everything goes, and what the axes show.
    FigureLayout layout(const PlotCurves &curves) const;
    // The same with what PlotFindings::of(curves.low, curves.high, curves.ratioLow,
    // curves.ratioHigh) gives already at hand.
    FigureLayout layout(const PlotCurves &curves, const PlotFindings &found) const;
    // Where the curves go: what the titles, the legend, the tick labels and the frame leave free.
    QRect plotRect(const PlotCurves &curves) const;
    // Whether the settings are in their ranges and the size is at least minimumSize(figure);
    // paint needs it.
    bool fits() const;
    // The smallest picture for the settings, with every title given: the smallest whose plot
    // holds four labelled X ticks and three on each Y axis (FigureLayout::minimum). Its sides grow
    // with the DPI and the font size.
    static QSize minimumSize(const Figure &figure);
    // The same for the default settings at a resolution.
    static QSize minimumSize(int dpi = defaultDpi);

    // Paints the whole size on any painter (an image, an SVG or PDF writer): background, curves
    // (by paintScanPlot into the plot, on the axes' ranges, with the pens of pens()), frame,
    // ticks, titles, legend and marker. A picture that does not fit is left plain white. Returns
    // what the painting of the curves found.
    PlotFindings paint(QPainter *painter, const ScanSet &low, const ScanSet &high,
                       const ScanPlotColors &colors) const;
    // The same for curves whose ratio divides sets of their own (PlotCurves); the marker's label
    // gives the whole scans' index of the pair.
    PlotFindings paint(QPainter *painter, const PlotCurves &curves, const ScanPlotColors &colors) const;
    // The same with what PlotFindings::of gives for the curves already at hand; laidOut, where
    // given, receives the layout the picture was painted by (left as it was when it does not fit).
    void paint(QPainter *painter, const PlotCurves &curves, const PlotFindings &found, const ScanPlotColors &colors,
               FigureLayout *laidOut = nullptr) const;

    // The curves' pens in the figure: colors' colours, or black in the grey style with its
    // dashes, at the figure's line width.
    ScanPlotColors pens(const ScanPlotColors &colors) const;

    // What the marker marks: the largest ratio the painting found, or the figure's markAt where
    // that is a point of the ratio curve.
    static PlotFindings marked(const Figure &figure, const PlotCurves &curves, const PlotFindings &found);

    // The marker's label: pattern with {x}, {ratio} and {index} filled in, numbers with U+2212
    // for a minus sign.
    static QString markerText(const QString &pattern, PointIndex index, double x, double ratio);

    // The width of the curves at a resolution, in pixels: 1 at 96 DPI. The frame and the tick
    // marks take it rounded to whole pixels.
    static double lineWidth(int dpi) { return dpi / double(defaultDpi); }

    // The fonts of the figure's text, in the order they are tried for each character: DejaVu
    // Sans, then IPAGothic for the Japanese it lacks. Only what neither holds comes from another
    // installed font, so the same figure looks the same on every machine that has both.
    static QStringList fontFamilies();
    // Text in those fonts at a size in points, for a device of the figure's resolution.
    static QFont textFont(double points, bool bold = false);
    // The same for a figure of dpi, whatever resolution painter's device has: on a device of that
    // resolution the size is the one given.
    static QFont textFont(const QPainter *painter, int dpi, double points, bool bold = false);

private:
    QSize size;
    Figure figure;
};
