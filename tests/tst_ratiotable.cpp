#include "support/TestMain.h"
#include "ratio/JsonText.h"
#include "ratio/RatioPairs.h"
#include "ratio/RatioTable.h"
#include "scan/ColumnNames.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// The text the JSON output writes for the number; on Qt 5, whose QJsonDocument that output
// copies, the same as QJsonDocument's.
QByteArray jsonText(double value)
{
    const QByteArray array = JsonText::compact(QJsonArray{value});
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    if (array != QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        return QByteArrayLiteral("not as QJsonDocument writes it");
#endif
    return array.mid(1, array.size() - 2);
}

double fromBits(quint64 bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A device whose writes fail after a number of bytes, as a full disk does.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 room)
        : room(room)
    {
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        if (size > room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        room -= size;
        return size;
    }

private:
    qint64 room;
};

QByteArray tableOf(const RatioPairs &pairs)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!RatioTable::write(buffer, pairs))
        qWarning("the table was not written");
    return buffer.data();
}

} // namespace

// The ratio curve as tab-separated text: numbers as the JSON output writes them, read back to the
// same bits, and a header that names the columns.
class TestRatioTable : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void numbersAsJsonWritesThem();
    void jsonObjects_data();
    void jsonObjects();
    void tables_data();
    void tables();
    void readsBackAsScans();
    void failedWrites_data();
    void failedWrites();
};

void TestRatioTable::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("decimal") << 9131.478 << QByteArray("9131.478");
    QTest::newRow("shortest that reads back") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
    QTest::newRow("third") << 1.0 / 3 << QByteArray("0.3333333333333333");
    QTest::newRow("small") << 1e-5 << QByteArray("1e-05");
    QTest::newRow("whole") << 1e6 << QByteArray("1000000");
    QTest::newRow("whole and large") << 1152921504606846976.0 << QByteArray("1152921504606847000");
    QTest::newRow("past 2^64") << 1e20 << QByteArray("1e+20");
    QTest::newRow("negative whole") << -5.0 << QByteArray("-5");
    QTest::newRow("smallest subnormal") << 5e-324 << QByteArray("5e-324");
    QTest::newRow("largest") << 1.7976931348623157e308 << QByteArray("1.7976931348623157e+308");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("negative zero") << -0.0 << QByteArray("-0");
    QTest::newRow("NaN") << notANumber << QByteArray("nan");
    QTest::newRow("infinity") << infinity << QByteArray("inf");
    QTest::newRow("minus infinity") << -infinity << QByteArray("-inf");
}

void TestRatioTable::numbers()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);

    QCOMPARE(RatioTable::number(value), text);
    // The reader reads it back to the same bits (any NaN reads as the toolkit's one NaN).
    const double back = QString::fromLatin1(text).toDouble();
    QVERIFY2(sameBits(back, value) || (std::isnan(back) && std::isnan(value)), text.constData());
}

// Every finite number as the JSON output writes it, negative zero apart, and reading back to the
// same bits: doubles of any bit pattern, whole numbers and short decimals.
void TestRatioTable::numbersAsJsonWritesThem()
{
    QRandomGenerator random(15);
    for (int i = 0; i < 30000; ++i) {
        double value;
        switch (i % 3) {
        case 0:
            value = fromBits(random.generate64());
            break;
        case 1:
            value = std::ldexp(double(qint64(random.generate64() >> random.bounded(64))), random.bounded(-8, 12))
                * (random.bounded(2) ? 1 : -1);
            break;
        default:
            value = double(random.bounded(-1000000, 1000000)) * std::pow(10.0, random.bounded(-30, 30));
            break;
        }
        if (!std::isfinite(value) || value == 0.0)
            continue;
        const QByteArray text = RatioTable::number(value);
        QCOMPARE(text, jsonText(value));
        QVERIFY2(sameBits(QString::fromLatin1(text).toDouble(), value), text.constData());
    }
}

void TestRatioTable::jsonObjects_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("members in key order")
        << QJsonObject{{QStringLiteral("z"), 1}, {QStringLiteral("a"), true}, {QStringLiteral("m"), QJsonValue()}}
        << QByteArray(R"({"a":true,"m":null,"z":1})");
    QTest::newRow("numbers") << QJsonObject{{QStringLiteral("big"), -7.06104e16}, {QStringLiteral("x"), 8981.5},
                                            {QStringLiteral("nan"), std::nan("")}, {QStringLiteral("i"), qint64(1) << 40}}
                             << QByteArray(R"({"big":-70610400000000000,"i":1099511627776,"nan":null,"x":8981.5})");
    QTest::newRow("escapes") << QJsonObject{{QStringLiteral("s"), QStringLiteral("\"\\/\b\f\n\r\t\x01\x1f\x7f")}}
                             << QByteArray(R"({"s":"\"\\/\b\f\n\r\t\u0001\u001f)" "\x7f" R"("})");
    QTest::newRow("text beyond ASCII") << QJsonObject{{QStringLiteral("s"), QString::fromUtf8("\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80")}}
                                       << QByteArray("{\"s\":\"\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80\"}");
    QString kept = QStringLiteral("high.dat");
    kept.insert(4, QChar(0xDCFF)); // a file name's byte 0xff, kept
    kept.append(QChar(0xD800));    // a high surrogate with nothing after it
    QTest::newRow("units that are no character") << QJsonObject{{QStringLiteral("low"), kept}}
                                                  << QByteArray(R"({"low":"high\udcff.dat\ud800"})");
    QTest::newRow("nested") << QJsonObject{{QStringLiteral("o"), QJsonObject{{QStringLiteral("k"), QJsonArray{1, QStringLiteral("v")}}}}}
                            << QByteArray(R"({"o":{"k":[1,"v"]}})");
}

