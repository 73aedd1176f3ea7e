#include "PointSink.h"

#include <algorithm>
#include <new>

static_assert(sizeof(QPointF) == 16, "the container limit assumes points of 16 bytes");

PointSink::PointSink(QVector<QPointF> &points, int room, qint64 totalBytes)
    : points(points)
    , limit(points.size() + std::max(room, 0))
    , totalBytes(totalBytes)
{
}

void PointSink::consumed(qint64 bytes)
{
    bytesRead = bytes;
    if (estimated || totalBytes <= 0 || bytes <= 0)
        return;
    estimated = true;
    reserveUpTo(estimate() * 17 / 16 + 1024);
}

double PointSink::estimate() const
{
    // In floating point: a sparse file's size times the points read may pass 64 bits.
    return double(points.size()) * double(totalBytes) / double(bytesRead);
}

void PointSink::grow()
{
    const double size = points.size();
    double wanted = 2 * size + 1024;
    if (totalBytes > 0 && bytesRead > 0)
        wanted = std::max(estimate() * 17 / 16, size * 3 / 2) + 1024;
    reserveUpTo(wanted);
}

void PointSink::reserveUpTo(double count)
{
    const int capped = int(std::min(count, double(limit)));
    if (capped > points.capacity())
        points.reserve(capped);
}

void PointSink::shrink(QVector<QPointF> &points)
{
    if (points.capacity() - points.size() <= points.size() / 8 + 65536)
        return;
    try {
        points.squeeze();
    } catch (const std::bad_alloc &) {
        // The larger block holds the same points.
    }
}
