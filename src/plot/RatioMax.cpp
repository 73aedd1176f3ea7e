#include "RatioMax.h"

#include <algorithm>
#include <cmath>

double scanRatio(double low, double high)
{
    const double floor = 1e-10;
    const double g = std::fabs(high) < floor ? floor : high;
    return low / g;
}

RatioMax findRatioMax(const QVector<QPointF> &low, const QVector<QPointF> &high)
{
    RatioMax m;
    m.pairs = std::min(low.size(), high.size());
    for (int i = 0; i < m.pairs; ++i) {
        const double r = scanRatio(low[i].y(), high[i].y());
        // Strict tests: a tie keeps the earlier index, and NaN compares false both ways.
        if (m.rmin > r)
            m.rmin = r;
        if (r > m.rmax) {
            m.rmax = r;
            m.best = i;
        }
    }
    return m;
}
