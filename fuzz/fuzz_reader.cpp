// Fuzz target: the fast scan reader against the toolkit's line-by-line pipeline.
//
// The first two bytes choose the X and Y columns; the rest is written to a file, which both
// readers then read as the scan panel opens it (QFile, ReadOnly | Text). Neither may crash or
// trip a sanitizer, and the fast reader must give exactly the reference's points: same count,
// same order, same bits in every double.
//
// The one difference allowed: the toolkit decodes an invalid UTF-8 sequence that straddles its
// 16 KiB read block inconsistently, so for files of that size or more that are not valid UTF-8
// only the absence of crashes is checked. scripts/fuzz keeps inputs below it anyway.

#include "PointDifference.h"
#include "ScanFiles.h"

#include <QTemporaryDir>
#include <QTextCodec>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int utf8Mib = 106;
constexpr size_t toolkitReadBlock = 16384;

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

bool validUtf8(const uint8_t *data, size_t size)
{
    static QTextCodec *const utf8 = QTextCodec::codecForMib(utf8Mib);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    utf8->toUnicode(reinterpret_cast<const char *>(data), int(size), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}


} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The fast path decodes UTF-8 itself and hands the whole file to the toolkit under any other
    // local encoding, so it is fuzzed under UTF-8 whatever the environment says: otherwise the
    // toolkit would be compared with itself.
    QTextCodec::setCodecForLocale(QTextCodec::codecForMib(utf8Mib));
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
    data += 2;
    size -= 2;

    writeFile(data, size);
    const QVector<QPointF> expected = readReferencePoints(scanPath, x, y);
    const QVector<QPointF> actual = readScanFilePoints(scanPath, x, y);
    if (size >= toolkitReadBlock && !validUtf8(data, size))
        return 0;

    const QString diff = pointDifference(expected, actual);
    if (!diff.isEmpty()) {
        std::fprintf(stderr, "fast reader differs from the reference (columns %d %d): %s\n", x, y, qPrintable(diff));
        std::abort();
    }
    return 0;
}
