#include "support/TestMain.h"
#include "ratio/DoubtWords.h"
#include "ratio/RatioDiagnostics.h"
#include "support/JapaneseCatalogue.h"
#include "support/PointDifference.h"
#include "support/PointLists.h"
#include "support/ScanFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace {

const double infinity = std::numeric_limits<double>::infinity();

// Takes the points by value and changes the copy, so one const fixture can serve several rows. Y
// stays as it was: by index the ratios are then unchanged and a row varies the X gap alone. i must
// be a valid index.
QVector<QPointF> withX(QVector<QPointF> points, int i, double x)
{
    points[i].setX(x);
    return points;
}

// The diagnostics' values in one line, for comparing in one string.
QString described(const RatioMaximum &maximum, const RatioDiagnostics &d)
{
    // Doubles are written with the six significant digits that arg uses by default, so the gap 3.6
    // - 3, which is not exactly 0.6 in binary, still reads 0.6. Each arg call fills the
    // lowest-numbered marker left, so the calls must stay in the order of the markers. The flags
    // come out as 0 or 1.
    return QStringLiteral("index %1 lowY %2 highY %3 xGap %4 maxXGap %5@%6 tolerance %7 pairs %8 unequal %9 "
                          "unpaired %10 range %11 small %12")
        .arg(maximum.pair.index)
        .arg(d.lowY)
        .arg(d.highY)
        .arg(d.xGap)
        .arg(d.maxXGap)
        .arg(d.maxXGapIndex)
        .arg(d.xTolerance)
        .arg(d.pairs)
        .arg(d.unequalPointCounts)
        .arg(d.unpairedLow)
        .arg(d.highYRange)
        .arg(d.smallDenominator);
}

} // namespace

// The diagnostics of a ratio maximum, one fixture per condition: their values and the one warning
// line each condition gives.
class TestRatioDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void conditions_data();
    void conditions();
    void realScans();
    void wordsOfEveryDoubt_data();
    void wordsOfEveryDoubt();
    void rules();
    void medianXStep_data();
    void medianXStep();
    void rangeBeyondTheLargestDouble_data();
    void rangeBeyondTheLargestDouble();
};

