/*
 * Paints the scans and their ratio, either as the decorated figure or as a plain picture, and
 * answers zoom and readout requests against what was last painted. The modes, the denominator
 * bound and the zoom are the inputs: a change to one of them goes through shownChanged, which
 * renews the request to the comparison and schedules a repaint. The painting leaves behind the
 * plot rectangle, the scans' mapping and, for the figure, its layout. Zooming and the readout turn
 * pixels into values through these, so they refuse until a suitable painting has taken place.
 */
#include "plot/view/ScanView.h"

#include "platform/Failure.h"
#include "platform/TimingLog.h"
#include "plot/EventPosition.h"
#include "plot/ScanPlot.h"
#include "plot/figure/FigureTitles.h"
#include "plot/view/ViewControls.h"

#include <QStylePainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Keeps in the chart coordinates what a painting of the curves at w x h leaves: its pixel
// rectangle, and the value range it mapped with last, where it mapped anything.
void keepMapping(ChCoord &coord, int w, int h, const PlotCurves &curves, const PlotFindings &found)
{
    // The pixel rectangle is set in any case, but with no mapping the value range of an earlier
    // painting stays.
    coord.setPixelRect(0, 0, w, h);
    ScanPlot plot(curves);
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
    // The controls reach the view through these functions alone. Each reads the view's state when
    // called, so a change of mode or layout need not be passed on to the controls.
    ViewControls::View served;
    served.axes = [this] { return shownModes.axes; };
    served.readout = [this] { return shownModes.readout; };
    served.plotRect = [this] { return plotRect(); };
    served.readoutAt = [this](const QPointF &at) { return readoutAt(at); };
    served.zoomTo = [this](const QRect &rect) { return zoomTo(rect); };
    served.zoomAround = [this](const QPointF &at, double factor) { return zoomAround(at, factor); };
    served.zoomHome = [this] { zoomHome(); };
    served.axisAt = [this](const QPointF &at) { return axisAt(at); };
    served.zoomAxisTo = [this](ZoomRange::Axis axis, double from, double to) { return zoomAxisTo(axis, from, to); };
    served.zoomAxisAround = [this](ZoomRange::Axis axis, double at, double factor) {
        return zoomAxisAround(axis, at, factor);
    };
    viewControls = new ViewControls(this, served);
    askRatio();
}

ScanView::~ScanView() = default;

// Null goes back to the view's own comparison. The one now in use is given the request at once,
// because earlier requests went to the other one.
void ScanView::setComparison(Comparison *comparison)
{
    given = comparison;
    askRatio();
}

const Comparison &ScanView::comparison() const
{
    // shown() may point the view's own comparison at the scans, so it is not const, though what
    // the view shows does not change by it.
    return const_cast<ScanView *>(this)->shown();
}

Comparison &ScanView::shown()
{
    if (given)
        return *given;
    // Set again on each call, because scanSets is a public field the owner can assign at any time
    // without telling the view.
    own.setScans(scanSets ? &scanSets[0] : nullptr, scanSets ? &scanSets[1] : nullptr);
    return own;
}

void ScanView::askRatio()
{
    // Starts from the request the comparison already has, so that fields not assigned below keep
    // their values.
    Comparison::Request request = shown().request();
    request.pairing = shownModes.pairByX ? RatioPairs::Pairing::ByX : RatioPairs::Pairing::ByIndex;
    // The X range shown bounds the search only where the axes show less than everything.
    request.window = shownModes.searchVisible && shownModes.axes ? zoom.xWindow() : XWindow();
    // Cleared first, or a bound that has since been removed would live on in the request copied
    // above.
    request.minDenominator.reset();
    request.minDenominatorPercent = false;
    if (shownBound) {
        request.minDenominator = shownBound->value;
        request.minDenominatorPercent = shownBound->percent;
    }
    // The window shows the whole scans, and a ratio whatever its modes ask.
    request.fallBack = true;
    request.curvesWithinWindow = false;
    shown().setRequest(request);
}

void ScanView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    timingMark("painting");
    // The whole widget is repainted every time; the frame's own painting is replaced.
    QStylePainter painter(this);
    // The figure is tried in axes mode alone. When it cannot be made, the plain painting takes its
    // place and the layout is dropped, so that zooms are refused rather than worked out from axes
    // no longer on screen.
    if (!shownModes.axes || !drawFigure(&painter)) {
        shownLayout.reset();
        if (canKeepPicture(&painter))
            drawKeptPicture(&painter);
        else
            drawScans(&painter);
    }
    timingMark("painted");
    // Comes after the drawing, because the controls may ask for a readout at once and that needs
    // the mapping just left behind.
    viewControls->painted();
}

