/*
 * Puts RatioDoubt facts into words and JSON fields, keeping no state between calls. For text, a
 * doubt's kind picks a row of one table, and the doubt's numbers are then filled into the row's
 * pattern one after another. The JSON side does not use the table: it switches on the kind and
 * reads the same numbers by their position. So the order of a fact's numbers is a contract with
 * both the patterns and addJson, and a change of it has to be made in both.
 */
#include "ratio/DoubtWords.h"

#include "ratio/MaxLabels.h"

#include <cmath>

namespace {

using Kind = RatioDoubt::Kind;

// Each doubt's words, one row each: its short code for tables, the command line's line, in
// English, and the window's short words and sentence, translated. The numbers take the places %1,
// %2, ... in the fact's order.
struct Words
{
    Kind kind;
    const char *code;
    const char *line;
    const char *brief;
    const char *sentence;
};

// QT_TRANSLATE_NOOP only marks a text for the translators and leaves the English literal here; the
// lookup happens later, in tr(). Its context must stay "DoubtWords", the one tr() searches in this
// class, and the English text is the key, so a reworded text loses its translation until that is
// updated too. The two small-denominator kinds share a code and brief words, but have their own
// patterns because their numbers differ: three for the first, one for the second.
const Words wordsOfDoubts[] = {
    {Kind::PairedAtDifferentX, "x-gap",
     "points paired by index lie up to %1 apart in X (at index %2), %3 at the maximum: more than %4, half the "
     "low-energy scan's median X step",
     QT_TRANSLATE_NOOP("DoubtWords", "X gap"),
     QT_TRANSLATE_NOOP("DoubtWords", "Points paired by index lie up to %1 apart in X (at index %2), %3 at the maximum: "
                                     "more than %4, half the low-energy scan's median X step.")},
    {Kind::UnequalPointCounts, "counts",
     "the scans have unequal point counts, %1 low-energy and %2 high-energy: only the first %3 points are paired by "
     "index",
     QT_TRANSLATE_NOOP("DoubtWords", "point counts"),
     QT_TRANSLATE_NOOP("DoubtWords", "The scans have unequal point counts, %1 low-energy and %2 high-energy: only the "
                                     "first %3 points are paired by index.")},
    {Kind::SmallDenominator, "small-denominator",
     "small denominator at the maximum: the high-energy Y there is %1, below %2% of the high-energy scan's Y range %3",
     QT_TRANSLATE_NOOP("DoubtWords", "small denominator"),
     QT_TRANSLATE_NOOP("DoubtWords", "Small denominator at the maximum: the high-energy Y there is %1, below %2% of "
                                     "the high-energy scan's Y range %3.")},
    {Kind::DenominatorBelowFloor, "small-denominator",
     "small denominator at the maximum: the high-energy Y there is %1, below 1e-10 in magnitude, so the ratio divides "
     "by 1e-10",
     QT_TRANSLATE_NOOP("DoubtWords", "small denominator"),
     QT_TRANSLATE_NOOP("DoubtWords", "Small denominator at the maximum: the high-energy Y there is %1, below 1e-10 in "
                                     "magnitude, so the ratio divides by 1e-10.")},
    {Kind::NonNumericFields, "not-numbers",
     "fields that are not numbers were read as 0: %1 in the low-energy scan, %2 in the high-energy scan",
     QT_TRANSLATE_NOOP("DoubtWords", "fields not numbers"),
     QT_TRANSLATE_NOOP("DoubtWords", "Fields that are not numbers were read as 0: %1 in the low-energy scan, %2 in "
                                     "the high-energy scan.")},
    {Kind::NonFinitePoints, "not-finite",
     "points whose X or Y is not a finite number (NaN or infinity) are left out of the pictures: %1 in the low-energy "
     "scan, %2 in the high-energy scan",
     QT_TRANSLATE_NOOP("DoubtWords", "points not finite"),
     QT_TRANSLATE_NOOP("DoubtWords", "Points whose X or Y is not a finite number (NaN or infinity): %1 in the "
                                     "low-energy scan, %2 in the high-energy scan. The curves break there; the axes "
                                     "(View > Axes and legend) and the exported figure are scaled to the finite "
                                     "values.")},
};

const Words &wordsOf(Kind kind)
{
    for (const Words &words : wordsOfDoubts) {
        if (words.kind == kind)
            return words;
    }
    // A kind without a row gets empty texts instead of a null, so callers can use the result
    // unchecked. It is static because the reference outlives this call.
    static const Words none{kind, "", "", "", ""};
    return none;
}

// The pattern with the doubt's numbers in place of %1, %2, ...
QString filled(QString pattern, const RatioDoubt &doubt)
{
    // Each arg() replaces the lowest-numbered place still left, so the loop needs no index: with
    // counts 500, 480 and 480, the first pass fills %1, the next finds %2 the lowest, then %3. A
    // fact with fewer numbers than its pattern has places would leave the rest visible in the
    // text. In "%2%" only the place is replaced and the percent sign after it stays.
    for (const RatioDoubt::Number &number : doubt.numbers)
        pattern = pattern.arg(number.whole ? QString::number(qint64(number.value)) : MaxLabels::number(number.value));
    return pattern;
}

} // namespace