void TestRatioDiagnostics::conditions_data()
{
    QTest::addColumn<QVector<QPointF>>("low");
    QTest::addColumn<QVector<QPointF>>("high");
    QTest::addColumn<bool>("byX");
    QTest::addColumn<QString>("range");
    QTest::addColumn<qint64>("lowNonNumeric");
    QTest::addColumn<qint64>("highNonNumeric");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("warnings");

    // Low X 0 to 3, step 1: the X tolerance is 0.5. Ratios 0.1, 0.2, 0.3, 0.5: the maximum is at 3.
    const QVector<QPointF> low = pointsAtIndexes({1, 2, 3, 4});
    const QVector<QPointF> high = pointsAtIndexes({10, 10, 10, 8});
    const QString xWarning = QStringLiteral("points paired by index lie up to 0.6 apart in X (at index 3), 0.6 at the "
                                            "maximum: more than 0.5, half the low-energy scan's median X step");
    const QString countWarning = QStringLiteral("the scans have unequal point counts, 5 low-energy and 4 high-energy: "
                                                "only the first 4 points are paired by index");
    const QString smallWarning = QStringLiteral("small denominator at the maximum: the high-energy Y there is 0.4, "
                                                "below 5% of the high-energy scan's Y range 9.6");
    const QString floorWarning = QStringLiteral("small denominator at the maximum: the high-energy Y there is %1, "
                                                "below 1e-10 in magnitude, so the ratio divides by 1e-10");
    const QString fieldWarning = QStringLiteral("fields that are not numbers were read as 0: 2 in the low-energy "
                                                "scan, 0 in the high-energy scan");
    const QString nonFiniteWarning = QStringLiteral("points whose X or Y is not a finite number (NaN or infinity) "
                                                    "are left out of the pictures: %1 in the low-energy scan, %2 in "
                                                    "the high-energy scan");

    QTest::newRow("nothing to say") << low << high << false << "" << 0LL << 0LL
                                    << "index 3 lowY 4 highY 8 xGap 0 maxXGap 0@-1 tolerance 0.5 pairs 4 unequal 0 "
                                       "unpaired 0 range 2 small 0"
                                    << QStringList();
    QTest::newRow("apart in X at the tolerance") << low << withX(high, 3, 3.5) << false << "" << 0LL << 0LL
                                                 << "index 3 lowY 4 highY 8 xGap 0.5 maxXGap 0.5@3 tolerance 0.5 "
                                                    "pairs 4 unequal 0 unpaired 0 range 2 small 0"
                                                 << QStringList();
    QTest::newRow("apart in X beyond it") << low << withX(high, 3, 3.6) << false << "" << 0LL << 0LL
                                          << "index 3 lowY 4 highY 8 xGap 0.6 maxXGap 0.6@3 tolerance 0.5 pairs 4 "
                                             "unequal 0 unpaired 0 range 2 small 0"
                                          << QStringList{xWarning};
    QTest::newRow("apart only outside the window") << low << withX(high, 3, 3.6) << false << ":2" << 0LL << 0LL
                                                   << "index 2 lowY 3 highY 10 xGap 0 maxXGap 0@-1 tolerance 0.5 "
                                                      "pairs 4 unequal 0 unpaired 0 range 2 small 0"
                                                   << QStringList();
    QTest::newRow("unequal counts") << pointsAtIndexes({1, 2, 3, 4, 100}) << high << false << "" << 0LL << 0LL
                                    << "index 3 lowY 4 highY 8 xGap 0 maxXGap 0@-1 tolerance 0.5 pairs 4 unequal 1 "
                                       "unpaired 1 range 2 small 0"
                                    << QStringList{countWarning};
    QTest::newRow("small denominator") << low << pointsAtIndexes({10, 10, 10, 0.4}) << false << "" << 0LL << 0LL
                                       << "index 3 lowY 4 highY 0.4 xGap 0 maxXGap 0@-1 tolerance 0.5 pairs 4 "
                                          "unequal 0 unpaired 0 range 9.6 small 1"
                                       << QStringList{smallWarning};
    QTest::newRow("infinite Y is no part of the range")
        << low << pointsAtIndexes({10, infinity, 10, 0.4}) << false << "" << 0LL << 0LL
        << "index 3 lowY 4 highY 0.4 xGap 0 maxXGap 0@-1 tolerance 0.5 pairs 4 unequal 0 unpaired 0 range 9.6 small 1"
        << QStringList{smallWarning, nonFiniteWarning.arg(0).arg(1)};
    QTest::newRow("just not small") << low << pointsAtIndexes({10, 10, 10, 0.5}) << false << "" << 0LL << 0LL
                                    << "index 3 lowY 4 highY 0.5 xGap 0 maxXGap 0@-1 tolerance 0.5 pairs 4 unequal 0 "
                                       "unpaired 0 range 9.5 small 0"
                                    << QStringList();
    QTest::newRow("the ratio's floor") << low << pointsAtIndexes({10, 10, 10, -1e-11}) << false << "" << 0LL << 0LL
                                       << "index 3 lowY 4 highY -1e-11 xGap 0 maxXGap 0@-1 tolerance 0.5 pairs 4 "
                                          "unequal 0 unpaired 0 range 10 small 1"
                                       << QStringList{floorWarning.arg(QStringLiteral("-1e-11"))};
    QTest::newRow("a constant high scan at zero") << low << pointsAtIndexes({0, 0, 0, 0}) << false << "" << 0LL << 0LL
                                                  << "index 3 lowY 4 highY 0 xGap 0 maxXGap 0@-1 tolerance 0.5 "
                                                     "pairs 4 unequal 0 unpaired 0 range 0 small 1"
                                                  << QStringList{floorWarning.arg(QStringLiteral("0"))};
    QTest::newRow("fields not numbers") << low << high << false << "" << 2LL << 0LL
                                        << "index 3 lowY 4 highY 8 xGap 0 maxXGap 0@-1 tolerance 0.5 pairs 4 unequal "
                                           "0 unpaired 0 range 2 small 0"
                                        << QStringList{fieldWarning};
    // The low scan's last point, which has no pair, is NaN: not finite, and counted all the same.
    QTest::newRow("all at once, in order")
        << pointsAtIndexes({1, 2, 3, 4, qQNaN()}) << withX(pointsAtIndexes({10, 10, 10, 0.4}), 3, 3.6) << false << ""
        << 2LL << 0LL
        << "index 3 lowY 4 highY 0.4 xGap 0.6 maxXGap 0.6@3 tolerance 0.5 pairs 4 unequal 1 unpaired 1 range 9.6 "
           "small 1"
        << QStringList{xWarning, countWarning, smallWarning, fieldWarning, nonFiniteWarning.arg(1).arg(0)};
    // By X neither unequal counts nor X gaps can mislead; low points outside the high scan's X
    // range are only counted. High Y at X 1 and 3 are interpolated: 10 and 8.
    QTest::newRow("by X") << pointsAtIndexes({1, 2, 3, 4, 5}) << QVector<QPointF>{{0, 10}, {2, 10}, {3.5, 7}} << true
                          << "" << 0LL << 0LL
                          << "index 3 lowY 4 highY 8 xGap 0 maxXGap 0@-1 tolerance 0 pairs 4 unequal 0 unpaired 1 "
                             "range 3 small 0"
                          << QStringList();
}

