/*
 * Keeps the pairing of two scans, its curves and its largest ratio between updates, and redoes
 * only what a change calls for. update() holds the scans' key and the request against those it
 * kept: new scans or another pairing run pair() and then search(), while a new window alone runs
 * search() on the pairs at hand. The accessors dereference the state unchecked, so they may be
 * called only while paired() is true.
 */
#include "plot/ShownRatio.h"

#include "scan/ScanSet.h"

#include <new>


namespace {

// Scans are the same while their points are: they only ever grow at the end, and growing a
// vector that is not shared moves or lengthens it.
struct ScansKey
{
    const void *points[2] = {nullptr, nullptr};
    // A count of -1 matches no real scan, so a default key differs even from that of two empty
    // scans.
    PointIndex count[2] = {-1, -1};

    static ScansKey of(const ScanSet &low, const ScanSet &high)
    {
        return {{low.points.constData(), high.points.constData()}, {low.points.size(), high.points.size()}};
    }
    bool operator==(const ScansKey &o) const
    {
        // Compares addresses and lengths, never the points themselves, so the check costs the same
        // however long the scans are.
        return points[0] == o.points[0] && points[1] == o.points[1] && count[0] == o.count[0] && count[1] == o.count[1];
    }
};

} // namespace

struct ShownRatio::State
{
    // What the pairs were made of and how they were asked for.
    ScansKey scans;
    Request asked;

    std::optional<RatioPairs> pairs;
    ByXRefused refused = ByXRefused::No;
    RatioPairs::OrderError order;
    std::optional<PictureCurves> curves;
    // Worked out when first asked for: the doubts need the pairs alone.
    mutable std::optional<PlotFindings> found;

    XWindow window;
    bool windowEmpty = false;
    RatioMaximum maximum;
    PointIndex markAt = -1;

    // Leaves both pairs and curves set on a normal return, which search() and the accessors rely
    // on: whatever refuses the pairing by X, the branch by index below fills them.
    void pair(const ScanSet &low, const ScanSet &high)
    {
        refused = ByXRefused::No;
        order = {};
        pairs.reset();
        curves.reset();
        if (asked.pairing == RatioPairs::Pairing::ByX) {
            // The toolkit reports memory it cannot get by throwing: then the pairs by index stand.
            try {
                pairs = RatioPairs::byX(low.points, high.points, &order);
                if (!pairs)
                    refused = ByXRefused::XOrder;
                else if (pairs->size() == 0)
                    refused = ByXRefused::NoOverlap;
                else
                    curves.emplace(*pairs, XWindow());
            } catch (const std::bad_alloc &) {
                curves.reset();
                refused = ByXRefused::NoMemory;
            }
            // A refusal can leave pairs behind, empty ones for NoOverlap or whole ones when only
            // their curve ran out of memory. Dropping them is what leads into the branch by index.
            if (refused != ByXRefused::No)
                pairs.reset();
        }
        if (!pairs) {
            pairs = RatioPairs::byIndex(low.points, high.points);
            curves.emplace(*pairs, XWindow());
        }
        // The findings describe the curves just replaced, so findings() has to work them out
        // again.
        found.reset();
    }

    void search()
    {
        window = asked.window;
        maximum = RatioMaximum::of(*pairs, window);
        // An unlimited window without a maximum is not retried, since the second search would be
        // the same. With low X from 0 to 3 and a window from 5 to 6, the first search finds
        // nothing, windowEmpty becomes true and the maximum comes from the whole scans.
        windowEmpty = !maximum.found && !window.isUnlimited();
        if (windowEmpty) {
            window = XWindow();
            maximum = RatioMaximum::of(*pairs, window);
        }
        // Must follow the fallback above, because plain() reads the window really searched: pairs
        // by index whose window proved empty count as plain and get -1.
        markAt = plain() || !maximum.found ? -1 : curves->position(maximum.pair.index);
    }

    // Asks the pairs for their pairing, not the request, so a refused pairing by X can be plain
    // too.
    bool plain() const { return pairs->pairing() == RatioPairs::Pairing::ByIndex && window.isUnlimited(); }
};

bool ShownRatio::Request::operator==(const Request &other) const
{
    const XWindow &a = window;
    const XWindow &b = other.window;
    // Bounds are compared only when both windows are limited; two unlimited ones are equal
    // whatever their bounds hold.
    return pairing == other.pairing && a.isUnlimited() == b.isUnlimited()
        && (a.isUnlimited() || (a.from() == b.from() && a.to() == b.to()));
}

ShownRatio::ShownRatio() = default;
ShownRatio::~ShownRatio() = default;

void ShownRatio::update(const ScanSet &low, const ScanSet &high, const Request &request)
{
    if (!low.loaded || !high.loaded) {
        // The revision rises only if there was something to drop, so repeated updates without both
        // scans leave it unchanged.
        if (state)
            ++revisions;
        state.reset();
        return;
    }
    const ScansKey scans = ScansKey::of(low, high);
    const bool repair = !state || !(state->scans == scans) || state->asked.pairing != request.pairing;
    if (!repair && state->asked == request)
        return;
    if (!state)
        state = std::make_unique<State>();
    // Stored before pair() and search(), which read it, but after repair was worked out from the
    // previous pairing.
    state->asked = request;
    if (repair) {
        state->scans = scans;
        state->pair(low, high);
    }
    state->search();
    ++revisions;
}

void ShownRatio::release()
{
    if (state)
        ++revisions;
    state.reset();
}

const RatioPairs &ShownRatio::pairs() const
{
    return *state->pairs;
}

ShownRatio::ByXRefused ShownRatio::byXRefused() const
{
    return state->refused;
}

const RatioPairs::OrderError &ShownRatio::orderError() const
{
    return state->order;
}

const XWindow &ShownRatio::window() const
{
    return state->window;
}

bool ShownRatio::windowEmpty() const
{
    return state->windowEmpty;
}

const RatioMaximum &ShownRatio::maximum() const
{
    return state->maximum;
}

PlotCurves ShownRatio::curves() const
{
    return state->curves->curves();
}

const PlotFindings &ShownRatio::findings() const
{
    if (!state->found) {
        const PlotCurves c = state->curves->curves();
        state->found = PlotFindings::of(c.low, c.high, c.ratioLow, c.ratioHigh);
    }
    return *state->found;
}

PointIndex ShownRatio::markAt() const
{
    return state->markAt;
}

bool ShownRatio::plain() const
{
    return state->plain();
}

std::optional<RatioPair> ShownRatio::pairOf(PointIndex lowIndex) const
{
    const PointIndex k = state->curves->position(lowIndex);
    // A position outside the pairs means that the low point has none, and at() is not reached.
    if (k < 0 || k >= state->pairs->size())
        return std::nullopt;
    return state->pairs->at(k);
}