bool ScanView::canKeepPicture(const QPainter *painter) const
{
    // Ratios of 1 and 2 pass; 1.25 does not, as its whole part is 1, and such a device is painted
    // directly. Without scan sets there is only a background, which is not worth keeping.
    const qreal ratio = paintedPixelRatio(painter);
    return scanSets && ratio >= 1.0 && ratio == std::trunc(ratio) && lowColor.alpha() == 255
        && highColor.alpha() == 255 && ratioColor.alpha() == 255;
}

// Each way through here runs finishPlain once, directly for a copy or else within drawScans, so a
// repaint that merely copies reports the maximum too.
void ScanView::drawKeptPicture(QPainter *painter)
{
    const unsigned made = shown().revision();
    const QRgb colors[3] = {lowColor.rgba(), highColor.rgba(), ratioColor.rgba()};
    const qreal ratio = paintedPixelRatio(painter);
    // The same slot also holds the axes mode's figure, so its kind is part of the test: after the
    // axes are switched off, a kept figure does not match and the plain picture is painted anew.
    const bool same = !kept.image.isNull() && !kept.figure && kept.revision == made && kept.size == size()
        && kept.ratio == ratio && std::equal(colors, colors + 3, kept.colors);
    if (same) {
        // What the painting would leave and report, without the pass over the points.
        finishPlain(width(), height());
    } else {
        // At the device's own ratio, so that the copy lands pixel for pixel.
        const int scale = int(ratio);
        // A view of 400 by 300 at ratio 2 gets an image of 800 by 600. Setting the ratio on the
        // image lets drawScans go on working in the view's 400 by 300.
        QImage image(size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter imagePainter;
        if (image.isNull() || !imagePainter.begin(&image)) {
            kept = KeptPicture(); // no memory for a copy: paint directly
            drawScans(painter);
            return;
        }
        drawScans(&imagePainter);
        // Ended before the image is stored, since a QImage that is still being painted on is
        // copied in full instead of shared.
        imagePainter.end();
        kept = {false, made, 0, size(), ratio, {colors[0], colors[1], colors[2]}, image};
    }
    painter->drawImage(0, 0, kept.image);
}

void ScanView::drawScans(QPainter *painter)
{
    // Returns before finishPlain, which reads both scan sets without a check of its own.
    if (!scanSets) { // nothing to read yet: background only
        painter->fillRect(rect(), QColor(255, 255, 255));
        return;
    }
    // By index the comparison's curves are the scans themselves; by X, where it can be had, the
    // low points and the high Y interpolated at their X.
    const Comparison &compared = shown();
    ScanPlot plot(compared.curves());
    plot.colors = colors();
    // Hands over the findings the comparison already has, the same ones finishPlain reads the
    // maximum from.
    plot.found = &compared.findings();
    plot.paint(painter, size());
    finishPlain(width(), height());
}

void ScanView::finishPlain(int w, int h)
{
    const Comparison &compared = shown();
    const PlotFindings &found = compared.findings();
    // One loaded scan is enough for a plot. With none the rectangle is empty, and readoutAt then
    // gives nothing anywhere.
    shownPlot = scanSets[0].loaded || scanSets[1].loaded ? QRect(0, 0, w, h) : QRect();
    keepMapping(coord, w, h, compared.curves(), found);
    // The readout gets the scans' own mapping, apart from coord, which holds whichever mapping the
    // painting used last.
    shownScans = shownPlot.isEmpty() ? std::nullopt : std::optional<PlotMapping>(PlotMapping::scans(w, h, found.scans));
    // Looks at the pairing the comparison really has, not the one the modes ask for, since the
    // request allows falling back. By X, or with a bound, the maximum comes from the comparison,
    // because it may differ from the one among all pairs by index.
    if (compared.paired() && (compared.pairs().pairing() == RatioPairs::Pairing::ByX || shownBound)) {
        reportMaximum(compared);
        return;
    }
    // By index with every pair the painting shows every point and reports their maximum, the one
    // its own findings hold: the maximum searched within a window is the axes' alone.
    if (found.hasMax)
        emit maxP(found.best, found.lowX, found.highX);
}

bool ScanView::drawFigure(QPainter *painter)
{
    if (!scanSets || (!scanSets[0].loaded && !scanSets[1].loaded))
        return false;
    const Comparison &compared = shown();
    const PlotCurves curves = compared.curves();
    const PlotFindings &found = compared.findings();
    const unsigned made = compared.revision();

    // Kept as the plain painting is: an exposure copies the figure.
    const QRgb colors[3] = {lowColor.rgba(), highColor.rgba(), ratioColor.rgba()};
    // The layout must be there as well as the image, since the code below reads it, and paintEvent
    // clears it whenever the plain painting stood in. The count in shownRevision covers the modes,
    // the bound and the zoom.
    const bool same = shownLayout && kept.figure && kept.revision == made && kept.shown == shownRevision
        && kept.size == size() && std::equal(colors, colors + 3, kept.colors) && paintedPixelRatio(painter) == 1.0;
    if (!same) {
        FigureLayout layout;
        const QImage image = figure(size(), compared).image(curves, nullptr, &found, &layout);
        // Leaves before the kept picture or the layout is replaced, so those two change together
        // or not at all.
        if (image.isNull())
            return false;
        kept = {true, made, shownRevision, size(), 1.0, {colors[0], colors[1], colors[2]}, image};
        shownLayout = layout;
    }
    painter->drawImage(0, 0, kept.image);

    // The chart coordinates hold the scans' axes on the plot, and at home their range as the
    // home range that zooming returns to.
    const FigureLayout &layout = *shownLayout;
    const QRect &plot = layout.plot;
    shownPlot = plot;
    // The far edges are left plus width and top plus height, because QRect::right() and bottom()
    // name the last pixel inside. A plot at 50 that is 400 wide ends at 450 here, where right()
    // gives 449.
    shownScans = PlotMapping{double(plot.left()), double(plot.top()), double(plot.left() + plot.width()),
                             double(plot.top() + plot.height()), layout.x.low, layout.y.low, layout.x.high,
                             layout.y.high};
    coord.setPixelRect(shownScans->pixX0, shownScans->pixY0, shownScans->pixX1, shownScans->pixY1);
    coord.setValueRange(layout.x.low, layout.y.low, layout.x.high, layout.y.high);
    // Saved at home alone: a zoomed painting must not overwrite the range that zoomHome restores.
    if (zoom.isHome())
        coord.setHomeRange(layout.x.low, layout.y.low, layout.x.high, layout.y.high);
    if (compared.paired())
        reportMaximum(compared);
    return true;
}

void ScanView::reportMaximum(const Comparison &compared)
{
    const RatioMaximum &maximum = compared.maximum();
    if (maximum.found)
        emit maxP(maximum.pair.index, maximum.pair.lowX, maximum.pair.highX);
}

void ScanView::scansChanging()
{
    // Drops the search index, and sets a count of -1 that no scan can have, so that the next
    // readout builds it afresh even if the grown points end up at the same address.
    nearest = NearestX();
    nearestPoints = nullptr;
    nearestCount = -1;
    // A comparison given by the owner is not released here; only the view's own is.
    if (!given)
        own.release();
}

FigureOptions ScanView::figureOptions() const
{
    FigureOptions options;
    options.decorate = true;
    if (shownModes.axes) {
        options.xLimits = zoom.x;
        options.yLimits = zoom.y;
        options.ratioLimits = zoom.ratio;
        options.logRatio = shownModes.logRatio;
        // A ratio zoomed on a linear axis may reach 0 or below, which a logarithmic one leaves
        // open.
        const double open = std::numeric_limits<double>::infinity();
        // Written as a negated test so that NaN counts as not positive too. A ratio range of -0.5
        // to 2 becomes open below and still ends at 2. Only the options change: the zoom keeps
        // -0.5, which shows again once the axis is linear.
        if (options.logRatio && !(options.ratioLimits.low > 0.0))
            options.ratioLimits.low = -open;
        if (options.logRatio && !(options.ratioLimits.high > 0.0))
            options.ratioLimits.high = open;
    }
    return options;
}

// Works from the options alone and leaves the kept picture, the layout and the plot rectangle
// untouched, so exporting does not disturb zooming or the readout on screen. renderFigure does the
// same.
QImage ScanView::figureImage(const FigureOptions &options, QString *error)
{
    if (!scanSets) {
        fail(error, QStringLiteral("there is nothing to draw"));
        return QImage();
    }
    const Comparison &compared = shown();
    return options.pictureOf(compared, colors()).image(compared.curves(), error);
}

PlotPicture ScanView::figure(QSize size, const Comparison &compared) const
{
    // Takes the options that figureOptions gives an export and replaces just the size, so screen
    // and export agree on ranges and decoration.
    FigureOptions options = figureOptions();
    options.size = size;
    return options.pictureOf(compared, colors());
}

QByteArray ScanView::renderFigure(FigureFormat::Id format, const FigureOptions &options, QString *error)
{
    if (!scanSets) {
        fail(error, QStringLiteral("there is nothing to draw"));
        return QByteArray();
    }
    const Comparison &compared = shown();
    return options.pictureOf(compared, colors()).render(format, compared.curves(), error);
}

void ScanView::setModes(const Modes &modes)
{
    // Worked out before shownModes is overwritten, as the old modes are needed for it.
    const bool leavesAxes = shownModes.axes && !modes.axes;
    shownModes = modes;
    // Without tracking, Qt sends moves only while a button is held, and the readout would not
    // follow a free mouse.
    setMouseTracking(modes.readout);
    // zoomHome calls shownChanged itself, with the new modes already in place, so returning here
    // avoids asking the comparison twice.
    if (leavesAxes && zoomed()) {
        zoomHome();
        return;
    }
    shownChanged();
}

void ScanView::setMinDenominator(const std::optional<MinDenominator> &bound)
{
    shownBound = bound;
    shownChanged();
}

// Call it after the new state is stored, since askRatio reads the modes, the bound and the zoom.
// The repaint is only scheduled, so until it happens the layout and the plot rectangle still
// describe the old picture.
void ScanView::shownChanged()
{
    ++shownRevision;
    askRatio();
    update();
}

bool ScanView::zoomTo(const QRect &rect)
{
    if (!shownModes.axes || !shownLayout)
        return false;
    // What lies outside the plot is cut off first, so a drag past an edge zooms up to that edge.
    // With the plot's corner at (50, 20), a rectangle starting at (80, 40) starts at (30, 20) for
    // ofRect.
    const QRectF local = QRectF(EventPosition::normalized(rect).intersected(shownLayout->plot)).translated(-shownLayout->plot.topLeft());
    return zoomInto(ZoomRange::ofRect(*shownLayout, local));
}

bool ScanView::zoomAround(const QPointF &at, double factor)
{
    if (!shownModes.axes || !shownLayout || !QRectF(shownLayout->plot).contains(at))
        return false;
    return zoomInto(ZoomRange::around(*shownLayout, at - QPointF(shownLayout->plot.topLeft()), factor));
}

std::optional<ZoomRange::Axis> ScanView::axisAt(const QPointF &at) const
{
    if (!shownModes.axes || !shownLayout || !QRectF(rect()).contains(at))
        return std::nullopt;
    // With a plot from 50 to 450 across and 20 to 320 down, (200, 335) is on X and (30, 100) on Y,
    // while (30, 335), in the corner, lies beside neither side and gives none. To the right there
    // is an axis only when the figure has a ratio.
    const QRectF plot(shownLayout->plot);
    const bool across = at.x() >= plot.left() && at.x() <= plot.right();
    const bool down = at.y() >= plot.top() && at.y() <= plot.bottom();
    if (across && at.y() > plot.bottom())
        return ZoomRange::Axis::X;
    if (down && at.x() < plot.left())
        return ZoomRange::Axis::Y;
    if (down && at.x() > plot.right() && shownLayout->hasRatio)
        return ZoomRange::Axis::Ratio;
    return std::nullopt;
}

// Reads the layout unchecked, so callers first make sure there is one. With the plot's left edge
// at 50, a view x of 80 becomes 30.
double ScanView::alongPlot(ZoomRange::Axis axis, double at) const
{
    return axis == ZoomRange::Axis::X ? at - shownLayout->plot.left() : at - shownLayout->plot.top();
}

bool ScanView::zoomAxisTo(ZoomRange::Axis axis, double from, double to)
{
    if (!shownModes.axes || !shownLayout)
        return false;
    return zoomAxisInto(axis, ZoomRange::ofSpan(*shownLayout, axis, alongPlot(axis, from), alongPlot(axis, to)));
}

bool ScanView::zoomAxisAround(ZoomRange::Axis axis, double at, double factor)
{
    if (!shownModes.axes || !shownLayout)
        return false;
    return zoomAxisInto(axis, ZoomRange::aroundOn(*shownLayout, axis, alongPlot(axis, at), factor));
}

bool ScanView::zoomAxisInto(ZoomRange::Axis axis, const std::optional<FigureAxis::Limits> &limits)
{
    if (!limits)
        return false;
    // Starts from the present zoom, so an axis still open stays open and the figure goes on
    // choosing its range from the data.
    ZoomRange range = zoom;
    range.limits(axis) = *limits;
    return zoomInto(range);
}

// Every successful zoom ends here, and a refused one changes nothing and sends no signal. The new
// range is stored and asked for before zoomChanged goes out, so a listener that reads the zoom
// finds the new one.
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
    // Already at home there is nothing to restore, and no zoomChanged is sent.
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
    // The index is rebuilt only when the address or the number of points differs, as readouts come
    // with each mouse move. constData reads the address without detaching, which would copy shared
    // points.
    if (nearestPoints != low.points.constData() || nearestCount != low.points.size()) {
        nearest = low.loaded ? NearestX(low.points) : NearestX();
        nearestPoints = low.points.constData();
        nearestCount = low.points.size();
    }
    const Comparison &compared = shown();
    // Without a low scan the readout gets no points and an empty index, but still the mapping and
    // the comparison.
    return CursorReadout::at(pixel, *shownScans, low.loaded ? low.points : QVector<QPointF>(), nearest, &compared);
}
