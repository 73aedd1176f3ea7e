#pragma once

#include "ratio/PlotCurves.h"
#include "ratio/RatioPairs.h"
#include "scan/ScanSet.h"

#include <QVector>

#include <optional>

class XWindow;

// The curves a picture shows of a run's pairs within its window of X, to be painted as the window
// paints two scans:
// - paired by index without a window limit: the scans themselves, so the picture is the window's;
// - otherwise each scan cut to its points whose X lies in the window (all of them, shared, without
//   a limit), in file order, and the ratio curve made of the pairs whose low X lies in it: by
//   index the points divided, by X the low point and the high Y interpolated at its X. The ratio
//   is read from the pairs themselves; a window keeps only the places of the pairs within it. The
//   marker's label gives each pair's index in the whole scans.
// So the plot's X range is that of the points in the window, and the Y axes are scaled to what is
// shown. With a smallest denominator, a pair whose high Y is below it in magnitude has no place on
// the ratio curve, which breaks there as at a NaN: the ratio's scale and its largest value are
// those of the pairs kept, as the maximum's are (RatioMaximum).
class PictureCurves
{
public:
    PictureCurves(const RatioPairs &pairs, const XWindow &window,
                  std::optional<double> minDenominator = std::nullopt);

    // Valid while this object lives.
    PlotCurves curves() const;
    // Where the pair of a low index lies on the ratio curve; -1 when it is not shown.
    PointIndex position(PointIndex lowIndex) const;

private:
    RatioPairs pairs; // shares the pairs' storage
    ScanSet low;
    ScanSet high;
    QVector<PointIndex> shown; // the places of the pairs within a limited window
    std::optional<double> minDenominator;
    bool whole = false;
    bool limited = false;
};
