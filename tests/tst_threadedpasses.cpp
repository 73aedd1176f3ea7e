#include "support/TestMain.h"
#include "platform/WorkThreads.h"
#include "ratio/RatioDiagnostics.h"
#include "ratio/RatioMaximum.h"
#include "ratio/RatioPairs.h"
#include "support/PointDifference.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

// The passes over a comparison's points that run on threads give exactly what one thread gives:
// the pairs by X, the maximum (the first of equal ratios, across the parts' edges too), the doubts'
// ranges, counts, the largest X gap and the median X step, and where a high scan's X breaks.
class TestThreadedPasses : public QObject
{
    Q_OBJECT

private slots:
    void sameAsOneThread_data();
    void sameAsOneThread();
    void orderBreakSameAsOneThread_data();
    void orderBreakSameAsOneThread();
};

namespace {

// Scans of count points whose Y take few values, so that ratios tie across every part, with NaN,
// infinities and zeros among them where asked.
QVector<QPointF> scan(QRandomGenerator &random, int count, bool odd, double step)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double specials[] = {qQNaN(), inf, -inf, 0.0, -0.0, 1e-12};
    QVector<QPointF> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        double x = 8000 + i * step + (random.bounded(7) == 0 ? random.generateDouble() * step : 0.0);
        double y = double(random.bounded(1, 20));
        if (odd && random.bounded(50) == 0)
            y = specials[random.bounded(6)];
        if (odd && random.bounded(500) == 0)
            x = specials[random.bounded(3)];
        points.append(QPointF(x, y));
    }
    return points;
}

QString compared(const RatioDiagnostics &a, const RatioDiagnostics &b)
{
    const auto same = [](double p, double q) { return sameBits(p, q); };
    if (!same(a.maxXGap, b.maxXGap) || a.maxXGapIndex != b.maxXGapIndex)
        return QStringLiteral("largest X gap %1 at %2, not %3 at %4")
            .arg(b.maxXGap).arg(b.maxXGapIndex).arg(a.maxXGap).arg(a.maxXGapIndex);
    if (!same(a.xTolerance, b.xTolerance))
        return QStringLiteral("X tolerance %1, not %2").arg(b.xTolerance).arg(a.xTolerance);
    if (!same(a.highYRange, b.highYRange) || a.smallDenominator != b.smallDenominator)
        return QStringLiteral("Y range %1, not %2").arg(b.highYRange).arg(a.highYRange);
    if (a.lowNonFinite != b.lowNonFinite || a.highNonFinite != b.highNonFinite)
        return QStringLiteral("points not finite differ");
    if (a.pairedAtDifferentX != b.pairedAtDifferentX || !same(a.xGap, b.xGap) || !same(a.lowY, b.lowY)
        || !same(a.highY, b.highY))
        return QStringLiteral("the doubts at the maximum differ");
    return QString();
}

} // namespace

void TestThreadedPasses::sameAsOneThread_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("odd");   // NaN, infinities and zeros among the values
    QTest::addColumn<bool>("byX");
    QTest::addColumn<bool>("window"); // an X window and a smallest denominator

    for (quint32 seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %u", seed) << seed << (seed % 2 == 0) << (seed % 4 >= 2) << (seed > 4);
}

