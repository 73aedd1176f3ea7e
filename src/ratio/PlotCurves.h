#pragma once

#include "ratio/RatioPairs.h"
#include "scan/PointIndex.h"
#include "scan/ScanSet.h"

#include <QVector>

#include <algorithm>
#include <limits>
#include <optional>

// The three curves of one painting: the two scans, each drawn through its points in order, and
// the ratio curve, which divides the low Y of each pair by its high Y and stands on its low X.
//
// The window divides the scans themselves, point i by point i, for the indexes both have. Other
// pairs (the high scan's Y interpolated at the low scan's X, or only those within a window of X)
// are read from the pairs themselves, never copied: the ratio curve is the pairs, or the pairs
// listed by their places among them, with the index each has in the whole scans, which the
// maximum's label states. The ratio's X should lie within the scans' X: the plot is scaled to the
// scans.
struct PlotCurves
{
    // The window's curves: the ratio of the scans' own points, index by index.
    PlotCurves(const ScanSet &low, const ScanSet &high)
        : low(low)
        , high(high)
    {
    }

    // The ratio of the pairs, or of those whose places among them shown lists in rising order;
    // the pairs and the list must outlive the curves. With a smallest denominator, a pair whose
    // high Y is below it in magnitude reads with a NaN low Y, so that the curve breaks there and
    // no range or maximum over the curve takes it.
    PlotCurves(const ScanSet &low, const ScanSet &high, const RatioPairs &pairs,
               const QVector<PointIndex> *shown = nullptr, std::optional<double> minDenominator = std::nullopt)
        : low(low)
        , high(high)
        , pairs(&pairs)
        , shown(shown)
        , minDenominator(minDenominator)
    {
    }

    // How many points the ratio curve has, when both scans are loaded.
    PointIndex ratioSize() const
    {
        if (!pairs)
            return std::min(low.points.size(), high.points.size());
        return shown ? shown->size() : pairs->size();
    }

private:
    // visit(pairAt), or of the pairs listed where shown lists them.
    template <typename PairAt, typename Visit>
    decltype(auto) visitListed(PairAt pairAt, Visit &visit) const
    {
        if (!shown)
            return visit(pairAt);
        return visit(Listed<PairAt>{pairAt, shown->constData()});
    }

public:
    // Calls visit(pairAt), where pairAt(i) gives the pair of the ratio curve's point i
    // (0 <= i < ratioSize()), quickest for i that rise, and returns what visit returns, which must
    // be of one type for every kind of pairs: a loop over the curve written once reads each
    // without a test per point. pairAt is a value (PairReaders), copied for each thread.
    template <typename Visit>
    decltype(auto) readRatio(Visit &&visit) const
    {
        if (!pairs)
            return visit(PairReaders::ByIndex{low.points.constData(), high.points.constData()});
        return pairs->read([this, &visit](auto pairAt) {
            if (!minDenominator)
                return visitListed(pairAt, visit);
            return visitListed(Gapped<decltype(pairAt)>{pairAt, *minDenominator}, visit);
        });
    }

    // The pair of the ratio curve's point i, 0 <= i < ratioSize().
    RatioPair ratioPair(PointIndex i) const
    {
        return readRatio([i](auto pairAt) { return pairAt(i); });
    }

    // The index the result gives the ratio curve's point i: its low point's in the whole scan.
    PointIndex indexOf(PointIndex i) const
    {
        if (!pairs || i < 0 || i >= ratioSize())
            return i;
        return pairs->indexAt(shown ? shown->at(i) : i);
    }

    const ScanSet &low;
    const ScanSet &high;
    const RatioPairs *pairs = nullptr;
    const QVector<PointIndex> *shown = nullptr;
    std::optional<double> minDenominator;

private:
    // The pairs with those below the smallest denominator made gaps.
    template <typename PairAt>
    struct Gapped
    {
        PairAt pairAt;
        double smallest;
        RatioPair operator()(PointIndex k)
        {
            RatioPair pair = pairAt(k);
            if (pair.below(smallest))
                pair.lowY = std::numeric_limits<double>::quiet_NaN();
            return pair;
        }
    };

    // The pairs whose places a list gives, read by the reader of all of them.
    template <typename PairAt>
    struct Listed
    {
        PairAt pairAt;
        const PointIndex *places;
        RatioPair operator()(PointIndex i) { return pairAt(places[i]); }
    };
};
