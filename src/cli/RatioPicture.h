#pragma once

#include "cli/RatioOptions.h"
#include "plot/figure/FigureSettings.h"

#include <QByteArray>
#include <QString>

class Comparison;

// The picture of one run, as --png or --plot asks for it: the comparison's curves (the pairs the
// run used, within its window), plain or as a figure whose axis titles come from the column
// names, made whole in memory first, so that the run writes it through OutputFile only when it
// succeeded and a failure leaves the file as it was.
class RatioPicture
{
public:
    explicit RatioPicture(const RatioOptions &options);

    // The texts and the resolution of the figure: the options' titles, else the column names the
    // comparison's origins give (FigureTitles).
    FigureSettings figure(const Comparison &comparison) const;

    // The file's bytes: the comparison's curves painted, its maximum marked where the run found
    // it. Empty when the memory for it ran out, with one line in error (no program name, no end
    // of line) saying so.
    QByteArray render(const Comparison &comparison, QString *error) const;

private:
    const RatioOptions &options;
};
