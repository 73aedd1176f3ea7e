#include "support/TestMain.h"
#include "platform/BrokenPipe.h"
#include "scan/FastScanReader.h"
#include "scan/FieldNumber.h"
#include "scan/PointSink.h"
#include "scan/ReadProgress.h"
#include "scan/ScanFile.h"
#include "support/HostileScan.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"
#include "support/ScanReader.h"
#include "support/UnixOnly.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <thread>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif


// The fast reader must give exactly the points of the toolkit's line-by-line pipeline: same
// count, same order, same bits in every double (so -0.0, NaN payloads and infinities count).
class TestFastReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixtures_data();
    void fixtures();
    void realScans_data();
    void realScans();
    void generatedFiles_data();
    void generatedFiles();
    void blockBoundaries();
    void plainAndMixedBlocks();
    void leavesTextModeAsFound();
    void tinyBlocks_data();
    void tinyBlocks();
    void longFields_data();
    void longFields();
    void namedPipe_data();
    void namedPipe();
    void storeFitsThePoints_data();
    void storeFitsThePoints();
    void threadedChunks_data();
    void threadedChunks();
    void threadedLargeFile_data();
    void threadedLargeFile();
    void canceledOnThreads();

private:
    QString writeFile(const QByteArray &bytes);
    static QVector<QPointF> reference(const QString &path, int x, int y) { return readReferencePoints(path, x, y); }
    static QVector<QPointF> fast(const QString &path, int x, int y) { return readScanFilePoints(path, x, y); }
    static QVector<QPointF> fast(const QString &path, int x, int y, const FastScanReader::Limits &limits,
                                 ScanReadCounts *counts = nullptr, int before = 0);
    // The fast reader on threads, the file cut into chunks of chunkBytes.
    static FastScanReader::Limits threaded(qint64 chunkBytes, int threads = 3, qint64 longLine = qint64(1) << 20)
    {
        FastScanReader::Limits limits;
        limits.chunkBytes = chunkBytes;
        limits.threads = threads;
        limits.longLine = longLine;
        return limits;
    }

    ScanFixtures dir;
    int fileCount = 0;
};

void TestFastReader::initTestCase()
{
    QVERIFY(dir.isValid());
    // A writer into a pipe whose reader failed gets an error, not the end of the test program.
    ignoreBrokenPipe();
}

QString TestFastReader::writeFile(const QByteArray &bytes)
{
    return dir.write(QStringLiteral("scan%1.dat").arg(fileCount++), bytes);
}

QVector<QPointF> TestFastReader::fast(const QString &path, int x, int y, const FastScanReader::Limits &limits,
                                      ScanReadCounts *counts, int before)
{
    QFile file(path);
    QVector<QPointF> points;
    for (int i = 0; i < before; ++i)
        points.append(QPointF(-i, i));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        FastScanReader reader(x, y, limits);
        reader.setCounts(counts);
        reader.read(file, points);
    }
    return points.mid(before);
}

