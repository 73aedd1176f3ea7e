#include "support/TestMain.h"
#include "ratio/Comparison.h"
#include "ratio/ScanRatio.h"
#include "scan/ScanSet.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

ScanSet loaded(const QVector<QPointF> &points)
{
    ScanSet set;
    set.loaded = true;
    set.points = points;
    return set;
}

Comparison::Request asked(RatioPairs::Pairing pairing, const XWindow &window, bool fallBack)
{
    Comparison::Request request;
    request.pairing = pairing;
    request.window = window;
    request.fallBack = fallBack;
    return request;
}

} // namespace

Q_DECLARE_METATYPE(RatioPairs::Pairing)

// The one comparison of two scans that the window's view, its status bar and marlovex-ratio all
// read: when what it states changes, and how the window's way of asking differs from the command
// line's where pairing by X or the window cannot be had.
class TestComparison : public QObject
{
    Q_OBJECT

private slots:
    void revision();
    void fallingBack_data();
    void fallingBack();
    void pairOf();
    void leftOutAreGaps_data();
    void leftOutAreGaps();
};

// The revision moves with every change the status bar must word again, and only then.
void TestComparison::revision()
{
    ScanSet low = loaded({{1, 2}, {2, 6}, {3, 9}});
    ScanSet high = loaded({{1, 1}, {2, 2}, {3, 1}});
    Comparison compared(low, high);
    const unsigned first = compared.revision();
    QCOMPARE(compared.maximum().pair.index, 2);
    QCOMPARE(compared.revision(), first);

    compared.setRequest(compared.request());
    QCOMPARE(compared.revision(), first);
    compared.setRequest(asked(RatioPairs::Pairing::ByIndex, XWindow(1, 2), false));
    const unsigned windowed = compared.revision();
    QVERIFY(windowed != first);
    QCOMPARE(compared.maximum().pair.index, 1);

    ScanOrigin origin;
    origin.counts.nonNumeric = 4;
    compared.setOrigin(0, origin);
    const unsigned counted = compared.revision();
    QVERIFY(counted != windowed);
    QCOMPARE(compared.doubts().lowCounts.nonNumeric, 4);

    // A load appends; the owner lets go of the shared points first.
    compared.release();
    low.points.append({4, 40});
    high.points.append({4, 1});
    QVERIFY(compared.revision() != counted);
    compared.setRequest(asked(RatioPairs::Pairing::ByIndex, XWindow(), false));
    QCOMPARE(compared.maximum().pair.index, 3);
    low.loaded = false;
    QVERIFY(!compared.paired());
}

void TestComparison::fallingBack_data()
{
    QTest::addColumn<QVector<QPointF>>("high");
    QTest::addColumn<bool>("byX");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("fallBack");
    QTest::addColumn<int>("refused");
    QTest::addColumn<bool>("pairedByX");
    QTest::addColumn<bool>("windowEmpty");
    QTest::addColumn<int>("index"); // of the maximum; -1 for none

    using Refused = Comparison::ByXRefused;
    const QVector<QPointF> rising{{0, 1}, {2, 1}, {4, 2}};
    const QVector<QPointF> turning{{0, 1}, {3, 1}, {2, 2}};
    const QVector<QPointF> beyond{{10, 1}, {12, 1}};
    QTest::newRow("window without a pair, window's way") << rising << false << "7:9" << true << int(Refused::No)
                                                         << false << true << 1;
    QTest::newRow("window without a pair, command line's way") << rising << false << "7:9" << false
                                                               << int(Refused::No) << false << false << -1;
    QTest::newRow("X turns back, window's way") << turning << true << ":" << true << int(Refused::XOrder) << false
                                                << false << 1;
    QTest::newRow("X turns back, command line's way") << turning << true << ":" << false << int(Refused::XOrder)
                                                      << false << false << 1;
    QTest::newRow("no overlap, window's way") << beyond << true << ":" << true << int(Refused::NoOverlap) << false
                                              << false << 1;
    QTest::newRow("no overlap, command line's way") << beyond << true << ":" << false << int(Refused::No) << true
                                                    << false << -1;
    QTest::newRow("by X") << rising << true << ":" << false << int(Refused::No) << true << false << 1;
}

void TestComparison::fallingBack()
{
    QFETCH(QVector<QPointF>, high);
    QFETCH(bool, byX);
    QFETCH(QString, window);
    QFETCH(bool, fallBack);
    QFETCH(int, refused);
    QFETCH(bool, pairedByX);
    QFETCH(bool, windowEmpty);
    QFETCH(int, index);

    const ScanSet low = loaded({{1, 1}, {2, 9}, {3, 2}});
    const ScanSet highScan = loaded(high);
    Comparison compared(low, highScan);
    const std::optional<XWindow> range = XWindow::parse(window);
    QVERIFY(range);
    compared.setRequest(asked(byX ? RatioPairs::Pairing::ByX : RatioPairs::Pairing::ByIndex, *range, fallBack));
    QVERIFY(compared.paired());
    QCOMPARE(int(compared.byXRefused()), refused);
    QCOMPARE(compared.pairs().pairing() == RatioPairs::Pairing::ByX, pairedByX);
    QCOMPARE(compared.windowEmpty(), windowEmpty);
    QCOMPARE(compared.maximum().found, index >= 0);
    if (index >= 0)
        QCOMPARE(compared.maximum().pair.index, index);
}

