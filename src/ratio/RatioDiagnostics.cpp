#include "ratio/RatioDiagnostics.h"

#include "platform/WorkThreads.h"
#include "ratio/ScanRatio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The least points a pass hands one thread: fewer are not worth a thread's start.
constexpr qint64 leastPerThread = qint64(1) << 15;

struct YBounds
{
    double smallest = std::numeric_limits<double>::infinity();
    double largest = -std::numeric_limits<double>::infinity();
};

// The smallest and the largest finite Y, over parts of the points on threads: the least and the
// most of the parts' are those of the whole.
YBounds yBounds(const QVector<QPointF> &points)
{
    std::vector<YBounds> parts(size_t(WorkThreads::partsOf(points.size(), leastPerThread)));
    WorkThreads::forEachPart(points.size(), leastPerThread, [&](int part, qint64 begin, qint64 end) {
        YBounds bounds;
        for (qint64 i = begin; i < end; ++i) {
            const double y = points[PointIndex(i)].y();
            if (std::isfinite(y)) {
                bounds.smallest = std::min(bounds.smallest, y);
                bounds.largest = std::max(bounds.largest, y);
            }
        }
        parts[size_t(part)] = bounds;
    });
    YBounds bounds;
    for (const YBounds &part : parts) {
        bounds.smallest = std::min(bounds.smallest, part.smallest);
        bounds.largest = std::max(bounds.largest, part.largest);
    }
    return bounds;
}

// The small-denominator rule against the Y range of the points. A range wider than the largest
// double (finite Y near both ends of it) is infinite as a difference: half the Y is compared with
// 5% of half the range then.
bool smallDenominatorAmong(double highY, const QVector<QPointF> &points)
{
    const YBounds bounds = yBounds(points);
    const double range = bounds.largest >= bounds.smallest ? bounds.largest - bounds.smallest : 0.0;
    if (std::isfinite(range))
        return RatioDiagnostics::isSmallDenominator(highY, range);
    return std::fabs(highY) < ratioFloor
        || std::fabs(highY) / 2
        < RatioDiagnostics::smallDenominatorFraction * (bounds.largest / 2 - bounds.smallest / 2);
}

// Hands f each X step of the points, |X[i+1] - X[i]| over consecutive points whose X are both
// finite, as the bits of the double. A step between finite X that overflows is infinite, larger
// than every other, and counts as such. Steps are never negative, and for doubles that are not
// the order of their bits as unsigned integers is the order of the numbers.
template <typename F>
void forEachXStep(const QVector<QPointF> &points, F f, PointIndex from = 1, PointIndex to = -1)
{
    const PointIndex end = to < 0 ? points.size() : to;
    for (PointIndex i = std::max<PointIndex>(from, 1); i < end; ++i) {
        const double before = points[i - 1].x();
        const double after = points[i].x();
        if (std::isfinite(before) && std::isfinite(after)) {
            const double step = std::fabs(after - before);
            quint64 bits;
            std::memcpy(&bits, &step, sizeof bits);
            f(bits);
        }
    }
}

