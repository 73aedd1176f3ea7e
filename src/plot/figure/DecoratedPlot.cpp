#include "plot/figure/DecoratedPlot.h"

#include "plot/AxisMap.h"
#include "plot/AxisTicks.h"
#include "plot/LabelRects.h"
#include "plot/PixelMap.h"
#include "plot/PlotMapping.h"
#include "plot/figure/FigureFonts.h"
#include "plot/figure/FigureLayout.h"
#include "plot/figure/FigureLengths.h"
#include "plot/figure/MarkerLabel.h"
#include "ratio/PlotCurves.h"
#include "ratio/PlotFindings.h"
#include "ratio/ScanRatio.h"
#include "scan/ScanSet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QColor frameColor(0, 0, 0);
const QColor textColor(0, 0, 0);

// Text is placed in rectangles one line high, and never cut off at their edges: an underscore
// or a descender may reach a pixel below the line's measured height.
constexpr int centred = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip;
constexpr int leftCentred = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;

// A frame of bands w pixels wide along the inside of outer's edges.
void frameBands(QPainter *painter, const QRect &outer, int w, const QColor &color)
{
    painter->fillRect(QRect(outer.left(), outer.top(), outer.width(), w), color);
    painter->fillRect(QRect(outer.left(), outer.bottom() + 1 - w, outer.width(), w), color);
    painter->fillRect(QRect(outer.left(), outer.top() + w, w, outer.height() - 2 * w), color);
    painter->fillRect(QRect(outer.right() + 1 - w, outer.top() + w, w, outer.height() - 2 * w), color);
}

// Everything one painting of the decorations uses: the painter, the layout, the pens and the
// list of rectangles that labels have taken, which grows through the painting so that no label
// covers an earlier one.
struct Decorations
{
    QPainter *painter;
    const FigureSettings &figure;
    const FigureLayout &layout;
    const ScanPlotColors &pens;
    QVector<QRectF> labelRects;

    QFont font(double points, bool bold = false) const
    {
        return FigureFonts::font(painter, figure.dpi, points, bold);
    }
    double gap() const { return layout.labelGap; }

    // Draws text in rect, and notes the rectangle it takes, widened by the label gap. A label
    // that yields is left out where it would overlap one drawn before or leave the picture.
    void label(const QRectF &rect, int flags, const QFont &font, const QString &text, const QColor &color,
               bool yields = true)
    {
        const double g = gap() / 2;
        const QRectF taken = rect.adjusted(-g, -g, g, g);
        if (yields
            && (overlapsLabel(labelRects, taken)
                || !QRectF(0, 0, painter->device()->width(), painter->device()->height()).contains(rect.adjusted(1, 1, -1, -1))))
            return;
        labelRects.append(taken);
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(rect.translated(0, FigureFonts::wholePixelShift(painter, font)), flags, text);
    }

    // One line of text that yields to nothing, elided in the middle to rect's width. It takes
    // the line the layout gave it, as wide as the text.
    void line(const QRectF &rect, int flags, const QFont &font, const QString &text, const QColor &color)
    {
        const QString shown = QFontMetricsF(font, painter->device()).elidedText(text, Qt::ElideMiddle, rect.width());
        painter->setFont(font);
        const QRectF bounds = painter->boundingRect(rect, flags, shown);
        label(QRectF(bounds.left(), rect.top(), bounds.width(), rect.height()), flags, font, shown, color, false);
    }

    // A title read upward, centred in a vertical strip, which it takes as long as the text.
    void upwardLine(const QRect &strip, const QFont &font, const QString &text, const QColor &color)
    {
        painter->save();
        painter->translate(strip.left() + strip.width() / 2.0, strip.top() + strip.height() / 2.0);
        painter->rotate(-90.0);
        const QRectF along(-strip.height() / 2.0, -strip.width() / 2.0, strip.height(), strip.width());
        const QString shown = QFontMetricsF(font, painter->device()).elidedText(text, Qt::ElideMiddle, along.width());
        painter->setFont(font);
        const QRectF taken = painter->worldTransform().mapRect(painter->boundingRect(along, centred, shown));
        painter->setPen(color);
        painter->drawText(along.translated(0, FigureFonts::wholePixelShift(painter, font)), centred, shown);
        painter->restore();
        labelRects.append(QRectF(strip.left(), taken.top(), strip.width(), taken.height()));
    }

    void titles();
    void legend();
    void ticks();
    void frame();
    void maximum();
};

