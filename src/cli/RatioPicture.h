#pragma once

#include "cli/RatioOptions.h"
#include "plot/figure/DecoratedPlot.h"
#include "scan/ColumnExpression.h"

#include <QString>

class ColumnNames;
class RatioPairs;
struct RatioMaximum;

// The picture of one run, as --png or --plot asks for it: the plot of the pairs the run used
// (PictureCurves), plain or as a figure whose axis titles come from the column names, made whole
// in memory first, so that the run writes it through OutputFile only when it succeeded and a
// failure leaves the file as it was.
class RatioPicture
{
public:
    // One scan as the figure names it: its name in the legend, its header's names (nullptr when
    // none were read) and its columns, or the expressions as written where an axis has one.
    struct Scan
    {
        QString name;
        const ColumnNames *names = nullptr;
        int x = 0;
        int y = 1;
        QString xExpression;
        QString yExpression;

        // From the resolved x and y. Inline: a run that only prints reaches this, and none of
        // the painting code.
        static Scan of(const QString &name, const ColumnNames *names, const ColumnExpression (&axes)[2])
        {
            Scan scan{name, names, axes[0].soleColumn(), axes[1].soleColumn(), {}, {}};
            if (scan.x < 0)
                scan.xExpression = axes[0].text().trimmed();
            if (scan.y < 0)
                scan.yExpression = axes[1].text().trimmed();
            return scan;
        }
    };

    RatioPicture(const RatioOptions &options, const Scan &low, const Scan &high);

    // The texts and the resolution of the figure: the options' titles, else the column names.
    DecoratedPlot::Figure figure() const;

    // The file's bytes: the pairs within the options' window, painted, the maximum marked where
    // the run found it. Empty when the memory for it ran out, with one line in error (no program
    // name, no end of line) saying so.
    QByteArray render(const RatioPairs &pairs, QString *error, const RatioMaximum &maximum) const;

    // A column's title: its header name, with the unit in brackets where the header gives one,
    // or "column N".
    static QString columnTitle(const ColumnNames *names, int column);
    // The same, or the expression as written.
    static QString axisTitle(const ColumnNames *names, int column, const QString &expression);

private:
    const RatioOptions &options;
    Scan low;
    Scan high;
};
