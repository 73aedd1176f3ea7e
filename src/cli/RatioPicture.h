#pragma once

#include "cli/RatioOptions.h"
#include "plot/figure/DecoratedPlot.h"

#include <QString>

class ColumnExpression;
class ColumnNames;
class OutputFile;
class RatioPairs;
struct RatioMaximum;

// The picture of one run, as --png or --plot asks for it: the plot of the pairs the run used
// (PictureCurves), plain or as a figure whose axis titles come from the column names, made whole
// in memory first and then written through OutputFile, so that a failure leaves the file as it
// was.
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

        // From the resolved x and y.
        static Scan of(const QString &name, const ColumnNames *names, const ColumnExpression (&axes)[2]);
    };

    RatioPicture(const RatioOptions &options, const Scan &low, const Scan &high);

    // The texts and the resolution of the figure: the options' titles, else the column names.
    DecoratedPlot::Figure figure() const;

    // The file's bytes: the pairs within the options' window, painted, the maximum marked where
    // the run found it. Empty when the memory for it ran out, with one line in error (no program
    // name, no end of line) saying so.
    QByteArray render(const RatioPairs &pairs, QString *error, const RatioMaximum &maximum) const;
    // Writes the bytes to the options' file, resolved as file. False with one line in error
    // saying what failed.
    bool write(OutputFile &file, const QByteArray &bytes, QString *error) const;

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
