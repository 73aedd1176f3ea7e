#pragma once

#include <QChar>
#include <QtGlobal>

// The value of one field of a scan line, taken character by character in bounded memory, exactly
// as QString::toDouble would give it for the whole field.
//
// A field of up to headLength characters is kept as it is and handed to the toolkit's conversion.
// A longer field can only be a number when it is a plain decimal number ([+-]? digits with an
// optional point, an optional exponent; U+2212 counts as a minus sign, as the toolkit reads it),
// and every other long field reads as 0. Of a long number only what decides its double is kept:
// its first significant digits (more than the toolkit's conversion ever looks at), whether any
// non-zero digit came after them, and where the decimal point falls. At the end these become a
// short number with the same double, which the toolkit converts.
class FieldNumber
{
public:
    static constexpr int headLength = 64;

    void clear();
    // One character of the field; never white space, never a carriage return.
    void add(QChar c);
    // The field's value; ok, where given, says whether the toolkit's conversion took the field
    // as a number (it does not for text, nor for a number beyond a double's range).
    double value(bool *ok = nullptr) const;

private:
    enum class Part { Start, Sign, Integer, Fraction, ExponentStart, ExponentSign, Exponent, Invalid };

    void reduce(ushort c);
    void addDigit(char digit);
    double reducedValue(bool *ok) const;

    QChar head[headLength];
    qint64 length = 0;

    // The long-number reduction, run on every character from the first.
    static constexpr int keptDigits = 800;
    Part part = Part::Start;
    bool negative = false;
    bool mantissaDigit = false; // a digit before any exponent
    bool nonZeroDropped = false; // a non-zero significant digit beyond the kept ones
    bool exponentNegative = false;
    int digitCount = 0; // significant digits kept in digits
    char digits[keptDigits];
    qint64 integerDigits = 0; // significant digits before the point
    qint64 fractionZeros = 0; // zeros after the point before the first significant digit
    int exponent = 0; // saturates as the toolkit's conversion saturates it
};
