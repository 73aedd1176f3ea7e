#pragma once

#include "scan/ColumnNames.h"
#include "scan/ScanReadCounts.h"

#include <QStringList>

// Where one scan's points came from, for what the window says about them and for the figure it
// exports: the files loaded into the scan, the header names and columns of the first of them,
// and what the readings counted.
struct ScanOrigin
{
    // The names of the files whose points the scan holds, in the order loaded.
    QStringList files;
    // The first file's header names (none when it is not a regular file, which can be read only
    // once) and the columns it was read with.
    ColumnNames names;
    int xColumn = 0;
    int yColumn = 1;
    // Fields read as 0 without a number and lines too short for the columns, over every load.
    ScanReadCounts counts;
};
