#include "ratio/Comparison.h"

#include "platform/VectorState.h"
#include "ratio/PictureCurves.h"
#include "scan/ScanSet.h"

#include <new>

// The scans as they were when last looked at: the same while their loaded flags, point counts
// and the places of their points are.
struct Comparison::Key
{
    bool loaded[2] = {false, false};
    PointIndex count[2] = {-1, -1};
    const void *points[2] = {nullptr, nullptr};

    static Key of(const ScanSet *low, const ScanSet *high)
    {
        Key key;
        const ScanSet *sets[2] = {low, high};
        for (int i = 0; i < 2; ++i) {
            if (!sets[i])
                continue;
            key.loaded[i] = sets[i]->loaded;
            key.count[i] = sets[i]->points.size();
            key.points[i] = sets[i]->points.constData();
        }
        return key;
    }

    bool operator==(const Key &other) const
    {
        for (int i = 0; i < 2; ++i) {
            if (loaded[i] != other.loaded[i] || count[i] != other.count[i] || points[i] != other.points[i])
                return false;
        }
        return true;
    }
};

struct Comparison::State
{
    // What it was worked out for.
    Key scans;
    Request asked;

    bool paired = false;
    std::optional<RatioPairs> pairs;
    ByXRefused refused = ByXRefused::No;
    RatioPairs::OrderError order;
    std::optional<PictureCurves> curves;
    bool curvesCut = false; // the curves hold the window's points only
    std::optional<double> curvesBelow; // the smallest denominator the curves leave pairs out by
    bool bounded = false; // boundValue is worked out for the pairs and the request
    std::optional<double> boundValue;

    // The search, worked out when first asked for: the painting of the plain ratio needs none.
    bool searched = false;
    XWindow window;
    bool windowEmpty = false;
    std::optional<double> minDenominator;
    RatioMaximum maximum;

    // Worked out when first asked for.
    std::optional<PlotFindings> found;
    std::optional<RatioDiagnostics> doubts;

    void pair(const ScanSet &low, const ScanSet &high)
    {
        refused = ByXRefused::No;
        order = {};
        pairs.reset();
        curves.reset();
        if (asked.pairing == RatioPairs::Pairing::ByX && !asked.fallBack) {
            pairs = RatioPairs::byX(low.points, high.points, &order);
            refused = pairs ? ByXRefused::No : ByXRefused::XOrder;
        } else if (asked.pairing == RatioPairs::Pairing::ByX) {
            // The toolkit reports memory it cannot get by throwing: then the pairs by index stand.
            try {
                pairs = RatioPairs::byX(low.points, high.points, &order);
                if (!pairs)
                    refused = ByXRefused::XOrder;
                else if (pairs->size() == 0)
                    refused = ByXRefused::NoOverlap;
                else if (!asked.curvesWithinWindow)
                    makeCurves();
            } catch (const std::bad_alloc &) {
                curves.reset();
                refused = ByXRefused::NoMemory;
            }
            if (refused != ByXRefused::No)
                pairs.reset();
        }
        if (!pairs) {
            pairs = RatioPairs::byIndex(low.points, high.points);
            curves.reset();
        }
    }

    // The smallest denominator asked for, a percentage turned into its value for the pairs;
    // worked out once per change, since a percentage takes a pass over the high scan.
    std::optional<double> bound()
    {
        if (!bounded) {
            boundValue = asked.minDenominator;
            if (boundValue && asked.minDenominatorPercent)
                boundValue = *boundValue / 100 * RatioDiagnostics::yRange(pairs->high());
            bounded = true;
        }
        return boundValue;
    }

    void search()
    {
        window = asked.window;
        minDenominator = bound();
        maximum = RatioMaximum::of(*pairs, window, minDenominator);
        windowEmpty = asked.fallBack && !maximum.found && !window.isUnlimited();
        if (windowEmpty) {
            window = XWindow();
            maximum = RatioMaximum::of(*pairs, window, minDenominator);
        }
        searched = true;
    }

    // The curves as asked: those within the window searched, or the whole scans', without the
    // pairs a smallest denominator leaves out. What the painting finds goes with them: a window
    // that only bounds the search leaves both as they are.
    void makeCurves()
    {
        const bool cut = asked.curvesWithinWindow;
        const std::optional<double> below = bound();
        if (curves && curvesCut == cut && curvesBelow == below)
            return;
        if (cut && !searched)
            search();
        curves.reset();
        found.reset();
        curvesCut = cut;
        curvesBelow = below;
        if (!asked.fallBack) {
            curves.emplace(*pairs, cut ? window : XWindow(), below);
            return;
        }
        // The window's way: where there is no memory to leave pairs out, the curves show them all,
        // and the maximum, the labels and the doubts still leave them out.
        try {
            curves.emplace(*pairs, cut ? window : XWindow(), below);
        } catch (const std::bad_alloc &) {
            curves.emplace(*pairs, cut ? window : XWindow());
        }
    }

