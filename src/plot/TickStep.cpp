#include "TickStep.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

TickStep TickStep::of(double count, double a, double b)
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
