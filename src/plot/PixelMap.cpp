#include "plot/PixelMap.h"

#include <algorithm>
#include <cmath>

void PixelMap::columnSpan(double x, double &low, double &high) const
{
    low = high = x;
    const double px = realX(x);
    if (!std::isfinite(px))
        return; // a degenerate axis: only x itself is sure to land where x does
    const int column = truncated(px);
    // Truncation toward zero: column c > 0 holds the reals [c, c + 1), column 0 holds (-1, 1).
    const double left = column > 0 ? column : column - 1.0;
    const double right = column < 0 ? column : column + 1.0;
    const double valX0 = xAxis.valueOrigin();
    const double pixX0 = xAxis.pixelOrigin();
    const double guess1 = valX0 + (left - pixX0) / xAxis.factor();
    const double guess2 = valX0 + (right - pixX0) / xAxis.factor();
    auto inColumn = [this, column](double v) {
        const double p = realX(v);
        return std::isfinite(p) && truncated(p) == column;
    };
    // The guesses lie on the edges, where rounding decides; the first one inside is taken, moving
    // in from the edge, down to x itself.
    auto nearEdge = [x, &inColumn](double edge) {
        for (const double f : {1.0 - 1.0 / (1 << 20), 0.999, 0.9, 0.5}) {
            const double v = x + (edge - x) * f;
            if (inColumn(v))
                return v;
        }
        return x;
    };
    // Rounding may put a guess on the far side of x; x itself is in the column.
    low = std::min(x, nearEdge(std::min(guess1, guess2)));
    high = std::max(x, nearEdge(std::max(guess1, guess2)));
}