void TestFastReader::fixtures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    QTest::newRow("plain") << QByteArray("# header\n1 2\n3 4\n") << 0 << 1;
    QTest::newRow("no final newline") << QByteArray("1 2\n3 4") << 0 << 1;
    QTest::newRow("crlf") << QByteArray("1 2\r\n3 4\r\n") << 0 << 1;
    QTest::newRow("cr inside a field") << QByteArray("1\r2 3\n") << 0 << 1;
    QTest::newRow("lone cr line ends") << QByteArray("1 2\r3 4\r5 6\r") << 0 << 1;
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF" "1 2\n3 4\n") << 0 << 1;
    QTest::newRow("utf-8 bom after cr") << QByteArray("\r\xEF\xBB\xBF" "1 2\n") << 0 << 1;
    QTest::newRow("cr after utf-8 bom") << QByteArray("\xEF\xBB\xBF\r1 2\n") << 0 << 1;
    QTest::newRow("cr inside a sequence") << QByteArray("1\xC3\r\xA9 2\n3 4\n") << 0 << 1;
    QTest::newRow("utf-16 bom after cr") << QByteArray("\r\xFF\xFE" "1\0 \0" "2\0\n\0", 11) << 0 << 1;
    QTest::newRow("bom in the middle") << QByteArray("1 2\n\xEF\xBB\xBF" "3 4\n") << 0 << 1;
    QTest::newRow("bom only") << QByteArray("\xEF\xBB\xBF") << 0 << 1;
    QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFE" "1\0 \0" "2\0\n\0", 10) << 0 << 1;
    QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF\0" "1\0 \0" "2\0\n", 10) << 0 << 1;
    QTest::newRow("utf-16le crlf") << QByteArray("\xFF\xFE" "1\0 \0" "2\0\r\0\n\0" "3\0 \0" "4\0", 18) << 0 << 1;
    QTest::newRow("utf-32le bom") << QByteArray("\xFF\xFE\0\0" "1\0\0\0 \0\0\0" "2\0\0\0", 16) << 0 << 1;
    QTest::newRow("numbers") << QByteArray("+1 .5\n1. -0\n1e5 1E-5\n-.5e+3 007\n0.1 0.30000000000000004\n")
                             << 0 << 1;
    // Around the direct path's short-number case: 15 and 16 significant digits, powers of ten up
    // to 10^22 and past it, exponents with leading zeros and too many digits.
    QTest::newRow("short numbers and their edges")
        << QByteArray("123456789012345 1234567890123456\n0.000123456789012345 12345678901234.5e-22\n"
                      "1e22 1e23\n1e-22 1e-23\n999999999999999e22 999999999999999e-22\n1e0005 1e00005\n"
                      "-0.0e5 +0.000\n8950.125 8950.135\n0.1 0.30000000000000004\n1.5E+003 .8786204E+04\n"
                      "9007199254740993 4503599627370497.5\n1e-5 -1.e-0\n")
        << 0 << 1;
    QTest::newRow("not numbers") << QByteArray("1e 0x10\ninfinity 1,5\n. -\n+-1 1e+\n1.5e3 abc\n") << 0 << 1;
    QTest::newRow("names") << QByteArray("nan INF\n-inf +Inf\nNaN +nan\n") << 0 << 1;
    QTest::newRow("range limits") << QByteArray("1e400 -1e400\n1e-400 -1e-400\n4e-320 2.2250738585072014e-308\n")
                                  << 0 << 1;
    QTest::newRow("long field") << QByteArray("1" + QByteArray(1200, '7') + " ." + QByteArray(1100, '3') + "\n")
                                << 0 << 1;
    QTest::newRow("nul bytes") << QByteArray("1\0 2\n3 4\0\n\0\n5 6\n", 16) << 0 << 1;
    QTest::newRow("unicode spaces") << QByteArray("1\xC2\xA0" "2\n3\xE3\x80\x80" "4\n5\xE2\x80\xA8" "6\n") << 0 << 1;
    QTest::newRow("unicode minus") << QByteArray("\xE2\x88\x92" "1 2\n") << 0 << 1;
    QTest::newRow("invalid utf-8") << QByteArray("1\xFF 2\n3 \xC3\n\xE3\x81 5 6\n7 8\n") << 0 << 1;
    QTest::newRow("cut sequence at the end") << QByteArray("1 2\n3 4\xE3\x81") << 0 << 1;
    QTest::newRow("short lines") << QByteArray("5\n1234\n10 20 30\n1 2 3 4\n") << 0 << 3;
    QTest::newRow("same column") << QByteArray("1 2 3\n") << 2 << 2;
    QTest::newRow("comments") << QByteArray("   # energy\n5 6 # note\n#1 2\n") << 0 << 1;
    QTest::newRow("column 99") << QByteArray("1 2\n" + QByteArray("9 ").repeated(150) + "\n") << 99 << 0;
    QTest::newRow("empty") << QByteArray() << 0 << 1;
    // Shorter than a byte-order mark: the line feed is still among the bytes kept for the end.
    QTest::newRow("two bytes, line feed last") << QByteArray("1\n") << 0 << 0;
    QTest::newRow("two bytes, line feed first") << QByteArray("\n1") << 0 << 0;
}

void TestFastReader::fixtures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, x);
    QFETCH(int, y);

    const QString path = writeFile(bytes);
    const QVector<QPointF> expected = reference(path, x, y);
    const QString diff = pointDifference(expected, fast(path, x, y));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // On threads, with chunk edges at every byte of the file, every second and every third.
    for (const qint64 chunk : {1, 2, 3}) {
        const QString threadedDiff = pointDifference(expected, fast(path, x, y, threaded(chunk)));
        QVERIFY2(threadedDiff.isEmpty(), qPrintable(QStringLiteral("chunks of %1: %2").arg(chunk).arg(threadedDiff)));
    }
}

