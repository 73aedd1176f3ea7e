#pragma once

#include <QPointF>
#include <QVector>

// Points at X 0, 1, 2, ... with the given Y values: a scan whose index is its X.
inline QVector<QPointF> pointsAtIndexes(const QVector<double> &y)
{
    QVector<QPointF> points;
    for (int i = 0; i < y.size(); ++i)
        points.append({double(i), y[i]});
    return points;
}
