#include "plot/view/ScanView.h"

#include "platform/Failure.h"
#include "plot/ScanPlot.h"
#include "platform/TimingLog.h"
#include "plot/view/ViewControls.h"

#include <QStylePainter>

#include <algorithm>
#include <optional>

namespace {

// Keeps in the chart coordinates what a painting at w x h leaves: its pixel rectangle, and the
// value range it mapped with last, where it mapped anything.
void keepMapping(ChCoord &coord, int w, int h, const ScanSet &low, const ScanSet &high, const PlotFindings &found)
{
    coord.setPixelRect(0, 0, w, h);
    ScanPlot plot(low, high);
    plot.found = &found;
    if (const std::optional<PlotMapping> mapping = plot.lastMapping(QSize(w, h)))
        coord.setValueRange(mapping->valX0, mapping->valY0, mapping->valX1, mapping->valY1);
}

} // namespace

ScanView::ScanView(QWidget *parent)
    : QFrame(parent)
{
    setupUi(this);
    backColor = QColor(255, 255, 255);
    foreColor = QColor(0, 0, 0);
    const ScanPlotColors colors = ScanPlotColors::defaults();
    ratioColor = colors.ratio;
    lowColor = colors.low;
    highColor = colors.high;
    viewControls = new ViewControls(this);
}

ScanView::~ScanView() = default;

void ScanView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    timingMark("painting");
    // The whole widget is repainted every time; the frame's own painting is replaced.
    QStylePainter painter(this);
    if (!shownModes.axes || !drawFigure(&painter)) {
        shownLayout.reset();
        if (canKeepPicture())
            drawKeptPicture(&painter);
        else
            drawScans(&painter);
    }
    timingMark("painted");
    viewControls->painted();
}

bool ScanView::canKeepPicture() const
{
    return scanSets && devicePixelRatioF() == 1.0 && lowColor.alpha() == 255 && highColor.alpha() == 255
        && ratioColor.alpha() == 255;
}

void ScanView::drawKeptPicture(QPainter *painter)
{
    findings.of(scanSets[0], scanSets[1]);
    const ShownRatio *byX = ratioByX();
    const unsigned shown = byX ? byX->revision() : 0;
    const QRgb colors[3] = {lowColor.rgba(), highColor.rgba(), ratioColor.rgba()};
    const bool same = !kept.image.isNull() && !kept.figure && kept.revision == findings.revision()
        && kept.shown == shown && kept.size == size() && std::equal(colors, colors + 3, kept.colors);
    if (same) {
        // What the painting would leave and report, without the pass over the points.
        finishPlain(width(), height());
    } else {
        QImage image(size(), QImage::Format_RGB32);
        QPainter imagePainter;
        if (image.isNull() || !imagePainter.begin(&image)) {
            kept = KeptPicture(); // no memory for a copy: paint directly
            drawScans(painter);
            return;
        }
        drawScans(&imagePainter);
        imagePainter.end();
        kept = {false, findings.revision(), shown, size(), {colors[0], colors[1], colors[2]}, image};
    }
    painter->drawImage(0, 0, kept.image);
}

void ScanView::drawScans(QPainter *painter)
{
    if (!scanSets) { // nothing to read yet: background only
        painter->fillRect(rect(), QColor(255, 255, 255));
        return;
    }
    if (const ShownRatio *byX = ratioByX()) {
        ScanPlot plot(byX->curves());
        plot.colors = colors();
        plot.found = &byX->findings();
        plot.paint(painter, size());
    } else {
        ScanPlot plot(scanSets[0], scanSets[1]);
        plot.colors = colors();
        plot.found = &findings.of(scanSets[0], scanSets[1]);
        plot.paint(painter, size());
    }
    finishPlain(width(), height());
}

void ScanView::finishPlain(int w, int h)
{
    const ScanSet &low = scanSets[0];
    const ScanSet &high = scanSets[1];
    shownPlot = low.loaded || high.loaded ? QRect(0, 0, w, h) : QRect();
    if (const ShownRatio *byX = ratioByX()) {
        const PlotFindings &found = byX->findings();
        const PlotCurves curves = byX->curves();
        keepMapping(coord, w, h, curves.low, curves.high, found);
        shownScans = PlotMapping::scans(w, h, found.scans);
        reportMaximum(*byX);
        return;
    }
    const PlotFindings &found = findings.of(low, high);
    keepMapping(coord, w, h, low, high, found);
    shownScans = shownPlot.isEmpty() ? std::nullopt : std::optional<PlotMapping>(PlotMapping::scans(w, h, found.scans));
    // The maximum searched within a window is the axes' alone: here every point is shown.
    if (found.hasMax)
        emit maxP(found.best, found.lowX, found.highX);
}

