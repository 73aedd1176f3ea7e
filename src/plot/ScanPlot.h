#pragma once

#include "plot/PlotMapping.h"
#include "ratio/PlotFindings.h"

#include <QBrush>
#include <QColor>
#include <QPen>

#include <optional>

class QPainter;
struct PlotCurves;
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

// Paints both scans and, when both are loaded, their ratio scaled to the full height, on a
// w x h pixel area of any painter (a widget, an image): the scans mapped by PlotMapping::scans,
// the ratio by PlotMapping::ratio. Nothing is cached between calls. The painter's clip and
// transform are left as they were; its pen is the last curve's. Returns what the painting found
// (nothing when no scan is loaded).
// Device pixels per pixel where the painter's pixels land: those of the device it paints into,
// which for a widget rendered into an image is the image, not the widget.
qreal paintedPixelRatio(const QPainter *painter);

PlotFindings paintScanPlot(QPainter *painter, int w, int h, const ScanSet &low, const ScanSet &high,
                           const ScanPlotColors &colors, LineDrawing drawing = LineDrawing::Merged);

// The mapping a painting of that size ends with: the ratio curve's when both scans are loaded,
// else the scans'; none when no scan is loaded, for then nothing is mapped.
std::optional<PlotMapping> lastPlotMapping(int w, int h, const ScanSet &low, const ScanSet &high,
                                           const PlotFindings &found);

// The same painting with what PlotFindings::of(low, high) gives already at hand.
void paintScanPlot(QPainter *painter, int w, int h, const ScanSet &low, const ScanSet &high,
                   const PlotFindings &found, const ScanPlotColors &colors,
                   LineDrawing drawing = LineDrawing::Merged);

// The same painting of curves whose ratio divides sets of their own (PlotCurves), with what
// PlotFindings::of(curves.low, curves.high, curves.ratioLow, curves.ratioHigh) gives.
PlotFindings paintScanPlot(QPainter *painter, int w, int h, const PlotCurves &curves, const ScanPlotColors &colors,
                           LineDrawing drawing = LineDrawing::Merged);
void paintScanPlot(QPainter *painter, int w, int h, const PlotCurves &curves, const PlotFindings &found,
                   const ScanPlotColors &colors, LineDrawing drawing = LineDrawing::Merged);
// The same painting on value ranges of the caller's choosing: the scans placed by scans, the
// ratio by ratio, each a mapping onto the rectangle (0, 0, w, h). Points outside the ranges lie
// outside the rectangle; a clip keeps them off the rest of the painter.
void paintScanPlot(QPainter *painter, int w, int h, const PlotCurves &curves, const PlotFindings &found,
                   const PlotMapping &scans, const PlotMapping &ratio, const ScanPlotColors &colors,
                   LineDrawing drawing = LineDrawing::Merged);