// Each low point's pair, by X where only some points have one.
void TestComparison::pairOf()
{
    const ScanSet low = loaded({{-1, 1}, {0, 2}, {1, 3}, {7, 4}, {2, 5}, {9, 6}});
    const ScanSet high = loaded({{0, 1}, {4, 2}});
    Comparison compared(low, high);
    compared.setRequest(asked(RatioPairs::Pairing::ByX, XWindow(), false));
    const RatioPairs &pairs = compared.pairs();
    QCOMPARE(pairs.size(), 3);
    for (int i = -1; i <= low.points.size(); ++i) {
        std::optional<RatioPair> expected;
        for (int k = 0; k < pairs.size(); ++k) {
            if (pairs.at(k).index == i)
                expected = pairs.at(k);
        }
        const std::optional<RatioPair> pair = compared.pairOf(i);
        QCOMPARE(bool(pair), bool(expected));
        if (pair)
            QCOMPARE(pair->highY, expected->highY);
    }
}

void TestComparison::leftOutAreGaps_data()
{
    QTest::addColumn<RatioPairs::Pairing>("pairing");
    QTest::addColumn<double>("bound");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<bool>("withinWindow"); // the command line's curves, or the window's
    QTest::addColumn<QVector<bool>>("gaps"); // of the ratio curve's points
    QTest::addColumn<int>("best");           // the maximum's index

    // High Y 1, 0.01, -0.02, 2: its range is 2.02, and 1% of it 0.0202.
    QTest::newRow("a value, by index") << RatioPairs::Pairing::ByIndex << 0.5 << false << false
                                       << QVector<bool>{false, true, true, false} << 3;
    QTest::newRow("a percentage, by index") << RatioPairs::Pairing::ByIndex << 1.0 << true << true
                                            << QVector<bool>{false, true, true, false} << 3;
    QTest::newRow("a percentage, by X") << RatioPairs::Pairing::ByX << 1.0 << true << false
                                        << QVector<bool>{false, true, true, false} << 3;
    QTest::newRow("none left out") << RatioPairs::Pairing::ByIndex << 0.001 << false << true
                                   << QVector<bool>{false, false, false, false} << 1;
}

// A smallest denominator leaves its pairs out of the curves as it leaves them out of the maximum:
// their ratio is NaN, a gap, so that what the painting finds (the ratio's range, its largest value)
// is that of the pairs kept; and a change of the bound makes the curves anew.
void TestComparison::leftOutAreGaps()
{
    QFETCH(RatioPairs::Pairing, pairing);
    QFETCH(double, bound);
    QFETCH(bool, percent);
    QFETCH(bool, withinWindow);
    QFETCH(QVector<bool>, gaps);
    QFETCH(int, best);

    ScanSet low = loaded({{1, 1}, {2, 5}, {3, 2}, {4, 4}});
    ScanSet high = loaded({{1, 1}, {2, 0.01}, {3, -0.02}, {4, 2}});
    Comparison compared(low, high);
    Comparison::Request request = asked(pairing, XWindow(), !withinWindow);
    request.curvesWithinWindow = withinWindow;
    compared.setRequest(request);
    QCOMPARE(compared.findings().ratioMax, 500.0); // every pair, before the bound
    request.minDenominator = bound;
    request.minDenominatorPercent = percent;
    compared.setRequest(request);

    const PlotCurves curves = compared.curves();
    QCOMPARE(compared.findings().pairs, 4);
    double kept = -1e300;
    for (int i = 0; i < 4; ++i) {
        const double r = curves.ratioPair(i).ratio();
        QCOMPARE(std::isnan(r), gaps[i]);
        if (!gaps[i])
            kept = std::max(kept, r);
    }
    QCOMPARE(compared.findings().ratioMax, kept);
    QCOMPARE(compared.maximum().pair.index, best);
    QCOMPARE(compared.markAt(), PointIndex(best));
    QCOMPARE(compared.maximum().leftOut, PointIndex(std::count(gaps.cbegin(), gaps.cend(), true)));

    request.minDenominator.reset();
    compared.setRequest(request);
    QCOMPARE(compared.findings().ratioMax, 500.0);
}

MARLOVEX_TEST_MAIN(TestComparison)
#include "tst_comparison.moc"
