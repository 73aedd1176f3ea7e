#include "ratio/RatioPairs.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Where x lies on the way from `from` to `to`, 0 to 1, for x between them. Differences of
// numbers near the ends of the range overflow: their halves are subtracted instead.
double fraction(double from, double to, double x)
{
    const double part = x - from;
    const double whole = to - from;
    if (std::isfinite(part) && std::isfinite(whole))
        return part / whole;
    return (x / 2 - from / 2) / (to / 2 - from / 2);
}

// The Y at x on the line through a and b, x strictly between their X. Ordinary points take the
// plain formula, exact to the last bit as before; where one of its steps would overflow or lose
// its digits below the normal range, the fraction of the way is found first and the step in Y is
// scaled before subtracting, so the Y always lies between those of a and b.
double onLine(const QPointF &a, const QPointF &b, double x)
{
    const double dx = x - a.x();
    const double dy = b.y() - a.y();
    const double span = b.x() - a.x();
    const double product = dx * dy;
    if (std::isfinite(product) && std::isfinite(span)
        && (std::fabs(product) >= std::numeric_limits<double>::min() || dx == 0 || dy == 0))
        return a.y() + product / span;
    const double t = fraction(a.x(), b.x(), x);
    if (std::isfinite(dy) || !std::isfinite(a.y()) || !std::isfinite(b.y()))
        return a.y() + t * dy;
    return a.y() + 2 * (t * (b.y() / 2 - a.y() / 2));
}

// The high scan's Y at x on the line through its points in file order, or nothing outside its X
// range. rising tells the direction of the (monotonic, finite) X.
std::optional<double> interpolated(const QVector<QPointF> &high, bool rising, double x)
{
    // The first point at or past x in the direction of the scan.
    const auto past = rising ? std::lower_bound(high.begin(), high.end(), x,
                                                [](const QPointF &p, double v) { return p.x() < v; })
                             : std::lower_bound(high.begin(), high.end(), x,
                                                [](const QPointF &p, double v) { return p.x() > v; });
    if (past == high.end())
        return std::nullopt;
    if (past->x() == x)
        return past->y(); // the first of equal X in file order
    if (past == high.begin())
        return std::nullopt;
    // x lies strictly between the X of both neighbours, which therefore differ.
    return onLine(*(past - 1), *past, x);
}

} // namespace

RatioPairs::RatioPairs(Pairing mode, const QVector<QPointF> &low, const QVector<QPointF> &high)
    : mode(mode)
    , lowPoints(low)
    , highPoints(high)
{
}

RatioPairs RatioPairs::byIndex(const QVector<QPointF> &low, const QVector<QPointF> &high)
{
    RatioPairs pairs(Pairing::ByIndex, low, high);
    pairs.count = std::min(low.size(), high.size());
    return pairs;
}

std::optional<RatioPairs> RatioPairs::byX(const QVector<QPointF> &low, const QVector<QPointF> &high,
                                          OrderError *error)
{
    if (const std::optional<OrderError> broken = xOrderBreak(high)) {
        if (error)
            *error = *broken;
        return std::nullopt;
    }
    RatioPairs pairs(Pairing::ByX, low, high);
    // Falling when the last X is below the first; equal ends mean one X throughout.
    const bool rising = high.isEmpty() || high.first().x() <= high.last().x();
    for (int i = 0; i < low.size(); ++i) {
        if (const std::optional<double> y = interpolated(high, rising, low[i].x())) {
            pairs.lowIndex.append(i);
            pairs.highY.append(*y);
        }
    }
    pairs.count = pairs.lowIndex.size();
    return pairs;
}

std::optional<RatioPairs::OrderError> RatioPairs::xOrderBreak(const QVector<QPointF> &points)
{
    int direction = 0; // +1 rising, -1 falling, 0 not known yet
    int turn = 0;      // where X last moved in the known direction
    for (int i = 0; i < points.size(); ++i) {
        const double x = points[i].x();
        if (!std::isfinite(x))
            return OrderError{i, QStringLiteral("X at index %1 is %2, not a finite number").arg(i).arg(number(x))};
        if (i == 0 || x == points[i - 1].x())
            continue;
        const int step = x > points[i - 1].x() ? 1 : -1;
        if (direction == 0)
            direction = step;
        if (step == direction) {
            turn = i;
            continue;
        }
        return OrderError{i, QStringLiteral("X is not monotonic: it %1 up to index %2 (%3) and %4 at index %5 (%6)")
                                 .arg(direction > 0 ? QStringLiteral("rises") : QStringLiteral("falls"))
                                 .arg(turn)
                                 .arg(number(points[turn].x()))
                                 .arg(direction > 0 ? QStringLiteral("falls") : QStringLiteral("rises"))
                                 .arg(i)
                                 .arg(number(x))};
    }
    return std::nullopt;
}

RatioPair RatioPairs::at(int k) const
{
    if (mode == Pairing::ByIndex) {
        const QPointF &l = lowPoints[k];
        const QPointF &h = highPoints[k];
        return {k, l.x(), l.y(), h.x(), h.y()};
    }
    const int i = lowIndex[k];
    const QPointF &l = lowPoints[i];
    return {i, l.x(), l.y(), l.x(), highY[k]};
}
