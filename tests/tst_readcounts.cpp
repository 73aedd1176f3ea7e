#include "support/TestMain.h"
#include "scan/FastScanReader.h"
#include "scan/ScanFile.h"
#include "support/HostileScan.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"
#include "support/ScanReader.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

// The counts a reading keeps of what it skipped (short lines) and of the fields it could not take
// as numbers: the fast reader must count exactly what the toolkit's line-by-line pipeline
// counts, and counting must not change a single point.
class TestReadCounts : public QObject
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
    void largeFile();
    void countsAddUp();

private:
    QString writeFile(const QByteArray &bytes);
    // Reads path both ways with counts (the fast way also in tiny blocks, unless told not to);
    // empty, with the counts in counts, when both readers count alike and give the points of a
    // reading without counts, otherwise what differs.
    static QString disagreement(const QString &path, int x, int y, ScanReadCounts &counts, bool tinyBlocks = true);

    ScanFixtures dir;
    int fileCount = 0;
};

void TestReadCounts::initTestCase()
{
    QVERIFY(dir.isValid());
}

QString TestReadCounts::writeFile(const QByteArray &bytes)
{
    return dir.write(QStringLiteral("scan%1.dat").arg(fileCount++), bytes);
}

QString TestReadCounts::disagreement(const QString &path, int x, int y, ScanReadCounts &counts, bool tinyBlocks)
{
    ScanReadCounts reference;
    QVector<QPointF> referencePoints;
    if (!readScanFileReference(path, x, y, referencePoints, &reference))
        return QStringLiteral("cannot read ") + path;
    const QString plain = pointDifference(readReferencePoints(path, x, y), referencePoints);
    if (!plain.isEmpty())
        return QStringLiteral("counting changed the reference's points: ") + plain;

    // The fast reader as programs use it, and with blocks and lines so small that every line is
    // taken in pieces, as a line longer than a mebibyte is.
    for (const bool tiny : {false, true}) {
        if (tiny && !tinyBlocks)
            break;
        ScanReadCounts fast;
        QVector<QPointF> fastPoints;
        if (tiny) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                return QStringLiteral("cannot open ") + path;
            FastScanReader reader(x, y, FastScanReader::Limits{7, 5});
            reader.setCounts(&fast);
            reader.read(file, fastPoints);
        } else {
            ScanFile file(x, y);
            file.setCounts(&fast);
            if (file.read(path, fastPoints) != ScanFile::Status::Read)
                return QStringLiteral("cannot read ") + path;
        }
        const QString how = tiny ? QStringLiteral("in tiny blocks") : QStringLiteral("as a file");
        const QString diff = pointDifference(referencePoints, fastPoints);
        if (!diff.isEmpty())
            return QStringLiteral("the fast reader's points differ %1: %2").arg(how, diff);
        if (fast.nonNumeric != reference.nonNumeric || fast.shortLines != reference.shortLines)
            return QStringLiteral("columns %1 %2: the reference counts %3 non-numeric fields and %4 short lines, the "
                                  "fast reader %5 %6 and %7")
                .arg(x)
                .arg(y)
                .arg(reference.nonNumeric)
                .arg(reference.shortLines)
                .arg(how)
                .arg(fast.nonNumeric)
                .arg(fast.shortLines);
    }
    counts = reference;
    return QString();
}

void TestReadCounts::fixtures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<qint64>("nonNumeric");
    QTest::addColumn<qint64>("shortLines");

    QTest::newRow("plain") << QByteArray("# header\n1 2\n3 4\n") << 0 << 1 << 0LL << 0LL;
    QTest::newRow("empty lines and comments are not short")
        << QByteArray("\n   \n\t\r\n  # energy\n#1\n#\n1 2\n") << 0 << 1 << 0LL << 0LL;
    QTest::newRow("text that is no number")
        << QByteArray("1.5e3 abc\n! !\n1,5 2\n0x10 1e\n- .\n") << 0 << 1 << 8LL << 0LL;
    QTest::newRow("names are numbers") << QByteArray("nan inf\n-inf NaN\n+1 1.\n") << 0 << 1 << 0LL << 0LL;
    QTest::newRow("other columns are not looked at") << QByteArray("1 2 abc\n3 4 !\n") << 0 << 1 << 0LL << 0LL;
    // Too small for a double reads as 0 and is counted; too large reads as an infinity and is not.
    QTest::newRow("underflow counts, overflow does not")
        << QByteArray("1e-400 1e400\n-1e-400 -1e400\n4e-320 0e7\n") << 0 << 1 << 2LL << 0LL;
    QTest::newRow("a field both X and Y counts once") << QByteArray("abc 1\n2 3\n") << 0 << 0 << 1LL << 0LL;
    QTest::newRow("short for the length test") << QByteArray("5\n 7 \n1 2\n") << 0 << 1 << 0LL << 2LL;
    QTest::newRow("short for the fields")
        << QByteArray("5\n1234\n10 20 30\n1 2 3 4\nab cd\n") << 0 << 3 << 0LL << 4LL;
    QTest::newRow("crlf and lone cr") << QByteArray("1 x\r\n2\r\n3 4\r") << 0 << 1 << 1LL << 1LL;
    QTest::newRow("long fields")
        << QByteArray("1" + QByteArray(1200, '7') + " " + QByteArray(1200, 'z') + "\n") << 0 << 1 << 1LL << 0LL;
    // Fields longer than a number's head, taken in pieces: text, a number too small for a double,
    // zeros and a number.
    QTest::newRow("long fields in pieces")
        << QByteArray("1" + QByteArray(100, '2') + "e-500 " + QByteArray(100, '0') + "\n" + QByteArray(100, '9')
                      + " 1" + QByteArray(90, 'x') + "\n")
        << 0 << 1 << 2LL << 0LL;
    QTest::newRow("a line longer than a mebibyte")
        << QByteArray("abc " + QByteArray("1 ").repeated(600000) + "\n5\n") << 0 << 1 << 1LL << 1LL;
    QTest::newRow("nul bytes") << QByteArray("1\0 2\n3 4\0\n\0\n", 12) << 0 << 1 << 2LL << 1LL;
    QTest::newRow("non-ascii lines")
        << QByteArray("\xCE\xB1 2\n1\xC2\xA0x\n\xC2\xA0\n\xE2\x88\x92" "5\n\xE2\x88\x92" "5 6\n") << 0 << 1 << 2LL
        << 1LL;
    QTest::newRow("invalid utf-8") << QByteArray("1\xFF 2\n3 \xC3\n\xE3\x81\n7 8\n") << 0 << 1 << 2LL << 1LL;
    QTest::newRow("utf-16 file")
        << QByteArray("\xFF\xFE" "a\0 \0" "1\0\n\0" "5\0\n\0", 14) << 0 << 1 << 1LL << 1LL;
    QTest::newRow("empty file") << QByteArray() << 0 << 1 << 0LL << 0LL;
}

