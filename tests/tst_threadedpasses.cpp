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
// the maximum (the first of equal ratios, across the parts' edges too), the doubts' ranges, counts,
// the largest X gap and the median X step.
class TestThreadedPasses : public QObject
{
    Q_OBJECT

private slots:
    void sameAsOneThread_data();
    void sameAsOneThread();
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
    const QVector<QPointF> low = scan(random, 300000 + int(seed), odd, 0.01);
    QVector<QPointF> high = scan(random, 290000, false, 0.0103);
    const std::optional<RatioPairs> pairs = byX ? RatioPairs::byX(low, high) : RatioPairs::byIndex(low, high);
    QVERIFY(pairs);
    const XWindow within = window ? XWindow(8100, 10500) : XWindow();
    const std::optional<double> least = window ? std::optional<double>(3.0) : std::nullopt;

    RatioMaximum maxima[2];
    RatioDiagnostics doubts[2];
    for (int i = 0; i < 2; ++i) {
        const WorkThreads::Bound threads(i == 0 ? 1 : 7);
        maxima[i] = RatioMaximum::of(*pairs, within, least);
        doubts[i] = RatioDiagnostics::of(*pairs, maxima[i], within);
    }
    QVERIFY(maxima[0].found);
    QCOMPARE(maxima[1].position, maxima[0].position);
    QCOMPARE(maxima[1].inWindow, maxima[0].inWindow);
    QCOMPARE(maxima[1].leftOut, maxima[0].leftOut);
    QCOMPARE(maxima[1].numeric, maxima[0].numeric);
    QVERIFY(sameBits(maxima[1].ratio, maxima[0].ratio));
    const QString diff = compared(doubts[0], doubts[1]);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

MARLOVEX_TEST_MAIN(TestThreadedPasses)
#include "tst_threadedpasses.moc"
