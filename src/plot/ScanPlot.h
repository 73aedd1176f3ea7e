#pragma once

#include "ratio/PlotCurves.h"
#include "plot/PlotMapping.h"
#include "ratio/PlotFindings.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QSize>

#include <optional>

class QPainter;
struct ScanSet;

// Pens of the three curves: their colours, their dashes and one width, in the painter's units.
// The width 1 and solid lines are the window's pens; a picture for print at a higher resolution
// widens them, and one for print in grey dashes them.
struct ScanPlotColors
{
    QColor low;
    QColor high;
    QColor ratio;
    double lineWidth = 1.0;
    Qt::PenStyle lowDash = Qt::SolidLine;
    Qt::PenStyle highDash = Qt::SolidLine;
    Qt::PenStyle ratioDash = Qt::SolidLine;

    // The pen of one curve: for the width 1, solid, the very pen QPainter::setPen(QColor) makes.
    // Dashes and dots have flat ends, so that their gaps stay open at any width.
    QPen pen(const QColor &color, Qt::PenStyle dash = Qt::SolidLine) const
    {
        if (dash == Qt::SolidLine)
            return lineWidth == 1.0 ? QPen(color) : QPen(QBrush(color), lineWidth);
        return QPen(QBrush(color), lineWidth, dash, Qt::FlatCap, Qt::BevelJoin);
    }

    // The colours every plot view starts with: black, blue and red. Other painters of the plot
    // use them too, so that their pictures match the window's.
    static ScanPlotColors defaults() { return {QColor(0, 0, 0), QColor(0, 0, 255), QColor(255, 0, 0)}; }
};

// How the curves reach the painter; both give the same pixels.
enum class LineDrawing {
    // Chains of segments along one pixel row or column merged into one line, and the lines
    // handed over in batches under a clip to the device, where that is known to keep every pixel
    // (an opaque pen, aliased, no scaling); elsewhere per segment.
    Merged,
    // One QPainter::drawLine call per segment: the plain way, kept as the reference.
    PerSegment,
};

// Device pixels per pixel where the painter's pixels land: those of the device it paints into,
// which for a widget rendered into an image is the image, not the widget.
qreal paintedPixelRatio(const QPainter *painter);

// The plain plot: both scans and, when both are loaded, their ratio scaled to the full height,
// painted on a pixel area of any painter (a widget, an image) as the window paints them: the scans
// mapped by PlotMapping::scans, the ratio by PlotMapping::ratio, unless the caller gives mappings
// of its own. Nothing is cached between paintings. The painter's clip and transform are left as
// they were; its pen is the last curve's.
class ScanPlot
{
public:
    // The mappings of the caller's choosing (a figure's axes), each onto the rectangle (0, 0, w, h):
    // the scans placed by scans, the ratio by ratio. Points outside the ranges lie outside the
    // rectangle; a clip keeps them off the rest of the painter.
    struct Mappings
    {
        PlotMapping scans;
        PlotMapping ratio;
        // The ratio placed by its common logarithm (a figure's logarithmic axis): a ratio at or
        // below 0 has no place, and its curve breaks there.
        bool logRatio = false;
    };

    // The window's curves, the ratio of the scans themselves.
    ScanPlot(const ScanSet &low, const ScanSet &high);
    // Curves whose ratio is made of pairs of their own (PlotCurves).
    explicit ScanPlot(const PlotCurves &curves);

    // The pens; the window's by default.
    ScanPlotColors colors = ScanPlotColors::defaults();
    LineDrawing drawing = LineDrawing::Merged;
    // What PlotFindings::of gives for the curves, where the caller has it at hand; it must
    // outlive the plot. Null: each painting works it out.
    const PlotFindings *found = nullptr;
    // None: the scans' own range, and the ratio's own on Y, at the size painted: over every value
    // as the window paints, or, with finiteRanges, over the finite values alone as pictures are
    // drawn, so that a value at an infinity breaks its curve as a NaN does.
    std::optional<Mappings> mappings;
    bool finiteRanges = false;

    // Paints the whole size; returns what the painting found (nothing when no scan is loaded).
    PlotFindings paint(QPainter *painter, QSize size) const;
    // The mapping a painting of that size ends with: the ratio curve's when both scans are
    // loaded, else the scans'; none when no scan is loaded, for then nothing is mapped.
    std::optional<PlotMapping> lastMapping(QSize size) const;

private:
    PlotFindings findings() const;
    Mappings mappingsAt(QSize size, const PlotFindings &painted) const;

    PlotCurves curves;
};
