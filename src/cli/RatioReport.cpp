/*
 * Turns a found maximum and its diagnostics into the text a run prints: a tab-separated result
 * line, a JSON object, or warning lines. The report holds its own copies of both, so it may
 * outlive the comparison they came from. json() prints what jsonObject() builds, so the two carry
 * the same fields, and warnings() and doubts() draw on the same doubts, once as sentences and once
 * as codes.
 */
#include "cli/RatioReport.h"

#include "ratio/DoubtWords.h"
#include "ratio/JsonText.h"
#include "ratio/MaxLabels.h"

#include <QJsonObject>
#include <QJsonValue>

RatioReport::RatioReport(const RatioMaximum &maximum, const RatioDiagnostics &diagnostics)
    : maximum(maximum)
    , diagnostics(diagnostics)
{
}

QString RatioReport::line() const
{
    const RatioPair &at = maximum.pair;
    const MaxLabels labels = MaxLabels::of(at.index, at.lowX, at.highX);
    return labels.index + QLatin1Char('\t') + labels.lowX + QLatin1Char('\t') + labels.highX + QLatin1Char('\n');
}

QString RatioReport::json() const
{
    return QString::fromUtf8(JsonText::compact(jsonObject())) + QLatin1Char('\n');
}

QJsonObject RatioReport::jsonObject() const
{
    const RatioDiagnostics &d = diagnostics;
    const auto jsonNumber = &DoubtWords::jsonNumber;
    // QJsonObject sorts its keys, so the order written here does not reach the output.
    QJsonObject result{
        {QStringLiteral("index"), maximum.pair.index},
        {QStringLiteral("lowX"), jsonNumber(maximum.pair.lowX)},
        {QStringLiteral("highX"), jsonNumber(maximum.pair.highX)},
        {QStringLiteral("ratio"), jsonNumber(maximum.ratio)},
        {QStringLiteral("lowY"), jsonNumber(d.lowY)},
        {QStringLiteral("highY"), jsonNumber(d.highY)},
        {QStringLiteral("shortLines"),
         QJsonObject{{QStringLiteral("low"), double(d.lowCounts.shortLines)},
                     {QStringLiteral("high"), double(d.highCounts.shortLines)}}}};
    // The doubts' own fields, whether they hold or not.
    DoubtWords::addJson(result, d.facts());
    // Only where asked for, so that the object stays as it was without --min-denominator.
    if (maximum.minDenominator) {
        result.insert(QStringLiteral("minDenominator"), jsonNumber(*maximum.minDenominator));
        result.insert(QStringLiteral("belowMinDenominator"), maximum.leftOut);
    }
    return result;
}

QString RatioReport::warnings(const QString &program, const QString &lead) const
{
    // Stays empty when there are no doubts. With the lead "a<TAB>b<TAB>" each line reads
    // "a<TAB>b<TAB>PROGRAM: warning: ...".
    QString text;
    for (const QString &warning : DoubtWords::lines(diagnostics.doubts()))
        text += lead + program + QStringLiteral(": warning: ") + warning + QLatin1Char('\n');
    return text;
}

QStringList RatioReport::doubts() const
{
    return DoubtWords::codes(diagnostics.doubts());
}
