#include "plot/figure/FigureTitles.h"

#include "scan/ColumnExpression.h"
#include "scan/ColumnNames.h"

namespace FigureTitles {

QString column(const ColumnNames *names, int column)
{
    if (names) {
        for (const ColumnNames::Column &named : names->columns()) {
            if (named.number == column)
                return named.unit.isEmpty() ? named.name : QStringLiteral("%1 (%2)").arg(named.name, named.unit);
        }
    }
    return QStringLiteral("column %1").arg(column);
}

QString axis(const ColumnNames *names, int column, const QString &expression)
{
    return expression.isEmpty() ? FigureTitles::column(names, column) : expression;
}

Scan Scan::of(const QString &name, const ColumnNames *names, const ColumnExpression (&axes)[2])
{
    Scan scan{name, names, axes[0].soleColumn(), axes[1].soleColumn(), {}, {}};
    if (scan.x < 0)
        scan.xExpression = axes[0].text().trimmed();
    if (scan.y < 0)
        scan.yExpression = axes[1].text().trimmed();
    return scan;
}

FigureSettings of(const Scan &low, const Scan &high, bool pairedByX)
{
    FigureSettings figure;
    figure.legend = {QStringLiteral("low: ") + low.name, QStringLiteral("high: ") + high.name,
                     pairedByX ? QStringLiteral("ratio low / high, paired by X") : QStringLiteral("ratio low / high")};
    const QString lowY = axis(low.names, low.y, low.yExpression);
    const QString highY = axis(high.names, high.y, high.yExpression);
    const bool sameY = lowY == highY;
    figure.xTitle = axis(low.names, low.x, low.xExpression);
    figure.yTitle = sameY ? lowY : lowY + QStringLiteral(" / ") + highY;
    figure.ratioTitle =
        sameY ? QStringLiteral("ratio low / high") : QStringLiteral("ratio ") + lowY + QStringLiteral(" / ") + highY;
    figure.markMaximum = true;
    return figure;
}

} // namespace FigureTitles
