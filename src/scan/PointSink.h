#pragma once

#include "scan/PointIndex.h"

#include <QPointF>
#include <QVector>

#include <limits>
#include <optional>

class QIODevice;

// Where a reader puts the points of one file: a store of its own, reserved from an estimate of
// the file's points rather than doubled as it fills, never past the number of points the scan
// still has room for, and handed to the caller's vector at the end without a copy.
//
// The estimate comes after the first block: the points it held, and for the rest of the source
// the lines per byte of samples spread through it (sampleLineDensity), or where there are none
// the first block's points per byte; the reservation is the larger of that and the first block's
// points per byte over the whole source, with a sixteenth to spare. A source denser further on is
// estimated again from what was read by then, at least half again as much; a source without a
// size doubles. Growing and giving back what was not used reallocate the store in place where the
// system can (large blocks are remapped, not copied), so a load never holds two copies of its
// points, and memory reserved but never written is never touched. A reservation that fails throws
// std::bad_alloc like any allocation.
//
// Memory is made ready ahead of the writing, a chunk at a time (prefaultPages), and the part the
// estimate expects to fill is backed by large pages where the system has them (adviseLargePages):
// page faults, one per small page, cost more than the reading itself on some systems.
class PointSink
{
public:
    // The most points a QVector<QPointF> holds in this toolkit: 16 bytes each, together with its
    // 24-byte header, within the largest block it allocates: 2 GiB less one byte on Qt 5, the
    // largest size on Qt 6.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    static constexpr PointIndex containerLimit = PointIndex((std::numeric_limits<qsizetype>::max() - 24) / 16);
#else
    static constexpr PointIndex containerLimit = PointIndex((0x7fffffffLL - 24) / 16);
#endif
    // The most points one scan holds here: the container's limit, and on Qt 6 no more points
    // than the memory the process may use holds (see usableMemory), so that a scan beyond it is
    // refused as too large before the system runs out.
    static PointIndex scanLimit();

    // room: how many points may still be added; totalBytes: the source's size, or -1;
    // linesPerByte: the source's density, as sampleLineDensity gives it, or 0 when unknown.
    PointSink(QVector<QPointF> &points, PointIndex room, qint64 totalBytes, double linesPerByte = 0.0);
    // A sink that writes into places, room for capacity points that someone else owns (a part of
    // another sink's store, see place()): it never grows, and its memory is made ready ahead of the
    // writing as the store's is.
    PointSink(QPointF *places, PointIndex capacity);
    // Gives the store back to points, exactly as large as the points it holds (the points there
    // before first), however the reading ended.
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
        places[count++] = point;
    }

    // After each block: bytes of the source read so far. The first call reserves the estimate.
    void consumed(qint64 bytes);

    // A point was refused because there was no room left.
    bool full() const { return overflowed; }

    // For a reader that fills the store on several threads, each through a sink of its own on a
    // part of it: the points held, the most the scan may hold, room for points up to total (which
    // may move the store: no other thread may write into it meanwhile, and a failure throws
    // std::bad_alloc with the store as it was), the place of point index, and how many points the
    // store holds once they are written. The sink estimates nothing more: whoever fills it knows
    // the source.
    PointIndex size() const { return count; }
    PointIndex mostPoints() const { return limit; }
    void reserveFor(PointIndex total, PointIndex expected);
    QPointF *place(PointIndex index) const { return places + index; }
    void setSize(PointIndex size);

    // Line feeds per byte in samples spread through the device from its position on, for a device
    // that can seek and is large enough for samples to tell more than its first block; 0 otherwise.
    // The device is put back where it was; -1 when it could not be, and must not be read on.
    static double sampleLineDensity(QIODevice &device, qint64 totalBytes);

private:
    // Makes the next chunk of the store ready to be written, reserving more first when it is
    // full; false, with full() true, when the scan has no room left.
    bool openChunk();
    void grow();
    // Points in the whole source, at the density read so far.
    double estimate() const;
    void reserveUpTo(double wanted, double expected);

    // Points made ready ahead of the writing at a time: a quarter mebibyte.
    static constexpr int chunk = 16384;

    QVector<QPointF> *const points = nullptr; // none for a sink on another's store
    QTypedArrayData<QPointF> *store = nullptr;
    QPointF *places = nullptr; // the store's points
    PointIndex count = 0;            // points in the store
    PointIndex opened = 0;           // points that may be written before the next chunk
    const PointIndex limit;
    const qint64 totalBytes;
    const double linesPerByte;
    qint64 bytesRead = 0;
    bool estimated = false;
    bool overflowed = false;
};
