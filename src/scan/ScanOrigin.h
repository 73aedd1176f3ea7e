#pragma once

#include "scan/ColumnNames.h"
#include "scan/ScanReadCounts.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Where one scan's points came from, for what is said about them and for the titles of a figure
// of them: the files read into the scan, its name in a legend, each file's header names and
// columns, and what the readings counted.
struct ScanOrigin
{
    // How one file's fields became points: the names its header gives (none when they were not
    // read: a file that can be read only once, or a run that needs none) and the columns it was
    // read with. An axis given as an expression of columns has the column -1 and keeps the
    // expression as written.
    struct Reading
    {
        ColumnNames names;
        int xColumn = 0;
        int yColumn = 1;
        QString xExpression;
        QString yExpression;
    };

    // The files whose points the scan holds, in the order read.
    QStringList files;
    // The scan as a figure's legend names it: its files' names, without their folders, each once.
    QString name;
    // One for each of files, in the same order.
    QVector<Reading> readings;
    // Fields read as 0 without a number and lines too short for the columns, over every reading.
    ScanReadCounts counts;

    // The first file's reading, or the default columns before any file.
    Reading first() const { return readings.isEmpty() ? Reading() : readings.constFirst(); }
};
