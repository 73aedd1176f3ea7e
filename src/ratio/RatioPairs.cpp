#include "ratio/RatioPairs.h"

#include "platform/WorkThreads.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The least points a pass hands one thread: fewer are not worth a thread's start.
constexpr qint64 leastPerThread = qint64(1) << 15;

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

} // namespace

// The Y at x on the line through a and b, x strictly between their X. Ordinary points take the
// plain formula, exact to the last bit as before; where one of its steps would overflow or lose
// its digits below the normal range, the fraction of the way is found first and the step in Y is
// scaled before subtracting, so the Y always lies between those of a and b.
double HighScanWalk::onLine(const QPointF &a, const QPointF &b, double x)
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
    pairs.rising = high.first().x() <= high.last().x();
    // A low point has a pair when its X lies within the high scan's X range, ends included (NaN
    // does not), which is where the walk finds a Y. Counted on threads, each part its first and
    // last paired index.
    const double lowest = std::min(high.first().x(), high.last().x());
    const double highest = std::max(high.first().x(), high.last().x());
    const auto paired = [lowest, highest](const QPointF &p) { return p.x() >= lowest && p.x() <= highest; };
    struct Count
    {
        PointIndex paired = 0;
        PointIndex first = -1;
        PointIndex last = -1;
    };
    std::vector<Count> parts(size_t(std::max(WorkThreads::partsOf(low.size(), leastPerThread), 1)));
    WorkThreads::forEachPart(low.size(), leastPerThread, [&](int part, qint64 begin, qint64 end) {
        Count count;
        for (PointIndex i = PointIndex(begin); i < PointIndex(end); ++i) {
            if (paired(low[i])) {
                ++count.paired;
                count.first = count.first < 0 ? i : count.first;
                count.last = i;
            }
        }
        parts[size_t(part)] = count;
    });
    Count all;
    for (const Count &part : parts) {
        all.paired += part.paired;
        all.first = all.first < 0 ? part.first : all.first;
        all.last = part.last >= 0 ? part.last : all.last;
    }
    pairs.count = all.paired;
    pairs.firstIndex = std::max<PointIndex>(all.first, 0);
    // The paired low points of a low scan whose X is monotonic are one run of indexes, which
    // needs no list: only its first index is kept.
    if (all.paired == 0 || all.last - all.first + 1 == all.paired)
        return pairs;
    pairs.lowIndex.reserve(all.paired);
    for (PointIndex i = all.first; i <= all.last; ++i) {
        if (paired(low[i]))
            pairs.lowIndex.append(i);
    }
    return pairs;
}

std::optional<RatioPairs::OrderError> RatioPairs::xOrderBreak(const QVector<QPointF> &points)
{
    // The direction is that of the first X that differs from the one before; from there on every
    // part of the points, on threads, finds its first X that is no finite number or moves the
    // other way, and the first of all of them is where the X breaks.
    const PointIndex size = points.size();
    const auto x = [&points](PointIndex i) { return points[i].x(); };
    PointIndex broken = -1;
    PointIndex from = 0;
    for (; from < size; ++from) {
        if (!std::isfinite(x(from))) {
            broken = from;
            break;
        }
        if (from > 0 && x(from) != x(from - 1))
            break;
    }
    if (broken < 0 && from + 1 < size) {
        const bool rising = x(from) > x(from - 1);
        const PointIndex rest = size - (from + 1);
        std::vector<PointIndex> firsts(size_t(std::max(WorkThreads::partsOf(rest, leastPerThread), 1)), -1);
        WorkThreads::forEachPart(rest, leastPerThread, [&](int part, qint64 begin, qint64 end) {
            for (PointIndex i = from + 1 + PointIndex(begin); i < from + 1 + PointIndex(end); ++i) {
                const double now = x(i);
                const double before = x(i - 1);
                if (!std::isfinite(now) || (rising ? now < before : now > before)) {
                    firsts[size_t(part)] = i;
                    return;
                }
            }
        });
        for (const PointIndex first : firsts) {
            if (first >= 0) {
                broken = first;
                break;
            }
        }
    }
    if (broken < 0)
        return std::nullopt;
    const double at = x(broken);
    if (!std::isfinite(at))
        return OrderError{broken, QStringLiteral("X at index %1 is %2, not a finite number").arg(broken).arg(number(at))};
    // Where X last moved in the scan's direction, before it turned back.
    PointIndex turn = broken - 1;
    while (turn > 0 && x(turn) == x(turn - 1))
        --turn;
    const bool rising = at < x(broken - 1);
    return OrderError{broken, QStringLiteral("X is not monotonic: it %1 up to index %2 (%3) and %4 at index %5 (%6)")
                                  .arg(rising ? QStringLiteral("rises") : QStringLiteral("falls"))
                                  .arg(turn)
                                  .arg(number(x(turn)))
                                  .arg(rising ? QStringLiteral("falls") : QStringLiteral("rises"))
                                  .arg(broken)
                                  .arg(number(at))};
}

RatioPair RatioPairs::at(PointIndex k) const
{
    return read([k](auto pairAt) { return pairAt(k); });
}

PointIndex RatioPairs::positionOf(PointIndex index) const
{
    if (!lowIndex.isEmpty()) {
        // Listed in the low scan's order, so the indexes rise.
        const auto found = std::lower_bound(lowIndex.cbegin(), lowIndex.cend(), index);
        return found != lowIndex.cend() && *found == index ? PointIndex(found - lowIndex.cbegin()) : -1;
    }
    const PointIndex k = mode == Pairing::ByIndex ? index : index - firstIndex;
    return k >= 0 && k < count ? k : -1;
}
