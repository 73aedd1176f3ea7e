#include "scan/PointSink.h"

#include "platform/LargePages.h"

#include <algorithm>
#include <new>

static_assert(sizeof(QPointF) == 16, "the container limit assumes points of 16 bytes");

PointSink::PointSink(QVector<QPointF> &points, int room, qint64 totalBytes)
    : points(points)
    , count(points.size())
    , opened(points.size())
    , limit(points.size() + std::max(room, 0))
    , totalBytes(totalBytes)
{
}

PointSink::~PointSink()
{
    // Drops the opened slots that were not written; shrinking never allocates.
    points.resize(count);
}

bool PointSink::openChunk()
{
    if (count == limit) {
        overflowed = true;
        return false;
    }
    if (count == points.capacity())
        grow();
    opened = std::min({count + chunk, points.capacity(), limit});
    points.resize(opened);
    slots = points.data();
    return true;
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
    return double(count) * double(totalBytes) / double(bytesRead);
}

void PointSink::grow()
{
    const double size = count;
    double wanted = 2 * size + 1024;
    if (totalBytes > 0 && bytesRead > 0)
        wanted = std::max(estimate() * 17 / 16, size * 3 / 2) + 1024;
    reserveUpTo(wanted);
}

void PointSink::reserveUpTo(double wanted)
{
    const int capped = int(std::min(wanted, double(limit)));
    if (capped > points.capacity()) {
        points.reserve(capped);
        slots = points.data(); // the storage moved
        adviseLargePages(points.data(), size_t(points.capacity()) * sizeof(QPointF));
    }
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
