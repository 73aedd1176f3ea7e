#pragma once

#include "plot/figure/FigureSettings.h"

#include <QString>

class ColumnNames;
struct ScanOrigin;

// The texts of a decorated figure of two scans as their headers name them, the same for every
// program that makes one: the legend names each scan's file, and the axis titles come from the
// columns' names.
namespace FigureTitles {

// A column's title: its header name, with the unit in brackets where the header gives one, or
// "column N".
QString column(const ColumnNames &names, int column);
// The same, or the expression as written where there is one.
QString axis(const ColumnNames &names, int column, const QString &expression);
// The title of a scan's X (y false) or Y axis over every file read into it: each file's title of
// it, each once in the order they came, joined by " + " ("mutrans + i0"), or "mixed columns"
// past mostTitles of them.
QString axis(const ScanOrigin &origin, bool y);
constexpr int mostTitles = 3;

// The figure's texts, with the maximum marked: the legend "low: NAME", "high: NAME" and the
// ratio; X titled by the low scan's X columns; Y by the Y columns' names (or expressions), "low /
// high" where they differ; the ratio "ratio low / high", or the ratio of both names where they
// differ. No title line, at the default resolution.
FigureSettings of(const ScanOrigin &low, const ScanOrigin &high, bool pairedByX);

} // namespace FigureTitles