// The X step of rank k (0 the smallest) among the points' steps, of which there are `steps`,
// exactly, without a copy of them: a radix select over their bits, sixteen at a time from the
// top. Each pass counts the steps that share the bits known so far by their next sixteen, which
// tells the next sixteen bits of the one sought; once few steps share the known bits they are
// gathered and the one sought is selected among them.
double xStepOfRank(const QVector<QPointF> &points, quint64 steps, quint64 k)
{
    constexpr int digitBits = 16;
    constexpr quint64 fewEnough = quint64(1) << 14;
    quint64 known = 0;      // the bits found so far, in place, the others 0
    int knownBits = 0;      // how many, from the top
    quint64 candidates = steps; // steps whose top bits are the ones known
    std::vector<quint32> counts;
    while (knownBits < 64 && candidates > fewEnough) {
        const quint64 mask = knownBits == 0 ? 0 : ~quint64(0) << (64 - knownBits);
        const int shift = 64 - knownBits - digitBits;
        // Each thread counts a part of the steps; the counts add up.
        const int parts = WorkThreads::partsOf(points.size(), leastPerThread);
        std::vector<std::vector<quint32>> partCounts(size_t(std::max(parts, 1)));
        WorkThreads::forEachPart(points.size(), leastPerThread, [&](int part, qint64 begin, qint64 end) {
            std::vector<quint32> &own = partCounts[size_t(part)];
            own.assign(size_t(1) << digitBits, 0);
            forEachXStep(
                points,
                [&](quint64 bits) {
                    if ((bits & mask) == known)
                        ++own[size_t((bits >> shift) & 0xFFFF)];
                },
                PointIndex(begin), PointIndex(end));
        });
        counts.assign(size_t(1) << digitBits, 0);
        for (const std::vector<quint32> &own : partCounts) {
            for (size_t d = 0; d < own.size(); ++d)
                counts[d] += own[d];
        }
        quint64 digit = 0;
        while (k >= counts[size_t(digit)]) {
            k -= counts[size_t(digit)];
            ++digit;
        }
        candidates = counts[size_t(digit)];
        known |= digit << shift;
        knownBits += digitBits;
    }
    quint64 bits = known;
    if (knownBits < 64) {
        const quint64 mask = knownBits == 0 ? 0 : ~quint64(0) << (64 - knownBits);
        std::vector<quint64> gathered;
        gathered.reserve(size_t(candidates));
        forEachXStep(points, [&](quint64 step) {
            if ((step & mask) == known)
                gathered.push_back(step);
        });
        const auto sought = gathered.begin() + std::ptrdiff_t(k);
        std::nth_element(gathered.begin(), sought, gathered.end());
        bits = *sought;
    }
    double step;
    std::memcpy(&step, &bits, sizeof step);
    return step;
}

} // namespace

bool RatioDiagnostics::isSmallDenominator(double highY, double highYRange)
{
    const double size = std::fabs(highY);
    return size < ratioFloor || size < smallDenominatorFraction * highYRange;
}

double RatioDiagnostics::xGapTolerance(const QVector<QPointF> &low)
{
    std::vector<quint64> partSteps(size_t(std::max(WorkThreads::partsOf(low.size(), leastPerThread), 1)), 0);
    WorkThreads::forEachPart(low.size(), leastPerThread, [&](int part, qint64 begin, qint64 end) {
        quint64 counted = 0;
        forEachXStep(low, [&counted](quint64) { ++counted; }, PointIndex(begin), PointIndex(end));
        partSteps[size_t(part)] = counted;
    });
    quint64 steps = 0;
    for (const quint64 counted : partSteps)
        steps += counted;
    if (steps == 0)
        return 0.0;
    return xStepFraction * xStepOfRank(low, steps, steps / 2);
}

double RatioDiagnostics::yRange(const QVector<QPointF> &points)
{
    const YBounds bounds = yBounds(points);
    return bounds.largest >= bounds.smallest ? bounds.largest - bounds.smallest : 0.0;
}

PointIndex RatioDiagnostics::nonFinite(const QVector<QPointF> &points)
{
    std::atomic<qint64> counted{0};
    WorkThreads::forEachPart(points.size(), leastPerThread, [&](int, qint64 begin, qint64 end) {
        counted += std::count_if(points.cbegin() + begin, points.cbegin() + end,
                                 [](const QPointF &p) { return !std::isfinite(p.x()) || !std::isfinite(p.y()); });
    });
    return PointIndex(counted.load());
}

QString RatioDiagnostics::smallDenominatorRule()
{
    return QStringLiteral("The denominator at the maximum counts as small when the high-energy Y there is, in "
                          "magnitude, below %1% of the high-energy scan's Y range (its largest minus its smallest "
                          "finite Y), or below 1e-10, where the ratio divides by 1e-10 instead.")
        .arg(smallDenominatorFraction * 100);
}

QString RatioDiagnostics::xGapRule()
{
    return QStringLiteral("Points paired by index count as paired at different X when their X values lie farther "
                          "apart than half the low-energy scan's median X step (the median of the distances "
                          "between its consecutive X values).");
}

