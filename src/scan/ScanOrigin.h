#pragma once

#include "scan/ColumnNames.h"
#include "scan/ScanReadCounts.h"

#include <QString>
#include <QStringList>

// Where one scan's points came from, for what is said about them and for the titles of a figure
// of them: the files read into the scan, its name in a legend, the header names and columns of
// its first file, and what the readings counted.
struct ScanOrigin
{
    // The files whose points the scan holds, in the order read.
    QStringList files;
    // The scan as a figure's legend names it: its files' names, without their folders.
    QString name;
    // The first file's header names (none when they were not read: a file that can be read only
    // once, or a run that needs none) and the columns it was read with. An axis given as an
    // expression of columns has the column -1 and keeps the expression as written.
    ColumnNames names;
    int xColumn = 0;
    int yColumn = 1;
    QString xExpression;
    QString yExpression;
    // Fields read as 0 without a number and lines too short for the columns, over every reading.
    ScanReadCounts counts;
};
