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

// The decade of a positive finite value: v / 10^decade lies in [1, 10).
int decadeOf(double v)
{
    int decade = int(std::floor(std::log10(v)));
    // log10 may land a decade off next to a power of ten.
    if (scaledDown(v, decade) >= 10.0)
        ++decade;
    else if (scaledDown(v, decade) < 1.0)
        --decade;
    return decade;
}

// The decade of a step: of its one significant digit where it has the form of a rounded step.
int stepDecadeOf(double step)
{
    double digits = 0.0;
    int decade = 0;
    return decimalStep(step, digits, decade) ? decade : decadeOf(step);
}

// A number written with fixed decimals, without a minus before a zero.
QString fixed(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    const auto nonZero = [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); };
    if (text.startsWith(QLatin1Char('-')) && std::none_of(text.cbegin(), text.cend(), nonZero))
        text.remove(0, 1);
    return text;
}

// Fixed decimals with the zeros that end them dropped, and the point with them.
QString trimmed(double value, int decimals)
{
    QString text = fixed(value, std::max(0, decimals));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// 10 raised to decade, as text: "10⁻³".
QString powerText(int decade)
{
    static const QChar superscripts[10] = {QChar(0x2070), QChar(0x00B9), QChar(0x00B2), QChar(0x00B3), QChar(0x2074),
                                           QChar(0x2075), QChar(0x2076), QChar(0x2077), QChar(0x2078), QChar(0x2079)};
    QString text = QStringLiteral("10");
    if (decade < 0)
        text += QChar(0x207B);
    for (const QChar digit : QString::number(std::abs(decade)))
        text += superscripts[digit.digitValue()];
    return text;
}

} // namespace

QString AxisTicks::Factor::text() const
{
    const QChar minus(0x2212);
    QString text;
    if (decade != 0)
        text = QChar(0x00D7) + powerText(decade);
    if (offset == 0.0 || !std::isfinite(offset))
        return text;
    const bool below = offset < 0.0;
    if (!text.isEmpty())
        text += below ? QStringLiteral(" %1 ").arg(minus) : QStringLiteral(" + ");
    else
        text += below ? minus : QLatin1Char('+');
    // The offset is a round value: as few digits as it has, and a power of ten where it is
    // very large or very small.
    const double magnitude = std::fabs(offset);
    const int e = decadeOf(magnitude);
    if (e >= -4 && e < 15)
        return text + trimmed(magnitude, 15 - std::max(0, e + 1));
    return text + trimmed(scaledDown(magnitude, e), 14) + QChar(0x00D7) + powerText(e);
}

int AxisTicks::longestLabel() const
{
    int longest = 0;
    for (const QString &label : labels)
        longest = std::max(longest, int(label.size()));
    return longest;
}

AxisTicks AxisTicks::withFactor(const Factor &f) const
{
    AxisTicks ticks = *this;
    ticks.factor = f;
    ticks.labels.clear();
    if (values.isEmpty())
        return ticks;
    if (f.isNone()) {
        const double largest = std::max(std::fabs(values.constFirst()), std::fabs(values.constLast()));
        for (const double value : values)
            ticks.labels.append(tickLabel(value, step, largest));
        return ticks;
    }
    const int decimals = std::clamp(f.decade - stepDecadeOf(step), 0, 17);
    for (const double value : values)
        ticks.labels.append(fixed(scaledDown(value - f.offset, f.decade), decimals));
    return ticks;
}

AxisTicks::Factor AxisTicks::labelFactor() const
{
    if (values.isEmpty() || withFactor(Factor()).longestLabel() <= longestShortLabel)
        return Factor();
    return shortestFactor();
}

AxisTicks::Factor AxisTicks::shortestFactor() const
{
    if (values.isEmpty() || !(step > 0.0) || !std::isfinite(step))
        return Factor();
    const int inFull = withFactor(Factor()).longestLabel();
    QVector<Factor> candidates;
    const double first = values.constFirst();
    const double last = values.constLast();
    const double largest = std::max(std::fabs(first), std::fabs(last));
    if (largest > 0.0 && decadeOf(largest) != 0)
        candidates.append({decadeOf(largest), 0.0});
    if (last > first && std::isfinite(last - first)) {
        // The smallest power of ten above the span, and its multiple next to the ticks on the side
        // of zero: at or below the first tick above zero, at or above the last one below, so that
        // what is left has one sign and lies below two of those powers. A span across zero has
        // none.
        const int k = decadeOf(last - first) + 1;
        const double power = k >= 0 ? powerOfTen(k) : 1.0 / powerOfTen(-k);
        // Beyond the reals' range a span has no such power, and no offset.
        const bool inRange = power > 0.0 && std::isfinite(power);
        double n = 0.0;
        if (inRange && first > 0.0) {
            n = std::floor(first / power);
            if (multiple(n + 1.0, power) <= first)
                n += 1.0;
            else if (multiple(n, power) > first)
                n -= 1.0;
        } else if (inRange && last < 0.0) {
            n = std::ceil(last / power);
            if (multiple(n - 1.0, power) >= last)
                n -= 1.0;
            else if (multiple(n, power) < last)
                n += 1.0;
        }
        const double offset = multiple(n, power);
        const double rest = std::max(std::fabs(first - offset), std::fabs(last - offset));
        if (offset != 0.0 && std::isfinite(offset) && rest > 0.0 && std::isfinite(rest))
            candidates.append({decadeOf(rest), offset});
    }
    // The power of ten where its labels are short, the offset only where they are not.
    Factor best;
    int shortest = inFull;
    for (const Factor &candidate : qAsConst(candidates)) {
        // A power of ten beyond the reals' range would leave labels that are no numbers.
        const bool finite = std::all_of(values.begin(), values.end(), [&candidate](double value) {
            return std::isfinite(scaledDown(value - candidate.offset, candidate.decade));
        });
        if (!finite)
            continue;
        const int length = withFactor(candidate).longestLabel();
        if (length <= longestShortLabel)
            return candidate;
        if (length < shortest) {
            shortest = length;
            best = candidate;
        }
    }
    return best;
}

AxisTicks AxisTicks::written(Format format) const
{
    return withFactor(format == Format::Auto ? labelFactor() : Factor());
}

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
