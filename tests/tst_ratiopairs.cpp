#include "support/TestMain.h"
#include "ratio/RatioPairs.h"
#include "support/PointDifference.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

QVector<QPointF> reversed(QVector<QPointF> points)
{
    std::reverse(points.begin(), points.end());
    return points;
}

// The pairs as "index:lowX,lowY,highX,highY" items, for comparing in one string.
QString described(const RatioPairs &pairs)
{
    QStringList items;
    for (int k = 0; k < pairs.size(); ++k) {
        const RatioPair p = pairs.at(k);
        items.append(QStringLiteral("%1:%2,%3,%4,%5").arg(p.index).arg(p.lowX).arg(p.lowY).arg(p.highX).arg(p.highY));
    }
    return items.join(QLatin1Char(' '));
}

// A high scan worked by hand: a run of two points at X 20, and a low scan with points before,
// inside, on and past it.
const QVector<QPointF> handHigh{{10, 2}, {20, 4}, {20, 8}, {30, 6}, {40, 1}};
const QVector<QPointF> handLow{{5, 100}, {10, 1}, {15, 6}, {20, 2}, {25, 14},
                               {32.5, 19}, {40, 3}, {41, 50}, {notANumber, 1}};

} // namespace

// Pairs of points of the two scans, by index (the window's way) and by X (interpolating the high
// scan at each low X).
class TestRatioPairs : public QObject
{
    Q_OBJECT

private slots:
    void byIndex_data();
    void byIndex();
    void byX_data();
    void byX();
    void orderErrors_data();
    void orderErrors();
    void byXKeepsPointsBitForBit();
    void byXWalk_data();
    void byXWalk();
};

void TestRatioPairs::byIndex_data()
{
    QTest::addColumn<QVector<QPointF>>("low");
    QTest::addColumn<QVector<QPointF>>("high");
    QTest::addColumn<QString>("pairs");

    QTest::newRow("equal counts") << QVector<QPointF>{{1, 2}, {3, 4}} << QVector<QPointF>{{5, 6}, {7, 8}}
                                  << "0:1,2,5,6 1:3,4,7,8";
    QTest::newRow("longer low") << QVector<QPointF>{{1, 2}, {3, 4}, {9, 9}} << QVector<QPointF>{{5, 6}, {7, 8}}
                                << "0:1,2,5,6 1:3,4,7,8";
    QTest::newRow("longer high") << QVector<QPointF>{{1, 2}} << QVector<QPointF>{{5, 6}, {7, 8}} << "0:1,2,5,6";
    QTest::newRow("empty high") << QVector<QPointF>{{1, 2}} << QVector<QPointF>{} << "";
    // Pairing by index asks nothing of the X values.
    QTest::newRow("any X") << QVector<QPointF>{{3, 1}, {notANumber, 2}} << QVector<QPointF>{{9, 3}, {1, 4}}
                           << "0:3,1,9,3 1:nan,2,1,4";
}

void TestRatioPairs::byIndex()
{
    QFETCH(QVector<QPointF>, low);
    QFETCH(QVector<QPointF>, high);
    QFETCH(QString, pairs);

    const RatioPairs made = RatioPairs::byIndex(low, high);
    QCOMPARE(made.pairing(), RatioPairs::Pairing::ByIndex);
    QCOMPARE(described(made), pairs);
}

