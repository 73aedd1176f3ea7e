#include "DecoratedPlot.h"

#include "AxisMap.h"
#include "ChCoord.h"
#include "FittedText.h"
#include "LegendBox.h"
#include "PixelMap.h"
#include "ScanSet.h"
#include "TickStep.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

const QColor frameColor(128, 128, 128);
constexpr int tickLength = 4;
// Pixels between neighbouring ticks that tickStep is asked for, about.
constexpr double xTickSpacing = 100.0;
constexpr double yTickSpacing = 50.0;
// A bound on the ticks of one axis, whatever the range and the step.
constexpr int maxTicks = 1000;
constexpr int labelHeight = 14;
constexpr int xLabelWidth = 80;
// Tick labels closer than this to an earlier one are left out.
constexpr double labelGap = 4.0;

// The tick values inside [low, high], about count intervals apart. None when tickStep refuses
// the range (an end that is not finite, an overflowing span).
QVector<double> tickValues(double count, double low, double high)
{
    QVector<double> ticks;
    if (!(low <= high))
        return ticks;
    const TickStep tick = TickStep::of(count, low, high);
    double first = tick.first;
    const double step = tick.step;
    if (!std::isfinite(first) || !std::isfinite(step) || !(step > 0.0))
        return ticks;
    // tickStep's first tick lies above the lower end and may pass a multiple over; step back to
    // the lowest multiple still inside. A step lost in the precision of first cannot step back.
    for (int back = 0; back < 2 && first - step >= low && first - step < first; ++back)
        first -= step;
    for (int i = 0; i < maxTicks; ++i) {
        double value = first + i * step;
        if (value > high)
            break;
        // 3 * 0.1 - 0.3 is not quite zero; it is labelled 0, not -5.55112e-17.
        if (std::fabs(value) < step * 1e-9)
            value = 0.0;
        ticks.append(value);
    }
    return ticks;
}

QString tickLabel(double value)
{
    return QString::number(value, 'g', 6);
}

// Draws text fitted into rect unless it would come too close to a label drawn before.
void drawTickLabel(QPainter *painter, ChCoord &aids, const QRectF &rect, int flags, const QString &text)
{
    const QFont font;
    painter->setFont(font);
    const QRectF taken = FittedText::rect(painter, rect, font, flags, 1, text);
    if (aids.overlapsLabel(taken.adjusted(-labelGap, 0.0, labelGap, 0.0)))
        return;
    aids.addLabelRect(taken);
    painter->setPen(aids.textColor);
    FittedText::draw(painter, rect, font, flags, 1, text);
}

} // namespace

DecoratedPlot::DecoratedPlot(QSize size, const Legend &legend)
    : size(size)
    , legend(legend)
{
}

QRect DecoratedPlot::plotRect() const
{
    return QRect(leftMargin, topMargin, size.width() - leftMargin - rightMargin,
                 size.height() - topMargin - bottomMargin);
}

bool DecoratedPlot::fits() const
{
    return size.width() >= minimumSize().width() && size.height() >= minimumSize().height();
}

QSize DecoratedPlot::minimumSize()
{
    // A few ticks on each axis, and a legend entry of 70 pixels, box included.
    return QSize(280, 120);
}

std::optional<PlotFindings> DecoratedPlot::paint(QPainter *painter, const ScanSet &low, const ScanSet &high,
                                                 const ScanPlotColors &colors) const
{
    painter->save();
    painter->fillRect(QRect(QPoint(0, 0), size), QColor(255, 255, 255));
    if (!fits()) {
        painter->restore();
        return PlotFindings();
    }

    // The curves are painted on an image of the plot's own size and copied in, so they are the
    // very pixels a view of that size paints, cut off at its edges in the same way. That image
    // is as large as the picture: it may be the allocation that fails.
    const QRect plot = plotRect();
    QImage curves(plot.size(), QImage::Format_RGB32);
    QPainter curvePainter;
    if (curves.isNull() || !curvePainter.begin(&curves)) {
        painter->restore();
        return std::nullopt;
    }
    ChCoord coord;
    const PlotFindings found = paintScanPlot(&curvePainter, plot.width(), plot.height(), low, high, colors, coord);
    curvePainter.end();
    painter->drawImage(plot.topLeft(), curves);

    // The frame lies just outside the curves' pixels.
    painter->setPen(frameColor);
    painter->drawRect(plot.adjusted(-1, -1, 0, 0));

    const ValueBounds &bounds = found.scans;
    ChCoord aids;
    drawXTicks(painter, aids, bounds.minX, bounds.maxX);
    drawYTicks(painter, aids, bounds.minY, bounds.maxY);

    QString ratioText = legend.ratio;
    if (found.hasMax && std::isfinite(found.ratioMin) && std::isfinite(found.ratioMax)
        && found.ratioMin <= found.ratioMax)
        ratioText += QStringLiteral(" (%1 to %2)").arg(tickLabel(found.ratioMin), tickLabel(found.ratioMax));
    drawLegend(painter, aids, colors, ratioText);

    painter->restore();
    return found;
}

void DecoratedPlot::drawXTicks(QPainter *painter, ChCoord &aids, double low, double high) const
{
    const QRect plot = plotRect();
    // The same mapping and truncation as the curves, so a tick sits under its data.
    const AxisMap axis(0, plot.width(), low, high);
    const int markTop = plot.bottom() + 2; // below the frame
    for (double value : tickValues(std::max(1.0, plot.width() / xTickSpacing), low, high)) {
        const int x = plot.left() + PixelMap::placed(axis.transform(value), plot.width() / 2);
        painter->setPen(frameColor);
        painter->drawLine(x, markTop, x, markTop + tickLength - 1);
        const QRectF rect(x - xLabelWidth / 2.0, markTop + tickLength + 1, xLabelWidth, labelHeight);
        drawTickLabel(painter, aids, rect, Qt::AlignHCenter | Qt::AlignVCenter, tickLabel(value));
    }
}

void DecoratedPlot::drawYTicks(QPainter *painter, ChCoord &aids, double low, double high) const
{
    const QRect plot = plotRect();
    const AxisMap axis(plot.height(), 0, low, high, AxisMap::Direction::Upward);
    const int markRight = plot.left() - 2; // left of the frame
    for (double value : tickValues(std::max(1.0, plot.height() / yTickSpacing), low, high)) {
        const int y = plot.top() + PixelMap::placed(axis.transform(value), plot.height() / 2);
        painter->setPen(frameColor);
        painter->drawLine(markRight - tickLength + 1, y, markRight, y);
        const double right = markRight - tickLength - 2;
        const QRectF rect(4.0, y - labelHeight / 2.0, right - 4.0, labelHeight);
        drawTickLabel(painter, aids, rect, Qt::AlignRight | Qt::AlignVCenter, tickLabel(value));
    }
}

void DecoratedPlot::drawLegend(QPainter *painter, ChCoord &aids, const ScanPlotColors &colors,
                               const QString &ratioText) const
{
    // Three entries side by side above the curves, each box in its curve's colour.
    const QRect plot = plotRect();
    const int slot = (size.width() - plot.left()) / 3;
    const QPair<QColor, QString> entries[] = {{colors.low, legend.low}, {colors.high, legend.high},
                                              {colors.ratio, ratioText}};
    int x = plot.left() - 5; // the box starts 5 pixels right of its anchor
    for (const auto &entry : entries) {
        const LegendBox::Colors boxColors{aids.boxLineColor, entry.first, aids.boxOffColor, aids.textColor};
        LegendBox::draw(painter, boxColors, true, entry.second, x, slot - 30, legendBaseline);
        x += slot;
    }
}
