#pragma once

#include "files/FileSystem.h"
#include "scan/PointFormula.h"
#include "scan/PointIndex.h"
#include "scan/ScanFile.h"
#include "scan/ScanReadCounts.h"

#include <QByteArray>
#include <QString>

class QFile;

// A scan file followed as it grows, once a load has read it: what it gains beyond what was read is
// read alone, never what was read again, and only as far as its last complete line, so that a
// line still being written waits for its end. The reading is a load's (ScanFile, with the load's
// columns), so the points are those a load of the whole file would give.
//
// A load may have ended in the middle of a line its writer had not finished; that line gave the
// scan the point it gave then. Once the line is complete, its point takes that one's place, and
// what reading it counted replaces what the cut line counted.
//
// The file stops being followed when it is no longer the file that was read: shorter than what
// was read, another file under its name (or rewritten, the bytes before the end no longer those
// read), or gone.
class GrowingFile
{
public:
    enum class Look {
        Same,     // nothing new, or only the start of a line
        Grew,     // complete lines are waiting: take() reads them
        Shrunk,   // shorter than what was read
        Replaced, // another file under its name, or rewritten
        Vanished, // its name leads to nothing
        Failed    // it cannot be opened or read: error says why
    };

    // The most bytes one look takes in; more wait for the next look, which more() asks for.
    static constexpr qint64 chunkBytes = qint64(1) << 24;

    // The file fname as a load read it with formula, up to end; lastPoint is the index in the scan
    // of the last point that load gave, -1 for none. Made right after the load: it looks at the
    // few bytes that end what was read, to tell a rewritten file later.
    GrowingFile(const QString &fname, const PointFormula &formula, const ScanFile::End &end, PointIndex lastPoint);

    const QString &fileName() const { return name; }

    // Looks at the file, and on Grew holds the complete lines it gained (at most chunkBytes of
    // them, but at least one whole line).
    Look look(QString *error);
    // Whether, after Grew, the file holds more than this look took in.
    bool more() const { return pendingMore; }

    // Reads what look() held into points, appended (the place of a cut line's point may be
    // written instead), with what the reading counted added to counts, as a load adds its
    // points: on Read every point of the lines is in; on OutOfMemory and TooManyPoints, with the
    // reason in error, nothing changed and the lines stay unread. replaced, where given, gets
    // the index of the cut line's point where the finished line's took its place, else -1.
    ScanFile::Status take(QVector<QPointF> &points, ScanReadCounts &counts, PointIndex *replaced, QString *error);

private:
    // Learns, once, the file's byte-order mark and the bytes that end what was read; then, at the
    // first look, whether the load's end cut a line.
    void learnMark(QFile &file);
    bool learnCut(QFile &file, QString *error);
    // The offset just past the last line feed in bytes, counted from its start; -1 for none.
    qint64 lastLineEnd(const QByteArray &bytes) const;
    // The offset just past the first line feed in bytes; -1 for none.
    qint64 firstLineEnd(const QByteArray &bytes) const;
    bool isLineFeed(const char *unit) const;
    // The bytes that end what was read, as they were read: a rewrite changes them.
    static QByteArray tailOf(QFile &file, qint64 end);

    const QString name;
    const PointFormula formula;
    const FileSystem::FileId id;
    const PointIndex lastPoint;
    qint64 offset = 0; // what has been read: the start of the next line to read, or the end of a cut line
    bool marked = false;
    bool learned = false;
    QByteArray mark;   // the file's byte-order mark, which every piece read alone starts with
    int unit = 1;      // the bytes of one character unit: 2 for UTF-16, 4 for UTF-32
    bool bigEndian = false;
    qint64 cut = -1;   // where the line the load cut starts; -1 when it ended at a line's end
    ScanReadCounts cutCounts; // what reading the cut line counted
    bool cutGavePoint = false;
    QByteArray tail;   // the bytes before offset, as last read
    QByteArray pending;
    qint64 pendingFrom = 0;
    bool pendingMore = false;
};
