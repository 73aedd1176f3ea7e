#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QVector>

struct PlotCurves;
struct PlotMapping;
struct PlotFindings;

// How many segments of a plot's curves (both scans and, with both loaded, the ratio) cross a
// rectangle of the plot, found from the data with the painting's mappings (the reals before their
// truncation to pixels), so that a label or a legend can go where it hides the least of them on
// any painter.
// A curve of many points is followed through about sampleLimit of them, evenly spaced: on a dense
// curve they keep as close to it as a label needs.
class CurveCrossings
{
public:
    static constexpr int sampleLimit = 20000;

    // The curves as painted on a plot of plotSize: the scans placed by scans, the ratio by ratio,
    // by its logarithm where logRatio.
    CurveCrossings(const PlotCurves &plotted, const PlotFindings &found, const PlotMapping &scans,
                   const PlotMapping &ratio, QSize plotSize, bool logRatio = false);

    // Counts the crossings of rect, in the plot's pixels, up to enough: a count of enough or more
    // is returned as enough, and the count stops there.
    int count(const QRectF &rect, int enough) const;

private:
    // Each curve's sampled points in the plot's pixels; a point that has no place is NaN and
    // breaks its curve.
    QVector<QVector<QPointF>> curves;
};
