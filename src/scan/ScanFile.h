#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

// Reads one scan data file the way the window does: opened ReadOnly | Text and read by the fast
// reader, with no messages of its own, so that every program gets the same points from it.
class ScanFile
{
public:
    enum class Status {
        Read,       // read to its end
        CannotOpen, // missing, a folder, no permission: no point was appended
        ReadFailed  // opened, but reading stopped with an error: the points before it were appended
    };

    ScanFile(int xColumn, int yColumn);

    // Appends one point per data line of the file to points, in file order.
    Status read(const QString &fname, QVector<QPointF> &points);

    // The system's reason for the last failure, empty after a successful read.
    QString errorString() const { return error; }

private:
    int xColumn = 0;
    int yColumn = 1;
    QString error;
};
