#include "ratio/RatioPairs.h"

#include "platform/LargePages.h"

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

// Makes the storage for the first count items ready to be written in one step, in large pages
// where the system has them: a page fault for each small page of millions of pairs costs more than
// pairing them on some systems. Storage reserved for exactly the pairs is written whole.
template <typename T>
void readyForWriting(QVector<T> &items, PointIndex count)
{
    const size_t bytes = size_t(count) * sizeof(T);
    adviseLargePages(items.data(), bytes);
    prefaultPages(items.data(), bytes);
}

// The high scan's Y at the X asked for, one X after another, on the line through its points in
// file order, or nothing outside its X range. The high scan's X is finite and monotonic, rising or
// falling. Low X that move on in the direction of the high scan walk it once from where the last
// one was found; only an X that goes back is searched for from the start.
class HighScanWalk
{
public:
    HighScanWalk(const QVector<QPointF> &high, bool rising)
        : high(high)
        , rising(rising)
    {
    }

    std::optional<double> yAt(double x)
    {
        const PointIndex past = firstAtOrPast(x);
        if (past == high.size())
            return std::nullopt;
        if (high[past].x() == x)
            return high[past].y(); // the first of equal X in file order
        if (past == 0)
            return std::nullopt;
        // x lies strictly between the X of both neighbours, which therefore differ.
        return onLine(high[past - 1], high[past], x);
    }

private:
    // Whether the point lies before x in the direction of the scan.
    bool before(const QPointF &p, double x) const { return rising ? p.x() < x : p.x() > x; }

    // The first point at or past x in the direction of the scan (its size when none is): the
    // points before x come first, since the X is monotonic.
    PointIndex firstAtOrPast(double x)
    {
        const auto isBefore = [this](const QPointF &p, double v) { return before(p, v); };
        const PointIndex size = high.size();
        if (last < size && before(high[last], x)) {
            // On from the last answer, in steps that double, then a search within the last step.
            PointIndex from = last + 1;
            PointIndex probe = from;
            for (PointIndex step = 1; probe < size && before(high[probe], x); step *= 2) {
                from = probe + 1;
                probe = from + step;
            }
            last = std::lower_bound(high.begin() + from, high.begin() + std::min(probe, size), x, isBefore) - high.begin();
        } else if (last > 0 && !before(high[last - 1], x)) {
            // x went back: a search before the last answer.
            last = std::lower_bound(high.begin(), high.begin() + last, x, isBefore) - high.begin();
        }
        return last;
    }

    const QVector<QPointF> &high;
    const bool rising;
    PointIndex last = 0; // the last answer
};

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
    if (high.isEmpty())
        return pairs;
    // Falling when the last X is below the first; equal ends mean one X throughout.
    const bool rising = high.first().x() <= high.last().x();
    // A low point has a pair when its X lies within the high scan's X range, ends included (NaN
    // does not): counted first, so that the pairs' storage is reserved once.
    const double lowest = std::min(high.first().x(), high.last().x());
    const double highest = std::max(high.first().x(), high.last().x());
    PointIndex paired = 0;
    PointIndex first = -1;
    PointIndex last = -1;
    for (PointIndex i = 0; i < low.size(); ++i) {
        if (low[i].x() >= lowest && low[i].x() <= highest) {
            ++paired;
            first = first < 0 ? i : first;
            last = i;
        }
    }
    // The paired low points of a low scan whose X is monotonic are one run of indexes, which
    // needs no list: only its first index is kept.
    const bool oneRun = paired == 0 || last - first + 1 == paired;
    pairs.firstIndex = std::max<PointIndex>(first, 0);
    if (!oneRun)
        pairs.lowIndex.reserve(paired);
    pairs.highY.reserve(paired);
    readyForWriting(pairs.lowIndex, pairs.lowIndex.capacity());
    readyForWriting(pairs.highY, paired);
    HighScanWalk walk(high, rising);
    for (PointIndex i = 0; i < low.size(); ++i) {
        if (const std::optional<double> y = walk.yAt(low[i].x())) {
            if (!oneRun)
                pairs.lowIndex.append(i);
            pairs.highY.append(*y);
        }
    }
    pairs.count = pairs.highY.size();
    return pairs;
}

std::optional<RatioPairs::OrderError> RatioPairs::xOrderBreak(const QVector<QPointF> &points)
{
    int direction = 0; // +1 rising, -1 falling, 0 not known yet
    PointIndex turn = 0; // where X last moved in the known direction
    for (PointIndex i = 0; i < points.size(); ++i) {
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

RatioPair RatioPairs::at(PointIndex k) const
{
    if (mode == Pairing::ByIndex) {
        const QPointF &l = lowPoints[k];
        const QPointF &h = highPoints[k];
        return {k, l.x(), l.y(), h.x(), h.y()};
    }
    const PointIndex i = lowIndex.isEmpty() ? firstIndex + k : lowIndex[k];
    const QPointF &l = lowPoints[i];
    return {i, l.x(), l.y(), l.x(), highY[k]};
}
