#pragma once

#include "plot/ScanPlot.h"
#include "plot/figure/FigureAxis.h"
#include "plot/figure/FigureSettings.h"

#include <QSize>
#include <QString>

#include <optional>

class Comparison;
class PlotPicture;

// The picture of a comparison that a user asks for: marlovex-ratio's picture options and the
// window's Export dialog fill the same value, so that both make their picture one way: its size
// and resolution, whether it is a figure, its titles (unset: from the column names), its legend,
// its ranges and its look. A title left empty takes no room.
struct FigureOptions
{
    // The longest side a picture is asked for, in pixels.
    static constexpr int largestSide = 16384;

    QSize size{800, 600};
    bool decorate = false;
    int dpi = FigureSettings::defaultDpi;
    // Axis titles and the title line; unset: from the column names (the title: none).
    std::optional<QString> xLabel;
    std::optional<QString> yLabel;
    std::optional<QString> ratioLabel;
    QString title;
    // The figure's legend, ranges, names and look; unset names: from the file names.
    FigureSettings::LegendPlace legend = FigureSettings::LegendPlace::Auto;
    FigureAxis::Limits xLimits;
    FigureAxis::Limits yLimits;
    FigureAxis::Limits ratioLimits;
    bool logRatio = false;
    AxisTicks::Format tickFormat = AxisTicks::Format::Auto;
    std::optional<QString> lowName;
    std::optional<QString> highName;
    std::optional<QString> ratioName;
    QString markerLabel = FigureSettings::defaultMarkerLabel(); // empty: none
    FigureSettings::Style style = FigureSettings::Style::Color;
    double lineWidth = FigureSettings::defaultLineWidth;
    double fontSize = FigureSettings::defaultFontSize;

    // The figure's settings for the comparison: the titles given, else those its origins give
    // (FigureTitles), the ranges and look asked for, and its maximum marked where it found it.
    FigureSettings settings(const Comparison &comparison) const;
    // The picture of the comparison's curves (Comparison::curves) these options ask for.
    PlotPicture pictureOf(const Comparison &comparison,
                          const ScanPlotColors &colors = ScanPlotColors::defaults()) const;

    // An axis's range as --x-limits, --y-limits and --ratio-limits take it, "A:B" with either end
    // left out; none, with the reason in why (the text quoted), for a text that is none or whose
    // ends are one value.
    static std::optional<FigureAxis::Limits> parseLimits(const QString &text, QString *why);
    // The same range as parseLimits reads it back, each number to the bit; empty when open.
    static QString limitsText(const FigureAxis::Limits &limits);
};
