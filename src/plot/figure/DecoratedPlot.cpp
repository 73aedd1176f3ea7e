#include "plot/figure/DecoratedPlot.h"

#include "plot/AxisMap.h"
#include "plot/AxisTicks.h"
#include "plot/FittedText.h"
#include "plot/LabelRects.h"
#include "plot/LegendBox.h"
#include "plot/PixelMap.h"
#include "plot/PlotCurves.h"
#include "plot/PlotMapping.h"
#include "plot/figure/CurveCrossings.h"
#include "plot/figure/FigureLayout.h"
#include "scan/MaxLabels.h"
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
// A tick per eight text lines of the plot's width, and per four of its height.
constexpr double xTickLines = 8.0;
constexpr double yTickLines = 4.0;
// Lengths at 96 DPI: the least air between two labels, the marker's radius and pen, the
// marker's distance from its label.
constexpr double labelGap = 4.0;
constexpr double markerRadius = 4.5;
constexpr double markerPen = 1.5;
constexpr double markerLabelGap = 4.0;

constexpr int centred = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int rightCentred = Qt::AlignRight | Qt::AlignVCenter;

// Everything one painting of the decorations uses: the painter, the layout, the colours and the
// list of rectangles that labels have taken, which grows through the painting so that no label
// covers an earlier one.
struct Decorations
{
    QPainter *painter;
    const DecoratedPlot::Figure &figure;
    const FigureLayout &layout;
    const ScanPlotColors &colors;
    const LegendBox::Colors legendColors;
    QVector<QRectF> labelRects;

    QFont font(double points, bool bold = false) const
    {
        return DecoratedPlot::textFont(painter, figure.dpi, points, bold);
    }
    double gap() const { return labelGap * layout.scale; }

    // Draws text into rect, shrunk to rect's width when it is wider, and notes the rectangle it
    // takes, widened by the label gap. A label that yields is left out when that rectangle would
    // overlap one drawn before. Returns the rectangle taken, or a null one when nothing is drawn.
    QRectF label(const QRectF &rect, int flags, QFont font, const QString &text, const QColor &color,
                 bool yields = true)
    {
        painter->setFont(font);
        const double fitting =
            FittedText::pointSize(painter, QRectF(rect.x(), rect.y(), rect.width(), 0.0), font, flags, text);
        if (fitting < font.pointSizeF())
            font.setPointSizeF(fitting);
        painter->setFont(font);
        const QRectF taken = FittedText::rect(painter, rect, font, flags, 0, text);
        const double g = gap() / 2;
        if (yields && overlapsLabel(labelRects, taken.adjusted(-g, -g, g, g)))
            return QRectF();
        labelRects.append(taken.adjusted(-g, -g, g, g));
        painter->setPen(color);
        FittedText::draw(painter, rect, font, flags, 0, text);
        return taken;
    }

    // One line of text that yields to nothing, elided in the middle to rect's width, so that it
    // keeps its size.
    void line(const QRectF &rect, int flags, const QFont &font, const QString &text, const QColor &color)
    {
        const QString shown = QFontMetricsF(font, painter->device()).elidedText(text, Qt::ElideMiddle, rect.width());
        label(rect, flags, font, shown, color, false);
    }

    // A title read upward, centred in a vertical strip.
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
        painter->drawText(along, centred, shown);
        painter->restore();
        labelRects.append(taken);
    }

    void titles();
    void sideTitles(const PlotFindings &found, double yLabelsLeft, double ratioLabelsRight);
    void legend(bool ratio);
    void xTicks(const PlotMapping &mapping);
    // Ticks of the mapping's Y range. Returns the outer edge of the labels drawn: the leftmost on
    // the left side, the rightmost on the right; the tick marks' outer end where none is drawn.
    double yTicks(const PlotMapping &mapping, bool right);
    void frame();
    void maximum(const PlotCurves &curves, const PlotFindings &found);
};

void Decorations::titles()
{
    const QColor &text = legendColors.text;
    if (!figure.title.isEmpty())
        line(layout.title, centred, font(FigureLayout::titlePoints, true), figure.title, text);
    if (!figure.xTitle.isEmpty())
        line(layout.xTitle, centred, font(FigureLayout::axisTitlePoints), figure.xTitle, text);
}

