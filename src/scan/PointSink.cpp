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
    const qint64 estimate = qint64(points.size()) * totalBytes / bytes;
    reserveUpTo(estimate + estimate / 16 + 1024);
}

void PointSink::grow()
{
    const qint64 size = points.size();
    qint64 wanted = 2 * size + 1024;
    if (totalBytes > 0 && bytesRead > 0) {
        const qint64 estimate = size * totalBytes / bytesRead;
        wanted = std::max(estimate + estimate / 16, size + size / 2) + 1024;
    }
    reserveUpTo(wanted);
}

void PointSink::reserveUpTo(qint64 count)
{
    count = std::min<qint64>(count, limit);
    if (count > points.capacity())
        points.reserve(int(count));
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
