#pragma once

#include "scan/PointFormula.h"
#include "scan/PointIndex.h"
#include "scan/ScanReadCounts.h"

#include <QPointF>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

class LineFields;
class PointSink;
class QIODevice;
class ReadProgress;

// Reads scan data from a device with exactly the points, bit for bit and in the same order, that
// the tests' reference reader (readScanPoints) gives through a QTextStream on the same device
// opened ReadOnly | Text, but many times faster and in bounded memory: bytes are read in large
// blocks, pure-ASCII lines are split and their numbers parsed directly, and only what that path
// cannot decide (a line holding a non-ASCII byte, a field that is not a plain decimal number) goes
// through the toolkit's own decoding and conversion.
//
// Like the text stream it stands in for, it drops every carriage return (after decoding) and
// honours a byte-order mark at the very first byte. A file announcing UTF-16 or UTF-32, or a
// system whose local encoding is not UTF-8, is decoded as the text stream decodes it, in the
// stream's own blocks of 16 KiB.
//
// Memory: a block of 256 KiB, and a line still unfinished after longLine bytes is taken as it streams in, keeping only
// what its chosen fields need (see LineFields), so no line, however long and whatever its
// encoding, is held whole. The one known difference from the text stream: that stream decodes
// an invalid UTF-8 sequence cut by the edge of its 16 KiB block into fewer replacement characters
// than the same bytes decoded in one piece; this reader always decodes as in one piece.
//
// The device must be open for reading; it is read from its current position to its end.
//
// With a ScanReadCounts set, every read also counts into it what it skipped or read as 0 without
// a number, exactly as readScanPoints counts; the points are the same either way.
//
// A regular file of UTF-8 (or ASCII) is read on several threads (Limits::threads, WorkThreads by
// default): cut into chunks at line feeds, each chunk parsed by the same code into its own part of
// the one store, the parts placed by the lines before them and closed up at the end, so that the
// points, their order, the counts and the store are exactly those of one thread. Whatever cannot be
// cut so (a pipe, a device, UTF-16 or UTF-32, another local encoding, a file with no line feed)
// is read on the calling thread as before; so is the rest of a file that grows while it is read.
class FastScanReader
{
public:
    // The sizes the reader works in. Tests and the fuzz target shrink them so that every block
    // and line edge is crossed by small inputs.
    struct Limits
    {
        // Bytes asked of the device at once. A quarter mebibyte reads as fast as more, and the
        // memory of a load stays within a byte per point of the points' own from a million on.
        qint64 blockSize = qint64(1) << 18;
        qint64 longLine = qint64(1) << 20; // an unfinished line longer than this is streamed
        // A file read on several threads is cut into chunks of about this many bytes, each read
        // and parsed at once by one thread.
        qint64 chunkBytes = qint64(1) << 18;
        // The most threads a read runs on; 0 for WorkThreads::count(). 1 reads on the calling thread.
        int threads = 0;
    };

    enum class Outcome {
        Done, // read to the end of the device, or to a read error (see the device's error)
        TooManyPoints, // the file has more points than room allowed; what was read stays in points
        Canceled // progress asked to stop
    };

    FastScanReader(int xColumn, int yColumn);
    FastScanReader(int xColumn, int yColumn, const Limits &limits);
    // Points made by a formula from the fields of its columns, with the points readScanPoints
    // gives for it.
    explicit FastScanReader(const PointFormula &formula);
    FastScanReader(const PointFormula &formula, const Limits &limits);

    // Where reads count; nullptr, the default, counts nothing. The record must outlive the reads.
    void setCounts(ScanReadCounts *counts) { this->counts = counts; }
    // Where a read on several threads tells why a part of the file could not be read (the
    // system's reason), after which it ended as at a read error of the device; nullptr, the
    // default, for nowhere.
    void setReadError(QString *error) { readError = error; }

    // Appends the device's points to points: at most room of them (see Outcome::TooManyPoints),
    // reserved from the device's size (see PointSink). progress, when given, is called at least
    // once per block. An allocation that fails throws std::bad_alloc.
    Outcome read(QIODevice &device, QVector<QPointF> &points, PointIndex room, ReadProgress *progress = nullptr) const;
    // All points, with no progress: for tests and tools.
    void read(QIODevice &device, QVector<QPointF> &points) const;

private:
    class FormulaLine;
    class Chunks;
    friend class Chunks;
    // What one thread needs to parse lines: the fields of a line being decoded, the formula's.
    struct Parser;
    struct ParserDeleter
    {
        void operator()(Parser *parser) const;
    };
    std::unique_ptr<Parser, ParserDeleter> makeParser() const;

    // fileStart: the device's first byte is the file's, where a byte-order mark is dropped.
    Outcome readUtf8(QIODevice &device, PointSink &sink, qint64 totalBytes, ReadProgress *progress,
                     bool fileStart = true) const;
    // The points of the whole lines [line, end), each ended by a line feed, after a byte-order mark
    // where fileStart says that line is the file's first byte.
    void readLines(Parser &parser, char *line, char *end, PointSink &sink, bool fileStart) const;
    // The UTF-8 file from the device's position on, on several threads where it can be cut into
    // chunks; nothing, with the device where it was, where it cannot.
    std::optional<Outcome> readOnThreads(QIODevice &device, PointSink &sink, qint64 totalBytes,
                                         double linesPerByte, ReadProgress *progress) const;
    Outcome readDecoded(QIODevice &device, PointSink &sink, qint64 totalBytes, ReadProgress *progress) const;
    // The point of the line [begin, end), its line feed included if it has one, that is not
    // known to be plain ASCII; streamed when fields already hold what its start gave.
    void readLine(LineFields &fields, char *begin, char *end, bool streamed, PointSink &sink,
                  FormulaLine *formulaLine) const;
    // The point of one line of ASCII without carriage returns: X and Y as plain columns, or by
    // formulaLine where the formula is no plain one.
    void readAsciiLine(const char *begin, const char *end, PointSink &sink) const;
    void readAsciiLine(const char *begin, const char *end, PointSink &sink, FormulaLine *formulaLine) const;

    PointFormula formula;
    int xColumn = 0;
    int yColumn = 1;
    // The larger column number: the last field a line needs, and the length a data line exceeds.
    int largerColumn = 1;
    Limits limits;
    ScanReadCounts *counts = nullptr;
    QString *readError = nullptr;
};
