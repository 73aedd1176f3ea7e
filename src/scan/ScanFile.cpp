#include "scan/ScanFile.h"

#include "platform/Failure.h"
#include "scan/FastScanReader.h"
#include "scan/PointSink.h"
#include "scan/ScanSource.h"
#include "scan/TextModeGuard.h"

#include <QBuffer>

#include <algorithm>
#include <atomic>
#include <new>

namespace {

// Read by every thread that reads a scan, set by tests between reads.
std::atomic<PointIndex> testPointLimit{0};

// Whether the device's first bytes hold a NUL byte that no byte-order mark of UTF-16 or UTF-32
// explains. Peeked, raw, so that the reader still gets every byte; a source that waits for its
// writer waits here as the reader would for its first block.
bool startsWithNoText(QIODevice &device)
{
    const TextModeGuard raw(device, false);
    const QByteArray head = device.peek(ScanFile::textCheckBytes);
    const bool unicodeMark = head.startsWith("\xFE\xFF") || head.startsWith("\xFF\xFE")
        || head.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
    if (unicodeMark)
        return false;
    return head.contains('\0');
}

} // namespace

ScanFile::ScanFile(int xColumn, int yColumn)
    : formula(xColumn, yColumn)
{
}

ScanFile::ScanFile(const PointFormula &formula)
    : formula(formula)
{
}

PointIndex ScanFile::pointLimit()
{
    const PointIndex limit = testPointLimit.load();
    return limit > 0 ? limit : PointSink::scanLimit();
}

void ScanFile::setPointLimit(PointIndex limit)
{
    testPointLimit = std::clamp<PointIndex>(limit, 0, PointSink::scanLimit());
}

ScanFile::Status ScanFile::read(const QString &fname, QVector<QPointF> &points, ReadProgress *progress,
                                QString *error)
{
    const Status status = readPending(fname, points, progress, error);
    if (status == Status::Read || status == Status::ReadFailed)
        appendPending(points);
    return status;
}

ScanFile::Status ScanFile::readPending(const QString &fname, QVector<QPointF> &points, ReadProgress *progress,
                                       QString *error)
{
    pendingPoints.clear();
    pendingCounts = ScanReadCounts();
    sawNotText = false;
    readEnd = End();
    ScanSource file(fname);
    if (!file.openForReading(progress)) {
        fail(error, file.errorString());
        return Status::CannotOpen;
    }
    // Looked at right after the open, so that a file replaced later is not taken for this one.
    if (FileSystem::kindOf(fname) == FileSystem::Kind::Regular) {
        readEnd.regular = true;
        readEnd.id = FileSystem::idOf(fname);
    }
    sawNotText = startsWithNoText(file);
    if (file.canceled())
        return Status::Canceled;
    if (sawNotText && refuseNotText) {
        fail(error, QStringLiteral("not a text file (its first %1 KiB hold NUL bytes)").arg(textCheckBytes >> 10));
        return Status::NotText;
    }
    const Status status = readFrom(file, &file, points, progress, error);
    readEnd.bytes = file.bytesTaken();
    return status;
}

ScanFile::Status ScanFile::readPending(const QByteArray &bytes, QVector<QPointF> &points, QString *error)
{
    pendingPoints.clear();
    pendingCounts = ScanReadCounts();
    sawNotText = false;
    readEnd = End();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    return readFrom(buffer, nullptr, points, nullptr, error);
}

ScanFile::Status ScanFile::readFrom(QIODevice &device, ScanSource *file, QVector<QPointF> &points,
                                    ReadProgress *progress, QString *error)
{
    const PointIndex limit = pointLimit();
    ScanReadCounts counted; // pending only with the points
    QString readError; // where threads read the file, what stopped them
    try {
        QVector<QPointF> read;
        const PointIndex room = std::max<PointIndex>(limit - points.size(), 0);
        FastScanReader reader(formula);
        reader.setCounts(&counted);
        reader.setReadError(&readError);
        const FastScanReader::Outcome outcome = reader.read(device, read, room, progress);
        // A source that gave up waiting for data looks ended to the reader.
        if (outcome == FastScanReader::Outcome::Canceled || (file && file->canceled()))
            return Status::Canceled;
        if (outcome == FastScanReader::Outcome::TooManyPoints) {
            fail(error, QStringLiteral("more than %1 points").arg(limit));
            return Status::TooManyPoints;
        }
        // Into an empty scan the vector itself moves (the reader gave back what its reservation
        // overshot); otherwise the scan is reserved to the exact total now, which may throw
        // std::bad_alloc with the scan unchanged.
        if (!points.isEmpty())
            points.reserve(points.size() + read.size());
        pendingPoints.swap(read);
        pendingCounts = counted;
    } catch (const std::bad_alloc &) {
        fail(error, QStringLiteral("out of memory"));
        return Status::OutOfMemory;
    }
    // The reader treats a failed read like the end of the file; the device remembers why, or the
    // reader where its threads read the file.
    if (!readError.isEmpty() || (file && file->readFailed())) {
        fail(error, readError.isEmpty() ? file->errorString() : readError);
        return Status::ReadFailed;
    }
    return Status::Read;
}

void ScanFile::appendPending(QVector<QPointF> &points)
{
    if (points.isEmpty())
        points.swap(pendingPoints);
    else
        points.append(pendingPoints);
    pendingPoints = QVector<QPointF>();
    if (counts)
        *counts += pendingCounts;
    pendingCounts = ScanReadCounts();
}
