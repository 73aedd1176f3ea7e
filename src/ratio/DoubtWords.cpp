#include "ratio/DoubtWords.h"

#include "ratio/MaxLabels.h"

#include <cmath>

namespace {

// The pattern with the doubt's numbers in place of %1, %2, ...
QString filled(QString pattern, const RatioDoubt &doubt)
{
    for (const RatioDoubt::Number &number : doubt.numbers)
        pattern = pattern.arg(number.whole ? QString::number(qint64(number.value)) : MaxLabels::number(number.value));
    return pattern;
}

} // namespace

QString DoubtWords::line(const RatioDoubt &doubt)
{
    using Kind = RatioDoubt::Kind;
    switch (doubt.kind) {
    case Kind::PairedAtDifferentX:
        return filled(QStringLiteral("points paired by index lie up to %1 apart in X (at index %2), %3 at the maximum: "
                                     "more than %4, half the low-energy scan's median X step"),
                      doubt);
    case Kind::UnequalPointCounts:
        return filled(QStringLiteral("the scans have unequal point counts, %1 low-energy and %2 high-energy: only the "
                                     "first %3 points are paired by index"),
                      doubt);
    case Kind::SmallDenominator:
        return filled(QStringLiteral("small denominator at the maximum: the high-energy Y there is %1, below %2% of the "
                                     "high-energy scan's Y range %3"),
                      doubt);
    case Kind::DenominatorBelowFloor:
        return filled(QStringLiteral("small denominator at the maximum: the high-energy Y there is %1, below 1e-10 in "
                                     "magnitude, so the ratio divides by 1e-10"),
                      doubt);
    case Kind::NonNumericFields:
        return filled(QStringLiteral("fields that are not numbers were read as 0: %1 in the low-energy scan, %2 in the "
                                     "high-energy scan"),
                      doubt);
    }
    return QString();
}

QStringList DoubtWords::lines(const QVector<RatioDoubt> &doubts)
{
    QStringList texts;
    for (const RatioDoubt &doubt : doubts)
        texts << line(doubt);
    return texts;
}

QString DoubtWords::brief(const RatioDoubt &doubt)
{
    using Kind = RatioDoubt::Kind;
    switch (doubt.kind) {
    case Kind::PairedAtDifferentX:
        return tr("points paired at different X");
    case Kind::UnequalPointCounts:
        return tr("unequal point counts");
    case Kind::SmallDenominator:
    case Kind::DenominatorBelowFloor:
        return tr("small denominator");
    case Kind::NonNumericFields:
        return tr("fields that are not numbers");
    }
    return QString();
}

QString DoubtWords::sentence(const RatioDoubt &doubt)
{
    using Kind = RatioDoubt::Kind;
    switch (doubt.kind) {
    case Kind::PairedAtDifferentX:
        return filled(tr("Points paired by index lie up to %1 apart in X (at index %2), %3 at the maximum: more than "
                         "%4, half the low-energy scan's median X step."),
                      doubt);
    case Kind::UnequalPointCounts:
        return filled(tr("The scans have unequal point counts, %1 low-energy and %2 high-energy: only the first %3 "
                         "points are paired by index."),
                      doubt);
    case Kind::SmallDenominator:
        return filled(tr("Small denominator at the maximum: the high-energy Y there is %1, below %2% of the "
                         "high-energy scan's Y range %3."),
                      doubt);
    case Kind::DenominatorBelowFloor:
        return filled(tr("Small denominator at the maximum: the high-energy Y there is %1, below 1e-10 in magnitude, "
                         "so the ratio divides by 1e-10."),
                      doubt);
    case Kind::NonNumericFields:
        return filled(tr("Fields that are not numbers were read as 0: %1 in the low-energy scan, %2 in the "
                         "high-energy scan."),
                      doubt);
    }
    return QString();
}

void DoubtWords::addJson(QJsonObject &object, const QVector<RatioDoubt> &facts)
{
    using Kind = RatioDoubt::Kind;
    const auto perScan = [](const RatioDoubt &fact) {
        return QJsonObject{{QStringLiteral("low"), fact.numbers[0].value}, {QStringLiteral("high"), fact.numbers[1].value}};
    };
    for (const RatioDoubt &fact : facts) {
        switch (fact.kind) {
        case Kind::PairedAtDifferentX:
            object.insert(QStringLiteral("xGap"), jsonNumber(fact.numbers[2].value));
            object.insert(QStringLiteral("maxXGap"), jsonNumber(fact.numbers[0].value));
            break;
        case Kind::UnequalPointCounts:
            object.insert(QStringLiteral("lowPoints"), fact.numbers[0].value);
            object.insert(QStringLiteral("highPoints"), fact.numbers[1].value);
            object.insert(QStringLiteral("pairs"), fact.numbers[2].value);
            break;
        case Kind::SmallDenominator:
        case Kind::DenominatorBelowFloor:
            // One field for both: whether the denominator is small either way.
            object.insert(QStringLiteral("smallDenominator"),
                          object.value(QStringLiteral("smallDenominator")).toBool() || fact.holds);
            break;
        case Kind::NonNumericFields:
            object.insert(QStringLiteral("nonNumeric"), perScan(fact));
            break;
        }
    }
}

QJsonValue DoubtWords::jsonNumber(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}