// Objects as the JSON output writes them, Qt 5's QJsonDocument byte for byte on either toolkit.
void TestRatioTable::jsonObjects()
{
    QFETCH(QJsonObject, object);
    QFETCH(QByteArray, json);

    QCOMPARE(JsonText::compact(object), json);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCOMPARE(QJsonDocument(object).toJson(QJsonDocument::Compact), json);
#endif
}

void TestRatioTable::tables_data()
{
    QTest::addColumn<bool>("byX");
    QTest::addColumn<QByteArray>("table");

    // Ratios: 1/2, 3/0 with the floor (3e10), NaN/4, 7/8 by index; by X the high scan is
    // interpolated at 0.5 between (0, 2) and (1, 0), and 2 and 3 are past its end.
    QTest::newRow("by index") << false
                              << QByteArray("# index\tlowX\tlowY\thighX\thighY\tratio\n"
                                            "0\t0\t1\t0\t2\t0.5\n"
                                            "1\t0.5\t3\t1\t0\t30000000000\n"
                                            "2\t2\tnan\t2\t4\tnan\n");
    QTest::newRow("by X") << true
                          << QByteArray("# index\tlowX\tlowY\thighX\thighY\tratio\n"
                                        "0\t0\t1\t0\t2\t0.5\n"
                                        "1\t0.5\t3\t0.5\t1\t3\n"
                                        "2\t2\tnan\t2\t4\tnan\n");
}

void TestRatioTable::tables()
{
    QFETCH(bool, byX);
    QFETCH(QByteArray, table);

    const QVector<QPointF> low{{0, 1}, {0.5, 3}, {2, notANumber}, {9, 7}};
    const QVector<QPointF> high{{0, 2}, {1, 0}, {2, 4}};
    const std::optional<RatioPairs> pairs = byX ? RatioPairs::byX(low, high) : RatioPairs::byIndex(low, high);
    QVERIFY(pairs);
    QCOMPARE(tableOf(*pairs), table);
}

// A table large enough to be written in several blocks is a scan file: the reader gets every
// column back bit for bit and the header names the columns.
void TestRatioTable::readsBackAsScans()
{
    QRandomGenerator random(4);
    QVector<QPointF> low, high;
    for (int i = 0; i < 20000; ++i) {
        low.append({8000 + 0.25 * i + random.generateDouble(), random.generateDouble() * 3});
        high.append({8000 + 0.25 * i, random.generateDouble() - 0.5});
    }
    low[5].setY(-0.0);
    high[6].setY(0.0);
    const RatioPairs pairs = RatioPairs::byIndex(low, high);
    const QByteArray table = tableOf(pairs);
    QVERIFY(table.size() > 4 * (1 << 16));
    ScanFixtures dir;
    const QString path = dir.write(QStringLiteral("table.tsv"), table);

    QVector<QPointF> lowBack = readScanFilePoints(path, 1, 2);
    QVector<QPointF> highBack = readScanFilePoints(path, 3, 4);
    QString diff = pointDifference(low, lowBack);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    diff = pointDifference(high, highBack);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    const QVector<QPointF> ratios = readScanFilePoints(path, 0, 5);
    for (int i = 0; i < ratios.size(); ++i)
        QVERIFY(ratios[i].x() == i && sameBits(ratios[i].y(), scanRatio(low[i].y(), high[i].y())));

    ColumnNames names;
    QCOMPARE(ColumnNames::readFile(path, names), ColumnNames::FileStatus::Read);
    QCOMPARE(names.listing(), QStringLiteral("0 index, 1 lowX, 2 lowY, 3 highX, 4 highY, 5 ratio"));
}

void TestRatioTable::failedWrites_data()
{
    QTest::addColumn<qint64>("room");
    QTest::newRow("not even the header") << qint64(0);
    QTest::newRow("in the first block") << qint64(1000);
    QTest::newRow("in a later block") << qint64(200000);
}

void TestRatioTable::failedWrites()
{
    QFETCH(qint64, room);

    QVector<QPointF> points;
    for (int i = 0; i < 20000; ++i)
        points.append({double(i), 1.5});
    FullDevice device(room);
    QVERIFY(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QVERIFY(!RatioTable::write(device, RatioPairs::byIndex(points, points)));
    QCOMPARE(device.errorString(), QStringLiteral("No space left on device"));
}

MARLOVEX_TEST_MAIN(TestRatioTable)
#include "tst_ratiotable.moc"
