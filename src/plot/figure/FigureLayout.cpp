#include "plot/figure/FigureLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Lengths at 96 dots per inch, in pixels.
constexpr double pad = 6.0;
constexpr double tickLength = 5.0;
constexpr double tickGap = 3.0;
constexpr double textLine = 15.0;      // a line of 9-point text
constexpr double axisTitleLine = 17.0; // of 10-point text
constexpr double titleLine = 19.0;     // of 11-point bold text
constexpr double titleGap = 4.0;       // from tick labels or the title to what follows
constexpr double xLabelRoom = 100.0;
constexpr double yLabelRoom = 56.0;    // seven digits of 9-point text
constexpr double legendRow = 16.0;
constexpr double legendBox = 14.0;
constexpr double legendBoxGap = 5.0;
constexpr double legendEntryGap = 16.0;
constexpr double legendTextRoom = 150.0; // a file name, "low: cu_metal_10K.xdi"
// Below the legend: half of a Y tick label at the plot's top edge, and some air.
constexpr double legendGap = 10.0;
constexpr double leastPlotWidth = 10 * textLine;
constexpr double leastPlotHeight = 6 * textLine;

// The margins of a layout, and their parts that the title rectangles are placed by.
struct Margins
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The legend takes one row where the picture's width less the pad gives each entry its box and
// the text room, else one row per entry.
int legendRowsAt(const FigureLayout &l, int width)
{
    const int oneRow = 3 * (l.legendBox + l.legendBoxGap + l.pixels(legendTextRoom)) + 2 * l.legendEntryGap;
    return width - 2 * l.pixels(pad) >= oneRow ? 1 : 3;
}

Margins marginsOf(const FigureLayout &l, const DecoratedPlot::Figure &figure)
{
    const int sideTitle = l.pixels(axisTitleLine) + l.titleGap;
    const int side = l.pixels(pad) + l.yLabelRoom + l.tickGap + l.tick + l.line;
    Margins m;
    m.left = side + (figure.yTitle.isEmpty() ? 0 : sideTitle);
    m.right = side + (figure.ratioTitle.isEmpty() ? 0 : sideTitle);
    m.top = l.pixels(pad) + (figure.title.isEmpty() ? 0 : l.pixels(titleLine) + l.pixels(titleGap))
        + l.legendRows * l.legendRow + l.pixels(legendGap) + l.line;
    m.bottom = l.line + l.tick + l.tickGap + l.textLine
        + (figure.xTitle.isEmpty() ? 0 : l.titleGap + l.pixels(axisTitleLine)) + l.pixels(pad);
    return m;
}

// The lengths that do not depend on the size.
FigureLayout scaled(int dpi)
{
    FigureLayout l;
    l.scale = dpi / double(DecoratedPlot::defaultDpi);
    l.line = std::max(1, int(std::lround(l.scale)));
    l.tick = l.pixels(tickLength);
    l.tickGap = l.pixels(tickGap);
    l.textLine = l.pixels(textLine);
    l.xLabelRoom = l.pixels(xLabelRoom);
    l.yLabelRoom = l.pixels(yLabelRoom);
    l.legendBox = l.pixels(legendBox);
    l.legendBoxGap = l.pixels(legendBoxGap);
    l.legendEntryGap = l.pixels(legendEntryGap);
    l.legendRow = l.pixels(legendRow);
    l.titleGap = l.pixels(titleGap);
    return l;
}

} // namespace

int FigureLayout::pixels(double at96) const
{
    // A whisker below the next integer, so that a product that should be whole is not rounded
    // up by the error of the division in scale.
    return int(std::ceil(at96 * scale - 1e-9));
}

FigureLayout FigureLayout::of(QSize size, const DecoratedPlot::Figure &figure)
{
    FigureLayout l = scaled(figure.dpi);
    l.legendRows = legendRowsAt(l, size.width());
    const Margins m = marginsOf(l, figure);
    const int w = size.width();
    const int h = size.height();
    const int edge = l.pixels(pad);
    l.plot = QRect(m.left, m.top, w - m.left - m.right, h - m.top - m.bottom);

    int y = edge;
    if (!figure.title.isEmpty()) {
        l.title = QRect(edge, y, w - 2 * edge, l.pixels(titleLine));
        y += l.pixels(titleLine) + l.titleGap;
    }
    l.legend = QRect(edge, y, w - 2 * edge, l.legendRows * l.legendRow);

    const int titleHeight = l.pixels(axisTitleLine);
    if (!figure.xTitle.isEmpty()) {
        // Centred on the plot, as wide as the picture allows on both sides of its middle.
        const int middle = l.plot.left() + l.plot.width() / 2;
        const int half = std::min(middle - edge, w - edge - middle);
        l.xTitle = QRect(middle - half, h - edge - titleHeight, 2 * half, titleHeight);
    }
    // Centred on the plot's middle, as long as the room between the legend and the pad allows.
    const int middleY = l.plot.top() + l.plot.height() / 2;
    const int halfY = std::min(middleY - (l.legend.bottom() + 1), h - edge - middleY);
    if (!figure.yTitle.isEmpty())
        l.yTitle = QRect(edge, middleY - halfY, titleHeight, 2 * halfY);
    if (!figure.ratioTitle.isEmpty())
        l.ratioTitle = QRect(w - edge - titleHeight, middleY - halfY, titleHeight, 2 * halfY);
    return l;
}

QSize FigureLayout::minimum(int dpi)
{
    DecoratedPlot::Figure every;
    every.dpi = dpi;
    every.title = every.xTitle = every.yTitle = every.ratioTitle = QStringLiteral("title");
    FigureLayout l = scaled(dpi);
    l.legendRows = 3;
    const Margins m = marginsOf(l, every);
    const int legend = 2 * l.pixels(pad) + l.legendBox + l.legendBoxGap + l.pixels(legendTextRoom);
    return QSize(std::max(legend, m.left + m.right + l.pixels(leastPlotWidth)),
                 m.top + m.bottom + l.pixels(leastPlotHeight));
}
