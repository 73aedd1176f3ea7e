#pragma once

#include "plot/PlotMapping.h"
#include "plot/figure/FigureAxis.h"
#include "plot/figure/FigureLengths.h"
#include "plot/figure/FigureSettings.h"
#include "plot/figure/MarkerLabel.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <optional>

struct PlotCurves;
struct PlotFindings;

// Where each part of a decorated picture goes, in device pixels, and what the axes show: worked
// out from the size, the figure's settings and the data, before anything is painted, so that the
// same layout serves every format and a test can read it.
//
// Text is measured in the figure's fonts at its resolution. From the top: the pad, the title
// line, the legend when it goes above the plot, room for half a tick label, the frame, the plot,
// the frame, tick marks, X tick labels, the X title, the pad; where an axis's labels carry a common
// factor, a line for it above the plot (the Y axes') or at the right of the X title's (the X
// axis's), kept in a second pass once the axes chosen in the first ask for it. Across: the pad, the Y title, the
// Y tick labels (as wide as the widest), tick marks, the frame, the plot, and the same for the
// ratio in mirror image. So the plot gets what the labels leave, and each axis gets as many
// labelled ticks as its length holds (FigureAxis). Lengths that are not text are set at 96 dots
// per inch and scaled by the DPI, rounded up piece by piece (FigureLengths::Scaled, whose
// fields a layout has).
struct FigureLayout : FigureLengths::Scaled
{
    // Where the legend went.
    enum class LegendPlace { None, Top, Inside };

    struct Text
    {
        QRectF rect; // the text's own extent, where it is drawn
        QString text;
    };

    struct LegendEntry
    {
        QRect swatch;      // the curve's sample, beside the first line
        QRectF text;       // the room of the text: its lines one below the other, each left-aligned
        QStringList lines; // the name as shown (LegendNames): whole, or wrapped, or a path shortened
    };

    QRect plot;
    // The axes; ratio only where the ratio curve is drawn.
    FigureAxis x;
    FigureAxis y;
    FigureAxis ratio;
    bool hasRatio = false;
    // The labelled ticks' texts where they are drawn, each axis's in ascending order.
    QVector<Text> xLabels;
    QVector<Text> yLabels;
    QVector<Text> ratioLabels;
    // The common factor of each axis's labels, once at its end: the Y axis's above the plot's left
    // edge, the ratio's above its right edge, X's at the right of the X title's line; an empty
    // text where the labels carry none.
    Text xFactor;
    Text yFactor;
    Text ratioFactor;

    QRect title;      // empty without a title
    QRect xTitle;     // centred below the plot; empty without a title
    QRect yTitle;     // a strip left of the Y tick labels, centred on the plot; empty without
    QRect ratioTitle; // the same right of the ratio's tick labels

    LegendPlace legendPlace = LegendPlace::None;
    QRect legend;     // above the plot: its rows across the picture less the pad; inside: its frame
    int legendRows = 0; // the lines of a legend above the plot
    QVector<LegendEntry> legendEntries; // low, high and, with both scans loaded, the ratio
    double legendPoints = 0.0;          // the legend's text size, down to 80 % of labelPoints
    int legendLine = 0;                 // the height of one of its lines

    // The marker of the largest ratio, in the picture's pixels, where the figure marks it, and
    // its label.
    std::optional<QPointF> marker;
    MarkerLabel markerLabel;

    // The layout of a picture of the curves, whose painting found found.
    static FigureLayout of(QSize size, const FigureSettings &figure, const PlotCurves &curves,
                           const PlotFindings &found);
    // How the curves are placed on the plot: the scans by the X and Y axes, the ratio by the X
    // and ratio axes, on a rectangle of the plot's size at (0, 0).
    PlotMapping scansMapping() const;
    PlotMapping ratioMapping() const;
    // Where the marker of the largest ratio goes, in the plot's pixels: the middle of the pixel
    // the ratio curve passes through there. None without a ratio axis or a ratio that is a
    // number, or where the axes' ranges leave it out of the plot.
    std::optional<QPointF> markerAt(const PlotFindings &found) const;
    // What the marker marks: the largest ratio the painting found, or the figure's markAt where
    // that is a point of the ratio curve.
    static PlotFindings marked(const FigureSettings &figure, const PlotCurves &curves, const PlotFindings &found);
};
