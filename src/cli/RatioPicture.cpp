#include "cli/RatioPicture.h"

#include "cli/MessageText.h"
#include "platform/Failure.h"
#include "plot/figure/FigureTitles.h"
#include "plot/figure/PlotPicture.h"
#include "ratio/Comparison.h"

RatioPicture::RatioPicture(const RatioOptions &options)
    : options(options)
{
}

FigureSettings RatioPicture::figure(const Comparison &comparison) const
{
    FigureSettings figure = FigureTitles::of(comparison.origin(0), comparison.origin(1),
                                             options.pairing == RatioPairs::Pairing::ByX);
    if (options.lowName)
        figure.legend.low = *options.lowName;
    if (options.highName)
        figure.legend.high = *options.highName;
    if (options.ratioName)
        figure.legend.ratio = *options.ratioName;
    figure.xTitle = options.xLabel.value_or(figure.xTitle);
    figure.yTitle = options.yLabel.value_or(figure.yTitle);
    figure.ratioTitle = options.ratioLabel.value_or(figure.ratioTitle);
    figure.title = options.title;
    figure.markerLabel = options.markerLabel;
    figure.dpi = options.dpi;
    figure.legendPlace = options.legend;
    figure.xLimits = options.xLimits;
    figure.yLimits = options.yLimits;
    figure.ratioLimits = options.ratioLimits;
    figure.tickFormat = options.tickFormat;
    figure.style = options.style;
    figure.lineWidth = options.lineWidth;
    figure.fontSize = options.fontSize;
    return figure;
}

QByteArray RatioPicture::render(const Comparison &comparison, QString *error) const
{
    PlotPicture picture;
    picture.size = options.size;
    picture.decorate = options.decorate;
    picture.figure = figure(comparison);
    // Pairs left out of the maximum are drawn all the same; the marker goes where the result is.
    picture.figure.markAt = comparison.markAt();
    // Drawn in memory first, so that a failing file is reported once, in the system's words.
    QString why;
    const QByteArray bytes = picture.render(options.format, comparison.curves(), &why);
    if (bytes.isEmpty()) {
        // Memory in the words the program uses for it everywhere; any other reason as given.
        const QString reason = why == PlotPicture::noMemoryFor(options.size)
            ? QStringLiteral("out of memory for a picture of %1 pixels").arg(PlotPicture::sizeText(options.size))
            : why;
        fail(error, QStringLiteral("%1; %2 is left as it was").arg(reason, MessageText::quoted(options.picture)));
    }
    return bytes;
}