void TestRatioDiagnostics::conditions()
{
    QFETCH(QVector<QPointF>, low);
    QFETCH(QVector<QPointF>, high);
    QFETCH(bool, byX);
    QFETCH(QString, range);
    QFETCH(qint64, lowNonNumeric);
    QFETCH(qint64, highNonNumeric);
    QFETCH(QString, values);
    QFETCH(QStringList, warnings);

    const std::optional<RatioPairs> pairs = byX ? RatioPairs::byX(low, high) : RatioPairs::byIndex(low, high);
    QVERIFY(pairs);
    const std::optional<XWindow> window = range.isEmpty() ? XWindow() : XWindow::parse(range);
    QVERIFY(window);
    const RatioMaximum maximum = RatioMaximum::of(*pairs, *window);
    QVERIFY(maximum.found);
    ScanReadCounts lowCounts, highCounts;
    lowCounts.nonNumeric = lowNonNumeric;
    highCounts.nonNumeric = highNonNumeric;
    const RatioDiagnostics d = RatioDiagnostics::of(*pairs, maximum, *window, lowCounts, highCounts);
    QCOMPARE(described(maximum, d), values);
    QCOMPARE(DoubtWords::lines(d.doubts()), warnings);
}

// The Cu pair by index, with the default columns and with the high scan's absorption as Y, where
// the largest ratio sits on a high Y near zero.
void TestRatioDiagnostics::realScans()
{
    const QDir data(QStringLiteral(MARLOVEX_TEST_DATA));
    const QVector<QPointF> low = readScanFilePoints(data.filePath(QStringLiteral("cu_metal_10K.xdi")), 0, 1);
    const QVector<QPointF> i0 = readScanFilePoints(data.filePath(QStringLiteral("cu_metal_rt.xdi")), 0, 1);
    const RatioPairs pairs = RatioPairs::byIndex(low, i0);
    const RatioMaximum maximum = RatioMaximum::of(pairs);
    const RatioDiagnostics d = RatioDiagnostics::of(pairs, maximum);
    QCOMPARE(maximum.pair.index, 237);
    QCOMPARE(d.xGap, std::fabs(9131.478 - 9288.071));
    QCOMPARE(d.maxXGapIndex, 407);
    QCOMPARE(d.pairs, 408);
    QVERIFY(!d.smallDenominator);
    QCOMPARE(DoubtWords::lines(d.doubts()),
             QStringList({QStringLiteral("points paired by index lie up to 330.606 apart in X (at index 407), 156.593 "
                                         "at the maximum: more than 1.999, half the low-energy scan's median X step"),
                          QStringLiteral("the scans have unequal point counts, 612 low-energy and 408 high-energy: "
                                         "only the first 408 points are paired by index")}));

    const QVector<QPointF> mutrans = readScanFilePoints(data.filePath(QStringLiteral("cu_metal_rt.xdi")), 0, 3);
    const RatioPairs spiked = RatioPairs::byIndex(low, mutrans);
    const RatioMaximum spike = RatioMaximum::of(spiked);
    const RatioDiagnostics s = RatioDiagnostics::of(spiked, spike);
    QCOMPARE(spike.pair.index, 72);
    QVERIFY(s.smallDenominator);
    QVERIFY(DoubtWords::lines(s.doubts()).at(2).startsWith(QStringLiteral("small denominator at the maximum")));
}

// Every doubt has its words for the command line and for the window, each taking exactly the
// doubt's numbers, in English and through the Japanese catalogue: a translation that drops or
// repeats a number fails here.
void TestRatioDiagnostics::wordsOfEveryDoubt_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::newRow("English") << false;
    QTest::newRow("Japanese") << true;
}

