#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QVector>

struct PlotCurves;
struct PlotMapping;
struct PlotFindings;

// How much of a plot's curves (both scans and, with both loaded, the ratio) a rectangle of the plot
// covers, in pixels of curve length, found from the data with the painting's mappings (the reals
// before their truncation to pixels), so that a label or a legend can go where it hides the least
// of them on any painter: a steep stretch drawn by a few points weighs as much as the many pixels
// it takes.
// A curve of many points is followed through about sampleLimit of them, evenly spaced: on a dense
// curve they keep as close to it as a label needs.
class CurveCover
{
public:
    static constexpr int sampleLimit = 20000;

    // The curves as painted on a plot of plotSize: the scans placed by scans, the ratio by ratio,
    // by its logarithm where logRatio.
    CurveCover(const PlotCurves &plotted, const PlotFindings &found, const PlotMapping &scans,
               const PlotMapping &ratio, QSize plotSize, bool logRatio = false);

    // The length of the curves inside rect, in the plot's pixels, up to enough: a length of enough
    // or more is returned as enough, and the sum stops there.
    double pixelsIn(const QRectF &rect, double enough) const;

    // The part of the segment from a to b that lies inside rect, as a part of its length: 0 for
    // none, 1 for all of it.
    static double partInside(const QPointF &a, const QPointF &b, const QRectF &rect);

private:
    // Each curve's sampled points in the plot's pixels; a point that has no place is NaN and
    // breaks its curve.
    QVector<QVector<QPointF>> curves;
};
