#include "plot/AxisTicks.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

AxisTicks::Step AxisTicks::roundedStep(double count, double a, double b)
{
    const double refused = std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(a) || !std::isfinite(b))
        return {refused, refused};

    const double hi = a > b ? a : b;
    const double lo = a > b ? b : a;
    if (hi == lo)
        return {lo, 1.0};

    // Only a finite, positive raw step lets the two loops below reach [1, 10): this refuses a
    // count that is not a positive finite number, a difference that overflows, and a quotient
    // that overflows or underflows to zero.
    if (!(count > 0.0) || !std::isfinite(count))
        return {refused, refused};
    double raw = (hi - lo) / count;
    if (!std::isfinite(raw) || !(raw > 0.0))
        return {refused, refused};

    double e = 0.0;
    while (raw >= 10.0) {
        e += 1.0;
        raw /= 10.0;
    }
    while (raw < 1.0) {
        e -= 1.0;
        raw *= 10.0;
    }
    const double m = raw <= 2.5 ? 1.0 : raw <= 7.5 ? 5.0 : 10.0;
    const double s = m * std::pow(10.0, e);

    // The index is truncated toward zero; outside the 32-bit range (or NaN, when the step
    // underflowed to zero) it has no integer value at all.
    const double k = std::trunc(lo / s + 1.0);
    if (!(k >= std::numeric_limits<qint32>::min() && k <= std::numeric_limits<qint32>::max()))
        return {refused, refused};
    // Near the ends of the real range the first tick itself can lie beyond them.
    const double f = static_cast<qint32>(k) * s;
    if (!std::isfinite(f))
        return {refused, refused};
    return {f, s};
}

namespace {

// A tick value with as many digits as the step needs; largest is the largest magnitude among
// the axis's ticks.
QString tickLabel(double value, double step, double largest)
{
    const int stepDecade = int(std::floor(std::log10(step)));
    const int decimals = std::max(0, -stepDecade);
    if (largest < 1e6 && (largest >= 1e-4 || largest == 0.0) && decimals <= 6)
        return QString::number(value, 'f', decimals);
    const int valueDecade = largest > 0.0 ? int(std::floor(std::log10(largest))) : stepDecade;
    return QString::number(value, 'g', std::clamp(valueDecade - stepDecade + 1, 1, 17));
}

} // namespace

AxisTicks AxisTicks::of(double low, double high, double length, double textHeight, double perTick)
{
    if (!(low <= high))
        return AxisTicks();
    return within(low, high, roundedStep(std::max(1.0, length / (perTick * textHeight)), low, high));
}

AxisTicks AxisTicks::within(double low, double high, const Step &rounded)
{
    AxisTicks ticks;
    if (!(low <= high))
        return ticks;
    double first = rounded.first;
    const double step = rounded.step;
    if (!std::isfinite(first) || !std::isfinite(step) || !(step > 0.0))
        return ticks;
    // The rounded step's first tick lies above the lower end and may pass a multiple over; step
    // back to the lowest multiple still inside. A step lost in the precision of first cannot step
    // back.
    for (int back = 0; back < 2 && first - step >= low && first - step < first; ++back)
        first -= step;
    ticks.step = step;
    for (int i = 0; i < maxTicks; ++i) {
        double value = first + i * step;
        if (value > high)
            break;
        // 3 * 0.1 - 0.3 is not quite zero; it is labelled 0, not -5.55112e-17.
        if (std::fabs(value) < step * 1e-9)
            value = 0.0;
        ticks.values.append(value);
    }
    if (ticks.values.isEmpty())
        return ticks;
    const double largest = std::max(std::fabs(ticks.values.constFirst()), std::fabs(ticks.values.constLast()));
    for (const double value : qAsConst(ticks.values))
        ticks.labels.append(tickLabel(value, step, largest));
    return ticks;
}