void Decorations::sideTitles(const PlotFindings &found, double yLabelsLeft, double ratioLabelsRight)
{
    // Each beside the outer edge of its tick labels, and never farther out than its strip.
    const QFont titleFont = font(FigureLayout::axisTitlePoints);
    if (!figure.yTitle.isEmpty()) {
        QRect strip = layout.yTitle;
        strip.moveRight(std::max(strip.right(), int(std::floor(yLabelsLeft)) - layout.titleGap - 1));
        upwardLine(strip, titleFont, figure.yTitle, legendColors.text);
    }
    if (!figure.ratioTitle.isEmpty() && found.hasMax) {
        QRect strip = layout.ratioTitle;
        strip.moveLeft(std::min(strip.left(), int(std::ceil(ratioLabelsRight)) + layout.titleGap));
        upwardLine(strip, titleFont, figure.ratioTitle, colors.ratio);
    }
}

void Decorations::legend(bool ratio)
{
    // Each entry a box in its curve's colour and a text. In one row, entries that all fit at their
    // own width are centred over the plot, or over the row where the plot is narrower; else the
    // row is shared out, each text getting at most an equal part of what the others leave. In one
    // row per entry, the entries are centred as one block. A text longer than its room is elided
    // in the middle.
    struct Entry
    {
        QColor color;
        QString text;
        double width = 0.0; // of the text
    };
    QVector<Entry> entries{{colors.low, figure.legend.low}, {colors.high, figure.legend.high}};
    if (ratio)
        entries.append({colors.ratio, figure.legend.ratio});
    const QFont textFont = font(FigureLayout::labelPoints);
    const QFontMetricsF metrics(textFont, painter->device());
    const double boxRoom = layout.legendBox + layout.legendBoxGap;
    const QRect &area = layout.legend;
    const bool oneRow = layout.legendRows == 1;
    double room = oneRow ? area.width() - entries.size() * boxRoom - (entries.size() - 1) * layout.legendEntryGap
                         : area.width() - boxRoom;
    double natural = 0.0;
    for (Entry &e : entries) {
        e.width = std::ceil(metrics.horizontalAdvance(e.text));
        natural += e.width;
        if (!oneRow)
            e.width = std::min(e.width, room);
    }
    if (oneRow && natural > room) {
        QVector<Entry *> open;
        for (Entry &e : entries)
            open.append(&e);
        std::sort(open.begin(), open.end(), [](const Entry *a, const Entry *b) { return a->width < b->width; });
        for (int i = 0; i < open.size(); ++i) {
            const double share = std::floor(room / (open.size() - i));
            open[i]->width = std::min(open[i]->width, share);
            room -= open[i]->width;
        }
    }
    double total = oneRow ? (entries.size() - 1) * layout.legendEntryGap : 0.0;
    for (const Entry &e : entries)
        total = oneRow ? total + boxRoom + e.width : std::max(total, boxRoom + e.width);
    const QRect &plot = layout.plot;
    const double over = total <= plot.width() ? plot.left() + plot.width() / 2.0 : area.left() + area.width() / 2.0;
    const int left = int(std::max(double(area.left()), std::floor(over - total / 2.0)));

    int x = left;
    int top = area.top();
    for (const Entry &e : entries) {
        const QRect box(x, top + (layout.legendRow - layout.legendBox) / 2, layout.legendBox, layout.legendBox);
        LegendBox::drawBox(painter, {legendColors.line, e.color, legendColors.off, legendColors.text}, true, box,
                           layout.line);
        labelRects.append(QRectF(box.adjusted(0, 0, layout.line, layout.line)));
        const QRectF textRect(x + boxRoom, top, e.width, layout.legendRow);
        line(textRect, leftCentred, textFont, e.text, legendColors.text);
        if (oneRow) {
            x += int(boxRoom + e.width) + layout.legendEntryGap;
        } else {
            top += layout.legendRow;
        }
    }
}

void Decorations::frame()
{
    // Bands just outside the plot, so that the curves keep every pixel of it.
    const QRect &p = layout.plot;
    const int w = layout.line;
    painter->fillRect(QRect(p.left() - w, p.top() - w, p.width() + 2 * w, w), frameColor);
    painter->fillRect(QRect(p.left() - w, p.bottom() + 1, p.width() + 2 * w, w), frameColor);
    painter->fillRect(QRect(p.left() - w, p.top(), w, p.height()), frameColor);
    painter->fillRect(QRect(p.right() + 1, p.top(), w, p.height()), frameColor);
}