void TestRatioPairs::byX_data()
{
    QTest::addColumn<QVector<QPointF>>("low");
    QTest::addColumn<QVector<QPointF>>("high");
    QTest::addColumn<QString>("pairs");

    // By hand: X 10 and 40 are the ends; 15 lies halfway from (10, 2) to (20, 4); at 20 the first
    // point of the run gives 4; 25 lies halfway from (20, 8) to (30, 6); 32.5 a quarter of the
    // way from (30, 6) to (40, 1): 6 - 5/4. X 5 and 41 are outside, NaN is nowhere.
    QTest::newRow("by hand, rising") << handLow << handHigh
                                     << "1:10,1,10,2 2:15,6,15,3 3:20,2,20,4 4:25,14,25,7 5:32.5,19,32.5,4.75 "
                                        "6:40,3,40,1";
    // Falling, the run is (20, 8) then (20, 4): the first in file order now gives 8.
    QTest::newRow("by hand, falling") << handLow << reversed(handHigh)
                                      << "1:10,1,10,2 2:15,6,15,3 3:20,2,20,8 4:25,14,25,7 5:32.5,19,32.5,4.75 "
                                         "6:40,3,40,1";
    QTest::newRow("low in any order") << reversed(handLow) << handHigh
                                      << "2:40,3,40,1 3:32.5,19,32.5,4.75 4:25,14,25,7 5:20,2,20,4 6:15,6,15,3 "
                                         "7:10,1,10,2";
    QTest::newRow("low out of range in between")
        << QVector<QPointF>{{10, 1}, {5, 9}, {20, 2}, {41, 1}, {30, 3}} << handHigh
        << "0:10,1,10,2 2:20,2,20,4 4:30,3,30,6";
    QTest::newRow("one high point") << QVector<QPointF>{{9, 1}, {10, 2}, {11, 3}} << QVector<QPointF>{{10, 5}}
                                    << "1:10,2,10,5";
    QTest::newRow("one X throughout") << QVector<QPointF>{{10, 2}, {11, 3}} << QVector<QPointF>{{10, 5}, {10, 7}}
                                      << "0:10,2,10,5";
    QTest::newRow("empty high") << QVector<QPointF>{{10, 2}} << QVector<QPointF>{} << "";
    QTest::newRow("empty low") << QVector<QPointF>{} << handHigh << "";
    QTest::newRow("infinite low X") << QVector<QPointF>{{infinity, 1}, {-infinity, 2}} << handHigh << "";
    // Near the ends of the range the differences overflow, and far below 1 their product loses
    // its digits: the Y still lies on the line between the neighbours.
    QTest::newRow("X near both ends of the range") << QVector<QPointF>{{0, 1}, {5e307, 1}}
                                                   << QVector<QPointF>{{-1e308, 1}, {1e308, 3}}
                                                   << "0:0,1,0,2 1:5e+307,1,5e+307,2.5";
    QTest::newRow("Y near both ends of the range") << QVector<QPointF>{{5, 1}, {7.5, 1}}
                                                   << QVector<QPointF>{{0, -1e308}, {10, 1e308}}
                                                   << "0:5,1,5,0 1:7.5,1,7.5,5e+307";
    QTest::newRow("X and Y near the ends, falling")
        << QVector<QPointF>{{0, 1}} << QVector<QPointF>{{1.5e308, -1.5e308}, {-1.5e308, 1.5e308}} << "0:0,1,0,0";
    QTest::newRow("a product beyond the range")
        << QVector<QPointF>{{5e199, 1}} << QVector<QPointF>{{0, 0}, {1e200, 1e200}} << "0:5e+199,1,5e+199,5e+199";
    QTest::newRow("a product below the normal range")
        << QVector<QPointF>{{5e-301, 1}} << QVector<QPointF>{{0, 0}, {1e-300, 1e-300}} << "0:5e-301,1,5e-301,5e-301";
    QTest::newRow("high Y not a number")
        << QVector<QPointF>{{15, 1}, {25, 1}} << QVector<QPointF>{{10, notANumber}, {20, 4}, {30, infinity}}
        << "0:15,1,15,nan 1:25,1,25,inf";
}

void TestRatioPairs::byX()
{
    QFETCH(QVector<QPointF>, low);
    QFETCH(QVector<QPointF>, high);
    QFETCH(QString, pairs);

    RatioPairs::OrderError error;
    const std::optional<RatioPairs> made = RatioPairs::byX(low, high, &error);
    QVERIFY2(made, qPrintable(error.message));
    QCOMPARE(made->pairing(), RatioPairs::Pairing::ByX);
    QCOMPARE(described(*made), pairs);
    for (int k = 0; k < made->size(); ++k)
        QVERIFY(sameBits(made->at(k).lowX, made->at(k).highX));
    // Each low point finds its pair, and one without a pair none.
    int k = 0;
    for (int i = 0; i < low.size(); ++i) {
        const bool paired = k < made->size() && made->indexAt(k) == i;
        QCOMPARE(made->positionOf(i), paired ? k : -1);
        k += paired ? 1 : 0;
    }
    QCOMPARE(made->positionOf(-1), -1);
    QCOMPARE(made->positionOf(low.size()), -1);
}

void TestRatioPairs::orderErrors_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");

    QTest::newRow("rises then falls") << QVector<double>{1, 2, 3, 2} << 3
                                      << "X is not monotonic: it rises up to index 2 (3) and falls at index 3 (2)";
    QTest::newRow("falls through a run then rises")
        << QVector<double>{3, 3, 2, 2, 5} << 4
        << "X is not monotonic: it falls up to index 2 (2) and rises at index 4 (5)";
    QTest::newRow("a run first, then both ways")
        << QVector<double>{7, 7, 8, 7.5} << 3
        << "X is not monotonic: it rises up to index 2 (8) and falls at index 3 (7.5)";
    QTest::newRow("NaN") << QVector<double>{1, notANumber, 2} << 1 << "X at index 1 is nan, not a finite number";
    QTest::newRow("infinity") << QVector<double>{1, 2, infinity} << 2 << "X at index 2 is inf, not a finite number";
    QTest::newRow("first point") << QVector<double>{-infinity, 1} << 0 << "X at index 0 is -inf, not a finite number";
    QTest::newRow("rising") << QVector<double>{1, 2, 2, 3} << -1 << "";
    QTest::newRow("falling") << QVector<double>{3, 2, 2, 1} << -1 << "";
    QTest::newRow("one X") << QVector<double>{4, 4, 4} << -1 << "";
    QTest::newRow("empty") << QVector<double>{} << -1 << "";
}

