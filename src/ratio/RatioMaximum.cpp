#include "ratio/RatioMaximum.h"

#include <cmath>

RatioMaximum RatioMaximum::of(const RatioPairs &pairs, const XWindow &window)
{
    RatioMaximum found;
    double largest = -1e300; // PlotFindings' start value
    for (int k = 0; k < pairs.size(); ++k) {
        const RatioPair pair = pairs.at(k);
        if (!window.contains(pair.lowX))
            continue;
        const double r = pair.ratio();
        if (found.inWindow++ == 0)
            found.position = k;
        found.numeric = found.numeric || !std::isnan(r);
        // Strict: a tie keeps the earlier pair, and NaN compares false.
        if (r > largest) {
            largest = r;
            found.position = k;
        }
    }
    found.found = found.inWindow > 0;
    if (found.found) {
        found.pair = pairs.at(found.position);
        found.ratio = found.pair.ratio();
    }
    return found;
}
