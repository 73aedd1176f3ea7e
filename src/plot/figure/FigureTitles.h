#pragma once

#include "plot/figure/DecoratedPlot.h"

#include <QString>

class ColumnExpression;
class ColumnNames;

// The texts of a decorated figure of two scans as their headers name them, the same for every
// program that makes one: the legend names each scan's file, and the axis titles come from the
// columns' names.
namespace FigureTitles {

// One scan as the figure names it: its name in the legend (a file name), its header's names
// (nullptr when none were read) and its columns, or the expressions as written where an axis has
// one.
struct Scan
{
    QString name;
    const ColumnNames *names = nullptr;
    int x = 0;
    int y = 1;
    QString xExpression;
    QString yExpression;

    // From the resolved x and y: a column where an expression is one column alone.
    static Scan of(const QString &name, const ColumnNames *names, const ColumnExpression (&axes)[2]);
};

// A column's title: its header name, with the unit in brackets where the header gives one, or
// "column N".
QString column(const ColumnNames *names, int column);
// The same, or the expression as written where there is one.
QString axis(const ColumnNames *names, int column, const QString &expression);

// The figure's texts, with the maximum marked: the legend "low: NAME", "high: NAME" and the
// ratio; X titled by the low scan's X column; Y by the Y columns' names (or expressions), "low / high" where they
// differ; the ratio "ratio low / high", or the ratio of both names where they differ. No title
// line, at the default resolution.
FigureSettings of(const Scan &low, const Scan &high, bool pairedByX);

} // namespace FigureTitles
