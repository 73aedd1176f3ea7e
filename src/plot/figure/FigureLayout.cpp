#include "plot/figure/FigureLayout.h"

#include "plot/PixelMap.h"
#include "plot/figure/CurveCrossings.h"
#include "plot/figure/FigureFonts.h"
#include "plot/figure/FigureLengths.h"
#include "plot/figure/LogAxis.h"
#include "ratio/PlotCurves.h"
#include "ratio/PlotFindings.h"
#include "ratio/ScanRatio.h"
#include "scan/ScanSet.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace FigureLengths;

namespace {

// A device of the figure's resolution to measure text on, so that every format gets one layout.
QImage measuringDevice(int dpi)
{
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

// Text in the figure's font at a size in points, measured on a device of the figure's
// resolution: small text is measured as text at least 256 pixels high and scaled back, so that
// the hinting of small sizes does not skew it, and a figure at three times the DPI is laid out
// three times as large. A width is at least the one the text is painted with, whose glyphs'
// advances are rounded to whole pixels, so that painted text keeps to its room.
class TextMeasure
{
public:
    TextMeasure(const FigureLayout &l, double points, bool bold, const QPaintDevice *device)
        : up(std::max(1.0, 256.0 / (points * l.dpi / 72.0)))
        , metrics(FigureFonts::font(points * up, bold), device)
        , painted(FigureFonts::font(points, bold), device)
    {
    }

    double width(const QString &text) const
    {
        return std::max(metrics.horizontalAdvance(text) / up, painted.horizontalAdvance(text));
    }
    double height() const { return metrics.height() / up; }
    // Elided in the middle to at most width.
    QString elided(const QString &text, double width) const
    {
        if (this->width(text) <= width)
            return text;
        const QString shorter = metrics.elidedText(text, Qt::ElideMiddle, width * up);
        return this->width(shorter) <= width ? shorter : painted.elidedText(text, Qt::ElideMiddle, width);
    }

private:
    double up;
    QFontMetricsF metrics;
    QFontMetricsF painted;
};

int emsOf(const FigureLayout &l, double ems)
{
    return int(std::ceil(ems * l.em - 1e-9));
}

// The width of the widest label.
double widest(const QVector<FigureAxis::Label> &labels, const TextMeasure &text)
{
    double w = 0.0;
    for (const FigureAxis::Label &label : labels)
        w = std::max(w, text.width(label.text));
    return std::ceil(w);
}

// The legend's entries, as wide as their texts, with the row they would make.
struct LegendTexts
{
    QStringList names;
    QVector<double> widths;
    double oneRow = 0.0; // the width of one row of all entries
};

LegendTexts legendTexts(const FigureLayout &l, const FigureSettings &figure, bool ratio,
                        const TextMeasure &text)
{
    LegendTexts t;
    t.names = QStringList{figure.legend.low, figure.legend.high};
    if (ratio)
        t.names.append(figure.legend.ratio);
    for (const QString &name : qAsConst(t.names)) {
        t.widths.append(std::ceil(text.width(name)));
        t.oneRow += emsOf(l, swatchWidth) + emsOf(l, swatchGap) + t.widths.constLast();
    }
    t.oneRow += (t.names.size() - 1) * emsOf(l, entryGap);
    return t;
}

// One entry of the legend at (x, top): its swatch, then its name in a room of width.
FigureLayout::LegendEntry legendEntry(const FigureLayout &l, int x, int top, double width, const QString &name,
                                      const TextMeasure &text)
{
    FigureLayout::LegendEntry e;
    e.swatch = QRect(x, top + (l.textLine - emsOf(l, swatchHeight)) / 2, emsOf(l, swatchWidth), emsOf(l, swatchHeight));
    e.text = QRectF(x + emsOf(l, swatchWidth) + emsOf(l, swatchGap), top, width, l.textLine);
    e.shown = text.elided(name, width + 0.5);
    return e;
}

// A legend above the plot: in one row, entries that all fit at their own width are centred over
// the plot, or over the row where the plot is narrower; else the row is shared out, each text
// getting at most an equal part of what the others leave. In one row per entry, the entries are
// centred as one block. A text longer than its room is elided in the middle.
void legendAbove(FigureLayout &l, const LegendTexts &t, const TextMeasure &text, int width)
{
    const int edge = l.pixels(padLength);
    const int swatchRoom = emsOf(l, swatchWidth) + emsOf(l, swatchGap);
    const bool oneRow = l.legendRows == 1;
    QVector<double> widths = t.widths;
    const double room = std::max(0.0, oneRow ? width - 2 * edge - t.names.size() * swatchRoom
                                                   - (t.names.size() - 1) * emsOf(l, entryGap)
                                             : double(width - 2 * edge - swatchRoom));
    if (oneRow) {
        QVector<int> order(widths.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&widths](int a, int b) { return widths[a] < widths[b]; });
        double left = room;
        for (int i = 0; i < order.size(); ++i) {
            const double share = std::floor(left / (order.size() - i));
            widths[order[i]] = std::min(widths[order[i]], share);
            left -= widths[order[i]];
        }
    } else {
        for (double &w : widths)
            w = std::min(w, room);
    }
    double total = oneRow ? (widths.size() - 1) * emsOf(l, entryGap) : 0.0;
    for (double w : qAsConst(widths))
        total = oneRow ? total + swatchRoom + w : std::max(total, swatchRoom + w);
    const double over = total <= l.plot.width() ? l.plot.left() + l.plot.width() / 2.0 : width / 2.0;
    int x = int(std::max(double(edge), std::floor(over - total / 2.0)));
    int top = l.legend.top();
    for (int i = 0; i < t.names.size(); ++i) {
        l.legendEntries.append(legendEntry(l, x, top, widths[i], t.names[i], text));
        if (oneRow)
            x += int(swatchRoom + widths[i]) + emsOf(l, entryGap);
        else
            top += l.textLine;
    }
}

// A legend inside the plot: one entry a row in a frame, in the corner where it crosses the
// fewest curve segments and leaves the maximum's marker free; on a tie the upper right, then the
// upper left, the lower left and the lower right. Names wider than the plot allows are elided.
void legendInside(FigureLayout &l, const FigureSettings &figure, const LegendTexts &t, const TextMeasure &text,
                  const PlotCurves &curves, const PlotFindings &found)
{
    const int padding = emsOf(l, legendPadding);
    const int inset = emsOf(l, legendInset);
    const int swatchRoom = emsOf(l, swatchWidth) + emsOf(l, swatchGap);
    const double room = std::max(0.0, double(l.plot.width() - 2 * inset - 2 * padding - swatchRoom));
    double names = 0.0;
    for (double w : t.widths)
        names = std::max(names, std::min(w, room));
    const QSize size(2 * padding + swatchRoom + int(std::ceil(names)), 2 * padding + int(t.names.size()) * l.textLine);

    const QRect &plot = l.plot;
    const QPoint corners[4] = {
        {plot.right() + 1 - inset - size.width(), plot.top() + inset},
        {plot.left() + inset, plot.top() + inset},
        {plot.left() + inset, plot.bottom() + 1 - inset - size.height()},
        {plot.right() + 1 - inset - size.width(), plot.bottom() + 1 - inset - size.height()},
    };
    const CurveCrossings crossings(curves, found, l.scansMapping(), l.ratioMapping(), plot.size(), l.ratio.logarithmic);
    const std::optional<QPointF> marker = l.markerAt(FigureLayout::marked(figure, curves, found));
    // A place over the marker counts as worse than any number of crossings but another such.
    const int overMarker = std::numeric_limits<int>::max() / 2;
    int best = std::numeric_limits<int>::max();
    for (const QPoint &corner : corners) {
        const QRectF local = QRectF(QRect(corner, size)).translated(-QPointF(plot.topLeft()));
        const int covered = marker && local.adjusted(-inset, -inset, inset, inset).contains(*marker)
            ? overMarker
            : crossings.count(local, best);
        if (covered < best) {
            best = covered;
            l.legend = QRect(corner, size);
        }
        if (best == 0)
            break;
    }
    for (int i = 0; i < t.names.size(); ++i)
        l.legendEntries.append(legendEntry(l, l.legend.left() + padding, l.legend.top() + padding + i * l.textLine,
                                           names, t.names[i], text));
}

// The range of the ratios the ratio axis is scaled to: the finite ones the curve draws within the
// X that the X axis's limits show (all of them without limits), and on a logarithmic axis the
// positive ones alone. Pairs that a smallest denominator leaves out are no part of the curve
// (PictureCurves), so a ratio that divides by almost nothing there takes none of the scale.
struct RatioSpan
{
    double low = 1e300;
    double high = -1e300;
};

RatioSpan ratioSpan(const FigureSettings &figure, const PlotCurves &curves, const PlotFindings &found)
{
    const FigureAxis::Limits &x = figure.xLimits;
    if (!std::isfinite(x.low) && !std::isfinite(x.high) && !figure.logRatio)
        return {found.finiteRatioMin, found.finiteRatioMax};
    // Either order, as the X axis takes them.
    const double from = std::isfinite(x.low) && std::isfinite(x.high) ? std::min(x.low, x.high) : x.low;
    const double to = std::isfinite(x.low) && std::isfinite(x.high) ? std::max(x.low, x.high) : x.high;
    RatioSpan span;
    const QVector<QPointF> &lp = curves.ratioLow.points;
    const QVector<QPointF> &hp = curves.ratioHigh.points;
    for (PointIndex i = 0; i < found.pairs; ++i) {
        if (!(lp[i].x() >= from && lp[i].x() <= to))
            continue;
        const double r = scanRatio(lp[i].y(), hp[i].y());
        if (!std::isfinite(r) || (figure.logRatio && !(r > 0.0)))
            continue;
        span.low = std::min(span.low, r);
        span.high = std::max(span.high, r);
    }
    return span;
}

// The labels of an axis placed where the painting puts their ticks: rectAt gives a label's
// rectangle from its tick's pixel (its middle) along the axis and its width.
QVector<FigureLayout::Text> placedLabels(const FigureAxis &axis, const AxisMap &map, int mid, const TextMeasure &text,
                                         const std::function<QRectF(double, double)> &rectAt)
{
    QVector<FigureLayout::Text> texts;
    for (const FigureAxis::Label &label : axis.labels) {
        const double at = PixelMap::placed(map.transform(label.value), mid) + 0.5;
        texts.append({rectAt(at, text.width(label.text)), label.text});
    }
    return texts;
}

} // namespace

