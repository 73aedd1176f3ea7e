/*
 * Words a figure's texts from the bottom up: a column number becomes a header name, a scan's axis
 * title merges those names over its readings, and the two scans' titles are compared to word the Y
 * and ratio titles. Each step works from its arguments alone.
 */
#include "plot/figure/FigureTitles.h"

#include "files/FileNames.h"
#include "scan/ColumnNames.h"
#include "scan/ScanOrigin.h"

namespace FigureTitles {

QString column(const ColumnNames &names, int column)
{
    for (const ColumnNames::Column &named : names.columns()) {
        if (named.number != column)
            continue;
        // Both values go into one arg() call, so a "%2" within a column's name stays as it is.
        const QString title = named.unit.isEmpty() ? named.name : QStringLiteral("%1 (%2)").arg(named.name, named.unit);
        // A byte of an invalid sequence has no glyph: it is drawn as U+FFFD.
        return FileNames::readable(title);
    }
    return QStringLiteral("column %1").arg(column);
}

QString axis(const ColumnNames &names, int column, const QString &expression)
{
    return expression.isEmpty() ? FigureTitles::column(names, column) : expression;
}

QString axis(const ScanOrigin &origin, bool y)
{
    QStringList titles;
    // A scan with no readings gets one default reading, so that its axis still has a title.
    const QVector<ScanOrigin::Reading> readings =
        origin.readings.isEmpty() ? QVector<ScanOrigin::Reading>{ScanOrigin::Reading()} : origin.readings;
    for (const ScanOrigin::Reading &reading : readings) {
        const QString title = y ? axis(reading.names, reading.yColumn, reading.yExpression)
                                : axis(reading.names, reading.xColumn, reading.xExpression);
        // Repeats don't count towards mostTitles: four files titled "i0" give "i0", four different
        // titles "mixed columns".
        if (!titles.contains(title))
            titles << title;
    }
    return titles.size() > mostTitles ? QStringLiteral("mixed columns") : titles.join(QStringLiteral(" + "));
}

FigureSettings of(const ScanOrigin &low, const ScanOrigin &high, bool pairedByX)
{
    FigureSettings figure;
    figure.legend = {QStringLiteral("low: ") + low.name, QStringLiteral("high: ") + high.name,
                     pairedByX ? QStringLiteral("ratio low / high, paired by X") : QStringLiteral("ratio low / high")};
    const QString lowY = axis(low, true);
    const QString highY = axis(high, true);
    // Compares the finished texts, so "i0" from different column numbers is one title.
    const bool sameY = lowY == highY;
    figure.xTitle = axis(low, false);
    figure.yTitle = sameY ? lowY : lowY + QStringLiteral(" / ") + highY;
    figure.ratioTitle =
        sameY ? QStringLiteral("ratio low / high") : QStringLiteral("ratio ") + lowY + QStringLiteral(" / ") + highY;
    figure.markMaximum = true;
    return figure;
}

} // namespace FigureTitles
