#pragma once

#include "plot/AxisMap.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

// Chart coordinates: a pixel rectangle, the value range shown in it (Y pointing up: valY0 at the
// bottom edge pixY1, valY1 at the top edge pixY0), a saved home range, and the drawing aids of a
// chart (tick steps, fitted text, legend boxes, a list of rectangles taken by labels).
//
// The mappings are those of two AxisMap values built from the members at each call; the drawing
// aids live in AxisTicks, FittedText and LegendBox, which this class hands its calls to, so that
// painters without a ChCoord use the same code.
//
// Nothing here checks a divisor: an empty pixel or value span makes the mappings on that axis
// return non-finite values, which callers must expect before turning them into pixels.
class ChCoord : public QObject
{
    Q_OBJECT

public:
    ChCoord();
    ~ChCoord() override;

    // Setters take corner points (x0, y0, x1, y1) and store them unchanged.
    void setPixelRect(double x0, double y0, double x1, double y1);
    void setValueRange(double x0, double y0, double x1, double y1);
    void setXRange(double x0, double x1);
    void setYRange(double y0, double y1);
    void setHomeRange(double x0, double y0, double x1, double y1);
    void setHomeXRange(double x0, double x1);
    void setHomeYRange(double y0, double y1);
    void restoreHome();
    void restoreHomeX();
    void restoreHomeY();

    // The two axes as the members stand now.
    AxisMap xMap() const;
    AxisMap yMap() const;

    // Value to pixel.
    double toPixelX(double x) const;
    double toPixelY(double y) const;
    // v placed proportionally between low (bottom) and high (top) of the Y range.
    double toPixelYScaled(double v, double low, double high) const;
    double toPixelWidth(double dx) const;
    double toPixelHeight(double dy) const; // no change of sign

    // Pixel to value.
    double toValueX(double px) const;
    double toValueY(double py) const;
    double toValueOffsetX(double px) const;
    double toValueOffsetY(double py) const;
    // Held inside the value range: the upper bound is applied first, then the lower one.
    double toValueXBounded(double px) const;
    double toValueYBounded(double py) const;
    double toValueWidth(double dpx) const;
    double toValueHeight(double dpy) const;

    // The Y value range in ascending order and the step dividing it into n parts; an empty range
    // gives 0, 1 and 1. stepRange is the same operation (it also reads the Y range).
    void yStepRange(double *low, double *high, double *step, int n) const;
    void stepRange(double *low, double *high, double *step, int n) const;

    // A rounded tick distance (1 or 5 times a power of ten) dividing [a, b] (either order) into
    // about count intervals, and the first tick, a multiple of step above the lower end.
    // Equal finite ends give first = the end and step = 1, whatever the count. Otherwise a
    // count that is zero, negative or not finite, ends that are not finite or whose difference
    // (or its quotient by count) overflows or vanishes, a first-tick index outside the 32-bit
    // range, or a first tick beyond the largest real write NaN to both, so that no tick loop can
    // run away.
    void tickStep(double count, double a, double b, double &first, double &step) const;

    // Text fitted into rect. With fit == 1 the font is scaled so the text just fits (a side of 0
    // sets no limit and then the text is never enlarged); any other fit uses the font as given.
    // The text is measured with the font the painter holds on entry, so callers normally set
    // font first. Both leave the painter holding the given font at its entry size.
    // drawFittedText returns the text's measured extent, fittedTextRect the rectangle the text
    // takes inside rect.
    QRectF drawFittedText(QPainter *painter, QRectF rect, QFont font, int flags, int fit,
                          const QString &text) const;
    QRectF fittedTextRect(QPainter *painter, QRectF rect, QFont font, int flags, int fit,
                          const QString &text) const;
    // The point size at which text just fits rect, not rounded.
    double fittedPointSize(QPainter *painter, QRectF rect, QFont font, int flags,
                           const QString &text) const;
    // Draws texts at one common size, the largest at which every one fits rect, moving rect by
    // (dx, dy) after each. The common size is set on the font object handed in (the caller's
    // font), and rect ends n * (dx, dy) from where it started.
    void drawLabelRow(QPainter *painter, QRectF &rect, double dx, double dy, QFont &font, int flags,
                      const QStringList &texts) const;

    // A legend entry anchored at (x, y): a 14 x 14 box at (x + 5, y - 19), filled by state and
    // outlined, and its label fitted into (x + 24, y - 17, width, 11). An anchor so near the ends
    // of int that the box's corners do not fit in one draws the label only.
    void drawLegendBox(QPainter *painter, bool on, const QString &text, int x, int width, int y) const;
    // True when rect overlaps (with non-zero area) a rectangle already taken by a label.
    bool overlapsLabel(QRectF rect) const;
    void addLabelRect(QRectF rect);

    QColor boxLineColor;
    QColor boxOnColor;
    QColor boxOffColor;
    QColor textColor;
    double pixX0 = 0.0;
    double pixX1 = 0.0;
    double pixY0 = 0.0;
    double pixY1 = 0.0;
    double valX0 = 0.0;
    double valX1 = 0.0;
    double valY0 = 0.0;
    double valY1 = 0.0;
    double homeX0 = 0.0;
    double homeX1 = 0.0;
    double homeY0 = 0.0;
    double homeY1 = 0.0;
    QVector<QRectF> labelRects;
};