void Decorations::titles()
{
    if (!figure.title.isEmpty())
        line(layout.title, centred, font(layout.titlePoints, true), figure.title, textColor);
    const QFont titleFont = font(layout.axisTitlePoints);
    if (!figure.xTitle.isEmpty())
        line(layout.xTitle, centred, titleFont, figure.xTitle, textColor);
    if (!layout.yTitle.isEmpty())
        upwardLine(layout.yTitle, titleFont, figure.yTitle, textColor);
    if (!layout.ratioTitle.isEmpty())
        upwardLine(layout.ratioTitle, titleFont, figure.ratioTitle, pens.ratio);
}

void Decorations::legend()
{
    if (layout.legendEntries.isEmpty())
        return;
    if (layout.legendPlace == FigureLayout::LegendPlace::Inside) {
        // A pale ground over the curves, framed in grey.
        painter->fillRect(layout.legend, QColor(255, 255, 255, 230));
        frameBands(painter, layout.legend, layout.line, QColor(160, 160, 160));
    }
    labelRects.append(QRectF(layout.legend));
    const QFont textFont = font(layout.legendPoints);
    const QColor colors[3] = {pens.low, pens.high, pens.ratio};
    const Qt::PenStyle dashes[3] = {pens.lowDash, pens.highDash, pens.ratioDash};
    for (int i = 0; i < layout.legendEntries.size() && i < 3; ++i) {
        const FigureLayout::LegendEntry &e = layout.legendEntries[i];
        if (figure.style == FigureSettings::Style::Color) {
            // A bar in the curve's colour.
            painter->fillRect(e.swatch, colors[i]);
        } else {
            // A stretch of the curve's line, dashes and all.
            painter->setPen(pens.pen(colors[i], dashes[i]));
            const int y = e.swatch.top() + e.swatch.height() / 2;
            painter->drawLine(e.swatch.left(), y, e.swatch.right(), y);
        }
        painter->setFont(textFont);
        painter->setPen(textColor);
        const double shift = FigureFonts::wholePixelShift(painter, textFont);
        for (int line = 0; line < e.lines.size(); ++line) {
            const double top = e.text.top() + line * layout.legendLine + shift;
            const QRectF room(e.text.left(), top, e.text.width(), layout.legendLine);
            painter->drawText(room, leftCentred, e.lines[line]);
        }
    }
}

void Decorations::frame()
{
    // Bands just outside the plot, so that the curves keep every pixel of it.
    const int w = layout.line;
    frameBands(painter, layout.plot.adjusted(-w, -w, w, w), w, frameColor);
}

void Decorations::ticks()
{
    // The same mapping and truncation as the curves, so that a tick sits at its data.
    const QRect &plot = layout.plot;
    const int line = layout.line;
    const AxisMap x = layout.scansMapping().xMap();
    const int markTop = plot.bottom() + 1 + line;
    for (const double value : layout.x.ticks.values) {
        const int at = plot.left() + PixelMap::placed(x.transform(value), plot.width() / 2);
        painter->fillRect(QRect(at - (line - 1) / 2, markTop, line, layout.tick), frameColor);
    }
    const auto yMarks = [&](const FigureAxis &axis, const AxisMap &map, bool right) {
        const int start = right ? plot.right() + 1 + line : plot.left() - line - layout.tick;
        for (const double value : axis.ticks.values) {
            const int at = plot.top() + PixelMap::placed(map.transform(value), plot.height() / 2);
            painter->fillRect(QRect(start, at - (line - 1) / 2, layout.tick, line), frameColor);
        }
    };
    yMarks(layout.y, layout.scansMapping().yMap(), false);
    if (layout.hasRatio)
        yMarks(layout.ratio, layout.ratioMapping().yMap(), true);

    const QFont textFont = font(layout.labelPoints);
    for (const QVector<FigureLayout::Text> *labels : {&layout.xLabels, &layout.yLabels, &layout.ratioLabels}) {
        for (const FigureLayout::Text &t : *labels)
            label(t.rect, centred, textFont, t.text, textColor);
    }
    // The labels' common factors, in their axes' colours, where the layout kept room for them.
    const std::pair<const FigureLayout::Text *, QColor> factors[3] = {
        {&layout.xFactor, textColor}, {&layout.yFactor, textColor}, {&layout.ratioFactor, pens.ratio}};
    for (const auto &[factor, color] : factors) {
        if (!factor->text.isEmpty())
            label(factor->rect, centred, textFont, factor->text, color, false);
    }
}

