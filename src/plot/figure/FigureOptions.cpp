#include "plot/figure/FigureOptions.h"

#include "plot/figure/FigureTitles.h"
#include "plot/figure/PlotPicture.h"
#include "ratio/Comparison.h"

FigureSettings FigureOptions::settings(const Comparison &comparison) const
{
    // Titled by the pairing the comparison made, which is the one asked for unless it could not
    // be had.
    const bool byX = comparison.paired() && comparison.pairs().pairing() == RatioPairs::Pairing::ByX;
    FigureSettings figure = FigureTitles::of(comparison.origin(0), comparison.origin(1), byX);
    if (lowName)
        figure.legend.low = *lowName;
    if (highName)
        figure.legend.high = *highName;
    if (ratioName)
        figure.legend.ratio = *ratioName;
    figure.xTitle = xLabel.value_or(figure.xTitle);
    figure.yTitle = yLabel.value_or(figure.yTitle);
    figure.ratioTitle = ratioLabel.value_or(figure.ratioTitle);
    figure.title = title;
    figure.markerLabel = markerLabel;
    figure.dpi = dpi;
    figure.legendPlace = legend;
    figure.xLimits = xLimits;
    figure.yLimits = yLimits;
    figure.ratioLimits = ratioLimits;
    figure.logRatio = logRatio;
    figure.tickFormat = tickFormat;
    figure.style = style;
    figure.lineWidth = lineWidth;
    figure.fontSize = fontSize;
    // The marker goes where the result is, also where pairs left out of the maximum or a window
    // make it another point than the largest ratio drawn.
    if (comparison.paired())
        figure.markAt = comparison.markAt();
    return figure;
}

PlotPicture FigureOptions::pictureOf(const Comparison &comparison, const ScanPlotColors &colors) const
{
    PlotPicture picture;
    picture.size = size;
    picture.decorate = decorate;
    picture.figure = settings(comparison);
    picture.colors = colors;
    return picture;
}
