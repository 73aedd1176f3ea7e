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
//
// Points are written straight into the vector's storage, a chunk of it opened ahead at a time,
// instead of through QVector::append, whose checks cost a quarter of a fast load; the vector holds
// exactly the appended points again when the sink goes, however the reading ends.
class PointSink
{
public:
    // The most points a QVector<QPointF> holds in this toolkit: 16 bytes each, together with its
    // header, within the largest block it allocates (2 GiB less one byte).
    static constexpr int containerLimit = int((0x7fffffffLL - 24) / 16);

    // room: how many points may still be added; totalBytes: the source's size, or -1.
    PointSink(QVector<QPointF> &points, int room, qint64 totalBytes);
    ~PointSink();

    PointSink(const PointSink &) = delete;
    PointSink &operator=(const PointSink &) = delete;

    void append(const std::optional<QPointF> &point)
    {
        if (point)
            append(*point);
    }
    void append(const QPointF &point)
    {
        if (count == opened && !openChunk())
            return;
        slots[count++] = point;
    }

    // After each block: bytes of the source read so far. The first call reserves the estimate.
    void consumed(qint64 bytes);

    // A point was refused because there was no room left.
    bool full() const { return overflowed; }

    // Gives back a reservation that overshot by more than an eighth (a file whose first block was
    // unlike the rest), at the cost of one copy; a shrink that finds no memory keeps the vector.
    static void shrink(QVector<QPointF> &points);

private:
    // Makes the next chunk of the storage writable, reserving more first when it is full; false,
    // with full() true, when the scan has no room left.
    bool openChunk();
    void grow();
    // Points in the whole source, at the density read so far.
    double estimate() const;
    void reserveUpTo(double wanted);

    // Points opened ahead of the writing at a time: a quarter mebibyte.
    static constexpr int chunk = 16384;

    QVector<QPointF> &points;
    QPointF *slots = nullptr; // the vector's storage while chunks are open
    int count = 0;            // points appended; the vector's size is opened
    int opened = 0;
    const int limit;
    const qint64 totalBytes;
    qint64 bytesRead = 0;
    bool estimated = false;
    bool overflowed = false;
};
