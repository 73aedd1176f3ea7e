/*
 * Turns a stream of bytes into pair entries. fill appends what readSome gets to the buffer, record
 * cuts the next line or name out of it, and next makes an entry from one line, or through names
 * from two or three NUL-ended names. A malformed record comes back as an entry with its error set,
 * so that reading can go on; no entry means the end, a stop or a failed read. The buffer, the
 * position and the counters are kept between calls without a lock, so callers on several threads
 * have to take turns.
 */
#include "cli/PairList.h"

#include "files/FileNames.h"
#include "files/FileSystem.h"
#include "platform/Failure.h"
#include "platform/Platform.h"
#include "platform/WaitingSource.h"

#include <QFile>
#include <QFileDevice>
#include <QList>

#include <algorithm>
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
        // All of its results are passed on unchanged: fill tells the end (0), a failure (-1) and a
        // wait without data (-2) apart.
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
                // A failure after some bytes does not lose them: they are returned first, and a
                // failure that lasts shows at the next call.
                return got > 0 ? got : -1;
            }
            // The end byte is stored too, since record looks for it in the buffer: a line "ab"
            // returns 3 bytes. At the stream's end the bytes so far are returned, or 0 when there
            // are none.
            if (one == 0 || data[got++] == end)
                break;
        }
        return got;
    }
#endif
    qint64 got = device.read(data, size);
    if (got == 0 && !device.atEnd()) {
        // Nothing came in time: either the device has ended meanwhile, or the caller asks again
        // after a look at stop.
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

PairList::PairList(QIODevice &device, bool nullSeparated, bool namesOutputs, const QStringList &optionNames)
    : device(device)
    , nullSeparated(nullSeparated)
    , namesOutputs(namesOutputs)
    , optionNames(optionNames)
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
                cut.line = records;
                cut.error = QStringLiteral("line %1: the line is longer than %2 bytes").arg(records).arg(longestRecord);
                // A line that is too long uses up the look for a header: the line after it is read
                // as a pair, whatever its fields are called.
                headerLooked = true;
                return cut;
            }
            // Skipped lines were counted by record, so the numbers in messages still match the
            // list. They leave headerLooked alone, so a header may follow them.
            if (bytes->isEmpty() || *bytes == "\r")
                continue;
            if (!headerLooked) {
                headerLooked = true;
                QByteArray text = *bytes;
                if (text.endsWith('\r'))
                    text.chop(1);
                // A first line that is no header is not used up: it goes on to line as the first
                // pair.
                header = headerOf(text.split('\t'));
                if (header)
                    continue;
            }
            entry = line(*bytes);
            break;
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
        // A seek may succeed on something that cannot be read a second time, so the kind of file
        // is checked first.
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

// Takes a position from rereadableFrom and moves the same offset that one read. A PairList that
// has read from the device keeps its buffer, so the list has to be read again through a new one.
bool PairList::rewind(QIODevice &device, qint64 position)
{
#if MARLOVEX_PLATFORM(UNIX)
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (file && file->handle() >= 0)
        return ::lseek(file->handle(), off_t(position), SEEK_SET) == off_t(position);
#endif
    return device.seek(position);
}

// Looks for an end in the buffer and fills it until one turns up. With a list "a\nb" the first
// call returns "a" and moves position to 2; the second finds no end, learns from fill that the
// list is over and returns "b".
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
            ++records;
            // A record can be complete and still too long, as a whole block may arrive after the
            // last check of the length.
            if (bytes.size() > longestRecord) {
                *tooLong = true;
                bytes.clear();
            }
            return bytes;
        }
        // A record past the longest is dropped, up to its end, rather than kept whole.
        if (buffer.size() - position > longestRecord) {
            *tooLong = true;
            // tooLong stays set while the rest of the record goes by, and the bytes returned in
            // the end are only its tail.
            position = buffer.size();
        }
        // Counted from position, not from the buffer's start, so that it still holds after fill
        // has dropped the taken bytes and set position to 0.
        searched = buffer.size() - position;
        if (!fill(stop, error)) {
            // At the end the last record needs no end of its own; a failure or a stop ends here.
            if (!ended || failed || (searched == 0 && !*tooLong))
                return std::nullopt;
            QByteArray bytes = buffer.mid(position);
            position = buffer.size();
            ++records;
            return bytes;
        }
    }
}

