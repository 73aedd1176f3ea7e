#pragma once

#include "ratio/ScanRatio.h"
#include "scan/PointIndex.h"

#include <QPointF>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <optional>

// One pair of points whose Y values are divided: the low-energy point at index, and the
// high-energy X and Y it is paired with.
struct RatioPair
{
    PointIndex index = 0; // the low-energy point's index, as the result reports it
    double lowX = 0.0;
    double lowY = 0.0;
    double highX = 0.0;
    double highY = 0.0;

    // The ratio the window draws for it, with its floor on the high Y.
    double ratio() const { return scanRatio(lowY, highY); }
    // Whether a smallest denominator leaves it out: its high Y is below it in magnitude. A NaN
    // high Y is no smaller than any bound; its ratio is NaN and never wins anyway.
    bool below(double minDenominator) const { return std::fabs(highY) < minDenominator; }
};

// The high scan's Y at the X asked for, one X after another, on the line through its points in
// file order, or nothing outside its X range. The high scan's X is finite and monotonic, rising or
// falling. Low X that move on in the direction of the high scan walk it once from where the last
// one was found; only an X that goes back is searched for from the start. A plain value: each loop
// over pairs walks with a copy of its own.
class HighScanWalk
{
public:
    HighScanWalk(const QPointF *high, PointIndex size, bool rising)
        : high(high)
        , size(size)
        , rising(rising)
    {
    }

    std::optional<double> yAt(double x)
    {
        const PointIndex past = firstAtOrPast(x);
        if (past == size)
            return std::nullopt;
        if (high[past].x() == x)
            return high[past].y(); // the first of equal X in file order
        if (past == 0)
            return std::nullopt;
        // x lies strictly between the X of both neighbours, which therefore differ.
        return onLine(high[past - 1], high[past], x);
    }

    // The Y at x on the line through a and b, x strictly between their X, lying between their Y.
    static double onLine(const QPointF &a, const QPointF &b, double x);

private:
    // Whether the point lies before x in the direction of the scan.
    bool before(const QPointF &p, double x) const { return rising ? p.x() < x : p.x() > x; }

    // The first point at or past x in the direction of the scan (size when none is): the points
    // before x come first, since the X is monotonic.
    PointIndex firstAtOrPast(double x)
    {
        const auto isBefore = [this](const QPointF &p, double v) { return before(p, v); };
        if (last < size && before(high[last], x)) {
            // On from the last answer, in steps that double, then a search within the last step.
            PointIndex from = last + 1;
            PointIndex probe = from;
            for (PointIndex step = 1; probe < size && before(high[probe], x); step *= 2) {
                from = probe + 1;
                probe = from + step;
            }
            last = std::lower_bound(high + from, high + std::min(probe, size), x, isBefore) - high;
        } else if (last > 0 && !before(high[last - 1], x)) {
            // x went back: a search before the last answer.
            last = std::lower_bound(high, high + last, x, isBefore) - high;
        }
        return last;
    }

    const QPointF *high;
    PointIndex size;
    bool rising;
    PointIndex last = 0; // the last answer
};

// The pairs as a loop over them reads them: one type for each way RatioPairs keeps them, each
// giving pair k, so that a loop written once (a template) reads every kind without a test per pair.
// Those by X walk the high scan, and are quickest for k that rise: a loop on several threads gives
// each thread a copy of its own.
namespace PairReaders {

// Point k of both scans.
struct ByIndex
{
    const QPointF *low;
    const QPointF *high;
    RatioPair operator()(PointIndex k) { return {k, low[k].x(), low[k].y(), high[k].x(), high[k].y()}; }
};

// By X, the paired low points one run of indexes from first on.
struct ByXRun
{
    const QPointF *low; // the run's first point
    PointIndex first;
    HighScanWalk walk;
    RatioPair operator()(PointIndex k)
    {
        const QPointF &l = low[k];
        return {first + k, l.x(), l.y(), l.x(), *walk.yAt(l.x())};
    }
};

// By X, the paired low points listed.
struct ByXListed
{
    const QPointF *low;
    const PointIndex *index;
    HighScanWalk walk;
    RatioPair operator()(PointIndex k)
    {
        const QPointF &l = low[index[k]];
        return {index[k], l.x(), l.y(), l.x(), *walk.yAt(l.x())};
    }
};

} // namespace PairReaders

