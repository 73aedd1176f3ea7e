#include "plot/view/ScanView.h"

#include "plot/ScanPlot.h"
#include "plot/TimingLog.h"

#include <QStylePainter>

#include <algorithm>
#include <optional>

namespace {

// Keeps in the chart coordinates what a painting of the two sets at w x h leaves: its pixel
// rectangle, and the value range it mapped with last, where it mapped anything.
void keepMapping(ChCoord &coord, int w, int h, const ScanSet *sets, const PlotFindings &found)
{
    coord.setPixelRect(0, 0, w, h);
    if (const std::optional<PlotMapping> mapping = lastPlotMapping(w, h, sets[0], sets[1], found))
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
}

ScanView::~ScanView() = default;

void ScanView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    timingMark("painting");
    // The whole widget is repainted every time; the frame's own painting is replaced.
    QStylePainter painter(this);
    if (canKeepPicture())
        drawKeptPicture(&painter);
    else
        drawScans(&painter);
    timingMark("painted");
}

bool ScanView::canKeepPicture() const
{
    return scanSets && devicePixelRatioF() == 1.0 && lowColor.alpha() == 255 && highColor.alpha() == 255
        && ratioColor.alpha() == 255;
}

void ScanView::drawKeptPicture(QPainter *painter)
{
    const PlotFindings &found = findings.of(scanSets[0], scanSets[1]);
    const QRgb colors[3] = {lowColor.rgba(), highColor.rgba(), ratioColor.rgba()};
    const bool same = !kept.image.isNull() && kept.revision == findings.revision() && kept.size == size()
        && std::equal(colors, colors + 3, kept.colors);
    if (same) {
        // What the painting would leave and report, without the pass over the points.
        keepMapping(coord, width(), height(), scanSets, found);
        if (found.hasMax)
            emit maxP(found.best, found.lowX, found.highX);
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
        kept = {findings.revision(), size(), {colors[0], colors[1], colors[2]}, image};
    }
    painter->drawImage(0, 0, kept.image);
}

void ScanView::drawScans(QPainter *painter)
{
    if (!scanSets) { // nothing to read yet: background only
        painter->fillRect(rect(), QColor(255, 255, 255));
        return;
    }
    const PlotFindings &found = findings.of(scanSets[0], scanSets[1]);
    paintScanPlot(painter, width(), height(), scanSets[0], scanSets[1], found, {lowColor, highColor, ratioColor});
    keepMapping(coord, width(), height(), scanSets, found);
    if (found.hasMax)
        emit maxP(found.best, found.lowX, found.highX);
}
