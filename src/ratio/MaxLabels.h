#pragma once

#include "scan/PointIndex.h"

#include <QString>

// The ratio maximum as the panel's labels show it: the index as a plain decimal integer and
// each X with six significant digits ('g' format, trailing zeros dropped).
struct MaxLabels
{
    QString index;
    QString lowX;
    QString highX;

    static MaxLabels of(PointIndex p, double x1, double x2);
    // A value as the labels show it, for every text that gives numbers beside them (the doubts,
    // the cursor readout): six significant digits.
    static QString number(double value);
};
