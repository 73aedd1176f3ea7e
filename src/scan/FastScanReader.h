#pragma once

#include <QPointF>
#include <QVector>

class QIODevice;

// Reads scan data from a device with exactly the points, bit for bit and in the same order, that
// readScanPoints gives through a QTextStream on the same device opened ReadOnly | Text, but many
// times faster: bytes are read in large blocks, pure-ASCII lines are split and their numbers
// parsed directly, and only what that path cannot decide (a line holding a non-ASCII byte, a
// field that is not a plain decimal number) goes through the toolkit's own calls.
//
// Like the text stream it stands in for, it drops every carriage return (after decoding) and
// honours a byte-order mark at the very first byte. A file announcing UTF-16 or UTF-32, or a system whose local encoding is not
// UTF-8, is read by the toolkit pipeline itself.
//
// Where that pipeline itself fails, on a line of a gigabyte or more that its strings cannot hold,
// this reader goes on: such a field reads as 0 and such a line with a non-ASCII byte gives no
// point.
//
// The device must be open for reading; it is read from its current position to its end.
class FastScanReader
{
public:
    FastScanReader(int xColumn, int yColumn);

    void read(QIODevice &device, QVector<QPointF> &points) const;

private:
    // One line's raw bytes, without its line feed (lineFeed tells whether one follows at end).
    void readLine(char *begin, char *end, bool lineFeed, QVector<QPointF> &points) const;
    bool readAsciiLine(const char *begin, const char *end, QVector<QPointF> &points) const;
    void readDecodedLine(const char *begin, const char *end, QVector<QPointF> &points) const;

    int xColumn = 0;
    int yColumn = 1;
    int lengthLimit = 1;
    int lastColumn = 1;
};