void TestFastReader::realScans_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    for (const char *name : {"cu_metal_10K.xdi", "cu_metal_rt.xdi"}) {
        QTest::addRow("%s 0 1", name) << QString::fromLatin1(name) << 0 << 1;
        QTest::addRow("%s 1 0", name) << QString::fromLatin1(name) << 1 << 0;
        QTest::addRow("%s 0 2", name) << QString::fromLatin1(name) << 0 << 2;
    }
}

void TestFastReader::realScans()
{
    QFETCH(QString, name);
    QFETCH(int, x);
    QFETCH(int, y);

    const QString path = QDir(QStringLiteral(MARLOVEX_TEST_DATA)).filePath(name);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QVector<QPointF> expected = reference(path, x, y);
    if (x != 2 && y != 2)
        QVERIFY(expected.size() > 400);
    const QString diff = pointDifference(expected, fast(path, x, y));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestFastReader::generatedFiles_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 300; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestFastReader::generatedFiles()
{
    QFETCH(quint32, seed);

    QRandomGenerator random(seed);
    // Small files may hold broken UTF-8 anywhere; the toolkit decodes a broken sequence that
    // straddles its 16 KiB read block inconsistently, so larger files hold only valid text.
    const bool small = seed % 3 != 0;
    const QByteArray bytes = HostileScan::lines(random, small ? random.bounded(1, 40) : random.bounded(400, 3000), {small});
    const QString path = writeFile(bytes);
    const int x = random.bounded(4);
    const int y = random.bounded(10) == 0 ? 99 : random.bounded(4);
    const QVector<QPointF> expected = reference(path, x, y);
    const QString diff = pointDifference(expected, fast(path, x, y));
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("columns %1 %2, %3").arg(x).arg(y).arg(diff)));
    const qint64 chunk = random.bounded(1, 2000);
    const QString threadedDiff = pointDifference(expected, fast(path, x, y, threaded(chunk, random.bounded(2, 9))));
    QVERIFY2(threadedDiff.isEmpty(),
             qPrintable(QStringLiteral("columns %1 %2, chunks of %3: %4").arg(x).arg(y).arg(chunk).arg(threadedDiff)));
}

// Lines of every length up to a few hundred bytes, CR LF ends and multi-byte characters, over
// more than three of the reader's blocks, so lines and characters straddle block ends.
void TestFastReader::blockBoundaries()
{
    QRandomGenerator random(4242);
    QByteArray bytes;
    bytes.reserve(3600000);
    while (bytes.size() < 3500000) {
        bytes += QByteArray::number(random.bounded(100000)) + '.' + QByteArray::number(random.bounded(1000));
        bytes += random.bounded(50) == 0 ? "\xC2\xA0" : "\t";
        bytes += QByteArray::number(random.generateDouble() * 1e6, 'g', 17);
        if (random.bounded(40) == 0)
            bytes += " \xCE\xB1\xCE\xB2 " + QByteArray(random.bounded(300), 'z');
        bytes += random.bounded(2) ? "\r\n" : "\n";
    }
    const QString path = writeFile(bytes);
    const QVector<QPointF> expected = reference(path, 0, 1);
    QVERIFY(expected.size() > 50000);
    const QString diff = pointDifference(expected, fast(path, 0, 1));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // On threads, in chunks whose edges fall anywhere in a line.
    const QString threadedDiff = pointDifference(expected, fast(path, 0, 1, threaded(77777, 5)));
    QVERIFY2(threadedDiff.isEmpty(), qPrintable(threadedDiff));
}

