#pragma once

#include "cli/RatioOptions.h"

#include <QByteArray>
#include <QString>

class Comparison;

// The picture of one run, as --png or --plot asks for it: the comparison's curves (the pairs the
// run used, within its window), plain or as a figure whose axis titles come from the column
// names, as the window's Export makes it of the same options (FigureOptions); made whole in
// memory first, so that the run writes it through OutputFile only when it succeeded and a
// failure leaves the file as it was.
class RatioPicture
{
public:
    explicit RatioPicture(const RatioOptions &options);

    // The file's bytes: the comparison's curves painted, its maximum marked where the run found
    // it. Empty when the memory for it ran out, with one line in error (no program name, no end
    // of line) saying so.
    QByteArray render(const Comparison &comparison, QString *error) const;

private:
    const RatioOptions &options;
};