    bool plain() const
    {
        return pairs->pairing() == RatioPairs::Pairing::ByIndex && window.isUnlimited() && !minDenominator;
    }
};

bool Comparison::Request::operator==(const Request &other) const
{
    const XWindow &a = window;
    const XWindow &b = other.window;
    return pairing == other.pairing && a.isUnlimited() == b.isUnlimited()
        && (a.isUnlimited() || (a.from() == b.from() && a.to() == b.to())) && minDenominator == other.minDenominator
        && minDenominatorPercent == other.minDenominatorPercent && fallBack == other.fallBack
        && curvesWithinWindow == other.curvesWithinWindow;
}

Comparison::Comparison() = default;

Comparison::Comparison(const ScanSet &low, const ScanSet &high)
    : scans{&low, &high}
{
}

Comparison::~Comparison() = default;

void Comparison::setScans(const ScanSet *low, const ScanSet *high)
{
    scans[0] = low;
    scans[1] = high;
}

void Comparison::setRequest(const Request &request)
{
    asked = request;
}

void Comparison::setOrigin(int fno, const ScanOrigin &origin)
{
    origins[fno] = origin;
    // The doubts count what the readings counted, and a figure's titles change.
    ++revisions;
    if (state)
        state->doubts.reset();
}

void Comparison::release()
{
    state.reset();
}

void Comparison::refresh() const
{
    const Key now = Key::of(scans[0], scans[1]);
    const bool repair = !state || !(state->scans == now) || state->asked.pairing != asked.pairing
        || state->asked.fallBack != asked.fallBack;
    if (!repair && state->asked == asked)
        return;
    if (!state)
        state = std::make_unique<State>();
    State &s = *state;
    s.scans = now;
    s.asked = asked;
    if (repair)
        s.found.reset();
    s.doubts.reset();
    s.paired = hasScans() && scans[0]->loaded && scans[1]->loaded;
    s.searched = false;
    s.bounded = false;
    if (!s.paired) {
        s.pairs.reset();
        s.curves.reset();
    } else if (repair || !s.pairs) {
        s.pair(*scans[0], *scans[1]);
    } else if (s.curvesCut) {
        // Curves within a window that may have changed.
        s.curves.reset();
        s.found.reset();
    }
    ++revisions;
}

Comparison::State &Comparison::searched() const
{
    refresh();
    if (!state->searched)
        state->search();
    return *state;
}

unsigned Comparison::revision() const
{
    refresh();
    return revisions;
}

bool Comparison::paired() const
{
    refresh();
    return state->paired;
}

const RatioPairs &Comparison::pairs() const
{
    refresh();
    return *state->pairs;
}

Comparison::ByXRefused Comparison::byXRefused() const
{
    refresh();
    return state->refused;
}

const RatioPairs::OrderError &Comparison::orderError() const
{
    refresh();
    return state->order;
}

const XWindow &Comparison::window() const
{
    return searched().window;
}

bool Comparison::windowEmpty() const
{
    return searched().windowEmpty;
}

std::optional<double> Comparison::minDenominator() const
{
    return searched().minDenominator;
}

const RatioMaximum &Comparison::maximum() const
{
    return searched().maximum;
}

const RatioDiagnostics &Comparison::doubts() const
{
    State &s = searched();
    if (!s.doubts)
        s.doubts = RatioDiagnostics::of(*s.pairs, s.maximum, s.window, origins[0].counts, origins[1].counts);
    return *s.doubts;
}

bool Comparison::plain() const
{
    return searched().plain();
}

PointIndex Comparison::markAt() const
{
    State &s = searched();
    if (s.plain() || !s.maximum.found)
        return -1;
    s.makeCurves();
    return s.curves->position(s.maximum.pair.index);
}

std::optional<RatioPair> Comparison::pairOf(PointIndex lowIndex) const
{
    const RatioPairs &all = pairs();
    const PointIndex k = all.positionOf(lowIndex);
    if (k < 0)
        return std::nullopt;
    return all.at(k);
}

PlotCurves Comparison::curves() const
{
    refresh();
    if (!state->paired)
        return PlotCurves(*scans[0], *scans[1]);
    state->makeCurves();
    return state->curves->curves();
}

const PlotFindings &Comparison::findings() const
{
    refresh();
    State &s = *state;
    // The curves first: a change of what they leave out makes them, and their findings, anew.
    if (s.paired)
        s.makeCurves();
    if (!s.found) {
        // A painter's earlier raster calls may have left the vector registers in the state that
        // slows the pass over the points.
        clearUpperVectorState();
        s.found = PlotFindings::of(curves());
    }
    return *s.found;
}
