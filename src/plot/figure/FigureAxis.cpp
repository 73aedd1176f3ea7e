#include "plot/figure/FigureAxis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The most an open end moves out to a tick, as a part of the span.
constexpr double widening = 0.05;

// The ticks at one step, labelled every `every`-th one (the multiples of every times the step),
// measured; empty labels when they do not keep to the room.
struct Candidate
{
    AxisTicks ticks;
    int every = 1;
    QVector<FigureAxis::Label> labels;
};

bool labelled(double value, double step, int every)
{
    if (every == 1)
        return true;
    const double k = std::round(value / step);
    return std::fmod(std::fabs(k), double(every)) == 0.0;
}

// The labels of ticks, labelled every `every`-th, on [low, high] over room.length pixels, if they
// keep to the room's pitch and gap; else none.
bool fits(const AxisTicks &ticks, int every, double low, double high, const FigureAxis::Room &room,
          QVector<FigureAxis::Label> &labels)
{
    labels.clear();
    const double pixelsPerValue = room.length / (high - low);
    if (!(ticks.step * every * pixelsPerValue >= room.pitch))
        return false;
    for (int i = 0; i < ticks.values.size(); ++i) {
        const double value = ticks.values[i];
        if (!labelled(value, ticks.step, every))
            continue;
        FigureAxis::Label label;
        label.value = value;
        label.position = (value - low) * pixelsPerValue;
        label.text = FigureAxis::minusSigned(ticks.labels[i]);
        label.extent = room.extent ? room.extent(label.text) : 0.0;
        if (!labels.isEmpty()) {
            const FigureAxis::Label &before = labels.constLast();
            if (label.position - before.position < (label.extent + before.extent) / 2 + room.gap)
                return false;
        }
        labels.append(label);
    }
    return true;
}

// The labels of every tick, whatever room they take.
QVector<FigureAxis::Label> everyLabel(const AxisTicks &ticks, double low, double high, const FigureAxis::Room &room)
{
    QVector<FigureAxis::Label> labels;
    FigureAxis::Room anyRoom = room;
    anyRoom.pitch = 0.0;
    anyRoom.gap = -std::numeric_limits<double>::infinity();
    fits(ticks, 1, low, high, anyRoom, labels);
    return labels;
}

// How a candidate's labels are written: in full, as the Auto format writes them, or with the
// factor that makes them shortest, short or not.
enum class Writing { InFull, Auto, Shortest };

AxisTicks written(const AxisTicks &ticks, Writing writing)
{
    switch (writing) {
    case Writing::InFull:
        return ticks.written(AxisTicks::Format::Plain);
    case Writing::Auto:
        return ticks.written(AxisTicks::Format::Auto);
    case Writing::Shortest:
        break;
    }
    return ticks.withFactor(ticks.shortestFactor());
}

// The densest ticks that keep to the room, their labels written as asked: the ticker's steps from
// the finest the pitch allows (two marks per pitch) to one interval over the span. Where none
// keeps to it, the coarsest step, every tick labelled, for the painter to thin, and fitted false.
Candidate densest(double low, double high, const FigureAxis::Room &room, Writing writing, bool &fitted)
{
    const double finest = room.pitch > 0.0 ? 2.0 * room.length / room.pitch : 2.0;
    const int most = int(std::clamp(finest, 1.0, double(AxisTicks::maxTicks)));
    AxisTicks coarsest;
    fitted = true;
    for (int count = most; count >= 1; --count) {
        const AxisTicks::Step rounded = AxisTicks::roundedStep(count, low, high);
        if (!(rounded.step > coarsest.step))
            continue;
        const AxisTicks ticks = written(AxisTicks::within(low, high, rounded), writing);
        if (ticks.values.isEmpty())
            continue;
        coarsest = ticks;
        // Every second label only where the labels then step by 2 times a power of ten: at a
        // step of 5 times one, every second is the next step's every one.
        const double mantissa = rounded.step / std::pow(10.0, std::floor(std::log10(rounded.step)));
        const int most = std::fabs(mantissa - 1.0) < 1e-6 ? 2 : 1;
        for (int every = 1; every <= most; ++every) {
            Candidate candidate{ticks, every, {}};
            if (fits(ticks, every, low, high, room, candidate.labels))
                return candidate;
        }
    }
    fitted = false;
    return {coarsest, 1, everyLabel(coarsest, low, high, room)};
}

int longest(const QVector<FigureAxis::Label> &labels)
{
    int n = 0;
    for (const FigureAxis::Label &label : labels)
        n = std::max(n, int(label.text.size()));
    return n;
}

