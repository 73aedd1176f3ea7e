#pragma once

#include "scan/PointIndex.h"

#include <QPointF>
#include <QVector>

// One loaded scan. Points are only ever appended, in the order they were read; `loaded` is set by
// every load whose file opens (also when it gave no points) and never cleared.
struct ScanSet
{
    bool loaded = false;
    QVector<QPointF> points;
};
