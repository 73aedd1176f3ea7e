#include "scan/GrowingFile.h"

#include "files/FileNames.h"
#include "platform/Failure.h"

#include <QFile>

#include <algorithm>

namespace {

// How many bytes before the end of what was read are compared at each look: a file rewritten in
// place, but no shorter, shows itself there.
constexpr qint64 tailBytes = 64;

// The bytes [from, to) of an open file; fewer where it ends before to.
QByteArray bytesOf(QFile &file, qint64 from, qint64 to)
{
    if (to <= from || !file.seek(from))
        return QByteArray();
    return file.read(to - from);
}

} // namespace

GrowingFile::GrowingFile(const QString &fname, const PointFormula &formula, const ScanFile::End &end,
                         PointIndex lastPoint)
    : name(fname)
    , formula(formula)
    , id(end.id)
    , lastPoint(lastPoint)
    , offset(end.bytes)
{
    // Looked at now, while the file is the one the load read; what only following needs waits
    // for the first look.
    QFile file(name);
    if (FileNames::open(file, QIODevice::ReadOnly, nullptr)) {
        learnMark(file);
        marked = true;
    }
}

bool GrowingFile::isLineFeed(const char *at) const
{
    switch (unit) {
    case 2:
        return bigEndian ? at[0] == 0 && at[1] == '\n' : at[0] == '\n' && at[1] == 0;
    case 4:
        return bigEndian ? at[0] == 0 && at[1] == 0 && at[2] == 0 && at[3] == '\n'
                         : at[0] == '\n' && at[1] == 0 && at[2] == 0 && at[3] == 0;
    default:
        return *at == '\n';
    }
}

qint64 GrowingFile::lastLineEnd(const QByteArray &bytes) const
{
    if (unit == 1) {
        const qint64 feed = bytes.lastIndexOf('\n');
        return feed < 0 ? -1 : feed + 1;
    }
    // Character units lie on whole multiples of their size from the file's start, as the pieces do.
    for (qint64 at = (qint64(bytes.size()) / unit - 1) * unit; at >= 0; at -= unit) {
        if (isLineFeed(bytes.constData() + at))
            return at + unit;
    }
    return -1;
}

qint64 GrowingFile::firstLineEnd(const QByteArray &bytes) const
{
    if (unit == 1) {
        const qint64 feed = bytes.indexOf('\n');
        return feed < 0 ? -1 : feed + 1;
    }
    for (qint64 at = 0; at + unit <= bytes.size(); at += unit) {
        if (isLineFeed(bytes.constData() + at))
            return at + unit;
    }
    return -1;
}

QByteArray GrowingFile::tailOf(QFile &file, qint64 end)
{
    return bytesOf(file, std::max<qint64>(0, end - tailBytes), end);
}

void GrowingFile::learnMark(QFile &file)
{
    const QByteArray head = bytesOf(file, 0, 4);
    // UTF-32 first: its little-endian mark begins as UTF-16's does. The pieces read alone start
    // with the file's own mark, which tells the reader their encoding; a UTF-8 mark needs none.
    if (head.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) || head.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        unit = 4;
        bigEndian = head.at(0) == 0;
    } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        unit = 2;
        bigEndian = head.at(0) == '\xFE';
    }
    if (unit > 1)
        mark = head.left(unit == 4 ? 4 : 2);
    tail = tailOf(file, offset);
}

