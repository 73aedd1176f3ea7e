#include "ratio/RatioDiagnostics.h"

#include "platform/WorkThreads.h"
#include "ratio/ScanRatio.h"

#include <algorithm>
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

    double range() const { return largest >= smallest ? largest - smallest : 0.0; }
};

// What one pass over a scan's points tells: the smallest and the largest finite Y, and the points
// whose X or Y is not finite.
struct PointFacts
{
    YBounds bounds;
    PointIndex nonFinite = 0;
};

// How many of the points [from, to) have an X or a Y that is not finite.
PointIndex notFinite(const QVector<QPointF> &points, qint64 from, qint64 to)
{
    return PointIndex(std::count_if(points.cbegin() + from, points.cbegin() + to,
                                    [](const QPointF &p) { return !std::isfinite(p.x()) || !std::isfinite(p.y()); }));
}

// The facts of the points, over parts of them on threads: the least and the most of the parts'
// bounds are those of the whole, their counts add up.
PointFacts factsOf(const QVector<QPointF> &points)
{
    std::vector<PointFacts> parts(size_t(WorkThreads::partsOf(points.size(), leastPerThread)));
    WorkThreads::forEachPart(points.size(), leastPerThread, [&](int part, qint64 begin, qint64 end) {
        PointFacts facts;
        for (qint64 i = begin; i < end; ++i) {
            const QPointF &p = points[PointIndex(i)];
            const double y = p.y();
            if (std::isfinite(y)) {
                facts.bounds.smallest = std::min(facts.bounds.smallest, y);
                facts.bounds.largest = std::max(facts.bounds.largest, y);
            }
            facts.nonFinite += !std::isfinite(p.x()) || !std::isfinite(y);
        }
        parts[size_t(part)] = facts;
    });
    PointFacts all;
    for (const PointFacts &part : parts) {
        all.bounds.smallest = std::min(all.bounds.smallest, part.bounds.smallest);
        all.bounds.largest = std::max(all.bounds.largest, part.bounds.largest);
        all.nonFinite += part.nonFinite;
    }
    return all;
}