void TestThreadedPasses::sameAsOneThread()
{
    QFETCH(quint32, seed);
    QFETCH(bool, odd);
    QFETCH(bool, byX);
    QFETCH(bool, window);

    QRandomGenerator random(seed);
    // Enough points for several parts of every pass.
    QVector<QPointF> low = scan(random, 300000 + int(seed), odd, 0.01);
    QVector<QPointF> high = scan(random, 290000, false, 0.0103);
    if (byX && odd) {
        // Low X out of the high scan's range in between, so that the paired points are listed.
        for (int i = 1000; i < low.size(); i += 5000)
            low[i].setX(-1.0);
    }
    const XWindow within = window ? XWindow(8100, 10500) : XWindow();
    const std::optional<double> least = window ? std::optional<double>(3.0) : std::nullopt;

    std::optional<RatioPairs> pairs[2];
    RatioMaximum maxima[2];
    RatioDiagnostics doubts[2];
    for (int i = 0; i < 2; ++i) {
        const WorkThreads::Bound threads(i == 0 ? 1 : 7);
        pairs[i] = byX ? RatioPairs::byX(low, high) : RatioPairs::byIndex(low, high);
        QVERIFY(pairs[i]);
        maxima[i] = RatioMaximum::of(*pairs[i], within, least);
        doubts[i] = RatioDiagnostics::of(*pairs[i], maxima[i], within);
    }
    QCOMPARE(pairs[1]->size(), pairs[0]->size());
    for (PointIndex k = 0; k < pairs[0]->size(); ++k)
        QCOMPARE(pairs[1]->indexAt(k), pairs[0]->indexAt(k));
    QVERIFY(maxima[0].found);
    QCOMPARE(maxima[1].position, maxima[0].position);
    QCOMPARE(maxima[1].inWindow, maxima[0].inWindow);
    QCOMPARE(maxima[1].leftOut, maxima[0].leftOut);
    QCOMPARE(maxima[1].numeric, maxima[0].numeric);
    QVERIFY(sameBits(maxima[1].ratio, maxima[0].ratio));
    const QString diff = compared(doubts[0], doubts[1]);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestThreadedPasses::orderBreakSameAsOneThread_data()
{
    QTest::addColumn<bool>("rising");
    QTest::addColumn<int>("flatFirst"); // points of one X the scan starts with
    QTest::addColumn<int>("turnAt");    // where X turns back, -1 for nowhere
    QTest::addColumn<int>("notFiniteAt"); // where X is NaN, -1 for nowhere
    QTest::addColumn<int>("breakAt");

    QTest::newRow("rising, turns late") << true << 0 << 250001 << -1 << 250001;
    QTest::newRow("falling, turns early") << false << 0 << 40000 << -1 << 40000;
    QTest::newRow("NaN before the turn") << true << 0 << 150001 << 150000 << 150000;
    QTest::newRow("turn before the NaN") << false << 0 << 100000 << 250000 << 100000;
    QTest::newRow("a long run of one X first") << true << 120000 << 180000 << -1 << 180000;
    QTest::newRow("NaN within the first run") << true << 120000 << -1 << 90000 << 90000;
    QTest::newRow("monotonic") << false << 5 << -1 << -1 << -1;
}

// The high scan's X checked on threads breaks where one thread finds the break, with the same
// words: the first X that is no number or turns back, after runs of equal X too.
void TestThreadedPasses::orderBreakSameAsOneThread()
{
    QFETCH(bool, rising);
    QFETCH(int, flatFirst);
    QFETCH(int, turnAt);
    QFETCH(int, notFiniteAt);
    QFETCH(int, breakAt);

    QVector<QPointF> high;
    double x = 0.0;
    for (int i = 0; i < 300000; ++i) {
        // Steps of 0 now and then: runs of equal X throughout.
        if (i >= flatFirst && i % 3 != 0)
            x += rising ? 0.5 : -0.5;
        high.append(QPointF(i == turnAt ? x - (rising ? 7 : -7) : x, 1.0));
    }
    if (notFiniteAt >= 0)
        high[notFiniteAt].setX(qQNaN());
    std::optional<RatioPairs::OrderError> found[2];
    for (int i = 0; i < 2; ++i) {
        const WorkThreads::Bound threads(i == 0 ? 1 : 7);
        found[i] = RatioPairs::xOrderBreak(high);
    }
    QCOMPARE(bool(found[0]), breakAt >= 0);
    QCOMPARE(bool(found[1]), bool(found[0]));
    if (!found[0])
        return;
    QCOMPARE(found[0]->index, breakAt);
    QCOMPARE(found[1]->index, found[0]->index);
    QCOMPARE(found[1]->message, found[0]->message);
}

MARLOVEX_TEST_MAIN(TestThreadedPasses)
#include "tst_threadedpasses.moc"