void TestRatioDiagnostics::wordsOfEveryDoubt()
{
    QFETCH(bool, japanese);
    std::optional<JapaneseCatalogue> catalogue;
    if (japanese)
        catalogue.emplace();
    RatioDiagnostics d;
    d.pairedAtDifferentX = true;
    d.maxXGap = 330.606;
    d.maxXGapIndex = 407;
    d.xGap = 21.932;
    d.xTolerance = 1.999;
    d.unequalPointCounts = true;
    d.lowPoints = 612;
    d.highPoints = 408;
    d.pairs = 409;
    d.smallDenominator = true;
    d.highY = -0.0351182;
    d.highYRange = 2.85115;
    d.lowCounts.nonNumeric = 3;
    d.highCounts.nonNumeric = 11;
    d.lowNonFinite = 2;
    d.highNonFinite = 17;
    RatioDiagnostics floor = d;
    floor.highY = 2e-11;

    // Every doubt holds but the small denominator's other form, which the floor's copy has.
    QVector<RatioDoubt> doubts = d.doubts();
    QCOMPARE(doubts.size(), d.facts().size() - 1);
    doubts += floor.doubts();
    QSet<int> kinds;
    for (const RatioDoubt &doubt : qAsConst(doubts)) {
        kinds << int(doubt.kind);
        QVERIFY(!DoubtWords::brief(doubt).isEmpty());
        for (const QString &text : {DoubtWords::line(doubt), DoubtWords::sentence(doubt)}) {
            QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("%[0-9]"))), qPrintable(text));
            // Each number once, in any order: the longest first, so that "5" is not found in "2.85115".
            QStringList numbers;
            for (const RatioDoubt::Number &number : doubt.numbers)
                numbers << (number.whole ? QString::number(qint64(number.value)) : QString::number(number.value, 'g', 6));
            std::sort(numbers.begin(), numbers.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
            QString rest = text;
            for (const QString &shown : qAsConst(numbers)) {
                const int at = int(rest.indexOf(shown));
                QVERIFY2(at >= 0, qPrintable(QStringLiteral("%1 in: %2").arg(shown, text)));
                rest.remove(at, shown.size());
            }
        }
    }
    QCOMPARE(kinds.size(), d.facts().size());
}

void TestRatioDiagnostics::rules()
{
    // The percentage is looked for with its surrounding words, so 5% written as 0.05 or with more
    // digits would fail.
    QVERIFY(RatioDiagnostics::smallDenominatorRule().contains(QStringLiteral(" below 5% of ")));
    // The arguments are the high Y and the Y range. A zero is small even against a range of 0,
    // while NaN is not small, as no comparison with it holds.
    QVERIFY(RatioDiagnostics::isSmallDenominator(0.0, 0.0));
    QVERIFY(!RatioDiagnostics::isSmallDenominator(std::numeric_limits<double>::quiet_NaN(), 1.0));
    // Sorted, the steps are 0.5 1 1 2. The upper middle one is 1, and half of it is 0.5.
    QCOMPARE(RatioDiagnostics::xGapTolerance({{0, 0}, {1, 0}, {3, 0}, {3.5, 0}, {4.5, 0}}), 0.5); // steps 1 2 0.5 1
    // A single point has no step, and the tolerance is then 0.
    QCOMPARE(RatioDiagnostics::xGapTolerance({{0, 0}}), 0.0);
    // A step between finite X that overflows is the largest, not one left out: of 1e308, 2e308
    // and 2e308 the median is beyond every double.
    QCOMPARE(RatioDiagnostics::xGapTolerance({{0, 0}, {1e308, 0}, {-1e308, 0}, {1e308, 0}}),
             std::numeric_limits<double>::infinity());
}

namespace {

// Points at the given X, Y 0.
QVector<QPointF> atX(const std::vector<double> &x)
{
    QVector<QPointF> points;
    points.reserve(int(x.size()));
    for (const double value : x)
        points.append({value, 0.0});
    return points;
}

} // namespace

