#pragma once

#include "cli/RatioOptions.h"
#include "plot/figure/DecoratedPlot.h"
#include "plot/figure/FigureTitles.h"

#include <QString>

class RatioPairs;
struct RatioMaximum;

// The picture of one run, as --png or --plot asks for it: the plot of the pairs the run used
// (PictureCurves), plain or as a figure whose axis titles come from the column names, made whole
// in memory first, so that the run writes it through OutputFile only when it succeeded and a
// failure leaves the file as it was.
class RatioPicture
{
public:
    using Scan = FigureTitles::Scan;

    RatioPicture(const RatioOptions &options, const Scan &low, const Scan &high);

    // The texts and the resolution of the figure: the options' titles, else the column names
    // (FigureTitles).
    FigureSettings figure() const;

    // The file's bytes: the pairs within the options' window, painted, the maximum marked where
    // the run found it. Empty when the memory for it ran out, with one line in error (no program
    // name, no end of line) saying so.
    QByteArray render(const RatioPairs &pairs, QString *error, const RatioMaximum &maximum) const;

private:
    const RatioOptions &options;
    Scan low;
    Scan high;
};
