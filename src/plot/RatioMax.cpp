#include "RatioMax.h"

#include <algorithm>

RatioMax findRatioMax(const QVector<QPointF> &low, const QVector<QPointF> &high)
{
    RatioMax m;
    m.pairs = std::min(low.size(), high.size());
    // Worked on in locals, which the compiler keeps in registers through the loop.
    const QPointF *const lp = low.constData();
    const QPointF *const hp = high.constData();
    double rmin = m.rmin, rmax = m.rmax;
    int best = m.best;
    for (int i = 0; i < m.pairs; ++i) {
        const double r = scanRatio(lp[i].y(), hp[i].y());
        // Strict tests: a tie keeps the earlier index, and NaN compares false both ways.
        rmin = rmin > r ? r : rmin;
        if (r > rmax) {
            rmax = r;
            best = i;
        }
    }
    m.rmin = rmin;
    m.rmax = rmax;
    m.best = best;
    return m;
}
