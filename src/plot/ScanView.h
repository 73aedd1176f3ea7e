#pragma once

#include "ChCoord.h"
#include "FindingsCache.h"
#include "ScanPlot.h"
#include "ScanSet.h"
#include "ui_ScanView.h"

#include <QColor>
#include <QFrame>

class QPainter;

// The plot: both scans as polylines and, once both are loaded, their ratio scaled to the full
// height. Each painting reports the index of the largest ratio through maxP.
class ScanView : public QFrame, private Ui::ScanView
{
    Q_OBJECT

public:
    explicit ScanView(QWidget *parent = nullptr);
    ~ScanView() override;

    // Paints the plot on painter at the view's size and reports its ratio maximum through maxP.
    void drawScans(QPainter *painter);

    // The owner's two scan sets (low energy, high energy); null until the owner sets it, and
    // then nothing but the background is painted.
    const ScanSet *scanSets = nullptr;
    ChCoord coord;
    QColor backColor;
    QColor foreColor;
    QColor ratioColor;
    QColor lowColor;
    QColor highColor;

signals:
    void maxP(int p, double x1, double x2);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The ranges and the ratio of the scans as last painted, until a load changes them.
    FindingsCache findings;
};