void Decorations::xTicks(const PlotMapping &mapping)
{
    const QRect &plot = layout.plot;
    // The same mapping and truncation as the curves, so that a tick sits under its data.
    const AxisMap axis = mapping.xMap();
    const double low = mapping.valX0, high = mapping.valX1;
    const int markTop = plot.bottom() + 1 + layout.line;
    const QFont textFont = font(FigureLayout::labelPoints);
    const AxisTicks ticks = AxisTicks::of(low, high, plot.width(), layout.textLine, xTickLines);
    for (int i = 0; i < ticks.values.size(); ++i) {
        const double value = ticks.values[i];
        const int x = plot.left() + PixelMap::placed(axis.transform(value), plot.width() / 2);
        painter->fillRect(QRect(x - (layout.line - 1) / 2, markTop, layout.line, layout.tick), frameColor);
        const QRectF rect(x + 0.5 - layout.xLabelRoom / 2.0, markTop + layout.tick + layout.tickGap, layout.xLabelRoom,
                          layout.textLine);
        label(rect, centred, textFont, ticks.labels[i], legendColors.text);
    }
}

double Decorations::yTicks(const PlotMapping &mapping, bool right)
{
    const QRect &plot = layout.plot;
    const AxisMap axis = mapping.yMap();
    const double low = mapping.valY0, high = mapping.valY1;
    const int markStart = right ? plot.right() + 1 + layout.line : plot.left() - layout.line - layout.tick;
    const int labelStart = right ? markStart + layout.tick + layout.tickGap
                                 : markStart - layout.tickGap - layout.yLabelRoom;
    const QFont textFont = font(FigureLayout::labelPoints);
    const AxisTicks ticks = AxisTicks::of(low, high, plot.height(), layout.textLine, yTickLines);
    double outer = right ? markStart + layout.tick : markStart;
    for (int i = 0; i < ticks.values.size(); ++i) {
        const double value = ticks.values[i];
        const int y = plot.top() + PixelMap::placed(axis.transform(value), plot.height() / 2);
        painter->fillRect(QRect(markStart, y - (layout.line - 1) / 2, layout.tick, layout.line), frameColor);
        const QRectF rect(labelStart, y + 0.5 - layout.textLine / 2.0, layout.yLabelRoom, layout.textLine);
        const QRectF taken = label(rect, right ? leftCentred : rightCentred, textFont, ticks.labels[i],
                                   legendColors.text);
        if (!taken.isNull())
            outer = right ? std::max(outer, taken.right()) : std::min(outer, taken.left());
    }
    return outer;
}

void Decorations::maximum(const PlotCurves &curves, const PlotFindings &found)
{
    const QRect &plot = layout.plot;
    const PlotMapping mapping = PlotMapping::ratio(plot.width(), plot.height(), found);
    const AxisMap x = mapping.xMap();
    const AxisMap y = mapping.yMap();
    // On the pixel the ratio curve passes through there.
    const QPointF local(PixelMap::placed(x.transform(found.lowX), plot.width() / 2) + 0.5,
                        PixelMap::placed(y.transform(found.ratio), plot.height() / 2) + 0.5);
    const QPointF centre = local + QPointF(plot.topLeft());
    const double radius = markerRadius * layout.scale;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QBrush(colors.ratio), markerPen * layout.scale));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(centre, radius, radius);
    painter->restore();

    // The label goes to the place next to the marker, inside the plot and clear of every other
    // label, where it crosses the fewest curve segments; on a tie, the earlier place.
    const MaxLabels texts = MaxLabels::of(curves.indexOf(found.best), found.lowX, found.highX);
    const QFont textFont = font(FigureLayout::labelPoints);
    const QFontMetricsF metrics(textFont, painter->device());
    const CurveCrossings crossings(curves, found, plot.size());
    const QRectF inside(plot);
    // Places beside the marker, then farther off in steps of a text line down or up and of two
    // lines sideways, nearest first; a place that juts out of the plot sideways is moved in. The
    // label is one line, or two where the plot is too narrow for one.
    const double d = 0.7 * (radius + markerLabelGap * layout.scale);
    int best = std::numeric_limits<int>::max();
    QRectF chosen;
    QString chosenText;
    for (const QString &text : {QStringLiteral("maximum: index %1, X = %2").arg(texts.index, texts.lowX),
                                QStringLiteral("maximum\nindex %1, X = %2").arg(texts.index, texts.lowX)}) {
        const int lines = text.count(QLatin1Char('\n')) + 1;
        double width = 0.0;
        for (const QString &part : text.split(QLatin1Char('\n')))
            width = std::max(width, std::ceil(metrics.horizontalAdvance(part)) + 2 * layout.scale);
        const QSizeF size(width, lines * layout.textLine);
        if (size.width() > inside.width())
            continue;
        struct Place
        {
            QPointF corner; // top left, relative to the marker's centre
            double distance;
        };
        const double w = size.width(), h = layout.textLine;
        QVector<Place> places;
        for (int down = 0; down < 4; ++down) {
            for (int aside = 0; aside < 4; ++aside) {
                const double dx = d + aside * 2 * h, dy = d + down * h;
                const double distance = std::hypot(dx, dy);
                places << Place{{dx, dy}, distance} << Place{{-dx - w, dy}, distance}
                       << Place{{dx, -dy - size.height()}, distance} << Place{{-dx - w, -dy - size.height()}, distance};
            }
        }
        std::stable_sort(places.begin(), places.end(),
                         [](const Place &a, const Place &b) { return a.distance < b.distance; });
        for (const Place &place : places) {
            QRectF rect(centre + place.corner, size);
            rect.moveLeft(std::clamp(rect.left(), inside.left(), inside.right() + 1 - w));
            if (!inside.contains(rect) || overlapsLabel(labelRects, rect))
                continue;
            const int n = crossings.count(rect.translated(-inside.topLeft()), best);
            if (n < best) {
                best = n;
                chosen = rect;
                chosenText = text;
            }
            if (best == 0)
                break;
        }
        if (best == 0)
            break;
    }
    if (chosen.isNull())
        return;
    // Over a curve, a pale ground keeps the text readable and the curve seen through it.
    if (best > 0)
        painter->fillRect(chosen, QColor(255, 255, 255, 210));
    label(chosen, centred, textFont, chosenText, legendColors.text);
}

} // namespace

