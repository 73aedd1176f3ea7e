#pragma once

#include "scan/LineSyntax.h"

#include <QChar>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstddef>

// A scan line's field read as a plain decimal number, [+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?,
// in three stages:
// 1. tokenizing (DecimalTokens): the sign, the significant digits, where the decimal point falls
//    and the exponent, taken from the characters as they come, in one piece or in many;
// 2. the fast path (DecimalField::fastValue): a number of few digits and a small power of ten,
//    converted by one exact operation;
// 3. the fallback: std::from_chars for the rest of an ordinary field (DecimalField::parse), and
//    for a field too long to keep, a short number with the same double that the toolkit converts
//    (DecimalField::reducedValue).
// Every value is the one QString::toDouble gives for the field, bit for bit; what no stage can
// promise that for is left to the toolkit's conversion.

// The parts of a plain decimal number, from its characters. keptDigits of the significant digits
// are kept as characters, for the fallback of a long field; 0 keeps none.
template <int keptDigits>
class DecimalTokens
{
public:
    // As before the first character.
    void reset()
    {
        part = Part::Start;
        negativeSign = mantissaDigit = exponentNegative = nonZeroDropped = false;
        significant = fractionDigits = 0;
        digits = 0;
        exponent = 0;
    }

    // Takes [p, end) as the next characters of the number. Returns where it stopped: end when
    // every character continues a number, else the first one that cannot, which is left for the
    // caller (white space ending the field, or a character that makes the field no number).
    // Characters beyond ASCII are none of a number's, except U+2212, a minus sign to the toolkit.
    template <typename Char>
    const Char *take(const Char *p, const Char *end)
    {
        switch (part) {
        case Part::Start:
            return fromStart(p, end);
        case Part::Sign:
            return fromSign(p, end);
        case Part::Integer:
            return fromInteger(p, end);
        case Part::Fraction:
            return fromFraction(p, end);
        case Part::ExponentStart:
            return fromExponentStart(p, end);
        case Part::ExponentSign:
        case Part::Exponent:
            return fromExponentDigits(p, end);
        }
        return p;
    }

    // Whether the characters taken make a whole number: a digit, and no sign, point or exponent
    // mark left waiting for more.
    bool complete() const
    {
        return mantissaDigit && (part == Part::Integer || part == Part::Fraction || part == Part::Exponent);
    }

    bool negative() const { return negativeSign; }
    // The digits from the first non-zero one on, before any exponent.
    qint64 significantDigits() const { return significant; }
    // The value of the significant digits as a whole number; exact while there are at most 19.
    quint64 digitValue() const { return digits; }
    // The power of ten the digits' value is multiplied by: the exponent less the digits after the
    // point. Within 2^31 of the exponent, which saturates as the toolkit's conversion saturates it.
    qint64 power() const { return (exponentNegative ? -qint64(exponent) : qint64(exponent)) - fractionDigits; }

    // The first keptDigits significant digits, and whether a non-zero one came after them.
    const char *keptDigitText() const { return kept.data(); }
    int keptDigitCount() const { return int(std::min<qint64>(significant, keptDigits)); }
    bool nonZeroDigitDropped() const { return nonZeroDropped; }

private:
    enum class Part : quint8 { Start, Sign, Integer, Fraction, ExponentStart, ExponentSign, Exponent };

    // The toolkit's conversion stops counting an exponent at this value.
    static constexpr int exponentCeiling = 0x7fffffff / 2;

    static ushort code(char c) { return static_cast<unsigned char>(c); }
    static ushort code(QChar c) { return c.unicode() == 0x2212 ? ushort('-') : c.unicode(); }
    static bool isDigit(ushort c) { return c >= '0' && c <= '9'; }

    // Past a sign at p, if there is one, noting whether it is a minus.
    template <typename Char>
    static const Char *afterSign(const Char *p, bool &minus)
    {
        const ushort c = code(*p);
        if (c != '+' && c != '-')
            return p;
        minus = c == '-';
        return p + 1;
    }

    // Each stage takes what it can and hands the rest to the stage it leads to; a resumed take
    // starts at the stage it stopped in.
    template <typename Char>
    const Char *fromStart(const Char *p, const Char *end)
    {
        part = Part::Start;
        if (p == end)
            return p;
        return fromSign(afterSign(p, negativeSign), end);
    }

    template <typename Char>
    const Char *fromSign(const Char *p, const Char *end)
    {
        part = Part::Sign;
        if (p == end)
            return p;
        if (code(*p) == '.')
            return fromFraction(p + 1, end);
        if (!isDigit(code(*p)))
            return p;
        return fromInteger(p, end);
    }

    template <typename Char>
    const Char *fromInteger(const Char *p, const Char *end)
    {
        part = Part::Integer;
        p = takeDigits(p, end);
        if (p == end)
            return p;
        if (code(*p) == '.')
            return fromFraction(p + 1, end);
        return fromExponentMark(p, end);
    }

    template <typename Char>
    const Char *fromFraction(const Char *p, const Char *end)
    {
        part = Part::Fraction;
        const Char *const run = p;
        p = takeDigits(p, end);
        fractionDigits += p - run;
        if (p == end)
            return p;
        return fromExponentMark(p, end);
    }

    // p is at the character after the mantissa: an exponent mark, if a digit came before it.
    template <typename Char>
    const Char *fromExponentMark(const Char *p, const Char *end)
    {
        const ushort c = code(*p);
        if ((c == 'e' || c == 'E') && mantissaDigit)
            return fromExponentStart(p + 1, end);
        return p;
    }