// A large file of plain blocks, read without per-line checks, and blocks that need them
// (a non-ASCII line, a carriage return, comments, short lines) among them: the reference's points.
void TestFastReader::plainAndMixedBlocks()
{
    QRandomGenerator random(99);
    QByteArray bytes;
    bytes.reserve(13 * 1024 * 1024);
    qint64 line = 0;
    while (bytes.size() < 12 * 1024 * 1024) {
        bytes += QByteArray::number(8800 + line * 0.001, 'f', 4) + '\t' + QByteArray::number(random.bounded(100000)) + ' '
            + QByteArray::number(random.generateDouble(), 'g', 17);
        const int odd = random.bounded(20000);
        if (odd == 0)
            bytes += " \xCE\xB1";
        else if (odd == 1)
            bytes += '\r';
        else if (odd == 2)
            bytes += "\n# a comment";
        else if (odd == 3)
            bytes += "\n7";
        bytes += '\n';
        ++line;
    }
    const QString path = writeFile(bytes);
    const QVector<QPointF> expected = reference(path, 0, 2);
    QVERIFY(expected.size() > 300000);
    const QString diff = pointDifference(expected, fast(path, 0, 2));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestFastReader::leavesTextModeAsFound()
{
    QBuffer buffer;
    buffer.setData("1 2\n3 4\n");
    QVERIFY(buffer.open(QIODevice::ReadOnly | QIODevice::Text));
    QVector<QPointF> points;
    FastScanReader(0, 1).read(buffer, points);
    QCOMPARE(points, QVector<QPointF>({{1, 2}, {3, 4}}));
    QVERIFY(buffer.isTextModeEnabled());
    QVERIFY(buffer.atEnd());
}

// Blocks of a few bytes and lines streamed after a few more: every line, character and field
// crosses block edges and every line is read as a long one, in pieces, and must still give the
// reference's points.
void TestFastReader::tinyBlocks_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qint64>("block");
    QTest::addColumn<qint64>("longLine");

    const qint64 sizes[][2] = {{1, 1}, {2, 7}, {3, 1}, {5, 3}, {13, 40}, {64, 9}, {4096, 1}};
    for (quint32 seed = 1; seed <= 60; ++seed) {
        const auto *size = sizes[seed % (sizeof sizes / sizeof sizes[0])];
        QTest::addRow("seed %u, block %lld, long line %lld", seed, size[0], size[1]) << seed << size[0] << size[1];
    }
}

void TestFastReader::tinyBlocks()
{
    QFETCH(quint32, seed);
    QFETCH(qint64, block);
    QFETCH(qint64, longLine);

    QRandomGenerator random(seed);
    // Below the text stream's block, so broken UTF-8 may go anywhere.
    QByteArray bytes = HostileScan::lines(random, random.bounded(1, 60));
    if (bytes.size() >= 16384)
        bytes.truncate(16383);
    const QString path = writeFile(bytes);
    const int x = random.bounded(4);
    const int y = random.bounded(10) == 0 ? 99 : random.bounded(4);
    const QString diff = pointDifference(reference(path, x, y), fast(path, x, y, {block, longLine}));
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("columns %1 %2, %3").arg(x).arg(y).arg(diff)));
}

// Fields past the length kept whole: their value from the reduced digits must be the toolkit's
// conversion of the whole field, bit for bit.
void TestFastReader::longFields_data()
{
    QTest::addColumn<QString>("field");

    const auto digits = [](int n, char first, char rest) { return QString(QLatin1Char(first)) + QString(n - 1, QLatin1Char(rest)); };
    QTest::newRow("many nines") << digits(2000, '9', '9');
    QTest::newRow("one, then zeros") << digits(400, '1', '0');
    QTest::newRow("overflow by length") << digits(320, '1', '0');
    QTest::newRow("just below overflow") << QStringLiteral("0.") + digits(700, '0', '0') + QStringLiteral("1e1009");
    QTest::newRow("underflow") << QStringLiteral("-0.") + digits(400, '0', '0') + QStringLiteral("1");
    QTest::newRow("zeros with a sign") << QStringLiteral("-") + digits(200, '0', '0') + QStringLiteral(".000e7");
    QTest::newRow("digit 900 decides rounding") << QStringLiteral("9007199254740993") + digits(900, '0', '0') + QStringLiteral("1e-900");
    QTest::newRow("huge exponent") << QStringLiteral("1.") + digits(100, '5', '5') + QStringLiteral("e99999999999999");
    QTest::newRow("huge negative exponent") << digits(100, '5', '5') + QStringLiteral("E-99999999999999");
    QTest::newRow("unicode minus") << QString(QChar(0x2212)) + digits(90, '3', '1');
    QTest::newRow("other non-ASCII") << digits(90, '3', '1') + QChar(0xe9);
    QTest::newRow("two points") << digits(50, '1', '2') + QStringLiteral(".5.5");
    QTest::newRow("no exponent digits") << digits(80, '1', '2') + QStringLiteral("e+");
    QTest::newRow("letters") << QStringLiteral("inf") + digits(80, '1', '0');
    QTest::newRow("NUL") << digits(80, '1', '0') + QChar(0);
    QTest::newRow("point only") << QStringLiteral(".") + digits(80, 'e', 'e');

    // Random fields of a number's characters, most of them numbers, some not.
    QRandomGenerator random(77);
    for (int i = 0; i < 300; ++i)
        QTest::addRow("random %d", i) << HostileScan::numberField(random);
}