QString DoubtWords::line(const RatioDoubt &doubt)
{
    return filled(QString::fromLatin1(wordsOf(doubt.kind).line), doubt);
}

QStringList DoubtWords::lines(const QVector<RatioDoubt> &doubts)
{
    QStringList texts;
    for (const RatioDoubt &doubt : doubts)
        texts << line(doubt);
    return texts;
}

QStringList DoubtWords::codes(const QVector<RatioDoubt> &doubts)
{
    QStringList texts;
    for (const RatioDoubt &doubt : doubts)
        texts << QString::fromLatin1(wordsOf(doubt.kind).code);
    return texts;
}

QString DoubtWords::brief(const RatioDoubt &doubt)
{
    // The brief texts have no places for numbers, so nothing is filled in.
    return tr(wordsOf(doubt.kind).brief);
}

QString DoubtWords::sentence(const RatioDoubt &doubt)
{
    // Translated first and filled afterwards: the lookup needs the unfilled pattern as its key,
    // and a translation may put the places in another order, since arg() goes by their numbers.
    return filled(tr(wordsOf(doubt.kind).sentence), doubt);
}

// Adds to the fields the object already has, replacing those of the same name. A kind that is not
// among the facts adds no field.
void DoubtWords::addJson(QJsonObject &object, const QVector<RatioDoubt> &facts)
{
    // Needs a fact with at least two numbers, the low-energy scan's first.
    const auto perScan = [](const RatioDoubt &fact) {
        return QJsonObject{{QStringLiteral("low"), fact.numbers[0].value},
                           {QStringLiteral("high"), fact.numbers[1].value}};
    };
    for (const RatioDoubt &fact : facts) {
        switch (fact.kind) {
        case Kind::PairedAtDifferentX:
            // The numbers are in the order of the table's pattern: the largest gap first, its
            // index second, the gap at the maximum third. The gaps go through jsonNumber since
            // they may not be finite; the counts below are inserted as they are.
            object.insert(QStringLiteral("xGap"), jsonNumber(fact.numbers[2].value));
            object.insert(QStringLiteral("maxXGap"), jsonNumber(fact.numbers[0].value));
            break;
        case Kind::UnequalPointCounts:
            object.insert(QStringLiteral("lowPoints"), fact.numbers[0].value);
            object.insert(QStringLiteral("highPoints"), fact.numbers[1].value);
            object.insert(QStringLiteral("pairs"), fact.numbers[2].value);
            break;
        // The two facts may come in either order. A missing field reads as false, so the first
        // fact writes its own answer and the second can only turn it to true: true then false
        // stays true, where a plain insert would end at false. A value already in the object
        // counts in the same way.
        case Kind::SmallDenominator:
        case Kind::DenominatorBelowFloor:
            // One field for both: whether the denominator is small either way.
            object.insert(QStringLiteral("smallDenominator"),
                          object.value(QStringLiteral("smallDenominator")).toBool() || fact.holds);
            break;
        case Kind::NonNumericFields:
            object.insert(QStringLiteral("nonNumeric"), perScan(fact));
            break;
        case Kind::NonFinitePoints:
            object.insert(QStringLiteral("nonFinite"), perScan(fact));
            break;
        }
    }
}

QJsonValue DoubtWords::jsonNumber(double value)
{
    // The field stays in the output as an explicit null, so readers find the same names whether or
    // not the value is finite.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}