// The small-denominator rule against the Y range of the points. A range wider than the largest
// double (finite Y near both ends of it) is infinite as a difference: half the Y is compared with
// 5% of half the range then.
bool smallDenominatorAmong(double highY, const YBounds &bounds)
{
    const double range = bounds.range();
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

// The bits of a step's value known so far: the top `bits` of them, in place, the others 0.
struct StepPrefix
{
    quint64 known = 0;
    int bits = 0;

    quint64 mask() const { return bits == 0 ? 0 : ~quint64(0) << (64 - bits); }
    // The width of the next digit sought, and its place.
    int digitBits() const { return std::min(16, 64 - bits); }
    int shift() const { return 64 - bits - digitBits(); }
};

// What one pass over the steps counts against a prefix: all steps, those below every step with
// the prefix, those with it, and those by their next digit; and where asked, the points whose X
// or Y is not finite.
struct StepCounts
{
    quint64 steps = 0;
    quint64 below = 0;
    quint64 within = 0;
    std::vector<quint64> digits;
    PointIndex nonFinite = 0;
};

// Counts the steps against prefix, each thread a part of the points; the counts add up. With
// nonFinite, the points that are not finite are counted in the same pass, a block of points at a
// time, whose steps are then counted from the cache.
StepCounts countSteps(const QVector<QPointF> &points, const StepPrefix &prefix, bool nonFinite = false)
{
    const quint64 mask = prefix.mask();
    const int shift = prefix.shift();
    const size_t digits = size_t(1) << prefix.digitBits();
    const size_t digitMask = digits - 1;
    std::vector<StepCounts> parts(size_t(std::max(WorkThreads::partsOf(points.size(), leastPerThread), 1)));
    WorkThreads::forEachPart(points.size(), leastPerThread, [&](int part, qint64 begin, qint64 end) {
        // Counted apart from the other parts' counts, which may share its cache lines.
        StepCounts own;
        own.digits.assign(prefix.bits < 64 ? digits : 0, 0);
        const auto count = [&](quint64 bits) {
            ++own.steps;
            const quint64 top = bits & mask;
            if (top < prefix.known) {
                ++own.below;
            } else if (top == prefix.known) {
                ++own.within;
                if (prefix.bits < 64)
                    ++own.digits[size_t(bits >> shift) & digitMask];
            }
        };
        constexpr qint64 block = 4096;
        for (qint64 from = begin; from < end; from += block) {
            const qint64 to = std::min(from + block, end);
            if (nonFinite)
                own.nonFinite += notFinite(points, from, to);
            forEachXStep(points, count, PointIndex(from), PointIndex(to));
        }
        parts[size_t(part)] = std::move(own);
    });
    StepCounts all;
    all.digits.assign(prefix.bits < 64 ? digits : 0, 0);
    for (const StepCounts &own : parts) {
        all.steps += own.steps;
        all.below += own.below;
        all.within += own.within;
        all.nonFinite += own.nonFinite;
        for (size_t d = 0; d < own.digits.size(); ++d)
            all.digits[d] += own.digits[d];
    }
    return all;
}

// The prefix of bits that the middle of a sample of the steps shares: where the median most
// likely lies. Steps at evenly spaced points, sorted; the prefix common to those a few standard
// errors of the sample's median below and above it.
StepPrefix likelyMedianPrefix(const QVector<QPointF> &points)
{
    constexpr PointIndex samples = 4096;
    std::vector<quint64> sample;
    const PointIndex size = points.size();
    if (size <= 2 * samples)
        return {};
    sample.reserve(size_t(samples));
    for (PointIndex s = 0; s < samples; ++s) {
        const PointIndex i = 1 + PointIndex((qint64(size) - 1) * s / samples);
        forEachXStep(points, [&sample](quint64 bits) { sample.push_back(bits); }, i, i + 1);
    }
    if (sample.size() < size_t(samples) / 2)
        return {};
    std::sort(sample.begin(), sample.end());
    const size_t margin = sample.size() / 32;
    const quint64 lower = sample[sample.size() / 2 - margin];
    const quint64 upper = sample[sample.size() / 2 + margin];
    StepPrefix prefix;
    while (prefix.bits < 64 && ((lower ^ upper) >> (63 - prefix.bits) & 1) == 0)
        ++prefix.bits;
    prefix.known = lower & prefix.mask();
    return prefix;
}

// The median X step of the points, the upper middle one (rank steps / 2 from 0) of an even count,
// exactly, without a copy of the steps, 0 where there is no step; where nonFinite is given, also
// the points that are not finite, counted in the first pass. A radix select over the steps' bits:
// a first pass counts the steps against the prefix that a sample's middle shares and by the digit
// after it, which for most scans leaves the median's last bits, or all of them, known; where the
// median lies outside that prefix after all, the select starts again from none. Each further pass
// counts the steps that share the bits known so far by their next sixteen, which tells the next
// sixteen bits of the one sought; once few steps share the known bits they are gathered and the
// one sought is selected among them.
double medianXStep(const QVector<QPointF> &points, PointIndex *nonFinite = nullptr)
{
    constexpr quint64 fewEnough = quint64(1) << 14;
    StepPrefix prefix = likelyMedianPrefix(points);
    StepCounts counted = countSteps(points, prefix, nonFinite != nullptr);
    if (nonFinite)
        *nonFinite = counted.nonFinite;
    const quint64 steps = counted.steps;
    if (steps == 0)
        return 0.0;
    quint64 k = steps / 2;
    if (k >= counted.below && k - counted.below < counted.within) {
        k -= counted.below;
    } else {
        prefix = StepPrefix();
        counted = countSteps(points, prefix);
    }
    for (;;) {
        quint64 candidates = counted.within;
        if (prefix.bits < 64) {
            // The digit of the one sought, and the steps that share it.
            quint64 digit = 0;
            while (k >= counted.digits[size_t(digit)]) {
                k -= counted.digits[size_t(digit)];
                ++digit;
            }
            candidates = counted.digits[size_t(digit)];
            prefix.known |= digit << prefix.shift();
            prefix.bits += prefix.digitBits();
        }
        if (prefix.bits == 64 || candidates <= fewEnough)
            break;
        counted = countSteps(points, prefix);
    }
    quint64 bits = prefix.known;
    if (prefix.bits < 64) {
        // Each thread gathers the steps with the prefix from a part of the points.
        const quint64 mask = prefix.mask();
        std::vector<std::vector<quint64>> parts(size_t(std::max(WorkThreads::partsOf(points.size(), leastPerThread), 1)));
        WorkThreads::forEachPart(points.size(), leastPerThread, [&](int part, qint64 begin, qint64 end) {
            std::vector<quint64> &own = parts[size_t(part)];
            forEachXStep(
                points,
                [&](quint64 step) {
                    if ((step & mask) == prefix.known)
                        own.push_back(step);
                },
                PointIndex(begin), PointIndex(end));
        });
        std::vector<quint64> gathered;
        for (const std::vector<quint64> &own : parts)
            gathered.insert(gathered.end(), own.cbegin(), own.cend());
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
    return xStepFraction * medianXStep(low);
}

double RatioDiagnostics::yRange(const QVector<QPointF> &points)
{
    return factsOf(points).bounds.range();
}

PointIndex RatioDiagnostics::nonFinite(const QVector<QPointF> &points)
{
    return factsOf(points).nonFinite;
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
    // One pass over each scan, the Y range and the small denominator from the same bounds.
    const PointFacts high = factsOf(pairs.high());
    d.highYRange = high.bounds.range();
    d.highNonFinite = high.nonFinite;
    if (maximum.found) {
        d.lowY = maximum.pair.lowY;
        d.highY = maximum.pair.highY;
        d.xGap = std::fabs(maximum.pair.lowX - maximum.pair.highX);
        d.smallDenominator = smallDenominatorAmong(d.highY, high.bounds);
    }
    if (d.pairing != RatioPairs::Pairing::ByIndex) {
        d.lowNonFinite = nonFinite(pairs.low());
        return d;
    }

    d.unequalPointCounts = d.lowPoints != d.highPoints;
    // The low scan's points not finite are counted in the median step's first pass over it.
    d.xTolerance = xStepFraction * medianXStep(pairs.low(), &d.lowNonFinite);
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