void TestFastReader::longFields()
{
    QFETCH(QString, field);

    FieldNumber number;
    number.clear();
    for (const QChar c : field)
        number.add(c);
    const double expected = field.toDouble();
    const double actual = number.value();
    QVERIFY2(sameBits(expected, actual), qPrintable(QStringLiteral("%1 characters: expected %2, got %3")
                                                        .arg(field.size())
                                                        .arg(expected, 0, 'g', 17)
                                                        .arg(actual, 0, 'g', 17)));
}

namespace {

// Says yes to everything and counts what it heard.
class CountingProgress : public ReadProgress
{
public:
    bool reading(qint64, qint64 totalBytes) override
    {
        sizeless = sizeless && totalBytes < 0;
        ++readings;
        return true;
    }
    bool waiting() override { return true; }

    int readings = 0;
    bool sizeless = true;
};

} // namespace

// A named pipe is read without ever blocking, and must give exactly the points of the same bytes
// in a file however its writer splits them: UTF-8 with broken sequences, and UTF-16, which the
// toolkit decodes block by block.
void TestFastReader::namedPipe_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("withProgress");

    QRandomGenerator random(2305);
    const QByteArray hostile = HostileScan::lines(random, 3000);
    const QByteArray text = HostileScan::lines(random, 3000, {false});
    // UTF-16LE after its byte-order mark.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : QString::fromUtf8(text.constData(), text.size()))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    for (const bool withProgress : {false, true}) {
        const char *const heard = withProgress ? "progress" : "no progress";
        QTest::addRow("UTF-8, %s", heard) << hostile << withProgress;
        QTest::addRow("UTF-16, %s", heard) << utf16 << withProgress;
    }
}

void TestFastReader::namedPipe()
{
#if !defined(Q_OS_UNIX)
    QSKIP("named pipes are made with mkfifo");
#else
    QFETCH(QByteArray, bytes);
    QFETCH(bool, withProgress);

    QVERIFY(bytes.size() > 300000); // more than one of the reader's blocks
    const QString path = writeFile(bytes);
    const QString pipe = dir.filePath(QStringLiteral("pipe%1").arg(fileCount++));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);

    // The writer sends the bytes in pieces of every size, from one byte to more than the pipe
    // holds, blocking whenever the pipe is full.
    bool written = false;
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        QRandomGenerator pieces(11);
        qint64 sent = 0;
        while (sent < bytes.size()) {
            const qint64 piece = std::min<qint64>(bytes.size() - sent, pieces.bounded(1, 100000));
            const ssize_t got = ::write(fd, bytes.constData() + sent, size_t(piece));
            if (got <= 0)
                break;
            sent += got;
        }
        written = sent == bytes.size();
        ::close(fd);
    });
    CountingProgress progress;
    QVector<QPointF> points;
    const ScanFile::Status status = ScanFile(0, 1).read(pipe, points, withProgress ? &progress : nullptr);
    // A reader that never opened would leave the writer waiting for one.
    const int release = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    if (release >= 0)
        ::close(release);

    QVERIFY(written);
    QCOMPARE(status, ScanFile::Status::Read);
    const QString diff = pointDifference(fast(path, 0, 1), points);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    if (withProgress) {
        QVERIFY(progress.readings > 0);
        QVERIFY(progress.sizeless);
    }
#endif
}

