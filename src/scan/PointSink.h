#pragma once

#include <QPointF>
#include <QVector>

#include <optional>

// Where a reader puts the points of one file: a vector of its own, reserved from an estimate of
// the file's points rather than doubled as it fills, and never past the number of points the
// scan still has room for.
//
// The first estimate comes after the first block, from its points per byte and the file's size,
// with a sixteenth to spare; a file denser further on is estimated again from what was read by
// then, at least half again as much, so the copies stay few and loading stays linear. A source
// without a size doubles. A reservation that fails throws std::bad_alloc like any allocation.
class PointSink
{
public:
    // The most points a QVector<QPointF> holds in this toolkit: 16 bytes each, together with its
    // header, within the largest block it allocates (2 GiB less one byte).
    static constexpr int containerLimit = int((0x7fffffffLL - 24) / 16);

    // room: how many points may still be added; totalBytes: the source's size, or -1.
    PointSink(QVector<QPointF> &points, int room, qint64 totalBytes);

    void append(const std::optional<QPointF> &point)
    {
        if (point)
            append(*point);
    }
    void append(const QPointF &point)
    {
        if (points.size() == limit) {
            overflowed = true;
            return;
        }
        if (points.size() == points.capacity())
            grow();
        points.append(point);
    }

    // After each block: bytes of the source read so far. The first call reserves the estimate.
    void consumed(qint64 bytes);

    // A point was refused because there was no room left.
    bool full() const { return overflowed; }

    // Gives back a reservation that overshot by more than an eighth (a file whose first block was
    // unlike the rest), at the cost of one copy; a shrink that finds no memory keeps the vector.
    static void shrink(QVector<QPointF> &points);

private:
    void grow();
    // Points in the whole source, at the density read so far.
    double estimate() const;
    void reserveUpTo(double count);

    QVector<QPointF> &points;
    const int limit;
    const qint64 totalBytes;
    qint64 bytesRead = 0;
    bool estimated = false;
    bool overflowed = false;
};
