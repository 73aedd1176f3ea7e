#pragma once

#include "plot/ChCoord.h"
#include "plot/FindingsCache.h"
#include "plot/ScanPlot.h"
#include "scan/ScanSet.h"
#include "ui_ScanView.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QSize>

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
    // The picture the last painting made, with what made it: painting the same scans at the same
    // size and in the same colours again gives the same pixels, so a repaint that only exposes
    // the view (the layout settling after the labels change, a window uncovered) copies it.
    struct KeptPicture
    {
        unsigned revision = 0;
        QSize size;
        QRgb colors[3] = {0, 0, 0};
        QImage image;
    };

    // Whether a picture painted apart and copied in has exactly the pixels of painting directly:
    // opaque pens on a device of one pixel per pixel.
    bool canKeepPicture() const;
    void drawKeptPicture(QPainter *painter);

    // The ranges and the ratio of the scans as last painted, until a load changes them.
    FindingsCache findings;
    KeptPicture kept;
};
