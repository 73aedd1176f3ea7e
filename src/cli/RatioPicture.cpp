#include "cli/RatioPicture.h"

#include "cli/MessageText.h"
#include "cli/PictureCurves.h"
#include "platform/Failure.h"
#include "plot/figure/PlotPicture.h"
#include "ratio/RatioMaximum.h"
#include "ratio/RatioPairs.h"
#include "scan/ColumnExpression.h"
#include "scan/ColumnNames.h"

RatioPicture::RatioPicture(const RatioOptions &options, const Scan &low, const Scan &high)
    : options(options)
    , low(low)
    , high(high)
{
}

QString RatioPicture::columnTitle(const ColumnNames *names, int column)
{
    if (names) {
        for (const ColumnNames::Column &named : names->columns()) {
            if (named.number == column)
                return named.unit.isEmpty() ? named.name : QStringLiteral("%1 (%2)").arg(named.name, named.unit);
        }
    }
    return QStringLiteral("column %1").arg(column);
}

QString RatioPicture::axisTitle(const ColumnNames *names, int column, const QString &expression)
{
    return expression.isEmpty() ? columnTitle(names, column) : expression;
}

DecoratedPlot::Figure RatioPicture::figure() const
{
    DecoratedPlot::Figure figure;
    const bool byX = options.pairing == RatioPairs::Pairing::ByX;
    figure.legend = {QStringLiteral("low: ") + low.name, QStringLiteral("high: ") + high.name,
                     byX ? QStringLiteral("ratio low / high, paired by X") : QStringLiteral("ratio low / high")};
    const QString lowY = axisTitle(low.names, low.y, low.yExpression);
    const QString highY = axisTitle(high.names, high.y, high.yExpression);
    const bool sameY = lowY == highY;
    figure.xTitle = options.xLabel.value_or(axisTitle(low.names, low.x, low.xExpression));
    figure.yTitle = options.yLabel.value_or(sameY ? lowY : lowY + QStringLiteral(" / ") + highY);
    figure.ratioTitle = options.ratioLabel.value_or(sameY ? QStringLiteral("ratio low / high")
                                                          : QStringLiteral("ratio ") + lowY + QStringLiteral(" / ")
                                                                + highY);
    figure.title = options.title;
    figure.markMaximum = true;
    figure.dpi = options.dpi;
    return figure;
}

QByteArray RatioPicture::render(const RatioPairs &pairs, QString *error, const RatioMaximum &maximum) const
{
    PlotPicture picture;
    picture.size = options.size;
    picture.decorate = options.decorate;
    picture.figure = figure();
    const PictureCurves curves(pairs, options.window);
    // Pairs left out of the maximum are drawn all the same; the marker goes where the result is.
    if (maximum.minDenominator && maximum.found)
        picture.figure.markAt = curves.position(maximum.pair.index);
    // Drawn in memory first, so that a failing file is reported once, in the system's words.
    QString why;
    const QByteArray bytes = picture.render(options.format, curves.curves(), &why);
    if (bytes.isEmpty()) {
        // Memory in the words the program uses for it everywhere; any other reason as given.
        const QString reason = why == PlotPicture::noMemoryFor(options.size)
            ? QStringLiteral("out of memory for a picture of %1 pixels").arg(PlotPicture::sizeText(options.size))
            : why;
        fail(error, QStringLiteral("%1; %2 is left as it was").arg(reason, MessageText::quoted(options.picture)));
    }
    return bytes;
}
