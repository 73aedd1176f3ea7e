#pragma once

#include "ratio/RatioPairs.h"
#include "ratio/XWindow.h"

// Where the ratio of paired points is largest, among the pairs whose low X lies in a window, by
// the rules of PlotFindings: the ratio is compared with ">" from a start of -1e300, so a tie keeps
// the earliest pair and neither NaN nor a ratio of -1e300 or below (-inf) ever wins; when none
// wins, the first pair in the window stands, with its own ratio (NaN when no ratio is a number). By index and with no window limit, the result is the one
// the window shows (PlotFindings::of).
struct RatioMaximum
{
    // Pairs whose low X lies in the window.
    int inWindow = 0;
    // Whether there is a maximum to report: a pair in the window.
    bool found = false;
    // Whether some ratio in the window is a number; when none is, there is no true maximum.
    bool numeric = false;
    // The maximum's position among the pairs and the pair itself: its index is the low point's
    // index in the whole scan, its X values those of the whole scans.
    int position = 0;
    RatioPair pair;
    double ratio = 0.0;

    static RatioMaximum of(const RatioPairs &pairs, const XWindow &window = XWindow());
};
