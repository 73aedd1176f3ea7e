#include "ratio/RatioMaximum.h"

#include <cmath>

RatioMaximum RatioMaximum::of(const RatioPairs &pairs, const XWindow &window, std::optional<double> minDenominator)
{
    RatioMaximum found;
    found.minDenominator = minDenominator;
    const double smallest = minDenominator.value_or(0.0);
    double largest = -1e300; // PlotFindings' start value
    for (PointIndex k = 0; k < pairs.size(); ++k) {
        const RatioPair pair = pairs.at(k);
        if (!window.contains(pair.lowX))
            continue;
        ++found.inWindow;
        // A NaN high Y is no smaller than any bound; its ratio is NaN and never wins anyway.
        if (std::fabs(pair.highY) < smallest) {
            ++found.leftOut;
            continue;
        }
        const double r = pair.ratio();
        if (found.inWindow - found.leftOut == 1)
            found.position = k;
        found.numeric = found.numeric || !std::isnan(r);
        // Strict: a tie keeps the earlier pair, and NaN compares false.
        if (r > largest) {
            largest = r;
            found.position = k;
        }
    }
    found.found = found.inWindow > found.leftOut;
    if (found.found) {
        found.pair = pairs.at(found.position);
        found.ratio = found.pair.ratio();
    }
    return found;
}
