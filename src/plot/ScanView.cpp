#include "ScanView.h"

#include <QStylePainter>

ScanView::ScanView(QWidget *parent)
    : QFrame(parent)
{
    setupUi(this);
    backColor = QColor(255, 255, 255);
    foreColor = QColor(0, 0, 0);
    ratioColor = QColor(255, 0, 0);
    lowColor = QColor(0, 0, 0);
    highColor = QColor(0, 0, 255);
}

ScanView::~ScanView() = default;

void ScanView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // The whole widget is repainted every time; the frame's own painting is replaced.
    QStylePainter painter(this);
    drawScans(&painter);
}

void ScanView::drawScans(QPainter *painter)
{
    painter->fillRect(rect(), QColor(255, 255, 255));
}
