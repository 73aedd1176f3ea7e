#include "plot/figure/FigureLayout.h"

#include "plot/PixelMap.h"
#include "plot/figure/CurveCover.h"
#include "plot/figure/FigureLengths.h"
#include "plot/figure/LegendNames.h"
#include "plot/figure/LogAxis.h"
#include "plot/figure/TextMeasure.h"
#include "ratio/PlotCurves.h"
#include "ratio/PlotFindings.h"
#include "ratio/ScanRatio.h"
#include "scan/ScanSet.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace FigureLengths;

namespace {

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

// The legend's entries, as wide as their texts at the label size, with the row they would make.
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

// The names one line each at the label size, as a legend in one row sets them.
LegendNames inOneRow(const FigureLayout &l, const LegendTexts &t)
{
    LegendNames set;
    set.points = l.labelPoints;
    for (int i = 0; i < t.names.size(); ++i) {
        set.lines.append(QStringList{t.names[i]});
        set.width = std::max(set.width, t.widths[i]);
    }
    return set;
}

// One entry of the legend at (x, top): its swatch beside the first line, then its lines in a room
// of width.
FigureLayout::LegendEntry legendEntry(const FigureLayout &l, int x, int top, double width, const QStringList &lines)
{
    FigureLayout::LegendEntry e;
    e.swatch = QRect(x, top + (l.legendLine - emsOf(l, swatchHeight)) / 2, emsOf(l, swatchWidth),
                     emsOf(l, swatchHeight));
    e.text = QRectF(x + emsOf(l, swatchWidth) + emsOf(l, swatchGap), top, width, double(lines.size()) * l.legendLine);
    e.lines = lines;
    return e;
}

// A legend above the plot: in one row, the entries centred over the plot, or over the row where
// the plot is narrower; else one entry below the other, centred as one block.
void legendAbove(FigureLayout &l, const LegendNames &names, bool oneRow, const QVector<double> &widths, int width)
{
    const int edge = l.pixels(padLength);
    const int swatchRoom = emsOf(l, swatchWidth) + emsOf(l, swatchGap);
    double total = oneRow ? (widths.size() - 1) * emsOf(l, entryGap) : swatchRoom + names.width;
    if (oneRow) {
        for (double w : widths)
            total += swatchRoom + w;
    }
    const double over = total <= l.plot.width() ? l.plot.left() + l.plot.width() / 2.0 : width / 2.0;
    int x = int(std::max(double(edge), std::floor(over - total / 2.0)));
    int top = l.legend.top();
    for (int i = 0; i < names.lines.size(); ++i) {
        const QStringList &lines = names.lines[i];
        l.legendEntries.append(legendEntry(l, x, top, oneRow ? widths[i] : names.width, lines));
        if (oneRow)
            x += int(swatchRoom + widths[i]) + emsOf(l, entryGap);
        else
            top += int(lines.size()) * l.legendLine;
    }
}

// A legend inside the plot: its entries one below the other in a frame, in the corner where it
// covers the fewest curve pixels and leaves the maximum's marker free; on a tie the upper right,
// then the upper left, the lower left and the lower right.
void legendInside(FigureLayout &l, const FigureSettings &figure, const LegendNames &names, const CurveCover &cover,
                  const PlotCurves &curves, const PlotFindings &found)
{
    const int padding = emsOf(l, legendPadding);
    const int inset = emsOf(l, legendInset);
    const int swatchRoom = emsOf(l, swatchWidth) + emsOf(l, swatchGap);
    const QSize size(2 * padding + swatchRoom + int(std::ceil(names.width)),
                     2 * padding + names.lineCount() * l.legendLine);

    const QRect &plot = l.plot;
    const QPoint corners[4] = {
        {plot.right() + 1 - inset - size.width(), plot.top() + inset},
        {plot.left() + inset, plot.top() + inset},
        {plot.left() + inset, plot.bottom() + 1 - inset - size.height()},
        {plot.right() + 1 - inset - size.width(), plot.bottom() + 1 - inset - size.height()},
    };
    const std::optional<QPointF> marker = l.markerAt(FigureLayout::marked(figure, curves, found));
    // A place over the marker counts as worse than any cover but another such.
    const double overMarker = std::numeric_limits<double>::max();
    double best = std::numeric_limits<double>::infinity();
    for (const QPoint &corner : corners) {
        const QRectF local = QRectF(QRect(corner, size)).translated(-QPointF(plot.topLeft()));
        const double covered = marker && local.adjusted(-inset, -inset, inset, inset).contains(*marker)
            ? overMarker
            : cover.pixelsIn(local, best);
        if (covered < best) {
            best = covered;
            l.legend = QRect(corner, size);
        }
        if (best == 0.0)
            break;
    }
    int top = l.legend.top() + padding;
    for (const QStringList &lines : names.lines) {
        l.legendEntries.append(legendEntry(l, l.legend.left() + padding, top, names.width, lines));
        top += int(lines.size()) * l.legendLine;
    }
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
    curves.readRatio([&](auto pairAt) {
        for (PointIndex i = 0; i < found.pairs; ++i) {
            const RatioPair pair = pairAt(i);
            if (!(pair.lowX >= from && pair.lowX <= to))
                continue;
            const double r = pair.ratio();
            if (!std::isfinite(r) || (figure.logRatio && !(r > 0.0)))
                continue;
            span.low = std::min(span.low, r);
            span.high = std::max(span.high, r);
        }
    });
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

// The factor an axis's labels carry, as text; empty for none.
QString factorOf(const FigureAxis &axis)
{
    return axis.ticks.factor.isNone() ? QString() : axis.ticks.factor.text();
}

// The lines a layout keeps for the labels' common factors: above the plot for the Y axes', below
// the X labels for X's where no X title has a line for it.
struct FactorLines
{
    bool above = false;
    bool below = false;
};

FigureLayout layOut(QSize size, const FigureSettings &figure, const PlotCurves &curves, const PlotFindings &found,
                    FactorLines &lines);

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
    // The factors' lines only grow from pass to pass, so that the passes end.
    FactorLines lines;
    for (;;) {
        const FactorLines kept = lines;
        FigureLayout l = layOut(size, figure, curves, found, lines);
        if (lines.above == kept.above && lines.below == kept.below)
            return l;
    }
}

namespace {

// One pass of the layout with the factor lines given; lines comes back with those the axes it
// chose ask for as well.
FigureLayout layOut(QSize size, const FigureSettings &figure, const PlotCurves &curves, const PlotFindings &found,
                    FactorLines &lines)
{
    const QImage device = TextMeasure::device(figure.dpi);
    FigureLayout l;
    static_cast<FigureLengths::Scaled &>(l) = scaled(figure);
    const TextMeasure text(l.dpi, l.labelPoints, false, &device);
    l.textLine = int(std::lround(text.height()));
    const int titleLine = int(std::lround(TextMeasure(l.dpi, l.titlePoints, true, &device).height()));
    const int axisTitleLine = int(std::lround(TextMeasure(l.dpi, l.axisTitlePoints, false, &device).height()));
    const int w = size.width();
    const int h = size.height();
    const int edge = l.pixels(padLength);
    const int swatchRoom = emsOf(l, swatchWidth) + emsOf(l, swatchGap);
    l.hasRatio = found.hasMax;

    // The legend: above the plot where asked, or where one row fits unless asked elsewhere.
    const LegendTexts texts = legendTexts(l, figure, curves.low.loaded && curves.high.loaded, text);
    const bool oneRow = texts.oneRow <= w - 2 * edge;
    switch (figure.legendPlace) {
    case FigureSettings::LegendPlace::Auto:
        l.legendPlace = oneRow ? FigureLayout::LegendPlace::Top : FigureLayout::LegendPlace::Inside;
        break;
    case FigureSettings::LegendPlace::Top:
        l.legendPlace = FigureLayout::LegendPlace::Top;
        break;
    case FigureSettings::LegendPlace::Inside:
        l.legendPlace = FigureLayout::LegendPlace::Inside;
        break;
    case FigureSettings::LegendPlace::None:
        l.legendPlace = FigureLayout::LegendPlace::None;
        break;
    }
    // Above the plot in one row the names are set as they are; in a line per entry, in the width
    // of the picture.
    LegendNames above;
    if (l.legendPlace == FigureLayout::LegendPlace::Top) {
        above = oneRow ? inOneRow(l, texts)
                       : LegendNames::fitted(texts.names, std::max(0, w - 2 * edge - swatchRoom), l.labelPoints,
                                             l.dpi, &device);
        l.legendPoints = above.points;
        l.legendLine = int(std::lround(TextMeasure(l.dpi, l.legendPoints, false, &device).height()));
        l.legendRows = oneRow ? 1 : above.lineCount();
    }

    const Lengths n = lengthsOf(l, titleLine, axisTitleLine);
    const int legendHeight = l.legendRows * l.legendLine;
    const int top = int(std::ceil(topMargin(n, !figure.title.isEmpty(), legendHeight, lines.above)));
    const int labelTop = int(std::ceil(xLabelTop(n)));
    const int bottom = int(std::ceil(bottomMargin(n, !figure.xTitle.isEmpty(), lines.below)));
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
    l.y = FigureAxis::of(finite.minY, finite.maxY, figure.yLimits, yRoom, figure.tickFormat);
    if (l.hasRatio) {
        // A logarithmic axis labels its values in full: a factor would not hold across decades.
        const RatioSpan span = ratioSpan(figure, curves, found);
        l.ratio = figure.logRatio
            ? LogAxis::of(span.low, span.high, figure.ratioLimits, yRoom)
            : FigureAxis::of(span.low, span.high, figure.ratioLimits, yRoom, figure.tickFormat);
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
        l.x = FigureAxis::of(finite.minX, finite.maxX, figure.xLimits, room(plotWidth, xPitch, xGap * l.em, labelWidth),
                             figure.tickFormat);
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
    lines.above = lines.above || !factorOf(l.y).isEmpty() || (l.hasRatio && !factorOf(l.ratio).isEmpty());
    lines.below = lines.below || (!factorOf(l.x).isEmpty() && figure.xTitle.isEmpty());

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

    // The factors: the Y axes' on the line above the plot, from its left edge and to its right
    // edge; X's at the right of the line below its labels, beside the X title.
    const double factorTop = plot.top() - l.line - l.labelGap - l.textLine;
    const QString yFactor = factorOf(l.y);
    if (!yFactor.isEmpty())
        l.yFactor = {QRectF(plot.left() - l.line, factorTop, text.width(yFactor), l.textLine), yFactor};
    const QString ratioFactor = l.hasRatio ? factorOf(l.ratio) : QString();
    if (!ratioFactor.isEmpty()) {
        const double width = text.width(ratioFactor);
        l.ratioFactor = {QRectF(plot.right() + 1 + l.line - width, factorTop, width, l.textLine), ratioFactor};
    }
    const QString xFactor = factorOf(l.x);
    if (!xFactor.isEmpty()) {
        const double width = text.width(xFactor);
        const double line = figure.xTitle.isEmpty() ? l.textLine : axisTitleLine;
        const double rowTop = h - edge - line;
        l.xFactor = {QRectF(plot.right() + 1 + l.line - width, rowTop + (line - l.textLine) / 2, width, l.textLine),
                     xFactor};
    }

    // The titles: the title line across the top; the X title centred on the plot, as wide as
    // the picture (and the X factor) allows on both sides of its middle; the side titles beside
    // their labels, centred on the plot's middle, as long as the room between the texts above and
    // the pad allows.
    int y = edge;
    if (!figure.title.isEmpty()) {
        l.title = QRect(edge, y, w - 2 * edge, titleLine);
        y += titleLine + l.titleGap;
    }
    if (l.legendPlace == FigureLayout::LegendPlace::Top) {
        l.legend = QRect(edge, y, w - 2 * edge, legendHeight);
        y += l.legend.height() + l.titleGap;
    }
    if (!figure.xTitle.isEmpty()) {
        const int middle = plot.left() + plot.width() / 2;
        int half = std::max(0, std::min(middle - edge, w - edge - middle));
        if (!xFactor.isEmpty())
            half = std::max(0, std::min(half, int(std::floor(l.xFactor.rect.left() - l.labelGap)) - middle));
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

    // What hides the curves is placed by how much of them it covers.
    const PlotFindings marked = FigureLayout::marked(figure, curves, found);
    const bool inside = l.legendPlace == FigureLayout::LegendPlace::Inside;
    const bool labelled = figure.markMaximum && !figure.markerLabel.isEmpty();
    std::optional<CurveCover> cover;
    if (inside || labelled)
        cover.emplace(curves, found, l.scansMapping(), l.ratioMapping(), plot.size(), l.ratio.logarithmic);
    if (l.legendPlace == FigureLayout::LegendPlace::Top) {
        legendAbove(l, above, oneRow, texts.widths, w);
    } else if (inside) {
        const int room = plot.width() - 2 * emsOf(l, legendInset) - 2 * emsOf(l, legendPadding) - swatchRoom;
        const LegendNames names = LegendNames::fitted(texts.names, std::max(0, room), l.labelPoints, l.dpi, &device);
        l.legendPoints = names.points;
        l.legendLine = int(std::lround(TextMeasure(l.dpi, l.legendPoints, false, &device).height()));
        legendInside(l, figure, names, *cover, curves, found);
    }

    // The marker, and its label clear of every text and the legend.
    if (figure.markMaximum) {
        if (const std::optional<QPointF> local = l.markerAt(marked))
            l.marker = *local + QPointF(plot.topLeft());
    }
    if (l.marker && labelled) {
        const QString label =
            MarkerLabel::textOf(figure.markerLabel, curves.indexOf(marked.best), marked.lowX, marked.ratio);
        MarkerLabel::Room markerRoom;
        markerRoom.plot = QRectF(plot);
        const double g = l.labelGap / 2;
        for (const QVector<FigureLayout::Text> *labels : {&l.xLabels, &l.yLabels, &l.ratioLabels}) {
            for (const FigureLayout::Text &t : *labels)
                markerRoom.taken.append(t.rect.adjusted(-g, -g, g, g));
        }
        for (const FigureLayout::Text *t : {&l.xFactor, &l.yFactor, &l.ratioFactor})
            markerRoom.taken.append(t->rect.adjusted(-g, -g, g, g));
        if (l.legendPlace != FigureLayout::LegendPlace::None)
            markerRoom.taken.append(QRectF(l.legend));
        markerRoom.cover = &*cover;
        markerRoom.lineHeight = l.textLine;
        markerRoom.scale = l.scale;
        markerRoom.ringRadius = (markerRadius + markerPen / 2) * l.scale;
        l.markerLabel = MarkerLabel::placed(label, *l.marker, markerRoom, text);
    }
    return l;
}

} // namespace

PlotFindings FigureLayout::marked(const FigureSettings &figure, const PlotCurves &curves, const PlotFindings &found)
{
    PlotFindings marked = found;
    if (found.hasMax && figure.markAt >= 0 && figure.markAt < found.pairs) {
        const RatioPair pair = curves.ratioPair(figure.markAt);
        marked.best = figure.markAt;
        marked.lowX = pair.lowX;
        marked.highX = pair.highX;
        marked.ratio = pair.ratio();
    }
    return marked;
}