bool PairList::fill(const std::atomic<bool> &stop, QString *error)
{
    if (ended)
        return false;
    // Taken bytes are dropped only when more are needed, so that after the read the buffer holds
    // one unfinished record and the new block.
    buffer.remove(0, position);
    position = 0;
    QByteArray block(int(blockSize), Qt::Uninitialized);
    for (;;) {
        // A stop leaves ended unset, which is how record tells it from the list's end. Each wait
        // without data comes back here.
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
        // Set for the end and for a failure alike, so that the device is not read again and the
        // error is reported once.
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
    entry.line = records;
    const auto where = [this] { return QStringLiteral("line %1: ").arg(records); };
    if (header) {
        // Only columns that both sides have are read. Under the header low, high, name, the line
        // "a<TAB>b" leaves the name empty, and next refuses that when the batch needs names; a
        // line with too many fields is refused below. An empty option field is not added, so the
        // batch's own value stays for that pair.
        for (int i = 0; i < std::min(fields.size(), header->size()); ++i) {
            const QString &column = header->at(i);
            const QString value = decoded(fields[i]);
            if (column == QLatin1String("low"))
                entry.low = value;
            else if (column == QLatin1String("high"))
                entry.high = value;
            else if (column == QLatin1String("name"))
                entry.name = value;
            else if (!value.isEmpty())
                entry.options.append({column, value});
        }
        if (fields.size() > header->size())
            entry.error = where() + QStringLiteral("the line has %1 fields, the header %2").arg(fields.size()).arg(header->size());
        else if (entry.low.isEmpty() || entry.high.isEmpty())
            entry.error = where() + QStringLiteral("the %1 field is empty").arg(entry.low.isEmpty() ? QStringLiteral("low")
                                                                                                    : QStringLiteral("high"));
        else if (namesOutputs && !header->contains(QStringLiteral("name")))
            entry.error = where() + QStringLiteral("the header names no column \"name\", which {} stands for");
        return entry;
    }
    entry.low = decoded(fields[0]);
    if (fields.size() > 1)
        entry.high = decoded(fields[1]);
    if (fields.size() < 2) {
        entry.error = where() + QStringLiteral("a pair's line is LOW<TAB>HIGH, with its name as an optional third field "
                                             "and options after it, but this one has 1 field");
        return entry;
    }
    bool named = false;
    for (int i = 2; i < fields.size() && entry.error.isEmpty(); ++i) {
        // The third field is the name unless it starts with "--". So "a<TAB>b<TAB>--NAME 1" has an
        // option but no name, and fails below when outputs are named after the pair.
        const QString field = decoded(fields[i]);
        if (field.startsWith(QLatin1String("--"))) {
            addOption(entry, field);
        } else if (i == 2) {
            entry.name = field;
            named = true;
        } else {
            entry.error = QStringLiteral("field %1, \"%2\", is no option: the fields after the pair's name "
                                                 "are --NAME VALUE")
                                      .arg(i + 1)
                                      .arg(field);
        }
    }
    if (!entry.error.isEmpty())
        entry.error = where() + entry.error;
    else if (namesOutputs && !named)
        entry.error = where() + QStringLiteral("the line has no third field, the pair's name, which {} stands for");
    return entry;
}

// Reports nothing: an unknown or repeated name, or a missing low or high, just makes the line a
// pair's line. A first line "low<TAB>high" is therefore a header even if two files are called so.
std::optional<QStringList> PairList::headerOf(const QList<QByteArray> &fields) const
{
    QStringList names;
    for (const QByteArray &field : fields) {
        const QString name = QString::fromUtf8(field);
        const bool known = name == QLatin1String("low") || name == QLatin1String("high")
            || name == QLatin1String("name") || optionNames.contains(name);
        if (!known || names.contains(name))
            return std::nullopt;
        names.append(name);
    }
    if (!names.contains(QStringLiteral("low")) || !names.contains(QStringLiteral("high")))
        return std::nullopt;
    return names;
}

// In "--NAME=1 2" end stops at 6, on the equals sign, so the name is "NAME" and the value "1 2".
// Later separators belong to the value.
void PairList::addOption(Entry &entry, const QString &field) const
{
    // The name ends at the first space or equals sign; the value is the rest.
    int end = 2;
    while (end < field.size() && field[end] != QLatin1Char(' ') && field[end] != QLatin1Char('='))
        ++end;
    const QString name = field.mid(2, end - 2);
    if (!optionNames.contains(name)) {
        entry.error = QStringLiteral("--%1 is no option a pair's line can give; those are --%2")
                          .arg(name, optionNames.join(QStringLiteral(", --")));
        return;
    }
    // Only a missing separator counts as a missing value: "--NAME=" passes with an empty one.
    if (end >= field.size()) {
        entry.error = QStringLiteral("--%1 has no value: an option's field is \"--%1 VALUE\" or \"--%1=VALUE\"").arg(name);
        return;
    }
    entry.options.append({name, field.mid(end + 1)});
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
            // Running out before the first name is the list's proper end. After it the pair is cut
            // short, which is an error entry, unless a stop or a failed read is the cause.
            if (i == 0 || failed || stop.load())
                return std::nullopt;
            Entry partial;
            partial.low = got[0];
            partial.high = got[1];
            partial.error = QStringLiteral("the list ends within a pair, after %1 of its %2 names").arg(i).arg(count);
            return partial;
        }
        // The pair's other names are still read after one that is too long, so that the next pair
        // begins at its own first name.
        tooLong = tooLong || cut;
        got[i] = decoded(*bytes);
    }
    Entry entry;
    entry.low = got[0];
    entry.high = got[1];
    entry.name = got[2];
    // By now records has counted all of the pair's names: with two names each, the second pair
    // ends at 4 and starts at 4 - 2 + 1 = 3.
    entry.line = records - count + 1;
    if (tooLong)
        entry.error = QStringLiteral("a name is longer than %1 bytes").arg(longestRecord);
    return entry;
}