void Decorations::maximum()
{
    // On the pixel the ratio curve passes through there; nothing where the axes' ranges leave it
    // out of the plot.
    if (!layout.marker)
        return;
    const QPointF centre = *layout.marker;
    const double radius = FigureLengths::markerRadius * layout.scale;
    const MarkerLabel &marked = layout.markerLabel;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(pens.ratio), FigureLengths::markerPen * layout.scale));
    painter->drawEllipse(centre, radius, radius);
    if (!marked.leader.isNull()) {
        painter->setPen(QPen(QBrush(pens.ratio), FigureLengths::leaderWidth * layout.scale));
        painter->drawLine(marked.leader);
    }
    painter->restore();

    if (marked.text.isEmpty())
        return;
    // Over a curve, a pale ground keeps the text readable and the curve seen through it.
    if (marked.overCurves)
        painter->fillRect(marked.rect, QColor(255, 255, 255, 210));
    label(marked.rect, centred, font(layout.labelPoints), marked.text, textColor, false);
}

} // namespace

QString DecoratedPlot::markerText(const QString &pattern, PointIndex index, double x, double ratio)
{
    return MarkerLabel::textOf(pattern, index, x, ratio);
}

FigureLayout DecoratedPlot::layout(const PlotCurves &curves) const
{
    return layout(curves, PlotFindings::of(curves));
}

FigureLayout DecoratedPlot::layout(const PlotCurves &curves, const PlotFindings &found) const
{
    return FigureLayout::of(size, figure, curves, found);
}

QRect DecoratedPlot::plotRect(const PlotCurves &curves) const
{
    return layout(curves).plot;
}

ScanPlotColors DecoratedPlot::pens(const ScanPlotColors &colors) const
{
    ScanPlotColors pens = colors;
    if (figure.style == FigureSettings::Style::Grey) {
        pens.low = pens.high = pens.ratio = QColor(0, 0, 0);
        pens.lowDash = Qt::SolidLine;
        pens.highDash = Qt::DashLine;
        pens.ratioDash = Qt::DotLine;
    }
    pens.lineWidth = figure.lineWidth * figure.dpi / 72.0;
    return pens;
}

PlotFindings DecoratedPlot::paint(QPainter *painter, const ScanSet &low, const ScanSet &high,
                                  const ScanPlotColors &colors) const
{
    return paint(painter, PlotCurves(low, high), colors);
}

PlotFindings DecoratedPlot::paint(QPainter *painter, const PlotCurves &curves, const ScanPlotColors &colors) const
{
    if (!fits()) {
        painter->fillRect(QRect(QPoint(0, 0), size), QColor(255, 255, 255));
        return PlotFindings();
    }
    const PlotFindings found = PlotFindings::of(curves);
    paint(painter, curves, found, colors);
    return found;
}

void DecoratedPlot::paint(QPainter *painter, const PlotCurves &curves, const PlotFindings &found,
                          const ScanPlotColors &colors, FigureLayout *laidOut) const
{
    paint(Layers{painter, painter, painter}, curves, found, colors, laidOut);
}

void DecoratedPlot::paint(const Layers &layers, const PlotCurves &curves, const PlotFindings &found,
                          const ScanPlotColors &colors, FigureLayout *laidOut) const
{
    layers.background->save();
    layers.background->fillRect(QRect(QPoint(0, 0), size), QColor(255, 255, 255));
    layers.background->restore();
    if (!fits())
        return;
    const FigureLayout layout = FigureLayout::of(size, figure, curves, found);
    const QRect plot = layout.plot;
    const ScanPlotColors pens = this->pens(colors);

    // The curves are painted into the plot's rectangle as a view of its size paints them, on the
    // axes' ranges, cut off at its edges by the clip.
    {
        QPainter *painter = layers.curves;
        painter->save();
        painter->translate(plot.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), plot.size()));
        ScanPlot curvesPlot(curves);
        curvesPlot.colors = pens;
        curvesPlot.found = &found;
        curvesPlot.mappings =
            ScanPlot::Mappings{layout.scansMapping(), layout.ratioMapping(), layout.ratio.logarithmic};
        curvesPlot.paint(painter, plot.size());
        painter->restore();
    }

    QPainter *painter = layers.decorations;
    painter->save();
    Decorations decorations{painter, figure, layout, pens, {}};
    decorations.frame();
    // Titles and legend first: tick labels give way to them, and the marker's label to all.
    decorations.titles();
    decorations.legend();
    decorations.ticks();
    decorations.maximum();
    painter->restore();
    if (laidOut)
        *laidOut = layout;
}
