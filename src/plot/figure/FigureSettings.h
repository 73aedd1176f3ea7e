#pragma once

#include "plot/figure/FigureAxis.h"
#include "scan/PointIndex.h"

#include <QString>

// What a decorated figure is asked to be, in one value that every caller fills (the command
// line's options, the window's axes mode and Export): what the picture states besides the curves,
// the ranges of its axes, its look and the resolution it is drawn for, with the ranges each
// setting takes. Settings only: the layout (FigureLayout) and the painting (DecoratedPlot) read
// them. A title left empty takes no room.
struct FigureSettings
{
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
    // corner where it covers the least curve length (the upper right first on a tie); None
    // nowhere.
    enum class LegendPlace { Auto, Top, Inside, None };
    // The curves' pens: Color the colours given (the window's black, blue and red), solid; Grey
    // black, solid for the low scan, dashed for the high one and dotted for the ratio, so that
    // print in grey keeps them apart.
    enum class Style { Color, Grey };

    static QString defaultMarkerLabel() { return QStringLiteral("max at {x}"); }

    FigureSettings() = default;
    // The picture a legend alone asks for: no titles and no marker, so that the plot rectangle
    // holds nothing but the view's own painting. Implicit, so that a Legend serves wherever
    // settings are asked for.
    FigureSettings(const Legend &legend) // NOLINT(google-explicit-constructor)
        : legend(legend)
        , markMaximum(false)
    {
    }

    Legend legend;
    QString xTitle;      // below the X tick labels
    QString yTitle;      // left of the scans' tick labels, read upward
    QString ratioTitle;  // right of the ratio's tick labels, read upward, in the ratio's colour
    QString title;       // one line above the legend
    bool markMaximum = true; // a marker at the largest ratio, and its label
    PointIndex markAt = -1;  // the ratio curve's point to mark instead, where it is one
    // The marker's label: {x} is replaced by the low scan's X there, {ratio} by the ratio,
    // {index} by the index; empty: the marker alone.
    QString markerLabel = defaultMarkerLabel();
    int dpi = defaultDpi;    // minimumDpi to maximumDpi
    LegendPlace legendPlace = LegendPlace::Auto;
    // What each axis shows; an open end is the data's, widened to the next tick where that adds
    // under 5%.
    FigureAxis::Limits xLimits;
    FigureAxis::Limits yLimits;
    FigureAxis::Limits ratioLimits;
    // The ratio's axis logarithmic (LogAxis): a ratio at or below 0 has no place on it, and its
    // curve breaks there; its limits are ratios, and an end at or below 0 is open.
    bool logRatio = false;
    // How the tick labels are written: Auto with a common factor, stated once at the axis's end,
    // where that keeps them short or lets more of them fit; Plain every value in full.
    AxisTicks::Format tickFormat = AxisTicks::Format::Auto;
    Style style = Style::Color;
    double lineWidth = defaultLineWidth; // of the curves, in points
    // Of the tick labels, the legend and the marker's label, in points; the axis titles are a
    // point larger, the title line two.
    double fontSize = defaultFontSize;
};