bool ScanView::drawFigure(QPainter *painter)
{
    if (!scanSets || (!scanSets[0].loaded && !scanSets[1].loaded))
        return false;
    const ShownRatio &shown = shownRatio();
    const bool paired = shown.paired();
    const PlotCurves curves = paired ? shown.curves() : PlotCurves(scanSets[0], scanSets[1]);
    const PlotFindings &found = paired ? shown.findings() : findings.of(scanSets[0], scanSets[1]);
    const unsigned made = paired ? shown.revision() : findings.revision();

    // Kept as the plain painting is: an exposure copies the figure.
    const QRgb colors[3] = {lowColor.rgba(), highColor.rgba(), ratioColor.rgba()};
    const bool same = shownLayout && kept.figure && kept.revision == made && kept.shown == shownRevision
        && kept.size == size() && std::equal(colors, colors + 3, kept.colors) && devicePixelRatioF() == 1.0;
    if (!same) {
        FigureLayout layout;
        const QImage image = figure(size(), shown).image(curves, nullptr, &found, &layout);
        if (image.isNull())
            return false;
        kept = {true, made, shownRevision, size(), {colors[0], colors[1], colors[2]}, image};
        shownLayout = layout;
    }
    painter->drawImage(0, 0, kept.image);

    // The chart coordinates hold the scans' axes on the plot, and at home their range as the
    // home range that zooming returns to.
    const FigureLayout &layout = *shownLayout;
    const QRect &plot = layout.plot;
    shownPlot = plot;
    shownScans = PlotMapping{double(plot.left()), double(plot.top()), double(plot.left() + plot.width()),
                             double(plot.top() + plot.height()), layout.x.low, layout.y.low, layout.x.high,
                             layout.y.high};
    coord.setPixelRect(shownScans->pixX0, shownScans->pixY0, shownScans->pixX1, shownScans->pixY1);
    coord.setValueRange(layout.x.low, layout.y.low, layout.x.high, layout.y.high);
    if (zoom.isHome())
        coord.setHomeRange(layout.x.low, layout.y.low, layout.x.high, layout.y.high);
    if (paired)
        reportMaximum(shown);
    return true;
}

void ScanView::reportMaximum(const ShownRatio &shown)
{
    const RatioMaximum &maximum = shown.maximum();
    if (maximum.found)
        emit maxP(maximum.pair.index, maximum.pair.lowX, maximum.pair.highX);
}

const ShownRatio *ScanView::ratioByX()
{
    if (!shownModes.pairByX || !scanSets)
        return nullptr;
    const ShownRatio &shown = shownRatio();
    return shown.paired() && shown.pairs().pairing() == RatioPairs::Pairing::ByX ? &shown : nullptr;
}

ShownRatio::Request ScanView::ratioRequest() const
{
    // The X range shown bounds the search only where the axes show less than everything.
    return {shownModes.pairByX ? RatioPairs::Pairing::ByX : RatioPairs::Pairing::ByIndex,
            shownModes.searchVisible && shownModes.axes ? zoom.xWindow() : XWindow()};
}

const ShownRatio &ScanView::shownRatio()
{
    if (scanSets)
        ratio.update(scanSets[0], scanSets[1], ratioRequest());
    return ratio;
}

void ScanView::scansChanging()
{
    ratio.release();
    nearest = NearestX();
    nearestPoints = nullptr;
    nearestCount = -1;
}

PlotPicture ScanView::figure(QSize size, const ShownRatio &shown) const
{
    const bool byX = shown.paired() && shown.pairs().pairing() == RatioPairs::Pairing::ByX;
    PlotPicture picture;
    picture.size = size;
    picture.decorate = true;
    picture.figure = FigureTitles::of(titles[0], titles[1], byX);
    if (shown.paired())
        picture.figure.markAt = shown.markAt();
    if (shownModes.axes) {
        picture.figure.xLimits = zoom.x;
        picture.figure.yLimits = zoom.y;
        picture.figure.ratioLimits = zoom.ratio;
    }
    picture.colors = colors();
    return picture;
}

QByteArray ScanView::renderFigure(FigureFormat::Id format, QSize size, QString *error)
{
    if (!scanSets) {
        fail(error, QStringLiteral("there is nothing to draw"));
        return QByteArray();
    }
    const ShownRatio &shown = shownRatio();
    const PlotCurves curves = shown.paired() ? shown.curves() : PlotCurves(scanSets[0], scanSets[1]);
    return figure(size, shown).render(format, curves, error);
}

void ScanView::setModes(const Modes &modes)
{
    const bool leavesAxes = shownModes.axes && !modes.axes;
    shownModes = modes;
    setMouseTracking(modes.readout);
    if (leavesAxes && zoomed()) {
        zoomHome();
        return;
    }
    shownChanged();
}

void ScanView::setFigureScans(const FigureTitles::Scan &low, const FigureTitles::Scan &high)
{
    titles[0] = low;
    titles[1] = high;
    shownChanged();
}

void ScanView::shownChanged()
{
    ++shownRevision;
    update();
}

bool ScanView::zoomTo(const QRect &rect)
{
    if (!shownModes.axes || !shownLayout)
        return false;
    const QRectF local = QRectF(rect.normalized().intersected(shownLayout->plot)).translated(-shownLayout->plot.topLeft());
    return zoomInto(ZoomRange::ofRect(*shownLayout, local));
}

bool ScanView::zoomAround(const QPointF &at, double factor)
{
    if (!shownModes.axes || !shownLayout || !QRectF(shownLayout->plot).contains(at))
        return false;
    return zoomInto(ZoomRange::around(*shownLayout, at - QPointF(shownLayout->plot.topLeft()), factor));
}

bool ScanView::zoomInto(const std::optional<ZoomRange> &range)
{
    if (!range)
        return false;
    zoom = *range;
    shownChanged();
    emit viewControls->zoomChanged(true);
    return true;
}

void ScanView::zoomHome()
{
    if (!zoomed())
        return;
    coord.restoreHome();
    zoom = ZoomRange();
    shownChanged();
    emit viewControls->zoomChanged(false);
}

std::optional<CursorReadout> ScanView::readoutAt(const QPointF &pixel)
{
    if (!scanSets || !shownScans || shownPlot.isEmpty() || !QRectF(shownPlot).contains(pixel))
        return std::nullopt;
    const ScanSet &low = scanSets[0];
    if (nearestPoints != low.points.constData() || nearestCount != low.points.size()) {
        nearest = low.loaded ? NearestX(low.points) : NearestX();
        nearestPoints = low.points.constData();
        nearestCount = low.points.size();
    }
    const ShownRatio &shown = shownRatio();
    return CursorReadout::at(pixel, *shownScans, low.loaded ? low.points : QVector<QPointF>(), nearest, &shown);
}