DecoratedPlot::Figure::Figure(const Legend &legend)
    : legend(legend)
    , markMaximum(false)
{
}

QStringList DecoratedPlot::fontFamilies()
{
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")};
}

QFont DecoratedPlot::textFont(const QPainter *painter, int dpi, double points, bool bold)
{
    const QStringList families = fontFamilies();
    QFont font(families.constFirst());
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    const int deviceDpi = painter->device()->logicalDpiY();
    font.setPointSizeF(points * dpi / (deviceDpi > 0 ? deviceDpi : dpi));
    return font;
}

QRect DecoratedPlot::plotRect() const
{
    return FigureLayout::of(size, figure).plot;
}

PlotFindings DecoratedPlot::paint(QPainter *painter, const ScanSet &low, const ScanSet &high,
                                  const ScanPlotColors &colors) const
{
    return paint(painter, PlotCurves(low, high), colors);
}

PlotFindings DecoratedPlot::paint(QPainter *painter, const PlotCurves &curves, const ScanPlotColors &colors) const
{
    const ScanSet &low = curves.low;
    const ScanSet &high = curves.high;
    painter->save();
    painter->fillRect(QRect(QPoint(0, 0), size), QColor(255, 255, 255));
    if (!fits()) {
        painter->restore();
        return PlotFindings();
    }
    const FigureLayout layout = FigureLayout::of(size, figure);
    const QRect plot = layout.plot;
    ScanPlotColors pens = colors;
    pens.lineWidth = lineWidth(figure.dpi);

    // The curves are painted into the plot's rectangle as a view of its size paints them, cut
    // off at its edges in the same way by the clip.
    PlotFindings found;
    {
        painter->save();
        painter->translate(plot.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), plot.size()));
        found = paintScanPlot(painter, plot.width(), plot.height(), curves, pens);
        painter->restore();
    }

    Decorations decorations{painter, figure, layout, pens, LegendBox::defaultColors(), {}};
    decorations.frame();
    // Titles and legend first: tick labels give way to them, and the marker's label to all.
    // The side titles go beside the tick labels, once these are known.
    decorations.titles();
    decorations.legend(low.loaded && high.loaded);
    const PlotMapping scans = PlotMapping::scans(plot.width(), plot.height(), found.scans);
    decorations.xTicks(scans);
    const double yLabelsLeft = decorations.yTicks(scans, false);
    const double ratioLabelsRight = found.hasMax
        ? decorations.yTicks(PlotMapping::ratio(plot.width(), plot.height(), found), true)
        : plot.right() + 1.0;
    decorations.sideTitles(found, yLabelsLeft, ratioLabelsRight);
    PlotFindings marked = found;
    if (found.hasMax && figure.markAt >= 0 && figure.markAt < found.pairs) {
        const QPointF &low = curves.ratioLow.points.at(figure.markAt);
        const QPointF &high = curves.ratioHigh.points.at(figure.markAt);
        marked.best = figure.markAt;
        marked.lowX = low.x();
        marked.highX = high.x();
        marked.ratio = scanRatio(low.y(), high.y());
    }
    if (marked.hasMax && figure.markMaximum && std::isfinite(marked.ratio))
        decorations.maximum(curves, marked);
    painter->restore();
    return found;
}
