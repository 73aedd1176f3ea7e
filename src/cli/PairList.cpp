#include "cli/PairList.h"

#include "files/FileNames.h"
#include "files/FileSystem.h"
#include "platform/Failure.h"
#include "platform/Platform.h"
#include "platform/WaitingSource.h"

#include <QFile>
#include <QFileDevice>
#include <QList>

#include <cerrno>

#if MARLOVEX_PLATFORM(UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 blockSize = qint64(1) << 16;
// How long a read waits for a pipe's next bytes before it looks whether the batch stopped.
constexpr int waitStep = 100;

} // namespace

// What the device has, up to size bytes, waiting up to waitStep for the first of them: the number
// read, 0 at the end, -1 on a failure (*why says why), -2 when nothing came in time. A file's
// descriptor is read directly: the device's own read would wait for a whole block from a pipe.
qint64 PairList::readSome(char *data, qint64 size, QString *why)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
#if MARLOVEX_PLATFORM(UNIX)
    if (file && file->handle() >= 0) {
        const qint64 got = readWaitingSource(file->handle(), data, size, waitStep);
        if (got == -1)
            *why = FileSystem::reason(errno);
        return got;
    }
#else
    // Without a wait that can be cut short, a stream is read a byte at a time up to the end of a
    // record, from its descriptor unbuffered: a read of a block would wait for the whole block or
    // the list's end, so each pair starts as soon as its record is written. Only the records of
    // a stream cost a read each of their bytes; a file is read in blocks.
    if (file && file->handle() >= 0 && device.isSequential()) {
        if (!stream.isOpen()
            && !stream.open(file->handle(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
            *why = stream.errorString();
            return -1;
        }
        const char end = nullSeparated ? '\0' : '\n';
        qint64 got = 0;
        while (got < size) {
            const qint64 one = stream.read(data + got, 1);
            if (one < 0) {
                *why = stream.errorString();
                return got > 0 ? got : -1;
            }
            if (one == 0 || data[got++] == end)
                break;
        }
        return got;
    }
#endif
    qint64 got = device.read(data, size);
    if (got == 0 && !device.atEnd()) {
        if (!device.waitForReadyRead(waitStep))
            return device.atEnd() ? 0 : -2;
        got = device.read(data, size);
    }
    if (got < 0)
        *why = device.errorString();
    return got;
}

namespace {

QString decoded(const QByteArray &name)
{
    return FileNames::decode(name);
}

} // namespace

PairList::PairList(QIODevice &device, bool nullSeparated, bool namesOutputs)
    : device(device)
    , nullSeparated(nullSeparated)
    , namesOutputs(namesOutputs)
{
}

std::optional<PairList::Entry> PairList::next(const std::atomic<bool> &stop, QString *error)
{
    std::optional<Entry> entry;
    if (nullSeparated) {
        entry = names(stop, error);
    } else {
        for (;;) {
            bool tooLong = false;
            const std::optional<QByteArray> bytes = record(stop, &tooLong, error);
            if (!bytes)
                return std::nullopt;
            if (tooLong) {
                Entry cut;
                cut.error = QStringLiteral("the line is longer than %1 bytes").arg(longestRecord);
                return cut;
            }
            if (!bytes->isEmpty() && *bytes != "\r") {
                entry = line(*bytes);
                break;
            }
        }
    }
    // An empty name would ask for no file at all.
    if (entry && entry->error.isEmpty() && namesOutputs && entry->name.isEmpty())
        entry->error = QStringLiteral("the pair's name, which {} stands for, is empty");
    return entry;
}

std::optional<qint64> PairList::rereadableFrom(QIODevice &device)
{
#if MARLOVEX_PLATFORM(UNIX)
    // The descriptor itself, which the reads use (readSome).
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (file && file->handle() >= 0) {
        struct stat info;
        if (::fstat(file->handle(), &info) != 0 || !S_ISREG(info.st_mode))
            return std::nullopt;
        const off_t at = ::lseek(file->handle(), 0, SEEK_CUR);
        return at < 0 ? std::nullopt : std::optional<qint64>(at);
    }
#endif
    if (device.isSequential())
        return std::nullopt;
    return device.pos();
}

bool PairList::rewind(QIODevice &device, qint64 position)
{
#if MARLOVEX_PLATFORM(UNIX)
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (file && file->handle() >= 0)
        return ::lseek(file->handle(), off_t(position), SEEK_SET) == off_t(position);
#endif
    return device.seek(position);
}

std::optional<QByteArray> PairList::record(const std::atomic<bool> &stop, bool *tooLong, QString *error)
{
    const char end = nullSeparated ? '\0' : '\n';
    *tooLong = false;
    qsizetype searched = 0; // bytes past position known to hold no end
    for (;;) {
        const qsizetype at = buffer.indexOf(end, position + searched);
        if (at >= 0) {
            QByteArray bytes = buffer.mid(position, at - position);
            position = at + 1;
            if (bytes.size() > longestRecord) {
                *tooLong = true;
                bytes.clear();
            }
            return bytes;
        }
        // A record past the longest is dropped, up to its end, rather than kept whole.
        if (buffer.size() - position > longestRecord) {
            *tooLong = true;
            position = buffer.size();
        }
        searched = buffer.size() - position;
        if (!fill(stop, error)) {
            // At the end the last record needs no end of its own; a failure or a stop ends here.
            if (!ended || failed || (searched == 0 && !*tooLong))
                return std::nullopt;
            QByteArray bytes = buffer.mid(position);
            position = buffer.size();
            return bytes;
        }
    }
}

bool PairList::fill(const std::atomic<bool> &stop, QString *error)
{
    if (ended)
        return false;
    buffer.remove(0, position);
    position = 0;
    QByteArray block(int(blockSize), Qt::Uninitialized);
    for (;;) {
        if (stop.load())
            return false;
        QString why;
        const qint64 got = readSome(block.data(), blockSize, &why);
        if (got == -2)
            continue;
        if (got > 0) {
            buffer.append(block.constData(), int(got));
            return true;
        }
        ended = true;
        failed = got < 0;
        if (failed)
            fail(error, why);
        return false;
    }
}

PairList::Entry PairList::line(const QByteArray &bytes) const
{
    QByteArray text = bytes;
    if (text.endsWith('\r'))
        text.chop(1);
    const QList<QByteArray> fields = text.split('\t');
    Entry entry;
    entry.low = decoded(fields[0]);
    if (fields.size() > 1)
        entry.high = decoded(fields[1]);
    if (fields.size() > 2)
        entry.name = decoded(fields[2]);
    if (fields.size() < 2 || fields.size() > 3)
        entry.error = QStringLiteral("a pair's line is LOW<TAB>HIGH, with its name as an optional third field, but "
                                     "this one has %1 %2")
                          .arg(fields.size())
                          .arg(fields.size() == 1 ? QStringLiteral("field") : QStringLiteral("fields"));
    else if (namesOutputs && fields.size() < 3)
        entry.error = QStringLiteral("the line has no third field, the pair's name, which {} stands for");
    return entry;
}

std::optional<PairList::Entry> PairList::names(const std::atomic<bool> &stop, QString *error)
{
    const int count = namesOutputs ? 3 : 2;
    QString got[3];
    bool tooLong = false;
    for (int i = 0; i < count; ++i) {
        bool cut = false;
        const std::optional<QByteArray> bytes = record(stop, &cut, error);
        if (!bytes) {
            if (i == 0 || failed || stop.load())
                return std::nullopt;
            Entry partial{got[0], got[1], QString(), QString()};
            partial.error = QStringLiteral("the list ends within a pair, after %1 of its %2 names").arg(i).arg(count);
            return partial;
        }
        tooLong = tooLong || cut;
        got[i] = decoded(*bytes);
    }
    Entry entry{got[0], got[1], got[2], QString()};
    if (tooLong)
        entry.error = QStringLiteral("a name is longer than %1 bytes").arg(longestRecord);
    return entry;
}