// The ticks of an axis. Plain: the densest whose labels in full keep to the room. Auto: those,
// where every label is short and there are enough of them; else the densest whose labels carry
// the factor the ticker chooses for them, or, where those are fewer than enough too, the factor
// that makes them shortest; labels in full that are short, though, wherever a factor lets no more
// of them fit.
Candidate chosen(double low, double high, const FigureAxis::Room &room, AxisTicks::Format format)
{
    bool plainFits = false;
    const Candidate plain = densest(low, high, room, Writing::InFull, plainFits);
    if (format == AxisTicks::Format::Plain)
        return plain;
    const bool plainReads = plainFits && longest(plain.labels) <= AxisTicks::longestShortLabel;
    if (plainReads && plain.labels.size() >= FigureAxis::leastLabels)
        return plain;
    bool factoredFits = false;
    Candidate factored = densest(low, high, room, Writing::Auto, factoredFits);
    if (!factoredFits || factored.labels.size() < FigureAxis::leastLabels) {
        bool shortestFits = false;
        const Candidate shortest = densest(low, high, room, Writing::Shortest, shortestFits);
        if (shortestFits && (!factoredFits || shortest.labels.size() > factored.labels.size())) {
            factored = shortest;
            factoredFits = true;
        }
    }
    if (plainReads && plain.labels.size() >= factored.labels.size())
        return plain;
    return factoredFits || !plainFits ? factored : plain;
}

// The end moved out to the next multiple of step beyond it, when that adds less than the part of
// span allowed; else the end itself, also when it is a multiple already.
double widened(double end, double step, double span, bool upward)
{
    if (!(step > 0.0))
        return end;
    // The quotient may land on either side of a whole number; the multiples decide.
    double k = upward ? std::ceil(end / step) : std::floor(end / step);
    if (upward && AxisTicks::multiple(k - 1.0, step) >= end)
        k -= 1.0;
    else if (!upward && AxisTicks::multiple(k + 1.0, step) <= end)
        k += 1.0;
    const double tick = AxisTicks::multiple(k, step);
    return std::isfinite(tick) && std::fabs(tick - end) < widening * span ? tick : end;
}

} // namespace

QString FigureAxis::minusSigned(QString text)
{
    return text.replace(QLatin1Char('-'), QChar(0x2212));
}

bool FigureAxis::hasScale() const
{
    return std::isfinite(low) && std::isfinite(high) && low < high;
}

double FigureAxis::positionOf(double value, double length) const
{
    return (value - low) * (length / (high - low));
}

FigureAxis FigureAxis::of(double dataLow, double dataHigh, const Limits &limits, const Room &room,
                          AxisTicks::Format format)
{
    FigureAxis axis;
    const bool lowGiven = std::isfinite(limits.low);
    const bool highGiven = std::isfinite(limits.high);
    const bool data = std::isfinite(dataLow) && std::isfinite(dataHigh) && dataLow <= dataHigh;
    axis.low = lowGiven ? limits.low : dataLow;
    axis.high = highGiven ? limits.high : dataHigh;
    if (!std::isfinite(axis.low) || !std::isfinite(axis.high) || (!data && !(lowGiven && highGiven))) {
        // Nothing to scale by: the data's own ends, as the window maps them.
        axis.low = dataLow;
        axis.high = dataHigh;
        return axis;
    }
    if (axis.low > axis.high) {
        if (lowGiven && highGiven) {
            std::swap(axis.low, axis.high);
        } else {
            // One given end lies beyond the data's other end: the axis takes as wide a span from
            // it, and shows no data.
            const double span = dataHigh > dataLow ? dataHigh - dataLow : std::max(1.0, std::fabs(dataLow) * 0.1);
            if (lowGiven)
                axis.high = axis.low + span;
            else
                axis.low = axis.high - span;
        }
    }
    if (axis.low == axis.high) {
        const double around = axis.low != 0.0 ? std::fabs(axis.low) * widening : 1.0;
        if (!lowGiven || highGiven)
            axis.low -= around;
        if (!highGiven || lowGiven)
            axis.high += around;
    }
    if (!axis.hasScale()) {
        axis.low = dataLow;
        axis.high = dataHigh;
        return axis;
    }

    Candidate ticks = chosen(axis.low, axis.high, room, format);
    if (!lowGiven || !highGiven) {
        const double span = axis.high - axis.low;
        const double step = ticks.ticks.step;
        double low = axis.low, high = axis.high;
        for (const double to : {step * ticks.every, step}) {
            if (!lowGiven && low == axis.low)
                low = widened(axis.low, to, span, false);
            if (!highGiven && high == axis.high)
                high = widened(axis.high, to, span, true);
        }
        if (low != axis.low || high != axis.high) {
            axis.low = low;
            axis.high = high;
            ticks = chosen(axis.low, axis.high, room, format);
        }
    }
    axis.ticks = ticks.ticks;
    axis.labelEvery = ticks.every;
    axis.labels = ticks.labels;
    return axis;
}
