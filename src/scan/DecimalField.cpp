#include "scan/DecimalField.h"

#include <QByteArray>
#include <QString>

#include <charconv>
#include <cmath>

namespace {

// Beyond this distance of the decimal point from the first significant digit every double is an
// infinity or an underflow, so a larger one is written as this one.
constexpr qint64 farthestPoint = 1000;

} // namespace

bool DecimalField::fromCharsValue(const char *first, const char *stop, const DecimalTokens<0> &tokens, double &value)
{
    const std::from_chars_result result = std::from_chars(first, stop, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != stop || !std::isfinite(value))
        return false;
    // A zero from non-zero digits is an underflow.
    return !(value == 0.0 && tokens.significantDigits() > 0);
}

double DecimalField::reducedValue(const LongFieldTokens &tokens, bool *ok)
{
    if (ok)
        *ok = tokens.complete();
    if (!tokens.complete())
        return 0.0;
    if (tokens.significantDigits() == 0)
        return tokens.negative() ? -0.0 : 0.0;

    // The digits' value is digits * 10^power; with the decimal point before the first of them it
    // is 0.digits * 10^point.
    const qint64 point = tokens.significantDigits() + tokens.power();
    const int count = tokens.keptDigitCount();
    const int written = count + (tokens.nonZeroDigitDropped() ? 1 : 0);
    QByteArray number;
    number.reserve(written + 16);
    if (tokens.negative())
        number += '-';
    number.append(tokens.keptDigitText(), count);
    if (tokens.nonZeroDigitDropped())
        number += '1';
    number += 'e';
    number += QByteArray::number(std::clamp(point, -farthestPoint, farthestPoint) - written);
    // The short number is out of range exactly when the field is, so its conversion answers ok.
    return QString::fromLatin1(number).toDouble(ok);
}