void TestRatioDiagnostics::medianXStep_data()
{
    QTest::addColumn<QVector<QPointF>>("points");

    // Enough steps that the median is narrowed down over the steps' bits in passes before the
    // last few are selected among.
    constexpr int count = 200001;
    std::mt19937_64 random(31);
    std::vector<double> x{0.0};
    for (int i = 1; i < count; ++i)
        x.push_back(x.back() + std::uniform_real_distribution<double>(0.0, 2.0)(random));
    QTest::newRow("random steps") << atX(x);
    x.pop_back();
    QTest::newRow("random steps, an even count") << atX(x);
    std::shuffle(x.begin(), x.end(), random);
    QTest::newRow("X in any order") << atX(x);

    x.assign(1, 8800.0);
    for (int i = 1; i < count; ++i)
        x.push_back(8800.0 + 0.001 * i);
    QTest::newRow("a regular scan, its steps rounded apart") << atX(x);
    for (double &value : x)
        value = 5.0;
    QTest::newRow("one X throughout, every step 0") << atX(x);

    // Most steps alike, so that they still share every bit after the first passes, a few
    // larger or smaller around them.
    x.assign(1, 0.0);
    for (int i = 1; i < count; ++i)
        x.push_back(x.back() + (i % 97 == 0 ? 1e-300 : i % 89 == 0 ? 1e300 : 0.25));
    QTest::newRow("few distinct steps, from 1e-300 to 1e300") << atX(x);

    // Every sixteenth step large, the others alike: points at a regular spacing through the scan
    // may see only the large ones, though the median is among the others.
    x.assign(1, 0.0);
    for (int i = 1; i <= 65536; ++i)
        x.push_back(x.back() + (i % 16 == 1 ? 10.0 : 1.0 + 1e-9 * (i % 7)));
    QTest::newRow("every sixteenth step large") << atX(x);

    // Steps that overflow are the largest; X that are not finite have no steps beside them.
    x.clear();
    for (int i = 0; i < count; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        x.push_back(kind == 0 ? std::numeric_limits<double>::quiet_NaN()
                        : kind == 1 ? infinity
                        : kind < 5 ? (i % 2 ? 1e308 : -1e308)
                                   : std::uniform_real_distribution<double>(-1.0, 1.0)(random));
    }
    QTest::newRow("overflowing steps and X not finite") << atX(x);
    QTest::newRow("a few steps") << atX({3.0, 1.0, 4.0, 1.0, 5.0, 9.0, 2.0, 6.0});
}

// The median X step is exact, the upper middle of the steps as a sort of a copy of them gives it,
// however many steps there are and however they are spread.
void TestRatioDiagnostics::medianXStep()
{
    QFETCH(QVector<QPointF>, points);

    // The reference drops a step when either of its X is not finite, but keeps one that overflows
    // to infinity. The difference of two finite X is not NaN, so the sort below has a proper
    // order.
    std::vector<double> steps;
    for (int i = 1; i < points.size(); ++i) {
        if (std::isfinite(points[i - 1].x()) && std::isfinite(points[i].x()))
            steps.push_back(std::fabs(points[i].x() - points[i - 1].x()));
    }
    // Without a step, the element in the middle would be read from an empty vector.
    QVERIFY(!steps.empty());
    std::sort(steps.begin(), steps.end());
    // Exactly: QCOMPARE would let doubles differ in their last digits.
    const double expected = RatioDiagnostics::xStepFraction * steps[steps.size() / 2];
    const double tolerance = RatioDiagnostics::xGapTolerance(points);
    // 17 digits are enough to tell any two different doubles apart, so a mismatch in the last bit
    // is visible in the message.
    QVERIFY2(sameBits(tolerance, expected),
             qPrintable(QStringLiteral("%1, expected %2").arg(tolerance, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestRatioDiagnostics::rangeBeyondTheLargestDouble_data()
{
    // The limit between the first two rows is 1e307, though the range itself, 2e308, has no finite
    // double.
    QTest::addColumn<double>("highY"); // at the maximum
    QTest::addColumn<bool>("small");

    // The high scan's Y run from -1e308 to 1e308: 5% of that range is 1e307.
    QTest::newRow("above 5% of the range") << 2e307 << false;
    QTest::newRow("below 5% of the range") << 5e306 << true;
    QTest::newRow("below the floor") << 1e-11 << true;
}

// A Y range wider than the largest double is still a range: a denominator is small against it
// only when it is below 5% of it, not always.
void TestRatioDiagnostics::rangeBeyondTheLargestDouble()
{
    QFETCH(double, highY);
    QFETCH(bool, small);

    // The ends span the range and the tested Y sits between them, so changing it leaves the range
    // alone.
    const QVector<QPointF> high{{0, -1e308}, {1, highY}, {2, 1e308}};
    // A low Y of 0 makes the ratios at both ends zero, so the middle pair wins with each of the
    // high Y tested.
    const QVector<QPointF> low{{0, 0}, {1, 1e300}, {2, 0}};
    const RatioPairs pairs = RatioPairs::byIndex(low, high);
    const RatioMaximum maximum = RatioMaximum::of(pairs);
    QCOMPARE(maximum.pair.index, 1);
    const RatioDiagnostics d = RatioDiagnostics::of(pairs, maximum);
    // The reported range is infinite. 5% of infinity is still infinity, and a limit taken from
    // this value would make every finite denominator small, even 2e307.
    QCOMPARE(d.highYRange, std::numeric_limits<double>::infinity());
    QCOMPARE(d.smallDenominator, small);
}

// The class with Q_OBJECT is defined in this source file, so the output of moc is included after
// it.
MARLOVEX_TEST_MAIN(TestRatioDiagnostics)
#include "tst_ratiodiagnostics.moc"
