#pragma once

#include "files/FileSystem.h"
#include "scan/PointFormula.h"
#include "scan/PointIndex.h"
#include "scan/ScanReadCounts.h"

#include <QPointF>
#include <QString>
#include <QVector>

class QIODevice;
class ReadProgress;
class ScanSource;

// Reads one scan data file the way the window does: opened ReadOnly | Text (a pipe, a terminal
// or a device without ever blocking, see ScanSource) and read by the fast reader, with no
// messages of its own, so that every program gets the same points from it.
//
// The file is read into a vector of its own and appended to the caller's points only at the end,
// so a read that runs out of memory, passes the point limit or is canceled leaves them exactly
// as they were.
class ScanFile
{
public:
    enum class Status {
        Read,          // read to its end
        CannotOpen,    // missing, a folder, no permission: no point was appended
        ReadFailed,    // opened, but reading stopped with an error: the points before it were appended
        OutOfMemory,   // no memory for the points: nothing was appended
        TooManyPoints, // the points would not fit one scan (see pointLimit): nothing was appended
        Canceled,      // progress asked to stop: nothing was appended
        NotText        // refused (see setRefuseNotText): its first bytes are no text; nothing was appended
    };

    // How many bytes at a file's start tell text from other data (an executable, an image): a
    // NUL byte among them is in no text file, unless a byte-order mark at the first byte
    // announces UTF-16 or UTF-32, whose characters hold NUL bytes.
    static constexpr int textCheckBytes = 1 << 16;

    ScanFile(int xColumn, int yColumn);
    // Points made by a formula of the columns (see PointFormula).
    explicit ScanFile(const PointFormula &formula);

    // Appends one point per data line of the file to points, in file order. progress, when
    // given, hears of the read at least once per mebibyte and can cancel it. A status other than
    // Read and Canceled comes with the reason in error ("out of memory", "more than N points" or
    // the system's reason).
    Status read(const QString &fname, QVector<QPointF> &points, ReadProgress *progress = nullptr,
                QString *error = nullptr);

    // read in two steps, for a caller that uses the file's points before they join the others:
    // the window writes their messages first, so that its scan stays exactly as it was for as
    // long as its load handles events. readPending reads the points read would append and keeps
    // them aside, in pending(); points only gets the room for them (which may move its storage),
    // so that appendPending cannot fail. The statuses are read's; only Read and ReadFailed leave
    // points pending.
    Status readPending(const QString &fname, QVector<QPointF> &points, ReadProgress *progress = nullptr,
                       QString *error = nullptr);
    // The same for bytes already in memory, read as a file of them would be: the lines a growing
    // file has gained since it was read (a byte-order mark of the file's, where it has one, goes
    // in front of them). Only Read, OutOfMemory and TooManyPoints come of it.
    Status readPending(const QByteArray &bytes, QVector<QPointF> &points, QString *error = nullptr);
    const QVector<QPointF> &pending() const { return pendingPoints; }
    // Appends the pending points to the points readPending made room in, unchanged since but for
    // their storage, and adds what was counted (see setCounts).
    void appendPending(QVector<QPointF> &points);

    // Where reads add what they skipped or read as 0 without a number (see ScanReadCounts): only
    // a read that appended its points (Read, ReadFailed) adds to it. nullptr, the default, counts
    // nothing.
    void setCounts(ScanReadCounts *counts) { this->counts = counts; }

    // Whether reads refuse a file whose first textCheckBytes are no text, with NotText, before
    // reading any point; by default such a file is read as any other, and notText() says so.
    void setRefuseNotText(bool refuse) { refuseNotText = refuse; }
    // Whether the last read's file began with bytes that are no text.
    bool notText() const { return sawNotText; }

    // Where the last read of a file ended, so that what the file gains afterwards can be read
    // alone: the bytes it took (all of them when it read to the end), and which file it opened,
    // looked at as it opened. A source that is no regular file has no such place.
    struct End
    {
        bool regular = false;
        qint64 bytes = 0;
        FileSystem::FileId id;
    };
    const End &end() const { return readEnd; }

    // The most points one scan holds: the container's limit, or a smaller one a test sets to
    // stand in for it (0 restores the container's).
    static PointIndex pointLimit();
    static void setPointLimit(PointIndex limit);

private:
    // The read of readPending from an open device; file, where the device is one, says whether
    // it gave up or failed.
    Status readFrom(QIODevice &device, ScanSource *file, QVector<QPointF> &points, ReadProgress *progress,
                    QString *error);

    PointFormula formula;
    ScanReadCounts *counts = nullptr;
    bool refuseNotText = false;
    bool sawNotText = false;
    End readEnd;
    QVector<QPointF> pendingPoints;
    ScanReadCounts pendingCounts;
};
