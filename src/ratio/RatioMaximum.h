#pragma once

#include "ratio/RatioPairs.h"
#include "ratio/XWindow.h"

#include <optional>

// Where the ratio of paired points is largest, among the pairs whose low X lies in a window, by the
// one rule for it (LargestRatio), which the painting's findings follow too: when no ratio wins, the
// first pair in the window stands, with its own ratio (NaN when no ratio is a number). By index
// and with no window limit, the result is the one the window shows (PlotFindings::of).
//
// With a smallest denominator, a pair whose high Y is below it in magnitude takes no part: it is
// passed over as if it lay outside the window, and counted.
struct RatioMaximum
{
    // Pairs whose low X lies in the window, those left out among them, and the smallest
    // denominator they were left out by, where one was given.
    PointIndex inWindow = 0;
    PointIndex leftOut = 0;
    std::optional<double> minDenominator;
    // Whether there is a maximum to report: a pair in the window that is not left out.
    bool found = false;
    // Whether some ratio in the window is a number; when none is, there is no true maximum.
    bool numeric = false;
    // The maximum's position among the pairs and the pair itself: its index is the low point's
    // index in the whole scan, its X values those of the whole scans.
    PointIndex position = 0;
    RatioPair pair;
    double ratio = 0.0;

    static RatioMaximum of(const RatioPairs &pairs, const XWindow &window = XWindow(),
                           std::optional<double> minDenominator = std::nullopt);
};