// The pairs of points of a low-energy and a high-energy scan, in the low scan's order, made one of
// two ways:
// - by index, the window's way: point i of the low scan with point i of the high scan, for the
//   indexes both scans have;
// - by X: each low point whose X lies within the high scan's X range (both ends included) with
//   the high scan's Y interpolated linearly at that X; the pair's high X is the low X. The high
//   scan's X must be finite and monotonic, rising or falling; consecutive points with equal X are
//   allowed, and at that X the first of them in file order gives the Y. Low points outside the
//   range, or whose X is no number, have no pair.
// The pairs keep shared copies of both scans' points, and by X no more than the indexes of the paired
// low points where they are not one run: each high Y is interpolated as it is read.
class RatioPairs
{
public:
    enum class Pairing { ByIndex, ByX };

    // Why the high scan cannot be paired by X: the first index at which its X is no finite number
    // or turns back, and one sentence saying so, for the caller to put after the scan's name.
    struct OrderError
    {
        PointIndex index = -1;
        QString message;
    };

    static RatioPairs byIndex(const QVector<QPointF> &low, const QVector<QPointF> &high);
    // Nothing, with error filled where given, when the high scan's X is not as pairing by X needs.
    static std::optional<RatioPairs> byX(const QVector<QPointF> &low, const QVector<QPointF> &high,
                                         OrderError *error = nullptr);
    // Where the points' X stops being finite and monotonic, or nothing when it is.
    static std::optional<OrderError> xOrderBreak(const QVector<QPointF> &points);

    Pairing pairing() const { return mode; }
    PointIndex size() const { return count; }
    // Pair k, 0 <= k < size(), in the low scan's order; by X a search of the high scan.
    RatioPair at(PointIndex k) const;
    // The low point's index of pair k, 0 <= k < size().
    PointIndex indexAt(PointIndex k) const
    {
        return mode == Pairing::ByIndex ? k : lowIndex.isEmpty() ? firstIndex + k : lowIndex[k];
    }
    // The pair of the low point at index, or -1 where it has none.
    PointIndex positionOf(PointIndex index) const;
    // Calls visit with a reader of these pairs (PairReaders), a value that visit may copy, and
    // returns what visit returns, which must be of one type for every reader.
    template <typename Visit>
    decltype(auto) read(Visit &&visit) const
    {
        if (mode == Pairing::ByIndex)
            return visit(PairReaders::ByIndex{lowPoints.constData(), highPoints.constData()});
        const HighScanWalk walk(highPoints.constData(), highPoints.size(), rising);
        if (lowIndex.isEmpty())
            return visit(PairReaders::ByXRun{lowPoints.constData() + firstIndex, firstIndex, walk});
        return visit(PairReaders::ByXListed{lowPoints.constData(), lowIndex.constData(), walk});
    }

    const QVector<QPointF> &low() const { return lowPoints; }
    const QVector<QPointF> &high() const { return highPoints; }

private:
    RatioPairs(Pairing mode, const QVector<QPointF> &low, const QVector<QPointF> &high);

    Pairing mode = Pairing::ByIndex;
    QVector<QPointF> lowPoints;
    QVector<QPointF> highPoints;
    PointIndex count = 0;
    // By X: the paired low points' indexes (empty when they are the run from firstIndex on), and
    // the direction of the high scan's X.
    QVector<PointIndex> lowIndex;
    PointIndex firstIndex = 0;
    bool rising = true;
};
