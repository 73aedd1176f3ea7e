#include "plot/figure/LogAxis.h"

#include "plot/AxisTicks.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The most an open end moves out to a labelled tick, as a part of the span.
constexpr double widening = 0.05;
// Powers of ten beyond these have no double.
constexpr int leastDecade = -330;
constexpr int mostDecade = 310;

double logOf(double value)
{
    return value > 0.0 && std::isfinite(value) ? std::log10(value) : std::numeric_limits<double>::quiet_NaN();
}

// A tick mark at a place of the axis (a logarithm), with its value's text where it is labelled.
struct Mark
{
    double place = 0.0;
    QString text;
    bool labelled = true;
};
using Marks = QVector<Mark>;
// One way to tick a range of logarithms, the marks in ascending order.
using Scheme = std::function<Marks(double low, double high)>;

// The linear ticks of the values from 10^low to 10^high at a step, at their logarithms. The
// powers are taken a rounding wider, so that an end that is a tick's logarithm keeps its tick.
Marks linearMarks(double low, double high, double step)
{
    constexpr double rounding = 1e-12;
    const double from = std::pow(10.0, low) * (1 - rounding);
    const AxisTicks ticks = AxisTicks::within(from, std::pow(10.0, high) * (1 + rounding),
                                              {AxisTicks::multiple(std::ceil(from / step), step), step});
    Marks marks;
    for (int i = 0; i < ticks.values.size(); ++i) {
        if (ticks.values[i] > 0.0)
            marks.append({std::log10(ticks.values[i]), ticks.labels[i], true});
    }
    return marks;
}

// The marks m x 10^k for m among marked, labelled where m is among labelled and k is a multiple
// of every.
Marks decadeMarks(double low, double high, const QVector<int> &marked, const QVector<int> &labelled, int every)
{
    Marks marks;
    const int first = int(std::clamp(std::floor(low), double(leastDecade), double(mostDecade)));
    const int last = int(std::clamp(std::ceil(high), double(leastDecade), double(mostDecade)));
    for (int k = first; k <= last; ++k) {
        const double power = std::pow(10.0, k);
        for (const int m : marked) {
            const double place = k + std::log10(double(m));
            if (place < low || place > high)
                continue;
            const bool named = labelled.contains(m) && k % every == 0;
            marks.append({place, named ? QString::number(AxisTicks::multiple(m, power), 'g', 6) : QString(), named});
        }
    }
    return marks;
}

// The ways to tick [low, high], densest first.
QVector<Scheme> schemes(double low, double high, const FigureAxis::Room &room)
{
    QVector<Scheme> all;
    const double span = high - low;
    if (span < 1.0) {
        // Within a decade the values' own linear steps read best.
        const double finest = room.pitch > 0.0 ? 2.0 * room.length / room.pitch : 2.0;
        const int most = int(std::clamp(finest, 1.0, double(AxisTicks::maxTicks)));
        double coarsest = 0.0;
        for (int count = most; count >= 1; --count) {
            const double step = AxisTicks::roundedStep(count, std::pow(10.0, low), std::pow(10.0, high)).step;
            if (!(step > coarsest))
                continue;
            coarsest = step;
            all.append([step](double a, double b) { return linearMarks(a, b, step); });
        }
        return all;
    }
    // Marks at 2 to 9 times each power of ten only where a decade is long enough to hold them.
    const bool minor = room.length / span >= 2.0 * room.pitch;
    const QVector<int> everyDigit{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const QVector<int> oneTwoFive{1, 2, 5};
    const QVector<int> one{1};
    all.append([=](double a, double b) { return decadeMarks(a, b, minor ? everyDigit : oneTwoFive, oneTwoFive, 1); });
    all.append([=](double a, double b) { return decadeMarks(a, b, minor ? everyDigit : one, one, 1); });
    for (const int every : {2, 5, 10, 20, 50, 100})
        all.append([=](double a, double b) { return decadeMarks(a, b, one, one, every); });
    return all;
}

// The labels of marks on [low, high] if they keep to the room's pitch and gap; else false.
bool fits(const Marks &marks, double low, double high, const FigureAxis::Room &room,
          QVector<FigureAxis::Label> &labels)
{
    labels.clear();
    const double perPlace = room.length / (high - low);
    for (const Mark &mark : marks) {
        if (!mark.labelled)
            continue;
        FigureAxis::Label label;
        label.value = mark.place;
        label.position = (mark.place - low) * perPlace;
        label.text = FigureAxis::minusSigned(mark.text);
        label.extent = room.extent ? room.extent(label.text) : 0.0;
        if (!labels.isEmpty()) {
            const FigureAxis::Label &before = labels.constLast();
            const double apart = label.position - before.position;
            if (apart < room.pitch || apart < (label.extent + before.extent) / 2 + room.gap)
                return false;
        }
        labels.append(label);
    }
    return true;
}

// The densest scheme whose labels keep to the room with two labels at least; else the coarsest,
// every label kept for the painter to thin out.
struct Chosen
{
    Scheme scheme;
    Marks marks;
    QVector<FigureAxis::Label> labels;
};

Chosen chosen(double low, double high, const FigureAxis::Room &room)
{
    const QVector<Scheme> all = schemes(low, high, room);
    Chosen best;
    for (const Scheme &scheme : all) {
        Chosen c{scheme, scheme(low, high), {}};
        if (fits(c.marks, low, high, room, c.labels) && c.labels.size() >= 2)
            return c;
        best = c;
    }
    if (best.scheme) {
        FigureAxis::Room anyRoom = room;
        anyRoom.pitch = 0.0;
        anyRoom.gap = -std::numeric_limits<double>::infinity();
        fits(best.marks, low, high, anyRoom, best.labels);
    }
    return best;
}

} // namespace