namespace {

// Bytes from a device that, like a pipe, tells no size and cannot seek.
class SequentialBytes : public QIODevice
{
public:
    explicit SequentialBytes(const QByteArray &bytes)
        : bytes(bytes)
    {
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, qint64(bytes.size()) - offset);
        std::memcpy(data, bytes.constData() + offset, size_t(n));
        offset += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes;
    qint64 offset = 0;
};

// Lines of three columns as the synthetic scans have them, a few megabytes: enough for the reader to
// sample the file and for its store to be reserved, grown and trimmed.
QByteArray scanLines(int count)
{
    QByteArray bytes;
    bytes.reserve(count * 28);
    char line[64];
    for (int i = 0; i < count; ++i)
        bytes.append(line, std::snprintf(line, sizeof line, "%.4f\t%.1f %.1f\n", 8800.0 + i * 0.001,
                                         52000.0 + (qint64(i) * 7919 % 1000) / 10.0,
                                         51000.0 + (qint64(i) * 104729 % 3000) / 10.0));
    return bytes;
}

} // namespace

// Whatever the first lines look like beside the rest, the reader's store is reserved, grown and
// trimmed to hold exactly the points read (what it reserved beyond them is given back), the
// points are the reference's, and points that were there before stay in front.
void TestFastReader::storeFitsThePoints_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("sized"); // a file; else a device that tells no size
    QTest::addColumn<int>("skip");   // bytes read before the reader starts
    QTest::addColumn<int>("before"); // points already in the vector

    constexpr int lines = 30000;
    QByteArray header;
    while (header.size() < (1 << 20))
        header += "# a header line of the kind instruments write, one of many\n";
    const QByteArray wide = "8800.0000\t57238.1 51986.7" + QByteArray(" 0.0000000000").repeated(12) + '\n';
    QTest::newRow("first lines like the rest") << QByteArray() << true << 0 << 0;
    QTest::newRow("short first lines") << QByteArray("1 2\n").repeated(lines) << true << 0 << 0;
    QTest::newRow("long first lines") << wide.repeated(lines) << true << 0 << 0;
    QTest::newRow("a long header") << header << true << 0 << 0;
    QTest::newRow("CR LF first") << QByteArray("8800.0000\t57238.1 51986.7\r\n").repeated(lines) << true << 0 << 0;
    QTest::newRow("no size: grown as it fills") << QByteArray("1 2\n").repeated(lines) << false << 0 << 0;
    QTest::newRow("from the device's position") << header << true << header.size() / 2 + 7 << 0;
    QTest::newRow("after points already there") << QByteArray("1 2\n").repeated(lines) << true << 0 << 3;
}

void TestFastReader::storeFitsThePoints()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, sized);
    QFETCH(int, skip);
    QFETCH(int, before);

    const QByteArray bytes = first + scanLines(150000);
    const QVector<QPointF> expected = reference(writeFile(bytes.mid(skip)), 0, 1);
    QVERIFY(expected.size() >= 150000);
    QVector<QPointF> points;
    for (int i = 0; i < before; ++i)
        points.append(QPointF(-i, i));
    const QVector<QPointF> old = points;

    const QString path = writeFile(bytes);
    QFile file(path);
    SequentialBytes stream(bytes);
    QIODevice &device = sized ? static_cast<QIODevice &>(file) : stream;
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Text));
    QVERIFY(skip == 0 || device.seek(skip));
    FastScanReader(0, 1).read(device, points);

    QCOMPARE(points.size(), before + expected.size());
    QCOMPARE(points.capacity(), points.size());
    QCOMPARE(points.mid(0, before), old);
    const QString diff = pointDifference(expected, points.mid(before));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QVERIFY(!sized || device.pos() == bytes.size());
}

// On threads, with chunks so small that their edges fall on every kind of place (inside a field,
// a CR LF, a multi-byte character, a byte-order mark, a comment, next to a line feed) and lines that
// span many chunks, some streamed as long lines: the reference's points and counts, also after points
// that were there before, and with more threads than chunks.
void TestFastReader::threadedChunks_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qint64>("chunk");
    QTest::addColumn<int>("threads");
    QTest::addColumn<qint64>("longLine");

    const qint64 chunks[] = {1, 2, 3, 5, 7, 16, 61, 4096};
    const int threads[] = {2, 3, 8, 64};
    for (quint32 seed = 1; seed <= 64; ++seed) {
        const qint64 chunk = chunks[seed % 8];
        const int count = threads[(seed / 8) % 4];
        const qint64 longLine = seed % 3 == 0 ? 3 : qint64(1) << 20;
        QTest::addRow("seed %u, chunks of %lld, %d threads, long line %lld", seed, chunk, count, longLine)
            << seed << chunk << count << longLine;
    }
}

