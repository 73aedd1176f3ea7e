#include "plot/ScanPlot.h"

#include "platform/VectorState.h"
#include "plot/MergedCurve.h"
#include "plot/PixelMap.h"
#include "ratio/PlotCurves.h"
#include "ratio/PlotFindings.h"
#include "scan/ScanSet.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

// One drawLine per segment between consecutive points 0 .. n - 1; a segment with an end that
// has no pixel is left out.
template <typename PointAt>
void drawSegments(QPainter *painter, const PixelMap &map, PointIndex n, PointAt pointAt)
{
    if (n < 2)
        return;
    const QPointF first = pointAt(0);
    PixelPoint from = map.at(first.x(), first.y());
    for (PointIndex i = 1; i < n; ++i) {
        const QPointF p = pointAt(i);
        const PixelPoint to = map.at(p.x(), p.y());
        if (from.drawable && to.drawable)
            painter->drawLine(from.x, from.y, to.x, to.y);
        from = to;
    }
}

// Whether merged lines give the pixels of single segments on this painter: aliased lines on
// whole pixels, blended so that a pixel drawn twice looks drawn once. A wider pen keeps this:
// the segments of a chain along one row or column, each widened with square caps, cover exactly
// the one line from its lowest to its highest end widened the same way. Anything else
// (antialiasing, scaling, a fractional offset, another blend) is drawn per segment. So is a device
// of more than one device pixel per pixel: there Qt draws a segment of length zero (two points on
// one pixel) as a block wider than the line, which a merged chain leaves out; the view keeps its
// picture instead (ScanView).
bool painterMergesExactly(const QPainter *painter)
{
    const QTransform &t = painter->worldTransform();
    const QPainter::CompositionMode mode = painter->compositionMode();
    return !painter->testRenderHint(QPainter::Antialiasing)
        && (mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source)
        && t.type() <= QTransform::TxTranslate && t.dx() == std::trunc(t.dx()) && t.dy() == std::trunc(t.dy())
        && paintedPixelRatio(painter) == 1.0;
}

// Clips the painter to its whole device while the curves are drawn: Qt's aliased lines then
// take a faster path, and a clip that holds the whole device takes no pixel away. Only set on a
// painter without a clip of its own; the painter gets its state back, except for the pen, which
// stays the last curve's as in per-segment drawing.
class DeviceClip
{
public:
    explicit DeviceClip(QPainter *painter)
        : painter(painter)
    {
        if (painter->hasClipping())
            return;
        const QTransform &t = painter->worldTransform();
        const QPaintDevice *device = painter->device();
        painter->save();
        painter->setClipRect(QRectF(-t.dx(), -t.dy(), device->width(), device->height()));
        active = true;
    }

    ~DeviceClip()
    {
        if (!active)
            return;
        const QPen pen = painter->pen();
        painter->restore();
        painter->setPen(pen);
    }

    DeviceClip(const DeviceClip &) = delete;
    DeviceClip &operator=(const DeviceClip &) = delete;

private:
    QPainter *painter = nullptr;
    bool active = false;
};

} // namespace

qreal paintedPixelRatio(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    const QPaintDevice *device = engine && engine->paintDevice() ? engine->paintDevice() : painter->device();
    return device->devicePixelRatioF();
}

ScanPlot::ScanPlot(const ScanSet &low, const ScanSet &high)
    : curves(low, high)
{
}

ScanPlot::ScanPlot(const PlotCurves &curves)
    : curves(curves)
{
}

PlotFindings ScanPlot::findings() const
{
    if (found)
        return *found;
    // Earlier raster calls may have left the vector registers in the state that slows the pass
    // over the points; clearUpperVectorState ends it.
    if (drawing == LineDrawing::Merged)
        clearUpperVectorState();
    return PlotFindings::of(curves);
}

std::optional<PlotMapping> ScanPlot::lastMapping(QSize size) const
{
    if (!curves.low.loaded && !curves.high.loaded)
        return std::nullopt;
    const Mappings placed = mappingsAt(size, findings());
    return curves.low.loaded && curves.high.loaded ? placed.ratio : placed.scans;
}

ScanPlot::Mappings ScanPlot::mappingsAt(QSize size, const PlotFindings &painted) const
{
    if (mappings)
        return *mappings;
    const int w = size.width();
    const int h = size.height();
    if (finiteRanges)
        return {PlotMapping::finiteScans(w, h, painted), PlotMapping::finiteRatio(w, h, painted)};
    return {PlotMapping::scans(w, h, painted.scans), PlotMapping::ratio(w, h, painted)};
}

PlotFindings ScanPlot::paint(QPainter *painter, QSize size) const
{
    const PlotFindings painted = findings();
    const int w = size.width();
    const int h = size.height();
    const Mappings placed = mappingsAt(size, painted);
    const PlotMapping &scans = placed.scans;
    const PlotMapping &ratio = placed.ratio;

    const ScanSet &low = curves.low;
    const ScanSet &high = curves.high;
    painter->fillRect(QRect(0, 0, w, h), QColor(255, 255, 255));
    if (!low.loaded && !high.loaded)
        return painted;
    if (drawing == LineDrawing::Merged)
        clearUpperVectorState();

    const bool merging = drawing == LineDrawing::Merged && painterMergesExactly(painter);
    std::optional<DeviceClip> clip;
    if (merging)
        clip.emplace(painter);
    // A pixel drawn twice with a translucent pen is darker than one drawn once. A dashed line is
    // one polyline, so that its dashes run on across the segments.
    auto drawCurve = [painter, merging](const QColor &color, Qt::PenStyle dash, const PixelMap &map, PointIndex n,
                                        auto pointAt) {
        if (dash != Qt::SolidLine)
            drawMergedCurve<PolylinePath>(painter, map, n, pointAt);
        else if (merging && color.alpha() == 255)
            drawMergedCurve(painter, map, n, pointAt);
        else
            drawSegments(painter, map, n, pointAt);
    };

    const PixelMap scanMap(scans.xMap(), scans.yMap(), w, h);
    // The pen is set even for a scan that is not loaded.
    for (const auto &[set, color, dash] : {std::tuple(&low, colors.low, colors.lowDash),
                                           std::tuple(&high, colors.high, colors.highDash)}) {
        painter->setPen(colors.pen(color, dash));
        if (set->loaded)
            drawCurve(color, dash, scanMap, set->points.size(), [set = set](PointIndex i) { return set->points[i]; });
    }
    if (!low.loaded || !high.loaded)
        return painted;

    painter->setPen(colors.pen(colors.ratio, colors.ratioDash));
    // The ratio curve stands on the low scan's X values.
    const PixelMap ratioMap(ratio.xMap(), ratio.yMap(), w, h);
    const bool logRatio = placed.logRatio;
    curves.readRatio([&](auto pairAt) {
        drawCurve(colors.ratio, colors.ratioDash, ratioMap, painted.pairs, [&pairAt, logRatio](PointIndex i) {
            const RatioPair pair = pairAt(i);
            const double r = scanRatio(pair.lowY, pair.highY);
            return QPointF(pair.lowX, logRatio ? ratioLogarithm(r) : r);
        });
    });
    return painted;
}
