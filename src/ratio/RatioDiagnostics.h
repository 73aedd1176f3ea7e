#pragma once

#include "ratio/RatioMaximum.h"
#include "ratio/RatioPairs.h"
#include "scan/ScanReadCounts.h"

#include <QStringList>
#include <QVector>

// One doubt about a maximum as a fact: which doubt, whether it holds, and the numbers it rests on,
// in the order its words give them. Every audience words the facts itself (DoubtWords), so a new
// doubt is a new kind, its row in RatioDiagnostics::facts() and its words.
struct RatioDoubt
{
    enum class Kind {
        PairedAtDifferentX,    // the largest X gap, its low index, the gap at the maximum, the tolerance
        UnequalPointCounts,    // low points, high points, pairs
        SmallDenominator,      // the high Y at the maximum, the fraction in percent, the high Y range
        DenominatorBelowFloor, // the high Y at the maximum, which the ratio replaced by its floor
        NonNumericFields,      // fields read as 0 in the low scan, in the high scan
        NonFinitePoints,       // points whose X or Y is no finite number in the low scan, in the high scan
    };
    // A count or an index is whole; every other number is a measured value.
    struct Number
    {
        double value = 0.0;
        bool whole = false;
    };

    Kind kind = Kind::PairedAtDifferentX;
    bool holds = false;
    QVector<Number> numbers;
};

// What the ratio maximum rests on, for telling a trustworthy maximum from a misleading one: the Y
// values divided there, how far apart in X the paired points lie, whether the point counts
// differ, whether the denominator is tiny, and what the reading skipped or read as 0.
struct RatioDiagnostics
{
    // The small-denominator rule: the high Y at the maximum counts as small when its magnitude is
    // below this fraction of the high scan's Y range (largest minus smallest finite Y over all its
    // points), or below the ratio's floor of 1e-10, where the ratio divides by 1e-10 instead.
    static constexpr double smallDenominatorFraction = 0.05;
    // The X tolerance for pairs: half the low scan's median X step, the median of |X[i+1] - X[i]|
    // over consecutive low points whose X are both finite (the upper middle one of an even
    // count); 0 when there is no such step.
    static constexpr double xStepFraction = 0.5;

    static bool isSmallDenominator(double highY, double highYRange);
    static double xGapTolerance(const QVector<QPointF> &low);
    // The largest minus the smallest finite Y of the points; 0 when none is finite.
    static double yRange(const QVector<QPointF> &points);
    // How many of the points have an X or a Y that is not finite.
    static PointIndex nonFinite(const QVector<QPointF> &points);
    // Both rules in words, for --help.
    static QString smallDenominatorRule();
    static QString xGapRule();

    RatioPairs::Pairing pairing = RatioPairs::Pairing::ByIndex;
    // At the maximum: the Y values divided and |lowX - highX| (0 when paired by X).
    double lowY = 0.0;
    double highY = 0.0;
    double xGap = 0.0;
    // Paired by index only (by X all three stay 0 and -1): the largest |lowX - highX| over the
    // pairs in the window (a gap that is NaN is passed over) and the low index where it is, -1
    // when no gap is above 0; and the X tolerance for the low scan.
    double maxXGap = 0.0;
    PointIndex maxXGapIndex = -1;
    double xTolerance = 0.0;
    // Paired by index with some pair in the window farther apart in X than the tolerance.
    bool pairedAtDifferentX = false;
    // All pairs made, and each scan's points.
    PointIndex pairs = 0;
    PointIndex lowPoints = 0;
    PointIndex highPoints = 0;
    // Paired by index with the counts differing: the longer scan's last points have no pair.
    bool unequalPointCounts = false;
    // Low points without a pair (by index: past the high scan's end; by X: outside its X range).
    PointIndex unpairedLow = 0;
    // The high scan's Y range and the small-denominator rule's verdict at the maximum.
    double highYRange = 0.0;
    bool smallDenominator = false;
    // What the reading of each scan skipped or read as 0, as handed in.
    ScanReadCounts lowCounts;
    ScanReadCounts highCounts;
    // Each scan's points whose X or Y is not a finite number (NaN, an infinity): no picture can
    // place them, so their curves break there, and an infinity takes the window's plain plot's
    // whole scale.
    PointIndex lowNonFinite = 0;
    PointIndex highNonFinite = 0;

    // For a maximum that was found (maximum.found).
    static RatioDiagnostics of(const RatioPairs &pairs, const RatioMaximum &maximum, const XWindow &window = XWindow(),
                               const ScanReadCounts &lowCounts = {}, const ScanReadCounts &highCounts = {});

    // Every doubt as a fact, whether it holds or not, one for each kind in this order: points
    // paired at different X, unequal point counts (both hold when paired by index only), a small
    // denominator at the maximum (relative to the Y range, or below the ratio's floor), fields that
    // are not numbers, points that are not finite.
    QVector<RatioDoubt> facts() const;
    // The facts that hold, in the same order.
    QVector<RatioDoubt> doubts() const;
};
