#include "FieldNumber.h"

#include <QString>

#include <algorithm>

namespace {

// The toolkit's decimal conversion stops counting an exponent at this value.
constexpr int exponentCeiling = 0x7fffffff / 2;
// Beyond this distance of the decimal point from the first significant digit every double is an
// infinity or an underflow, so a larger one is written as this one.
constexpr qint64 farthestPoint = 1000;

bool isDigit(ushort c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void FieldNumber::clear()
{
    // The character arrays need no clearing: only what was added since is read.
    length = 0;
    part = Part::Start;
    negative = mantissaDigit = nonZeroDropped = exponentNegative = false;
    digitCount = 0;
    integerDigits = fractionZeros = 0;
    exponent = 0;
}

void FieldNumber::add(QChar c)
{
    if (length < headLength)
        head[length] = c;
    ++length;
    // The toolkit reads U+2212 as a minus sign; any other character beyond ASCII makes a field
    // that is no number.
    const ushort u = c.unicode();
    reduce(u == 0x2212 ? ushort('-') : u);
}

void FieldNumber::reduce(ushort c)
{
    switch (part) {
    case Part::Start:
        if (c == '+' || c == '-') {
            negative = c == '-';
            part = Part::Sign;
            return;
        }
        part = Part::Sign;
        reduce(c);
        return;
    case Part::Sign:
        if (isDigit(c)) {
            part = Part::Integer;
            reduce(c);
        } else if (c == '.') {
            part = Part::Fraction;
        } else {
            part = Part::Invalid;
        }
        return;
    case Part::Integer:
    case Part::Fraction:
        if (isDigit(c)) {
            mantissaDigit = true;
            if (digitCount == 0 && c == '0') {
                // A leading zero: before the point it means nothing, after it it moves the point.
                if (part == Part::Fraction)
                    ++fractionZeros;
            } else {
                if (part == Part::Integer)
                    ++integerDigits;
                addDigit(char(c));
            }
        } else if (c == '.' && part == Part::Integer) {
            part = Part::Fraction;
        } else if ((c == 'e' || c == 'E') && mantissaDigit) {
            part = Part::ExponentStart;
        } else {
            part = Part::Invalid;
        }
        return;
    case Part::ExponentStart:
        if (c == '+' || c == '-') {
            exponentNegative = c == '-';
            part = Part::ExponentSign;
            return;
        }
        part = Part::ExponentSign;
        reduce(c);
        return;
    case Part::ExponentSign:
    case Part::Exponent:
        if (!isDigit(c)) {
            part = Part::Invalid;
            return;
        }
        part = Part::Exponent;
        if (exponent >= exponentCeiling / 10 && !(exponent == exponentCeiling / 10 && c - '0' <= exponentCeiling % 10))
            exponent = exponentCeiling;
        else
            exponent = exponent * 10 + (c - '0');
        return;
    case Part::Invalid:
        return;
    }
}

void FieldNumber::addDigit(char digit)
{
    if (digitCount < keptDigits)
        digits[digitCount++] = digit;
    else if (digit != '0')
        nonZeroDropped = true;
}

double FieldNumber::value(bool *ok) const
{
    if (length <= headLength)
        return QString(head, int(length)).toDouble(ok);
    return reducedValue(ok);
}

double FieldNumber::reducedValue(bool *ok) const
{
    const bool complete = part == Part::Integer || part == Part::Fraction || part == Part::Exponent;
    if (ok)
        *ok = complete && mantissaDigit;
    if (!complete || !mantissaDigit)
        return 0.0; // what the toolkit gives for anything that is no number
    if (digitCount == 0)
        return negative ? -0.0 : 0.0;

    // The same significant digits, a 1 standing for the non-zero ones dropped, and the decimal
    // point moved by an exponent to where it was.
    const qint64 point = integerDigits - fractionZeros + (exponentNegative ? -qint64(exponent) : qint64(exponent));
    const int written = digitCount + (nonZeroDropped ? 1 : 0);
    QByteArray number;
    number.reserve(written + 16);
    if (negative)
        number += '-';
    number.append(digits, digitCount);
    if (nonZeroDropped)
        number += '1';
    number += 'e';
    number += QByteArray::number(std::clamp(point, -farthestPoint, farthestPoint) - written);
    // The short number is out of range exactly when the field is, so its conversion answers ok.
    return QString::fromLatin1(number).toDouble(ok);
}
