#pragma once

// A rounded distance between axis ticks, 1 or 5 times a power of ten, dividing a value range
// into about a given number of intervals, and the first tick: a multiple of the step strictly
// above the lower end (its index lo / step + 1 truncated toward zero, so below -1 step a
// multiple may be passed over).
//
// Equal finite ends give first = the end and step = 1, whatever the count. Everything else that
// has no answer gives NaN for both, so that no tick loop can run away: a count that is zero,
// negative or not finite, ends that are not finite or whose difference (or its quotient by the
// count) overflows or vanishes, a first-tick index outside the 32-bit range, or a first tick
// beyond the largest real.
struct TickStep
{
    double first = 0.0;
    double step = 0.0;

    // The ends a and b may come in either order.
    static TickStep of(double count, double a, double b);
};
