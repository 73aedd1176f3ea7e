#include "cli/RatioReport.h"

#include "ratio/MaxLabels.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

// JSON has no NaN or infinity; such a value is written as null.
QJsonValue jsonNumber(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonObject perScan(qint64 low, qint64 high)
{
    return {{QStringLiteral("low"), double(low)}, {QStringLiteral("high"), double(high)}};
}

} // namespace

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
    return QString::fromUtf8(QJsonDocument(jsonObject()).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
}

QJsonObject RatioReport::jsonObject() const
{
    const RatioDiagnostics &d = diagnostics;
    QJsonObject result{
        {QStringLiteral("index"), maximum.pair.index},
        {QStringLiteral("lowX"), jsonNumber(maximum.pair.lowX)},
        {QStringLiteral("highX"), jsonNumber(maximum.pair.highX)},
        {QStringLiteral("lowPoints"), d.lowPoints},
        {QStringLiteral("highPoints"), d.highPoints},
        {QStringLiteral("ratio"), jsonNumber(maximum.ratio)},
        {QStringLiteral("lowY"), jsonNumber(d.lowY)},
        {QStringLiteral("highY"), jsonNumber(d.highY)},
        {QStringLiteral("xGap"), jsonNumber(d.xGap)},
        {QStringLiteral("maxXGap"), jsonNumber(d.maxXGap)},
        {QStringLiteral("pairs"), d.pairs},
        {QStringLiteral("nonNumeric"), perScan(d.lowCounts.nonNumeric, d.highCounts.nonNumeric)},
        {QStringLiteral("shortLines"), perScan(d.lowCounts.shortLines, d.highCounts.shortLines)},
        {QStringLiteral("smallDenominator"), d.smallDenominator}};
    // Only where asked for, so that the object stays as it was without --min-denominator.
    if (maximum.minDenominator) {
        result.insert(QStringLiteral("minDenominator"), jsonNumber(*maximum.minDenominator));
        result.insert(QStringLiteral("belowMinDenominator"), maximum.leftOut);
    }
    return result;
}

QString RatioReport::warnings(const QString &program, const QString &lead) const
{
    QString text;
    for (const QString &warning : diagnostics.warnings())
        text += lead + program + QStringLiteral(": warning: ") + warning + QLatin1Char('\n');
    return text;
}