PlotMapping FigureLayout::scansMapping() const
{
    return {0.0, 0.0, double(plot.width()), double(plot.height()), x.low, y.low, x.high, y.high};
}

PlotMapping FigureLayout::ratioMapping() const
{
    return {0.0, 0.0, double(plot.width()), double(plot.height()), x.low, ratio.low, x.high, ratio.high};
}

std::optional<QPointF> FigureLayout::markerAt(const PlotFindings &found) const
{
    if (!hasRatio || !std::isfinite(found.ratio) || !std::isfinite(found.lowX))
        return std::nullopt;
    const int px = PixelMap::placed(scansMapping().xMap().transform(found.lowX), plot.width() / 2);
    const double place = ratio.placeOf(found.ratio);
    if (!std::isfinite(place))
        return std::nullopt;
    const int py = PixelMap::placed(ratioMapping().yMap().transform(place), plot.height() / 2);
    if (px < 0 || px > plot.width() || py < 0 || py > plot.height())
        return std::nullopt;
    return QPointF(px + 0.5, py + 0.5);
}

FigureLayout FigureLayout::of(QSize size, const FigureSettings &figure, const PlotCurves &curves,
                              const PlotFindings &found)
{
    const QImage device = measuringDevice(figure.dpi);
    FigureLayout l;
    static_cast<Scaled &>(l) = scaled(figure);
    const TextMeasure text(l, l.labelPoints, false, &device);
    l.textLine = int(std::lround(text.height()));
    const int titleLine = int(std::lround(TextMeasure(l, l.titlePoints, true, &device).height()));
    const int axisTitleLine = int(std::lround(TextMeasure(l, l.axisTitlePoints, false, &device).height()));
    const int w = size.width();
    const int h = size.height();
    const int edge = l.pixels(padLength);
    l.hasRatio = found.hasMax;

    // The legend: above the plot where asked, or where one row fits unless asked elsewhere.
    const LegendTexts texts = legendTexts(l, figure, curves.low.loaded && curves.high.loaded, text);
    const bool oneRow = texts.oneRow <= w - 2 * edge;
    switch (figure.legendPlace) {
    case FigureSettings::LegendPlace::Auto:
        l.legendPlace = oneRow ? LegendPlace::Top : LegendPlace::Inside;
        break;
    case FigureSettings::LegendPlace::Top:
        l.legendPlace = LegendPlace::Top;
        break;
    case FigureSettings::LegendPlace::Inside:
        l.legendPlace = LegendPlace::Inside;
        break;
    case FigureSettings::LegendPlace::None:
        l.legendPlace = LegendPlace::None;
        break;
    }
    l.legendRows = l.legendPlace == LegendPlace::Top ? (oneRow ? 1 : int(texts.names.size())) : 0;

    const Lengths n = lengthsOf(l, titleLine, axisTitleLine);
    const int top = int(std::ceil(topMargin(n, !figure.title.isEmpty(), l.legendRows)));
    const int labelTop = int(std::ceil(xLabelTop(n)));
    const int bottom = int(std::ceil(bottomMargin(n, !figure.xTitle.isEmpty())));
    const int plotHeight = std::max(1, h - top - bottom);

    // The Y axes first: their length is known, and their labels' widths set the plot's width.
    // At most ten intervals between labels, so that a large figure gets readable, not crowded,
    // ticks.
    const auto room = [&l](double length, double pitch, double gap, std::function<double(const QString &)> extent) {
        return FigureAxis::Room{length, std::max(pitch * l.em, length / mostIntervals), gap, std::move(extent)};
    };
    const FigureAxis::Room yRoom = room(plotHeight, yPitch, yGap * l.textLine,
                                        [&l](const QString &) { return double(l.textLine); });
    // The axes span the finite values: a value at an infinity has no place on them, and its
    // curve breaks there as at a NaN.
    const ValueBounds &finite = found.finiteScans;
    l.y = FigureAxis::of(finite.minY, finite.maxY, figure.yLimits, yRoom);
    if (l.hasRatio) {
        const RatioSpan span = ratioSpan(figure, curves, found);
        l.ratio = figure.logRatio ? LogAxis::of(span.low, span.high, figure.ratioLimits, yRoom)
                                  : FigureAxis::of(span.low, span.high, figure.ratioLimits, yRoom);
    }
    const double yLabels = widest(l.y.labels, text);
    const double ratioLabels = widest(l.ratio.labels, text);
    int left = int(std::ceil(sideMargin(n, !figure.yTitle.isEmpty(), yLabels)));
    int right = l.hasRatio ? int(std::ceil(sideMargin(n, !figure.ratioTitle.isEmpty(), ratioLabels))) : l.line + edge;

    // Then X, on what is left; where its outer labels would leave the picture, the sides grow to
    // hold them and X is chosen again.
    const auto labelWidth = [&text](const QString &label) { return text.width(label); };
    for (int pass = 0; pass < 2; ++pass) {
        const int plotWidth = std::max(1, w - left - right);
        l.x = FigureAxis::of(finite.minX, finite.maxX, figure.xLimits,
                             room(plotWidth, xPitch, xGap * l.em, labelWidth));
        int wideLeft = left, wideRight = right;
        for (const FigureAxis::Label &label : qAsConst(l.x.labels)) {
            wideLeft = std::max(wideLeft, edge + int(std::ceil(label.extent / 2 - label.position)));
            wideRight = std::max(wideRight, edge + int(std::ceil(label.extent / 2 - (plotWidth - label.position))));
        }
        if (wideLeft == left && wideRight == right)
            break;
        left = wideLeft;
        right = wideRight;
    }
    l.plot = QRect(left, top, std::max(1, w - left - right), plotHeight);

    // The labels where the painting puts their ticks: X centred below, Y right-aligned at the
    // left, the ratio left-aligned at the right, each centred on its tick across.
    const QRect &plot = l.plot;
    const PlotMapping scans = l.scansMapping();
    const double xTop = plot.bottom() + 1 + labelTop;
    l.xLabels = placedLabels(l.x, scans.xMap(), plot.width() / 2, text, [&](double at, double width) {
        return QRectF(plot.left() + at - width / 2, xTop, width, l.textLine);
    });
    const double yRight = plot.left() - l.line - l.tick - l.tickGap;
    l.yLabels = placedLabels(l.y, scans.yMap(), plot.height() / 2, text, [&](double at, double width) {
        return QRectF(yRight - width, plot.top() + at - l.textLine / 2.0, width, l.textLine);
    });
    const double ratioLeft = plot.right() + 1 + l.line + l.tick + l.tickGap;
    l.ratioLabels = placedLabels(l.ratio, l.ratioMapping().yMap(), plot.height() / 2, text, [&](double at, double width) {
        return QRectF(ratioLeft, plot.top() + at - l.textLine / 2.0, width, l.textLine);
    });

    // The titles: the title line across the top; the X title centred on the plot, as wide as
    // the picture allows on both sides of its middle; the side titles beside their labels,
    // centred on the plot's middle, as long as the room between the texts above and the pad
    // allows.
    int y = edge;
    if (!figure.title.isEmpty()) {
        l.title = QRect(edge, y, w - 2 * edge, titleLine);
        y += titleLine + l.titleGap;
    }
    if (l.legendPlace == LegendPlace::Top) {
        l.legend = QRect(edge, y, w - 2 * edge, l.legendRows * l.textLine);
        y += l.legend.height() + l.titleGap;
    }
    if (!figure.xTitle.isEmpty()) {
        const int middle = plot.left() + plot.width() / 2;
        const int half = std::max(0, std::min(middle - edge, w - edge - middle));
        l.xTitle = QRect(middle - half, h - edge - axisTitleLine, 2 * half, axisTitleLine);
    }
    const int middleY = plot.top() + plot.height() / 2;
    const int halfY = std::max(0, std::min(middleY - y, h - edge - middleY));
    if (!figure.yTitle.isEmpty()) {
        const int right = plot.left() - l.line - l.tick - (yLabels > 0 ? l.tickGap + int(yLabels) : 0) - l.titleGap;
        l.yTitle = QRect(right - axisTitleLine, middleY - halfY, axisTitleLine, 2 * halfY);
    }
    if (!figure.ratioTitle.isEmpty() && l.hasRatio) {
        const int left = plot.right() + 1 + l.line + l.tick + (ratioLabels > 0 ? l.tickGap + int(ratioLabels) : 0)
            + l.titleGap;
        l.ratioTitle = QRect(left, middleY - halfY, axisTitleLine, 2 * halfY);
    }

    if (l.legendPlace == LegendPlace::Top)
        legendAbove(l, texts, text, w);
    else if (l.legendPlace == LegendPlace::Inside)
        legendInside(l, figure, texts, text, curves, found);
    return l;
}

PlotFindings FigureLayout::marked(const FigureSettings &figure, const PlotCurves &curves, const PlotFindings &found)
{
    PlotFindings marked = found;
    if (found.hasMax && figure.markAt >= 0 && figure.markAt < found.pairs) {
        const QPointF &low = curves.ratioLow.points.at(figure.markAt);
        const QPointF &high = curves.ratioHigh.points.at(figure.markAt);
        marked.best = figure.markAt;
        marked.lowX = low.x();
        marked.highX = high.x();
        marked.ratio = scanRatio(low.y(), high.y());
    }
    return marked;
}
