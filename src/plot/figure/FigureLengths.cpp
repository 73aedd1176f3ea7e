#include "plot/figure/FigureLengths.h"

#include <algorithm>
#include <cmath>

namespace FigureLengths {

double topMargin(const Lengths &n, bool title, double legendHeight, bool factorLine)
{
    return n.pad + (title ? n.titleLine + n.titleGap : 0.0) + (legendHeight > 0.0 ? legendHeight + n.titleGap : 0.0)
        + (factorLine ? n.textLine + n.labelGap : n.textLine / 2) + n.line;
}

double xLabelTop(const Lengths &n)
{
    return std::max(n.line + n.tick + n.tickGap, n.textLine / 2 + n.line + n.labelGap);
}

double bottomMargin(const Lengths &n, bool title, bool factorLine)
{
    const double below = title ? n.titleGap + n.axisTitleLine : factorLine ? n.titleGap + n.textLine : 0.0;
    return xLabelTop(n) + n.textLine + below + n.pad;
}

double sideMargin(const Lengths &n, bool title, double labelWidth)
{
    return n.pad + (title ? n.axisTitleLine + n.titleGap : 0.0) + (labelWidth > 0.0 ? labelWidth + n.tickGap : 0.0)
        + n.tick + n.line;
}

Lengths lengthsOf(const Scaled &l, int titleLine, int axisTitleLine)
{
    return {double(l.pixels(padLength)), double(l.line), double(l.tick), double(l.tickGap), double(l.titleGap),
            l.labelGap, double(l.textLine), double(axisTitleLine), double(titleLine)};
}

Scaled scaled(const FigureSettings &figure)
{
    Scaled l;
    l.dpi = figure.dpi;
    l.scale = figure.dpi / double(FigureSettings::defaultDpi);
    l.labelPoints = figure.fontSize;
    l.axisTitlePoints = figure.fontSize + 1.0;
    l.titlePoints = figure.fontSize + 2.0;
    l.line = std::max(1, int(std::lround(l.scale)));
    l.tick = l.pixels(tickLength);
    l.tickGap = l.pixels(tickGapLength);
    l.titleGap = l.pixels(titleGapLength);
    l.labelGap = labelGapLength * l.scale;
    l.em = figure.fontSize * figure.dpi / 72.0;
    return l;
}

int Scaled::pixels(double at96) const
{
    // A whisker below the next integer, so that a product that should be whole is not rounded
    // up by the error of the division in scale.
    return int(std::ceil(at96 * scale - 1e-9));
}

QSize minimumSize(const FigureSettings &figure)
{
    // Worked out from the font's proportions rather than measured, so that the command line can
    // check a size, and its help state the least, before any font is loaded; in the whole pixels
    // a layout rounds its lengths to, so that a picture of this size gives its plot the room
    // reckoned here at every resolution.
    Scaled l = scaled(figure);
    const auto lineOf = [&l](double points) { return int(std::lround(lineEms * points * l.dpi / 72.0)); };
    l.textLine = lineOf(figure.fontSize);
    const Lengths n = lengthsOf(l, lineOf(figure.fontSize + 2.0), lineOf(figure.fontSize + 1.0));
    // With every title given, and a legend above the plot in a row per entry where it goes there.
    const double legendHeight = figure.legendPlace == FigureSettings::LegendPlace::Top ? 3 * n.textLine : 0.0;
    const int side = int(std::ceil(sideMargin(n, true, std::ceil(leastYLabelEms * l.em))));
    const double plotWidth = leastXLabels * std::max(xPitch, leastXLabelEms + xGap) * l.em;
    const double plotHeight = leastYLabels * yPitch * l.em;
    return QSize(2 * side + int(std::ceil(plotWidth - 1e-9)),
                 int(std::ceil(topMargin(n, true, legendHeight))) + int(std::ceil(bottomMargin(n, true)))
                     + int(std::ceil(plotHeight - 1e-9)));
}

} // namespace FigureLengths
