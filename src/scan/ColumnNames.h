#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

// The names a scan file's header gives its columns, read as far as the first data line and no
// further, with the readers' own notion of a data line and of its fields (LineSyntax.h).
//
// Two kinds of header name columns:
// - "# Column.N: name unit" lines, N counting from 1 (column N-1 here), the tag in any case, the
//   unit being whatever follows the name; a number below 1 or not a number, or a line with no
//   name, names nothing, and a number named twice keeps its first name;
// - otherwise the last comment line before the first data line, when its words (after the
//   leading "#" characters) are as many as that data line's fields, none of its words is a
//   number, and its first word does not end with ":" (a "Key: value" header field).
// Column.N lines, when there are any, win over the label line.
//
// Hostile input is read safely: at most headerLimit characters are taken in (and one more, to see
// whether the stream ends there), so an endless stream, a huge line or a file without a line feed
// costs a bounded amount of memory and time, and the header counts as incomplete when the first
// data line has not ended within them.
class ColumnNames
{
public:
    struct Column
    {
        int number = 0; // 0-based, as the column options count
        QString name;
        QString unit; // Column.N lines only; may be empty
    };

    enum class Source {
        None,       // the header names no column
        XdiColumns, // Column.N lines
        LabelLine   // the last comment line before the data
    };

    enum class FileStatus {
        Read,       // read as far as needed, or to its end
        CannotOpen, // missing, a folder, no permission
        ReadFailed  // opened, but reading stopped with an error; what was read is kept
    };

    // A name looked up among the columns: found, unknown or given to more than one column.
    struct Match
    {
        enum class Result { Found, Unknown, Ambiguous };
        Result result = Result::Unknown;
        int number = -1; // the column's number when found
        // Empty when found; otherwise one sentence for a usage error, which lists the names.
        QString message;
    };

    // The most characters read in looking for the first data line.
    static constexpr int headerLimit = 1 << 20;

    // Reads the header from the device's current position as the reader reads the file (the
    // device's text mode is on while it reads, and restored), for columns whose larger number is
    // largerColumn: this decides, as for the reader, which lines are long enough to be data. The
    // device is left at an unspecified position past the header.
    static ColumnNames read(QIODevice &device, int largerColumn = 1);

    // Opens the file as the reader does and reads its header into names; error, where given,
    // receives the system's reason for a failure.
    static FileStatus readFile(const QString &path, ColumnNames &names, QString *error = nullptr,
                               int largerColumn = 1);

    // By number, lowest first.
    const QVector<Column> &columns() const { return named; }
    Source source() const { return from; }
    // False when headerLimit characters were read before the first data line ended: the names are
    // then those of the Column.N lines found so far.
    bool isComplete() const { return complete; }
    // The field count of the first data line; 0 when the file has none or the header is incomplete.
    int dataFields() const { return fields; }

    // Looks a name up exactly as written: the match is case-sensitive and whole. place, where
    // given, follows the name in the message ("at 4": where an expression holds it).
    Match find(const QString &name, const QString &place = QString()) const;

    // The columns as "0 energy, 1 i0, 2 itrans", for messages: at most listedItems of them, the
    // rest counted ("0 c0, ..., 9 c9, ... and 199,990 more"), so that a header of many columns
    // still gives a line one can read.
    QString listing() const;
    static constexpr int listedItems = 10;
    // The same with each Column.N line's own number beside ours ("0 energy (XDI 1), 1 i0 (XDI 2)"),
    // where the header names its columns so; else listing().
    QString listingWithHeaderNumbers() const;

    // Where a chosen column lies beyond the fields of the header's first data line, or beyond
    // every column it names when it has none: "column 4 does not exist: the header names 0 energy
    // (XDI 1), ..." for the first such column of columns. Empty when the header names no column
    // or every one of columns is within them.
    QString missingColumn(const QVector<int> &columns) const;

    // The first listedItems of total items (items holds at least those) joined by commas, the
    // last two by lastSeparator; past listedItems the rest are counted instead.
    static QString listedAndCounted(const QStringList &items, const QString &lastSeparator, int total);

private:
    // Takes in one line as read; true when it is the first data line, which ends the header.
    bool takeLine(const QString &line, int largerColumn);
    void takeComment(const QString &simplified);
    void finish(bool atDataLine);
    QString listed(bool headerNumbers) const;

    QVector<Column> named;
    Source from = Source::None;
    bool complete = false;
    int fields = 0;
    QVector<Column> xdi;  // Column.N names in the order found
    QString lastComment; // the last comment line so far, simplified
};
