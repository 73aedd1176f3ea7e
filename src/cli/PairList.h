#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <utility>

class QIODevice;

// The list a batch runs, read one pair at a time as its writer writes it, so that a pipe's pairs
// start as they come:
// - by default one pair per line, LOW<TAB>HIGH with an optional third field, the pair's name for
//   its output files, and then fields "--NAME VALUE" (or "--NAME=VALUE") that give the pair options
//   of its own; a carriage return before the line feed is dropped, and an empty line names no
//   pair. A first line whose fields are all column names (low, high, name and the option names)
//   is a header instead: each line after it holds those columns, an empty field giving nothing;
// - null-separated, every name ends with a NUL byte (as find -print0 writes them) and the names
//   come in twos, or in threes when the batch names output files.
// Names are bytes, turned into text as the program's arguments are, so that a name opens the file
// it names.
class PairList
{
public:
    // A record of the list: a pair to run, or why it names none.
    struct Entry
    {
        QString low;
        QString high;
        QString name;  // the third field; empty when there is none
        QString error; // empty for a pair to run
        qint64 line = 0; // the line it is on, from 1 (null-separated: the number of its first name)
        // The options its line gives, in the line's order: each name without the dashes, and the
        // value.
        QList<std::pair<QString, QString>> options;
    };

    // The longest record taken; a longer one is an error entry, and the list goes on after it.
    static constexpr int longestRecord = 1 << 16;

    // device is open for reading. With namesOutputs every pair needs its third field. optionNames
    // are the options a line may give (without the dashes); a line that gives another fails.
    PairList(QIODevice &device, bool nullSeparated, bool namesOutputs, const QStringList &optionNames = {});

    // The next record; none at the list's end, once stop is set (checked while a pipe has nothing
    // to read) or when reading the list failed, which *error says; after a failure, none again.
    std::optional<Entry> next(const std::atomic<bool> &stop, QString *error);

    // Where the device's next read starts, when it is a regular file that can be read again from
    // there (rewind); none for a pipe, a terminal or a device.
    static std::optional<qint64> rereadableFrom(QIODevice &device);
    static bool rewind(QIODevice &device, qint64 position);

private:
    // The next record's bytes without its end; none at the end. *tooLong when it was cut.
    std::optional<QByteArray> record(const std::atomic<bool> &stop, bool *tooLong, QString *error);
    // Reads more of the list into the buffer; false at its end, on a failure or at stop.
    bool fill(const std::atomic<bool> &stop, QString *error);
    // What the device has for now, up to size bytes (see PairList.cpp).
    qint64 readSome(char *data, qint64 size, QString *why);
    Entry line(const QByteArray &bytes) const;
    // A header's column names, when the fields are all column names with low and high among them.
    std::optional<QStringList> headerOf(const QList<QByteArray> &fields) const;
    void addOption(Entry &entry, const QString &field) const;
    std::optional<Entry> names(const std::atomic<bool> &stop, QString *error);

    QIODevice &device;
    QFile stream; // the device's descriptor unbuffered, where a stream is read without waits
    const bool nullSeparated;
    const bool namesOutputs;
    const QStringList optionNames;
    qint64 records = 0;           // lines (null-separated: names) taken so far
    bool headerLooked = false;    // the first line with fields was looked at
    std::optional<QStringList> header;
    QByteArray buffer;
    qsizetype position = 0;
    bool ended = false;
    bool failed = false; // reading the list failed: it has no more records
};