void TestRatioPairs::orderErrors()
{
    QFETCH(QVector<double>, x);
    QFETCH(int, index);
    QFETCH(QString, message);

    QVector<QPointF> high;
    for (const double value : x)
        high.append({value, 1.0});
    const std::optional<RatioPairs::OrderError> broken = RatioPairs::xOrderBreak(high);
    RatioPairs::OrderError error;
    const std::optional<RatioPairs> pairs = RatioPairs::byX({{1, 1}}, high, &error);
    QCOMPARE(bool(broken), index >= 0);
    QCOMPARE(!pairs, index >= 0);
    if (broken) {
        QCOMPARE(broken->index, index);
        QCOMPARE(broken->message, message);
        QCOMPARE(error.index, index);
        QCOMPARE(error.message, message);
    }
}

// A low X equal to a high X takes that point's Y itself, not a value worked out from its
// neighbours, so rounding cannot change it.
void TestRatioPairs::byXKeepsPointsBitForBit()
{
    QVector<QPointF> high;
    for (int i = 0; i < 1000; ++i)
        high.append({8000.0 + 0.1 * i, std::sin(0.37 * i) / 3.0});
    const std::optional<RatioPairs> pairs = RatioPairs::byX(high, high);
    QVERIFY(pairs);
    QCOMPARE(pairs->size(), high.size());
    for (int k = 0; k < pairs->size(); ++k)
        QVERIFY2(sameBits(pairs->at(k).highY, high[k].y()), qPrintable(QString::number(k)));
}

void TestRatioPairs::byXWalk_data()
{
    QTest::addColumn<bool>("rising");  // the high scan's X
    QTest::addColumn<QString>("order"); // the low X's

    for (const bool rising : {true, false}) {
        const QString high = rising ? QStringLiteral("rising high, ") : QStringLiteral("falling high, ");
        for (const char *order : {"rising", "falling", "back and forth", "any"})
            QTest::newRow(qPrintable(high + QLatin1String(order))) << rising << QString::fromLatin1(order);
    }
}

// Each low point finds the same pair in a whole scan, where the high scan is walked on from the
// last low X, as on its own: whether the low X move on in small steps or large leaps, go back,
// fall outside the high scan's range, land on its points and its runs of one X, or are not
// numbers.
void TestRatioPairs::byXWalk()
{
    QFETCH(bool, rising);
    QFETCH(QString, order);

    // A high scan whose X rise unevenly from 0 to about 1000, with runs of equal X.
    std::mt19937_64 random(5);
    QVector<QPointF> high;
    double x = 0.0;
    for (int i = 0; i < 3000; ++i) {
        if (i % 50 != 0)
            x += std::uniform_real_distribution<double>(0.0, 0.7)(random);
        high.append({x, std::uniform_real_distribution<double>(1.0, 2.0)(random)});
    }
    if (!rising)
        high = reversed(high);

    QVector<QPointF> low;
    for (int i = 0; i < 20000; ++i) {
        const bool onAPoint = std::uniform_int_distribution<int>(0, 9)(random) == 0;
        const double at = onAPoint ? high[std::uniform_int_distribution<int>(0, high.size() - 1)(random)].x()
                                   : std::uniform_real_distribution<double>(-20.0, 1020.0)(random);
        low.append({at, 1.0});
    }
    if (order != QLatin1String("any"))
        std::sort(low.begin(), low.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    if (order == QLatin1String("falling"))
        low = reversed(low);
    if (order == QLatin1String("back and forth")) {
        // Rising runs of every length, each starting back below where the last one ended.
        for (int from = 0, length = 1; from < low.size(); from += length, length = length * 3 % 4097)
            std::reverse(low.begin() + from, low.begin() + std::min(from + length, int(low.size())));
        low = reversed(low);
    }
    for (int i = 0; i < low.size(); i += 23)
        low[i].setX(notANumber);

    const std::optional<RatioPairs> pairs = RatioPairs::byX(low, high);
    QVERIFY(pairs);
    // Read pair after pair, as the loops over them do, and each on its own.
    QVector<RatioPair> walked;
    pairs->read([&](auto pairAt) {
        for (PointIndex k = 0; k < pairs->size(); ++k)
            walked.append(pairAt(k));
    });
    int k = 0;
    for (int i = 0; i < low.size(); ++i) {
        const std::optional<RatioPairs> alone = RatioPairs::byX({low[i]}, high);
        QVERIFY(alone);
        if (alone->size() == 0)
            continue;
        QVERIFY2(k < pairs->size(), qPrintable(QString::number(i)));
        QCOMPARE(walked[k].index, i);
        QCOMPARE(pairs->indexAt(k), i);
        QVERIFY2(sameBits(walked[k].highY, alone->at(0).highY), qPrintable(QString::number(i)));
        QVERIFY2(sameBits(pairs->at(k).highY, alone->at(0).highY), qPrintable(QString::number(i)));
        ++k;
    }
    QCOMPARE(k, pairs->size());
    QVERIFY(k > low.size() / 2);
}

MARLOVEX_TEST_MAIN(TestRatioPairs)
#include "tst_ratiopairs.moc"
