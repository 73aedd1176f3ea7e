#pragma once

#include "plot/PictureCurves.h"
#include "plot/PlotCurves.h"
#include "ratio/PlotFindings.h"
#include "ratio/RatioMaximum.h"
#include "ratio/RatioPairs.h"
#include "ratio/XWindow.h"


#include <memory>
#include <optional>

struct ScanSet;

// The ratio a plot view shows of its two scans under the choices its user made: the pairs, by
// index as the window pairs them or by X as `marlovex-ratio --pair-by x` does, the curves to
// paint, what their painting finds, and the largest ratio among the pairs whose low X lies in a
// window, all by the command line's own functions (RatioPairs, RatioMaximum), so that the view
// states what the command line would state of the same scans.
//
// Pairing by X needs a high scan whose X is finite and monotonic, a low point within its X range
// and memory for the pairs; where one is missing, the pairs are by index (which share the scans'
// points and need next to none) and the reason is kept. A window that
// holds no pair leaves the search to the whole scans, which is kept too.
//
// Everything is worked out again only when the scans or the choices change. The pairs and the
// curves share the scans' points, so release() must come before the scans grow: growing a shared
// vector copies it.
class ShownRatio
{
public:
    // Why the pairs are by index although pairing by X was asked for.
    enum class ByXRefused {
        No,        // by X as asked, or by index as asked
        XOrder,    // the high scan's X is not finite and monotonic: orderError says where
        NoOverlap, // no low point lies within the high scan's X range
        NoMemory,  // there is no memory for the pairs by X and their curve
    };

    // How the ratio is asked for: the pairing, and the window of low X the maximum is searched in.
    struct Request
    {
        RatioPairs::Pairing pairing = RatioPairs::Pairing::ByIndex;
        XWindow window;

        bool operator==(const Request &other) const;
        bool operator!=(const Request &other) const { return !(*this == other); }
    };

    ShownRatio();
    ~ShownRatio();

    // The ratio of low and high as asked. Nothing is paired unless both scans are loaded.
    void update(const ScanSet &low, const ScanSet &high, const Request &request);
    // Lets go of the scans' points, so that they can grow without a copy; the next update works
    // everything out afresh.
    void release();

    // Whether both scans were loaded at the last update, so that there are pairs (maybe none).
    bool paired() const { return state != nullptr; }
    // Counts the times the pairs or the maximum were worked out afresh.
    unsigned revision() const { return revisions; }

    // The rest only while paired().
    const RatioPairs &pairs() const;
    ByXRefused byXRefused() const;
    const RatioPairs::OrderError &orderError() const;
    // The window searched: the one asked for, or none when that holds no pair.
    const XWindow &window() const;
    // Whether the window asked for held no pair, so that the whole scans were searched.
    bool windowEmpty() const;
    const RatioMaximum &maximum() const;
    // The curves to paint (valid while this object is unchanged) and what their painting finds.
    PlotCurves curves() const;
    const PlotFindings &findings() const;
    // The ratio curve's point that holds the maximum, for the figure to mark; -1 when the ratio is
    // the plain one (by index over the whole scans), whose painting marks its own.
    PointIndex markAt() const;
    // Whether the ratio is the plain one: by index, searched over the whole scans.
    bool plain() const;
    // The pair of the low point at lowIndex; none when it has no pair.
    std::optional<RatioPair> pairOf(PointIndex lowIndex) const;

private:
    struct State;

    std::unique_ptr<State> state;
    unsigned revisions = 0;
};
