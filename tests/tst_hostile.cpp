#include "support/TestMain.h"
#include "plot/view/ScanView.h"
#include "ratio/PlotFindings.h"
#include "scan/panel/ScanBase.h"
#include "support/HostileScan.h"
#include "support/PanelDriver.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"
#include "support/ScanReader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>


// Files a user may pick by mistake, or that changed under the dialog, loaded through the panel
// as a user loads them. None may crash the program; each leaves its scan set exactly as the
// toolkit's line-by-line pipeline would make it, or untouched when the file does not open; and
// the other scan still loads and is painted with its ratio maximum afterwards.

namespace {

using Points = QVector<QPointF>;

enum class Kind {
    Bytes,     // a file holding the row's bytes
    BigLine,   // the file of one 50 MB line made once for the whole test
    Folder,    // the name of a folder
    Deleted,   // a file removed after it was chosen, before it is read
    EmptyName, // no name at all
};

// A file the dialog offers and that reads fine: the scan the hostile one is paired with.
const QByteArray goodScan = "# energy counts\n1 10\n2 40\n3 20\n4 10\n";

QByteArray utf16le(const QString &text, bool bom)
{
    QByteArray bytes = bom ? QByteArray("\xff\xfe") : QByteArray();
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xff);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// A real binary file: a small image in PNG, with its NUL bytes, CR LF and compressed data.
QByteArray pngImage()
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) & 0xff));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// 100000 columns on each line; the field in column c of line l is l * 100000 + c, so a wrong
// column shows in the value.
QByteArray manyColumns(int lines)
{
    QByteArray bytes;
    for (int l = 1; l <= lines; ++l) {
        for (int c = 0; c < 100000; ++c) {
            bytes += QByteArray::number(qint64(l) * 100000 + c);
            bytes += c % 7 == 6 ? '\t' : ' ';
        }
        bytes += '\n';
    }
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hostileFile_data();
    void hostileFile();

private:
    QString write(const QString &name, const QByteArray &bytes) { return dir.write(name, bytes); }

    ScanFixtures dir;
    QString bigLinePath;
};

void TestHostile::initTestCase()
{
    QVERIFY(dir.isValid());
    // The panel logs every point of a set after each load; the big files would flood the log.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    // One line of 50 MB and no line end: a number, then a single field of 50 million digits,
    // too long for any quick path and far beyond the range of a double.
    QByteArray line;
    line.reserve(50 * 1024 * 1024 + 8);
    line += "1.25 ";
    line += QByteArray(50 * 1024 * 1024, '9');
    bigLinePath = write(QStringLiteral("one-line.dat"), line);
    QVERIFY(!bigLinePath.isEmpty());
}

void TestHostile::cleanupTestCase()
{
    QLoggingCategory::setFilterRules(QString());
}

void TestHostile::hostileFile_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("xColumn");
    QTest::addColumn<int>("yColumn");
    QTest::addColumn<int>("fno"); // the scan the hostile file goes into; the good one takes the other

    // Below the toolkit's 16 KiB read block, the size from which it decodes a broken UTF-8
    // sequence at the block's end inconsistently.
    QRandomGenerator random(9);
    QTest::newRow("random bytes with NUL") << Kind::Bytes << HostileScan::bytes(random, 12000) << 0 << 1 << 0;
    QTest::newRow("digits and NUL bytes")
        << Kind::Bytes << QByteArray("1\0 2\n\0\0\0\n3 4\0\n\0" "5 6\n7\0" "8 9\n", 24) << 0 << 1 << 1;
    QTest::newRow("PNG image") << Kind::Bytes << pngImage() << 0 << 1 << 0;
    QTest::newRow("one 50 MB line") << Kind::BigLine << QByteArray() << 0 << 1 << 0;
    QTest::newRow("100000 columns, Y 99") << Kind::Bytes << manyColumns(3) << 0 << 99 << 1;
    QTest::newRow("100000 columns, X 99") << Kind::Bytes << manyColumns(2) << 99 << 5 << 0;
    QTest::newRow("folder") << Kind::Folder << QByteArray() << 0 << 1 << 0;
    QTest::newRow("deleted after choosing") << Kind::Deleted << goodScan << 0 << 1 << 1;
    QTest::newRow("empty name") << Kind::EmptyName << QByteArray() << 0 << 1 << 0;
    QTest::newRow("UTF-16 with BOM")
        << Kind::Bytes << utf16le(QStringLiteral("# x\ty\r\n1\t2\r\n3 4\r\n5\u00a06\r\n"), true) << 0 << 1 << 1;
    QTest::newRow("UTF-16 without BOM") << Kind::Bytes << utf16le(QStringLiteral("1 2\r\n3 4\r\n"), false) << 0 << 1
                                        << 0;
    QTest::newRow("last line cut in a UTF-8 sequence")
        << Kind::Bytes << QByteArray("1 2\n3 4 \xe2\x82\xac\n5 6\xe2\x82") << 0 << 1 << 1;
    QTest::newRow("last line cut after its first byte") << Kind::Bytes << QByteArray("7 8\n9 \xf0") << 0 << 1 << 0;
}

void TestHostile::hostileFile()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(int, xColumn);
    QFETCH(int, yColumn);
    QFETCH(int, fno);

    QString path;
    switch (kind) {
    case Kind::Bytes:
    case Kind::Deleted:
        path = write(QStringLiteral("hostile.dat"), bytes);
        break;
    case Kind::BigLine:
        path = bigLinePath;
        break;
    case Kind::Folder:
        path = dir.path();
        break;
    case Kind::EmptyName:
        break;
    }
    const int other = 1 - fno;
    const QString good = write(QStringLiteral("good.dat"), goodScan);

    ScanBase panel(nullptr);
    const PanelDriver driver(panel);
    driver.chooser(fno, 0)->setValue(xColumn);
    driver.chooser(fno, 1)->setValue(yColumn);
    if (kind == Kind::Deleted)
        QVERIFY(QFile::remove(path));

    Points expected;
    const bool opens = readScanFileReference(path, xColumn, yColumn, expected);
    QCOMPARE(opens, kind == Kind::Bytes || kind == Kind::BigLine);
    if (!opens)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot open scan file")));
    driver.load(fno, path);
    QCOMPARE(panel.scanSet(fno).loaded, opens);
    const QString diff = pointDifference(expected, panel.scanSet(fno).points);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    // The window goes on: the other scan loads, and painting both reports their ratio maximum.
    driver.load(other, good);
    QVERIFY(panel.scanSet(other).loaded);
    QCOMPARE(panel.scanSet(other).points.size(), 4);
    QVERIFY(!driver.view()->grab().isNull()); // paints at the size the panel's layout gives it

    const PlotFindings found = PlotFindings::of(panel.scanSet(0), panel.scanSet(1));
    const QString maxP = driver.labels().value(0);
    if (found.hasMax)
        QCOMPARE(maxP, QString::number(found.best));
    else
        QCOMPARE(maxP, QStringLiteral("0")); // nothing to report yet
}

MARLOVEX_TEST_MAIN(TestHostile)
#include "tst_hostile.moc"
