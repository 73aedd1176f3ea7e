#pragma once

#include "scan/PointIndex.h"

#include <QPointF>
#include <QVector>

// One loaded scan. A load only ever appends points, in the order they were read; `loaded` is set
// by every load whose file opens (also when it gave no points). Only what the user asks for in the
// window takes points away or clears `loaded`: a replace, a reload, a clear of the scans; and a
// followed file's line that a load cut short has its point written anew once the line is whole.
struct ScanSet
{
    bool loaded = false;
    QVector<QPointF> points;
};
