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

// 10^decade, exact for decades 0 to 22, where every power of ten is a double.
double powerOfTen(int decade)
{
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return decade >= 0 && decade <= 22 ? exact[decade] : std::pow(10.0, decade);
}

// step / 10^decade.
double scaledDown(double step, int decade)
{
    return decade >= 0 ? step / powerOfTen(decade) : step * powerOfTen(-decade);
}

// A step as digits x 10^decade with digits a whole number from 1 to 9; false for a step of any
// other form (or one that is not a positive finite number).
bool decimalStep(double step, double &digits, int &decade)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return false;
    decade = int(std::floor(std::log10(step)));
    double scaled = scaledDown(step, decade);
    // log10 may land a decade off next to a power of ten.
    if (scaled >= 9.5)
        scaled = scaledDown(step, ++decade);
    else if (scaled < 0.95)
        scaled = scaledDown(step, --decade);
    if (!std::isfinite(scaled))
        return false;
    digits = std::round(scaled);
    return digits >= 1.0 && digits <= 9.0 && std::fabs(scaled - digits) <= 1e-12 * digits;
}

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

double AxisTicks::multiple(double n, double step)
{
    double digits = 0.0;
    int decade = 0;
    // n x digits is a whole number below 2^53, so exact; the one rounding is the scaling by the
    // power of ten, which for decades beyond +-22 is itself rounded once more.
    if (!decimalStep(step, digits, decade) || !(std::fabs(n) < 0x1p49))
        return n * step;
    const double scale = powerOfTen(std::abs(decade));
    if (!std::isfinite(scale) || scale == 0.0)
        return n * step;
    return decade >= 0 ? n * digits * scale : n * digits / scale;
}

AxisTicks AxisTicks::within(double low, double high, const Step &rounded)
{
    AxisTicks ticks;
    if (!(low <= high))
        return ticks;
    const double step = rounded.step;
    if (!std::isfinite(rounded.first) || !std::isfinite(step) || !(step > 0.0))
        return ticks;
    // The rounded step's first tick lies above the lower end and may pass a multiple over; step
    // back to the lowest multiple still inside.
    double n = std::round(rounded.first / step);
    if (!(std::fabs(n) < 0x1p52))
        return ticks;
    for (int back = 0; back < 2 && multiple(n - 1.0, step) >= low; ++back)
        n -= 1.0;
    if (multiple(n, step) < low)
        n += 1.0;
    ticks.step = step;
    for (int i = 0; i < maxTicks; ++i) {
        const double value = multiple(n + i, step);
        // A step lost in the precision of the values adds no tick.
        if (value > high || (!ticks.values.isEmpty() && !(value > ticks.values.constLast())))
            break;
        ticks.values.append(value);
    }
    if (ticks.values.isEmpty())
        return ticks;
    const double largest = std::max(std::fabs(ticks.values.constFirst()), std::fabs(ticks.values.constLast()));
    for (const double value : qAsConst(ticks.values))
        ticks.labels.append(tickLabel(value, step, largest));
    return ticks;
}
