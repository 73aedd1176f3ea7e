#pragma once

#include "plot/figure/DecoratedPlot.h"

#include <QString>

class ColumnNames;

// The texts of a decorated figure of two scans as their headers name them, the same for every
// program that makes one: the legend names each scan's file, and the axis titles come from the
// columns' names.
namespace FigureTitles {

// One scan as the figure names it: its name in the legend (a file name), its header's names
// (nullptr when none were read) and its columns.
struct Scan
{
    QString name;
    const ColumnNames *names = nullptr;
    int x = 0;
    int y = 1;
};

// A column's title: its header name, with the unit in brackets where the header gives one, or
// "column N".
QString column(const ColumnNames *names, int column);

// The figure's texts, with the maximum marked: the legend "low: NAME", "high: NAME" and the
// ratio; X titled by the low scan's X column; Y by the Y columns' names, "low / high" where they
// differ; the ratio "ratio low / high", or the ratio of both names where they differ. No title
// line, at the default resolution.
DecoratedPlot::Figure of(const Scan &low, const Scan &high, bool pairedByX);

} // namespace FigureTitles