RatioDiagnostics RatioDiagnostics::of(const RatioPairs &pairs, const RatioMaximum &maximum, const XWindow &window,
                                      const ScanReadCounts &lowCounts, const ScanReadCounts &highCounts)
{
    RatioDiagnostics d;
    d.pairing = pairs.pairing();
    d.pairs = pairs.size();
    d.lowPoints = pairs.low().size();
    d.highPoints = pairs.high().size();
    d.unpairedLow = d.lowPoints - d.pairs;
    d.lowCounts = lowCounts;
    d.highCounts = highCounts;
    d.highYRange = yRange(pairs.high());
    d.lowNonFinite = nonFinite(pairs.low());
    d.highNonFinite = nonFinite(pairs.high());
    if (maximum.found) {
        d.lowY = maximum.pair.lowY;
        d.highY = maximum.pair.highY;
        d.xGap = std::fabs(maximum.pair.lowX - maximum.pair.highX);
        d.smallDenominator = smallDenominatorAmong(d.highY, pairs.high());
    }
    if (d.pairing != RatioPairs::Pairing::ByIndex)
        return d;

    d.unequalPointCounts = d.lowPoints != d.highPoints;
    d.xTolerance = xGapTolerance(pairs.low());
    // The largest gap of each part, the first where it is; the parts in order keep the first of all.
    struct Gap
    {
        double gap = 0.0;
        PointIndex index = -1;
    };
    std::vector<Gap> parts(size_t(std::max(WorkThreads::partsOf(pairs.size(), leastPerThread), 1)));
    WorkThreads::forEachPart(pairs.size(), leastPerThread, [&](int part, qint64 begin, qint64 end) {
        parts[size_t(part)] = pairs.read([&](auto pairAt) {
            Gap largest;
            for (PointIndex k = PointIndex(begin); k < PointIndex(end); ++k) {
                const RatioPair pair = pairAt(k);
                if (!window.contains(pair.lowX))
                    continue;
                const double gap = std::fabs(pair.lowX - pair.highX);
                if (gap > largest.gap) {
                    largest.gap = gap;
                    largest.index = pair.index;
                }
            }
            return largest;
        });
    });
    for (const Gap &part : parts) {
        if (part.gap > d.maxXGap) {
            d.maxXGap = part.gap;
            d.maxXGapIndex = part.index;
        }
    }
    d.pairedAtDifferentX = d.maxXGap > d.xTolerance;
    return d;
}

QVector<RatioDoubt> RatioDiagnostics::facts() const
{
    using Kind = RatioDoubt::Kind;
    const auto real = [](double value) { return RatioDoubt::Number{value, false}; };
    const auto whole = [](qint64 value) { return RatioDoubt::Number{double(value), true}; };
    const bool belowFloor = std::fabs(highY) < ratioFloor;
    return {
        {Kind::PairedAtDifferentX, pairedAtDifferentX,
         {real(maxXGap), whole(maxXGapIndex), real(xGap), real(xTolerance)}},
        {Kind::UnequalPointCounts, unequalPointCounts, {whole(lowPoints), whole(highPoints), whole(pairs)}},
        {Kind::SmallDenominator, smallDenominator && !belowFloor,
         {real(highY), real(smallDenominatorFraction * 100), real(highYRange)}},
        {Kind::DenominatorBelowFloor, smallDenominator && belowFloor, {real(highY)}},
        {Kind::NonNumericFields, lowCounts.nonNumeric > 0 || highCounts.nonNumeric > 0,
         {whole(lowCounts.nonNumeric), whole(highCounts.nonNumeric)}},
        {Kind::NonFinitePoints, lowNonFinite > 0 || highNonFinite > 0, {whole(lowNonFinite), whole(highNonFinite)}},
    };
}

QVector<RatioDoubt> RatioDiagnostics::doubts() const
{
    QVector<RatioDoubt> holding;
    for (const RatioDoubt &fact : facts()) {
        if (fact.holds)
            holding.append(fact);
    }
    return holding;
}
