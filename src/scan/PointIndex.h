#pragma once

#include <QPointF>
#include <QVector>

#include <utility>

// The index of a point in a scan, and a count of points: the size type of the toolkit's vector
// of points, so int on Qt 5, where a scan holds at most 134,217,726 points, and 64 bits on Qt 6,
// where it may hold as many as memory takes.
using PointIndex = decltype(std::declval<const QVector<QPointF> &>().size());
