#pragma once

#include "ratio/PlotCurves.h"
#include "ratio/PlotFindings.h"
#include "ratio/RatioDiagnostics.h"
#include "ratio/RatioMaximum.h"
#include "ratio/RatioPairs.h"
#include "ratio/XWindow.h"
#include "scan/ScanOrigin.h"

#include <memory>
#include <optional>

struct ScanSet;

// The comparison of a low-energy and a high-energy scan that every program states alike: it refers
// to the two scans (their owner keeps them), holds what is asked of it and where the scans came
// from, and works out the pairs (by index, or by X as RatioPairs makes them), the curves a picture
// paints and what their painting finds, the largest ratio within a window of low X (RatioMaximum)
// and the doubts about it (RatioDiagnostics). The window's view paints from it and reports its
// maximum, the window's status bar words its doubts and its pairing; marlovex-ratio runs one for
// a single pair and one for each pair of a batch.
//
// Everything is worked out once per change, and what only some callers need (what the painting
// finds, the doubts) only when first asked for. A change of the scans is seen by itself: scans only
// grow at their end, and a grown vector moves or lengthens, so the scans are the same while their
// loaded flags, point counts and the places of their points are. The pairs and the curves share the
// scans' points, so release() must come before the scans grow: growing a shared vector copies it.
// A change of any other kind (points replaced, a point written in place) comes after release()
// too, which has everything worked out afresh.
class Comparison
{
public:
    // Why the pairs are by index although pairing by X was asked for.
    enum class ByXRefused {
        No,        // by X as asked, or by index as asked
        XOrder,    // the high scan's X is not finite and monotonic: orderError says where
        NoOverlap, // no low point lies within the high scan's X range (only where the request falls back)
        NoMemory,  // there is no memory for the pairs by X and their curve (only where it falls back)
    };

    // What is asked of the comparison.
    struct Request
    {
        RatioPairs::Pairing pairing = RatioPairs::Pairing::ByIndex;
        // The low X the maximum is searched within.
        XWindow window;
        // Pairs whose high Y is below this in magnitude take no part in the maximum; with
        // minDenominatorPercent it is that percentage of the high scan's Y range.
        std::optional<double> minDenominator;
        bool minDenominatorPercent = false;
        // The window's way: where pairing by X cannot be had the pairs are by index, and where the
        // window holds no pair the whole scans are searched, the reason kept for each. Without it,
        // the command line's way: pairs by X that cannot be had are refused for an X order only
        // (orderError says why), else they are what they are, and a window without a pair has no
        // maximum.
        bool fallBack = false;
        // What the curves show: the whole scans (the window's view, whose axes zoom), or, as the
        // command line's pictures, each scan's points within the window and the ratio of the
        // pairs there.
        bool curvesWithinWindow = false;

        bool operator==(const Request &other) const;
        bool operator!=(const Request &other) const { return !(*this == other); }
    };

    Comparison();
    // The scans must outlive the comparison, or be replaced first.
    Comparison(const ScanSet &low, const ScanSet &high);
    ~Comparison();
    Comparison(const Comparison &) = delete;
    Comparison &operator=(const Comparison &) = delete;

    // The scans compared; null for none, and then nothing is compared.
    void setScans(const ScanSet *low, const ScanSet *high);
    bool hasScans() const { return scans[0] && scans[1]; }
    void setRequest(const Request &request);
    const Request &request() const { return asked; }
    // Where scan fno (0 low, 1 high) came from: the doubts count what its readings counted, and a
    // figure takes its titles from it.
    void setOrigin(int fno, const ScanOrigin &origin);
    const ScanOrigin &origin(int fno) const { return origins[fno]; }
    // Lets go of the scans' points, so that they can grow without a copy; the next question works
    // everything out afresh.
    void release();

    // Counts the changes of what the comparison states: equal revisions, equal statements.
    unsigned revision() const;

    // Whether both scans are loaded, so that there are pairs (maybe none).
    bool paired() const;
    // The rest only while paired().
    const RatioPairs &pairs() const;
    ByXRefused byXRefused() const;
    const RatioPairs::OrderError &orderError() const;
    // The window searched: the one asked for, or none where that holds no pair and the request
    // falls back.
    const XWindow &window() const;
    // Whether the window asked for held no pair, so that the whole scans were searched.
    bool windowEmpty() const;
    // The smallest denominator used, a percentage turned into its value; none where none is asked.
    std::optional<double> minDenominator() const;
    const RatioMaximum &maximum() const;
    // The doubts about the maximum, where one was found.
    const RatioDiagnostics &doubts() const;
    // Whether the ratio is the plain one: by index, over the whole scans, every pair taking part.
    bool plain() const;
    // The point of the curves' ratio that holds the maximum, for a figure to mark; -1 where the
    // ratio is the plain one, whose painting finds its own, or where there is no maximum.
    PointIndex markAt() const;
    // The pair of the low point at lowIndex; none when it has no pair.
    std::optional<RatioPair> pairOf(PointIndex lowIndex) const;

    // With scans, paired or not: the curves to paint (valid while this object is unchanged) and
    // what their painting finds.
    PlotCurves curves() const;
    const PlotFindings &findings() const;

private:
    struct Key;
    struct State;

    // Brings what is stated up to date with the scans and the request.
    void refresh() const;
    // The same, with the maximum searched.
    State &searched() const;

    const ScanSet *scans[2] = {nullptr, nullptr};
    Request asked;
    ScanOrigin origins[2];
    mutable std::unique_ptr<State> state;
    mutable unsigned revisions = 0;
};
