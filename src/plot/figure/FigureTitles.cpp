#include "plot/figure/FigureTitles.h"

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

DecoratedPlot::Figure of(const Scan &low, const Scan &high, bool pairedByX)
{
    DecoratedPlot::Figure figure;
    figure.legend = {QStringLiteral("low: ") + low.name, QStringLiteral("high: ") + high.name,
                     pairedByX ? QStringLiteral("ratio low / high, paired by X") : QStringLiteral("ratio low / high")};
    const QString lowY = column(low.names, low.y);
    const QString highY = column(high.names, high.y);
    const bool sameY = lowY == highY;
    figure.xTitle = column(low.names, low.x);
    figure.yTitle = sameY ? lowY : lowY + QStringLiteral(" / ") + highY;
    figure.ratioTitle =
        sameY ? QStringLiteral("ratio low / high") : QStringLiteral("ratio ") + lowY + QStringLiteral(" / ") + highY;
    figure.markMaximum = true;
    return figure;
}

} // namespace FigureTitles