bool GrowingFile::learnCut(QFile &file, QString *error)
{
    // Whether the load ended within a line: then that line starts after the last line feed
    // before its end, searched backwards in growing steps.
    const qint64 dataStart = mark.size();
    cut = -1;
    if (offset > dataStart) {
        qint64 step = qint64(1) << 16;
        qint64 from = offset;
        while (cut < 0) {
            from = std::max(dataStart, from - step);
            from -= (from - dataStart) % unit;
            const QByteArray before = bytesOf(file, from, offset);
            if (before.size() != offset - from)
                return fail(error, file.errorString());
            const qint64 end = lastLineEnd(before);
            if (end >= 0)
                cut = from + end;
            else if (from == dataStart)
                cut = dataStart;
            step *= 2;
        }
        if (cut == offset)
            cut = -1;
    }
    if (cut >= 0) {
        ScanFile line(formula);
        line.setCounts(&cutCounts);
        QVector<QPointF> points;
        if (line.readPending(mark + bytesOf(file, cut, offset), points) == ScanFile::Status::Read) {
            line.appendPending(points);
            // The scan's last point is the cut line's only where the load gave any.
            cutGavePoint = points.size() == 1 && lastPoint >= 0;
        }
    }
    learned = true;
    return true;
}

GrowingFile::Look GrowingFile::look(QString *error)
{
    pending.clear();
    pendingMore = false;
    const FileSystem::FileId now = FileSystem::idOf(name);
    if (!now.exists)
        return Look::Vanished;
    if (now != id)
        return Look::Replaced;
    QFile file(name);
    if (!FileNames::open(file, QIODevice::ReadOnly, error))
        return Look::Failed;
    const qint64 size = file.size();
    if (size < offset)
        return Look::Shrunk;
    if (!marked) {
        learnMark(file);
        marked = true;
    }
    if (!learned && !learnCut(file, error))
        return Look::Failed;
    if (bytesOf(file, offset - tail.size(), offset) != tail)
        return Look::Replaced;
    if (size == offset)
        return Look::Same;

    // A line longer than a piece widens the piece until it holds the line's end, or the file's.
    const qint64 from = cut >= 0 ? cut : offset;
    for (qint64 want = chunkBytes;; want *= 2) {
        const qint64 to = std::min(size, from + want);
        const QByteArray bytes = bytesOf(file, from, to);
        if (bytes.size() != to - from) {
            fail(error, file.errorString());
            return Look::Failed;
        }
        const qint64 end = lastLineEnd(bytes);
        if (end > 0 && from + end > offset) {
            pending = bytes.left(end);
            pendingFrom = from;
            pendingMore = from + end < size;
            return Look::Grew;
        }
        if (to == size)
            return Look::Same;
    }
}

ScanFile::Status GrowingFile::take(QVector<QPointF> &points, ScanReadCounts &counts, PointIndex *replaced,
                                   QString *error)
{
    if (replaced)
        *replaced = -1;
    if (pending.isEmpty())
        return ScanFile::Status::Read;
    // The cut line, now whole, is read alone where its point is to take the place of the one it
    // gave when cut; the lines after it, as any piece, join the scan's points.
    QVector<QPointF> whole;
    ScanReadCounts wholeCounts;
    qint64 rest = 0;
    if (cut >= 0 && cutGavePoint) {
        rest = firstLineEnd(pending);
        ScanFile line(formula);
        line.setCounts(&wholeCounts);
        const ScanFile::Status status = line.readPending(mark + pending.left(rest), whole, error);
        if (status != ScanFile::Status::Read)
            return status;
        line.appendPending(whole);
    }
    ScanFile lines(formula);
    ScanReadCounts added;
    lines.setCounts(&added);
    const ScanFile::Status status = lines.readPending(mark + pending.mid(rest), points, error);
    if (status != ScanFile::Status::Read)
        return status;
    lines.appendPending(points);
    if (whole.size() == 1 && lastPoint < points.size()) {
        points[lastPoint] = whole.constFirst();
        if (replaced)
            *replaced = lastPoint;
    }
    if (cut >= 0) {
        added += wholeCounts;
        added.nonNumeric -= cutCounts.nonNumeric;
        added.shortLines -= cutCounts.shortLines;
        cut = -1;
    }
    counts += added;
    offset = pendingFrom + pending.size();
    tail = pending.right(tailBytes);
    pending.clear();
    return ScanFile::Status::Read;
}
