// Fuzz target: the fast scan reader against the toolkit's line-by-line pipeline.
//
// The first two bytes choose the X and Y columns (their low three bits) and the sizes of a second
// reading (their high five bits); the rest is written to a file, which the readers then read as
// the scan panel opens it (QFile, ReadOnly | Text). None may crash or trip a sanitizer; the fast
// reader must give exactly the reference's points (same count, same order, same bits in every
// double); and the fast reader with blocks and long lines of a few bytes (a few kilobytes in
// inputs above 64 KiB), so that every line is streamed in pieces across block edges, must give
// exactly the same points as with its own sizes; and so must the fast reader on two to five threads
// with chunks of a few bytes (a few kilobytes above 64 KiB), whose edges fall anywhere in a line.
//
// The one difference from the reference allowed: the toolkit's text stream decodes its device
// in blocks of 16 KiB, and an invalid UTF-8 sequence cut by a block's edge with two or more of
// its bytes before the edge comes out as one replacement character, where the same bytes decoded
// in one piece give one per byte; that can change a line's simplified length and so whether it
// is a data line. The fast reader always decodes as in one piece. So where such a sequence
// straddles a 16 KiB edge (and the file is read as UTF-8), only the second comparison is made.
// scripts/fuzz lets inputs grow past the 16 KiB edges, the fast reader's 256 KiB blocks and its
// 1 MiB threshold for streaming a line; a seed crosses the 1 MiB mark.

#include "platform/TextDecoder.h"
#include "scan/FastScanReader.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t toolkitReadBlock = 16384;
constexpr size_t continuationMask = 0xC0;

QString scanPath;

// Mostly the small columns real files use, and sometimes the largest the panel allows.
int column(uint8_t b)
{
    return b % 8 == 7 ? 99 : b % 4;
}

void writeFile(const uint8_t *data, size_t size)
{
    if (!writeScanFile(scanPath, QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(scanPath));
        std::abort();
    }
}

QVector<QPointF> fastPoints(int x, int y, const FastScanReader::Limits &limits)
{
    QVector<QPointF> points;
    QFile file(scanPath);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        FastScanReader(x, y, limits).read(file, points);
    return points;
}

bool validUtf8(const uint8_t *data, size_t size)
{
    TextDecoder utf8 = TextDecoder::utf8KeepingMark();
    utf8.decode(reinterpret_cast<const char *>(data), qsizetype(size));
    return utf8.invalidCharacters() == 0 && !utf8.holdsBytes();
}

// Whether the file is read as UTF-8: no UTF-16 or UTF-32 byte-order mark at its start (the
// locale is UTF-8 here).
bool readAsUtf8(const uint8_t *data, size_t size)
{
    const auto starts = [&](const char *mark, size_t length) {
        return size >= length && std::memcmp(data, mark, length) == 0;
    };
    return !starts("\xFE\xFF", 2) && !starts("\xFF\xFE", 2) && !starts("\x00\x00\xFE\xFF", 4);
}

// Whether an invalid UTF-8 sequence with two or more bytes before a 16 KiB edge straddles it.
bool invalidSequenceAtToolkitEdge(const uint8_t *data, size_t size)
{
    for (size_t edge = toolkitReadBlock; edge < size; edge += toolkitReadBlock) {
        // The byte that begins the sequence open at the edge, within the three bytes before it.
        size_t lead = edge;
        while (lead > 0 && edge - lead < 3 && (data[lead - 1] & continuationMask) == 0x80)
            --lead;
        if (lead == 0 || (data[lead - 1] & continuationMask) == 0x80)
            continue; // only continuation bytes: each is an error of its own
        --lead;
        const uint8_t b = data[lead];
        const size_t needed = b >= 0xC2 && b < 0xE0 ? 2 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xF0 && b < 0xF5 ? 4 : 1;
        if (edge - lead < 2 || edge - lead >= needed)
            continue; // at most the lead before the edge, or the sequence ends before it
        if (lead + needed > size || !validUtf8(data + lead, needed))
            return true;
    }
    return false;
}

void checkSame(const char *what, const QVector<QPointF> &expected, const QVector<QPointF> &actual, int x, int y)
{
    const QString diff = pointDifference(expected, actual);
    if (diff.isEmpty())
        return;
    std::fprintf(stderr, "%s (columns %d %d): %s\n", what, x, y, qPrintable(diff));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The fast path decodes UTF-8 itself and hands the whole file to the toolkit under any other
    // local encoding, so it is fuzzed under UTF-8 whatever the environment says: otherwise the
    // toolkit would be compared with itself.
    qputenv("LC_ALL", "C.UTF-8");
    // One file, rewritten for every input; the directory goes when the process exits.
    static QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary directory\n");
        std::exit(1);
    }
    scanPath = dir.filePath(QStringLiteral("scan.dat"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int x = column(data[0]);
    const int y = column(data[1]);
    // Blocks and long lines of a few bytes in small inputs; in large ones, where a read per few
    // bytes would leave little time for other inputs, of a few kilobytes.
    const qint64 scale = size > 65536 ? 1024 : 1;
    const FastScanReader::Limits tiny{scale * (1 + (data[0] >> 3)), scale * (1 + (data[1] >> 3))};
    FastScanReader::Limits threaded;
    threaded.chunkBytes = scale * (1 + ((data[0] ^ data[1]) & 0x3F));
    threaded.threads = 2 + (data[1] & 3);
    threaded.longLine = tiny.longLine;
    data += 2;
    size -= 2;

    writeFile(data, size);
    const QVector<QPointF> actual = readScanFilePoints(scanPath, x, y);
    checkSame("the fast reader differs with small blocks", actual, fastPoints(x, y, tiny), x, y);
    checkSame("the fast reader differs on threads", actual, fastPoints(x, y, threaded), x, y);
    if (readAsUtf8(data, size) && invalidSequenceAtToolkitEdge(data, size))
        return 0;
    checkSame("the fast reader differs from the reference", readReferencePoints(scanPath, x, y), actual, x, y);
    return 0;
}