void TestReadCounts::fixtures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(qint64, nonNumeric);
    QFETCH(qint64, shortLines);

    ScanReadCounts counts;
    const QString diff = disagreement(writeFile(bytes), x, y, counts);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(counts.nonNumeric, nonNumeric);
    QCOMPARE(counts.shortLines, shortLines);
}

void TestReadCounts::realScans_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<qint64>("shortLines");

    QTest::newRow("10K, its two columns") << QStringLiteral("cu_metal_10K.xdi") << 0 << 1 << 0LL;
    QTest::newRow("10K, a third column it lacks") << QStringLiteral("cu_metal_10K.xdi") << 0 << 2 << 612LL;
    QTest::newRow("rt, energy and mutrans") << QStringLiteral("cu_metal_rt.xdi") << 0 << 3 << 0LL;
    QTest::newRow("rt, a fifth column it lacks") << QStringLiteral("cu_metal_rt.xdi") << 4 << 1 << 408LL;
}

void TestReadCounts::realScans()
{
    QFETCH(QString, name);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(qint64, shortLines);

    ScanReadCounts counts;
    const QString diff = disagreement(QDir(QStringLiteral(MARLOVEX_TEST_DATA)).filePath(name), x, y, counts);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(counts.nonNumeric, 0LL);
    QCOMPARE(counts.shortLines, shortLines);
}

void TestReadCounts::generatedFiles_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 120; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestReadCounts::generatedFiles()
{
    QFETCH(quint32, seed);

    QRandomGenerator random(seed);
    const QString path = writeFile(HostileScan::lines(random, random.bounded(1, 60)));
    const int x = random.bounded(4);
    const int y = random.bounded(4);
    ScanReadCounts counts;
    const QString diff = disagreement(path, x, y, counts);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// A large file of plain blocks, read without per-line checks, with short lines and non-numeric
// fields among them: every one counted.
void TestReadCounts::largeFile()
{
    QByteArray bytes;
    bytes.reserve(13 * 1024 * 1024);
    qint64 shortLines = 0;
    qint64 nonNumeric = 0;
    for (qint64 line = 0; bytes.size() < 12 * 1024 * 1024; ++line) {
        if (line % 97 == 0) {
            bytes += "7\n";
            ++shortLines;
        } else if (line % 89 == 0) {
            bytes += QByteArray::number(line) + " abc 3\n";
            ++nonNumeric;
        } else {
            bytes += QByteArray::number(8800 + line * 0.001, 'f', 4) + '\t' + QByteArray::number(line % 1000) + '\n';
        }
    }
    const QString path = writeFile(bytes);
    ScanReadCounts counts;
    const QString diff = disagreement(path, 0, 1, counts, false);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(counts.shortLines, shortLines);
    QCOMPARE(counts.nonNumeric, nonNumeric);
}

void TestReadCounts::countsAddUp()
{
    const QString path = writeFile("1 a\n2\n");
    ScanReadCounts counts;
    QVector<QPointF> points;
    ScanFile file(0, 1);
    file.setCounts(&counts);
    QCOMPARE(file.read(path, points), ScanFile::Status::Read);
    QCOMPARE(file.read(path, points), ScanFile::Status::Read);
    QCOMPARE(points.size(), 2);
    QCOMPARE(counts.nonNumeric, 2LL);
    QCOMPARE(counts.shortLines, 2LL);

    // A read that appends nothing adds nothing.
    ScanFile::setPointLimit(2);
    const ScanFile::Status status = file.read(path, points);
    ScanFile::setPointLimit(0);
    QCOMPARE(status, ScanFile::Status::TooManyPoints);
    QCOMPARE(points.size(), 2);
    QCOMPARE(counts.nonNumeric, 2LL);
    QCOMPARE(counts.shortLines, 2LL);
}

MARLOVEX_TEST_MAIN(TestReadCounts)
#include "tst_readcounts.moc"
