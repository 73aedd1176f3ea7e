#include "ratio/RatioMaximum.h"

#include <cmath>

RatioMaximum RatioMaximum::of(const RatioPairs &pairs, const XWindow &window, std::optional<double> minDenominator)
{
    RatioMaximum found;
    found.minDenominator = minDenominator;
    const double smallest = minDenominator.value_or(0.0);
    LargestRatio largest;
    PointIndex first = -1; // the first pair taken
    for (PointIndex k = 0; k < pairs.size(); ++k) {
        const RatioPair pair = pairs.at(k);
        if (!window.contains(pair.lowX))
            continue;
        ++found.inWindow;
        if (pair.below(smallest)) {
            ++found.leftOut;
            continue;
        }
        const double r = pair.ratio();
        first = first < 0 ? k : first;
        found.numeric = found.numeric || !std::isnan(r);
        largest.take(k, r);
    }
    found.found = found.inWindow > found.leftOut;
    if (found.found) {
        found.position = largest.position(first);
        found.pair = pairs.at(found.position);
        found.ratio = found.pair.ratio();
    }
    return found;
}
