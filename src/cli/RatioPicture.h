#pragma once

#include "cli/RatioOptions.h"
#include "plot/figure/DecoratedPlot.h"

#include <QString>

class ColumnNames;
class RatioPairs;

// The picture of one run, as --png or --plot asks for it: the plot of the pairs the run used
// (PictureCurves), plain or as a figure whose axis titles come from the column names, made whole
// in memory first, so that the run writes it through OutputFile only when it succeeded and a
// failure leaves the file as it was.
class RatioPicture
{
public:
    // One scan as the figure names it: its name in the legend, its header's names (nullptr when
    // none were read) and its columns.
    struct Scan
    {
        QString name;
        const ColumnNames *names = nullptr;
        int x = 0;
        int y = 1;
    };

    RatioPicture(const RatioOptions &options, const Scan &low, const Scan &high);

    // The texts and the resolution of the figure: the options' titles, else the column names.
    DecoratedPlot::Figure figure() const;

    // The file's bytes: the pairs within the options' window, painted. Empty when the memory for
    // it ran out, with one line in error (no program name, no end of line) saying so.
    QByteArray render(const RatioPairs &pairs, QString *error) const;

    // A column's title: its header name, with the unit in brackets where the header gives one,
    // or "column N".
    static QString columnTitle(const ColumnNames *names, int column);

private:
    const RatioOptions &options;
    Scan low;
    Scan high;
};
