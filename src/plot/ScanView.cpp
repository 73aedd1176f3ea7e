#include "ScanView.h"

#include "ScanPlot.h"
#include "TimingLog.h"
#include "VectorState.h"

#include <QStylePainter>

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
    drawScans(&painter);
    timingMark("painted");
}

void ScanView::drawScans(QPainter *painter)
{
    if (!scanSets) { // nothing to read yet: background only
        painter->fillRect(rect(), QColor(255, 255, 255));
        return;
    }
    // The painter's earlier raster calls may have left the vector registers in the state that
    // slows a pass over the points.
    clearUpperVectorState();
    const PlotFindings &found = findings.of(scanSets[0], scanSets[1]);
    paintScanPlot(painter, width(), height(), scanSets[0], scanSets[1], found, {lowColor, highColor, ratioColor},
                  coord);
    if (found.hasMax)
        emit maxP(found.best, found.lowX, found.highX);
}