void TestFastReader::threadedChunks()
{
    QFETCH(quint32, seed);
    QFETCH(qint64, chunk);
    QFETCH(int, threads);
    QFETCH(qint64, longLine);

    QRandomGenerator random(seed);
    QByteArray bytes;
    // A header of comments before the data in some, comments and short lines between in others.
    if (seed % 4 == 1)
        bytes += QByteArray("# a header line\n").repeated(random.bounded(1, 30));
    bytes += HostileScan::lines(random, random.bounded(1, 80));
    if (seed % 4 == 2)
        bytes += "\n# a comment between\n5\n\n" + HostileScan::lines(random, random.bounded(1, 40), {false});
    if (bytes.size() >= 16384)
        bytes.truncate(16383); // below the text stream's block, so broken UTF-8 may go anywhere
    const QString path = writeFile(bytes);
    const int x = random.bounded(4);
    const int y = random.bounded(10) == 0 ? 99 : random.bounded(4);
    QVector<QPointF> expected;
    ScanReadCounts expectedCounts;
    QVERIFY(readScanFileReference(path, x, y, expected, &expectedCounts));
    ScanReadCounts counts;
    const int before = int(seed % 3);
    const QString diff = pointDifference(expected, fast(path, x, y, threaded(chunk, threads, longLine), &counts, before));
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("columns %1 %2, %3").arg(x).arg(y).arg(diff)));
    QCOMPARE(counts.shortLines, expectedCounts.shortLines);
    QCOMPARE(counts.nonNumeric, expectedCounts.nonNumeric);
}

// A file of megabytes on threads with the reader's own chunks, as the window reads one, and with a
// point limit below its lines, which one thread then reads to the limit: the points and store of one
// thread.
void TestFastReader::threadedLargeFile_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<int>("room"); // the points allowed; 0 for the scan's limit

    QByteArray header;
    while (header.size() < 600000)
        header += "# a header line of the kind instruments write, one of many\n";
    QTest::newRow("plain lines") << QByteArray() << 0;
    QTest::newRow("a header of many chunks") << header << 0;
    QTest::newRow("comments between chunks") << (scanLines(20000) + header) << 0;
    QTest::newRow("more lines than room") << QByteArray() << 149000;
}

void TestFastReader::threadedLargeFile()
{
    QFETCH(QByteArray, first);
    QFETCH(int, room);

    const QByteArray bytes = first + scanLines(150000) + "# the end\n\n";
    const QString path = writeFile(bytes);
    const QVector<QPointF> expected = reference(path, 0, 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QVector<QPointF> points;
    FastScanReader::Limits limits;
    limits.threads = 4;
    const FastScanReader::Outcome outcome = room > 0 ? FastScanReader(0, 1, limits).read(file, points, room)
                                                     : FastScanReader(0, 1, limits).read(file, points, PointSink::scanLimit());
    QCOMPARE(outcome, room > 0 ? FastScanReader::Outcome::TooManyPoints : FastScanReader::Outcome::Done);
    const QVector<QPointF> kept = room > 0 ? expected.mid(0, room) : expected;
    const QString diff = pointDifference(kept, points);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(points.capacity(), points.size());
    QCOMPARE(file.pos(), qint64(bytes.size()));
}

namespace {

// Cancels the read at its first report.
class Canceling : public ReadProgress
{
public:
    bool reading(qint64, qint64) override { return false; }
    bool waiting() override { return false; }
};

} // namespace

// Progress hears of a read on threads before any thread reads, so Cancel ends even a short one.
void TestFastReader::canceledOnThreads()
{
    UNIX_ONLY("reads at offsets, which the portable build leaves to one thread");
    const QString path = writeFile(scanLines(50000));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QVector<QPointF> points;
    Canceling progress;
    QCOMPARE(FastScanReader(0, 1, threaded(4096, 4)).read(file, points, PointSink::scanLimit(), &progress),
             FastScanReader::Outcome::Canceled);
    QVERIFY(points.isEmpty());
}

MARLOVEX_TEST_MAIN(TestFastReader)
#include "tst_fastreader.moc"
