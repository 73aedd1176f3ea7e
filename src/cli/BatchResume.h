#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

// What an earlier output of a batch (--resume FILE) holds: the pairs it gives a result for
// (status 0 or 1), so that a batch run again with its own output runs only the others. Its lines
// may be JSON objects or rows of the table (BatchLines), and any other line (a line cut short by
// the end of the run that wrote it) counts for nothing. A pair that the list gives twice, and the
// output once, runs once more.
class BatchResume
{
public:
    // Reads FILE whole; a missing FILE holds nothing. False with the system's reason when it
    // cannot be read.
    bool read(const QString &path, QString *error);

    // Whether the pair of that key (BatchLines::key) is done: the first time for each of its
    // lines in the file, its status there.
    std::optional<int> take(const QString &key);

    // Whether the file holds the table's header.
    bool holdsHeader() const { return header; }
    // Whether its last line was cut short (it has no line feed).
    bool endsCut() const { return cut; }

private:
    QHash<QString, QVector<int>> done; // the statuses of each key's lines, in the file's order
    bool header = false;
    bool cut = false;
};