    template <typename Char>
    const Char *fromExponentStart(const Char *p, const Char *end)
    {
        part = Part::ExponentStart;
        if (p == end)
            return p;
        p = afterSign(p, exponentNegative);
        part = Part::ExponentSign;
        return fromExponentDigits(p, end);
    }

    template <typename Char>
    const Char *fromExponentDigits(const Char *p, const Char *end)
    {
        for (; p < end && isDigit(code(*p)); ++p) {
            part = Part::Exponent;
            const int d = code(*p) - '0';
            if (exponent >= exponentCeiling / 10 && !(exponent == exponentCeiling / 10 && d <= exponentCeiling % 10))
                exponent = exponentCeiling;
            else
                exponent = exponent * 10 + d;
        }
        return p;
    }

    // The run of digits at p. Every digit from the first non-zero one is significant: one test on
    // the count so far and the digit, not a branch on whether the digit is a 0, which goes wrong
    // on a tenth of them.
    template <typename Char>
    const Char *takeDigits(const Char *p, const Char *end)
    {
        const Char *const run = p;
        for (; p < end; ++p) {
            const unsigned d = unsigned(code(*p)) - unsigned('0');
            if (d > 9)
                break;
            const int counts = (quint64(significant) | d) != 0 ? 1 : 0;
            significant += counts;
            digits = digits * 10 + d;
            if constexpr (keptDigits > 0) {
                if (counts != 0) {
                    if (significant <= keptDigits)
                        kept[size_t(significant - 1)] = char('0' + d);
                    else if (d != 0)
                        nonZeroDropped = true;
                }
            }
        }
        if (p != run)
            mantissaDigit = true;
        return p;
    }

    Part part = Part::Start;
    bool negativeSign = false;
    bool mantissaDigit = false; // a digit before any exponent
    bool exponentNegative = false;
    bool nonZeroDropped = false;
    qint64 significant = 0;
    qint64 fractionDigits = 0;
    quint64 digits = 0; // wraps beyond 19 digits, when only the count matters
    int exponent = 0;
    std::array<char, keptDigits> kept; // only the first keptDigitCount() are ever written or read
};

namespace DecimalField {

// Longer fields go to the toolkit's conversion; the direct path is for ordinary numbers.
constexpr std::ptrdiff_t longestDirect = 40;
// The significant digits a long field keeps: more than the toolkit's conversion ever looks at.
constexpr int longFieldDigits = 800;
using LongFieldTokens = DecimalTokens<longFieldDigits>;

// Exact powers of ten, each a double.
inline constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The fast path: a zero, or a number of at most 15 significant digits with a power of ten within
// 10^22 either way, read as digits * 10^power or digits / 10^-power: both factors are exact
// doubles, so the one multiplication or division rounds the true value once, correctly, to the
// very double any correct conversion gives (Clinger's fast path). False, with nothing decided,
// for anything else.
template <int keptDigits>
inline bool fastValue(const DecimalTokens<keptDigits> &tokens, double &value)
{
    if (tokens.significantDigits() == 0) {
        value = tokens.negative() ? -0.0 : 0.0;
        return true;
    }
    // The one rounding needs arithmetic in double itself, not in a wider format (x87).
    if (FLT_EVAL_METHOD != 0 || tokens.significantDigits() > 15)
        return false;
    const qint64 power = tokens.power();
    if (power < -22 || power > 22)
        return false;
    const double digits = double(tokens.digitValue());
    const double magnitude = power < 0 ? digits / exactPowersOfTen[-power] : digits * exactPowersOfTen[power];
    value = tokens.negative() ? -magnitude : magnitude;
    return true;
}

// The fallback of an ordinary field: std::from_chars on the number's characters [first, stop),
// which the tokens came from, when its result is a normal in-range double, the one case where it
// and the toolkit's conversion agree bit for bit. False for overflow and underflow, which the
// toolkit answers its own way.
bool fromCharsValue(const char *first, const char *stop, const DecimalTokens<0> &tokens, double &value);

// Reads the field that starts at begin and ends at end or at the first ASCII white space, when it
// is a plain decimal number of at most longestDirect characters whose value is a normal in-range
// double: then true, with the value and the field's end. False for everything else (names such as
// "nan", a leading "+-", overflow, underflow, a longer field, any other text), which the caller
// finds the field's end for and hands to the toolkit.
inline bool parse(const char *begin, const char *end, double &value, const char *&fieldEnd)
{
    const char *const limit = begin + std::min<std::ptrdiff_t>(end - begin, longestDirect);
    DecimalTokens<0> tokens;
    const char *const stop = tokens.take(begin, limit);
    if (!tokens.complete() || (stop != end && !isAsciiSpace(*stop)))
        return false;
    // std::from_chars takes no leading plus.
    if (!fastValue(tokens, value) && !fromCharsValue(*begin == '+' ? begin + 1 : begin, stop, tokens, value))
        return false;
    fieldEnd = stop;
    return true;
}

// The fallback of a field too long to keep, whose every character the tokens took: the same
// significant digits, a 1 standing for the non-zero ones dropped, and the decimal point moved by
// an exponent to where it was, make a short number with the field's double, which the toolkit
// converts. Tokens that make no whole number give 0, as the toolkit gives for text. ok, where
// given, says whether the toolkit took the field as a number (not for text, nor for a number
// beyond a double's range).
double reducedValue(const LongFieldTokens &tokens, bool *ok);

} // namespace DecimalField