FigureAxis LogAxis::of(double dataLow, double dataHigh, const FigureAxis::Limits &limits, const FigureAxis::Room &room)
{
    FigureAxis axis;
    axis.logarithmic = true;
    const double dl = logOf(dataLow);
    const double dh = logOf(dataHigh);
    const double givenLow = logOf(limits.low);
    const double givenHigh = logOf(limits.high);
    const bool lowGiven = std::isfinite(givenLow);
    const bool highGiven = std::isfinite(givenHigh);
    const bool data = std::isfinite(dl) && std::isfinite(dh) && dl <= dh;
    axis.low = lowGiven ? givenLow : dl;
    axis.high = highGiven ? givenHigh : dh;
    if (!std::isfinite(axis.low) || !std::isfinite(axis.high) || (!data && !(lowGiven && highGiven))) {
        axis.low = dl;
        axis.high = dh;
        return axis;
    }
    if (axis.low > axis.high) {
        if (lowGiven && highGiven) {
            std::swap(axis.low, axis.high);
        } else {
            // One given end beyond the data's other end: a span as wide as the data's from it.
            const double span = dh > dl ? dh - dl : 1.0;
            if (lowGiven)
                axis.high = axis.low + span;
            else
                axis.low = axis.high - span;
        }
    }
    if (axis.low == axis.high) {
        // About 5% either way.
        if (!lowGiven || highGiven)
            axis.low -= 0.02;
        if (!highGiven || lowGiven)
            axis.high += 0.02;
    }

    Chosen ticks = chosen(axis.low, axis.high, room);
    if ((!lowGiven || !highGiven) && ticks.scheme) {
        // An open end out to the next labelled mark beyond it, where that adds under 5%.
        const double reach = widening * (axis.high - axis.low);
        const Marks around = ticks.scheme(axis.low - reach, axis.high + reach);
        double low = axis.low, high = axis.high;
        bool highFound = false;
        for (const Mark &mark : around) {
            if (!mark.labelled)
                continue;
            // The marks ascend: the last one below the low end is the nearest, and the first one
            // above the high end.
            if (!lowGiven && mark.place <= axis.low && axis.low - mark.place < reach)
                low = mark.place;
            if (!highGiven && !highFound && mark.place >= axis.high && mark.place - axis.high < reach) {
                high = mark.place;
                highFound = true;
            }
        }
        if (low != axis.low || high != axis.high) {
            axis.low = low;
            axis.high = high;
            ticks = chosen(axis.low, axis.high, room);
        }
    }
    for (const Mark &mark : qAsConst(ticks.marks)) {
        axis.ticks.values.append(mark.place);
        axis.ticks.labels.append(mark.text);
    }
    axis.labels = ticks.labels;
    return axis;
}
