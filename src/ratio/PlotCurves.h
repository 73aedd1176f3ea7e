#pragma once

#include "scan/PointIndex.h"

#include <QVector>

struct ScanSet;

// The three curves of one painting: the two scans, each drawn through its points in order, and
// the ratio curve, which divides point i of ratioLow by point i of ratioHigh and stands on
// ratioLow's X, for the indexes both have.
//
// The window divides the scans themselves. A picture of other pairs (only those within a window
// of X, or the high scan's Y interpolated at the low scan's X) hands them over as two sets of
// their own, with the index each pair has in the whole scans, which the maximum's label states.
// The ratio's X should lie within the scans' X: the plot is scaled to the scans.
struct PlotCurves
{
    // The window's curves: the ratio of the scans' own points, index by index.
    PlotCurves(const ScanSet &low, const ScanSet &high)
        : low(low)
        , high(high)
        , ratioLow(low)
        , ratioHigh(high)
    {
    }

    // pairIndex, where given, holds the whole scans' index of each pair; it must outlive the
    // curves.
    PlotCurves(const ScanSet &low, const ScanSet &high, const ScanSet &ratioLow, const ScanSet &ratioHigh,
               const QVector<PointIndex> *pairIndex = nullptr)
        : low(low)
        , high(high)
        , ratioLow(ratioLow)
        , ratioHigh(ratioHigh)
        , pairIndex(pairIndex)
    {
    }

    // The index the result gives pair i.
    PointIndex indexOf(PointIndex i) const { return pairIndex && i >= 0 && i < pairIndex->size() ? pairIndex->at(i) : i; }

    const ScanSet &low;
    const ScanSet &high;
    const ScanSet &ratioLow;
    const ScanSet &ratioHigh;
    const QVector<PointIndex> *pairIndex = nullptr;
};
