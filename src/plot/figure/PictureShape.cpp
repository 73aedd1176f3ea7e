// The parts of PlotPicture and DecoratedPlot that check a picture's size:
// text and arithmetic only. They live apart from the painting so that a program that checks its
// command line before it knows whether it paints (marlovex-ratio) takes these from the library
// without the painting code, and so without the toolkit's painting libraries.

#include "plot/figure/DecoratedPlot.h"
#include "plot/figure/FigureLengths.h"
#include "plot/figure/PlotPicture.h"

#include <algorithm>
#include <cmath>

QString PlotPicture::sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

DecoratedPlot::DecoratedPlot(QSize size, const FigureSettings &figure)
    : size(size)
    , figure(figure)
{
}

bool DecoratedPlot::fits() const
{
    if (figure.dpi < FigureSettings::minimumDpi || figure.dpi > FigureSettings::maximumDpi)
        return false;
    if (!(figure.fontSize >= FigureSettings::minimumFontSize && figure.fontSize <= FigureSettings::maximumFontSize))
        return false;
    if (!(figure.lineWidth >= FigureSettings::minimumLineWidth && figure.lineWidth <= FigureSettings::maximumLineWidth))
        return false;
    const QSize least = minimumSize(figure);
    return size.width() >= least.width() && size.height() >= least.height();
}

QSize DecoratedPlot::minimumSize(const FigureSettings &figure)
{
    FigureSettings within = figure;
    within.dpi = std::clamp(figure.dpi, FigureSettings::minimumDpi, FigureSettings::maximumDpi);
    within.fontSize = std::isfinite(figure.fontSize)
        ? std::clamp(figure.fontSize, FigureSettings::minimumFontSize, FigureSettings::maximumFontSize)
        : FigureSettings::defaultFontSize;
    return FigureLengths::minimumSize(within);
}

QSize DecoratedPlot::minimumSize(int dpi)
{
    FigureSettings figure;
    figure.dpi = dpi;
    return minimumSize(figure);
}
