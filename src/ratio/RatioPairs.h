#pragma once

#include "ratio/ScanRatio.h"
#include "scan/PointIndex.h"

#include <QPointF>
#include <QString>
#include <QVector>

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

// The pairs of points of a low-energy and a high-energy scan, in the low scan's order, made one of
// two ways:
// - by index, the window's way: point i of the low scan with point i of the high scan, for the
//   indexes both scans have;
// - by X: each low point whose X lies within the high scan's X range (both ends included) with
//   the high scan's Y interpolated linearly at that X; the pair's high X is the low X. The high
//   scan's X must be finite and monotonic, rising or falling; consecutive points with equal X are
//   allowed, and at that X the first of them in file order gives the Y. Low points outside the
//   range, or whose X is no number, have no pair.
// The pairs keep shared copies of both scans' points.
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
    // Pair k, 0 <= k < size(), in the low scan's order.
    RatioPair at(PointIndex k) const;

    const QVector<QPointF> &low() const { return lowPoints; }
    const QVector<QPointF> &high() const { return highPoints; }

private:
    RatioPairs(Pairing mode, const QVector<QPointF> &low, const QVector<QPointF> &high);

    Pairing mode = Pairing::ByIndex;
    QVector<QPointF> lowPoints;
    QVector<QPointF> highPoints;
    PointIndex count = 0;
    // By X: the paired low points' indexes (empty when they are the run from firstIndex on) and
    // the high Y interpolated for each.
    QVector<PointIndex> lowIndex;
    PointIndex firstIndex = 0;
    QVector<double> highY;
};
