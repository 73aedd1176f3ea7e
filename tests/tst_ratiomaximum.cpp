/*
 * Checks the search for the largest ratio of paired low and high points, and the X window that
 * limits it. Without a window the result must agree with the one PlotFindings gives for the same
 * scans, on chosen, generated and real points. With a window, or when pairing by X, the expected
 * index, ratio and number of pairs are written out by hand. The text form of a window is tested on
 * its own, in both directions: parsing it, and printing the window or the error.
 */
#include "support/TestMain.h"
#include "ratio/PlotFindings.h"
#include "ratio/RatioMaximum.h"
#include "scan/ScanSet.h"
#include "support/PointDifference.h"
#include "support/PointLists.h"
#include "support/ScanFiles.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

#include <limits>

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// Empty when the maximum by index over the whole scans is the one the window reports.
QString differenceFromWindow(const QVector<QPointF> &low, const QVector<QPointF> &high)
{
    const PlotFindings window = PlotFindings::of(ScanSet{true, low}, ScanSet{true, high});
    const RatioMaximum found = RatioMaximum::of(RatioPairs::byIndex(low, high));
    // Whether there is a maximum is compared first, because the other fields are compared just
    // when both sides have one. If neither has, they agree.
    if (found.found != window.hasMax)
        return QStringLiteral("found %1, the window %2").arg(found.found).arg(window.hasMax);
    if (!found.found)
        return QString();
    // With == two NaN ratios would differ and 0.0 would equal -0.0. A maximum can be found whose
    // ratio is NaN, so the comparison is on bits.
    if (found.pair.index != window.best || !sameBits(found.pair.lowX, window.lowX)
        || !sameBits(found.pair.highX, window.highX) || !sameBits(found.ratio, window.ratio))
        return QStringLiteral("index %1 (%2 %3, ratio %4), the window %5 (%6 %7, ratio %8)")
            .arg(found.pair.index)
            .arg(found.pair.lowX)
            .arg(found.pair.highX)
            .arg(found.ratio)
            .arg(window.best)
            .arg(window.lowX)
            .arg(window.highX)
            .arg(window.ratio);
    return QString();
}

} // namespace

// The largest ratio among the pairs whose low X lies in a window: by index and with no window,
// exactly the window's maximum; with a window, the same rules on fewer pairs, and index and X
// those of the whole scans.
class TestRatioMaximum : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheWindow_data();
    void sameAsTheWindow();
    void sameAsTheWindowOnGeneratedScans();
    void realScans();
    void window_data();
    void window();
    void byX();
    void parse_data();
    void parse();
};

void TestRatioMaximum::sameAsTheWindow_data()
{
    // The lists hold Y alone and X is the index. An index of -1 stands for no maximum at all;
    // numeric is false when a pair was found but its ratio is not a number.
    QTest::addColumn<QVector<double>>("lowY");
    QTest::addColumn<QVector<double>>("highY");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("numeric");

    QTest::newRow("plain") << QVector<double>{1, 4, 2} << QVector<double>{1, 1, 1} << 1 << true;
    // The ratios are 1, 2, 2. An equal ratio does not replace an earlier one.
    QTest::newRow("tie keeps the earliest") << QVector<double>{1, 4, 4} << QVector<double>{1, 2, 2} << 1 << true;
    // The NaN comes first on purpose: it must not stay the best just because nothing compares
    // greater than it.
    QTest::newRow("NaN never wins") << QVector<double>{notANumber, 1, 3} << QVector<double>{1, 1, 1} << 2 << true;
    // There are pairs, so a maximum is found, at the first of them, but it is marked as not
    // numeric.
    QTest::newRow("no ratio is a number") << QVector<double>{notANumber, notANumber} << QVector<double>{1, 1} << 0
                                          << false;
    QTest::newRow("infinity wins") << QVector<double>{1, infinity, 2} << QVector<double>{1, 1, 1} << 1 << true;
    // Here and in the next row the index is that of the first pair too, yet numeric is true, since
    // these ratios are not NaN.
    QTest::newRow("minus infinity never wins") << QVector<double>{-infinity, -infinity} << QVector<double>{1, 1} << 0
                                               << true;
    QTest::newRow("-1e300 never wins") << QVector<double>{-1e300, -1e300} << QVector<double>{1, 1} << 0 << true;
    // The zero is replaced by 1e-10, so the second ratio is 1e-9 / 1e-10 = 10 and beats 1.
    QTest::newRow("the floor on zero") << QVector<double>{1, 1e-9} << QVector<double>{1, 0} << 1 << true;
    // The floor is positive whatever the sign of the denominator: -1e-9 / 1e-10 = -10 loses to 5.
    // Divided by -1e-11 or by -1e-10 it would be 100 or 10 and win.
    QTest::newRow("the floor takes no sign") << QVector<double>{5, -1e-9} << QVector<double>{1, -1e-11} << 0 << true;
    // The 99 has no partner in the shorter list and takes no part.
    QTest::newRow("longer low") << QVector<double>{1, 2, 99} << QVector<double>{1, 1} << 1 << true;
    QTest::newRow("longer high") << QVector<double>{3} << QVector<double>{1, 1, 1} << 0 << true;
    // No pair, so no maximum.
    QTest::newRow("empty high") << QVector<double>{3} << QVector<double>{} << -1 << false;
}

void TestRatioMaximum::sameAsTheWindow()
{
    QFETCH(QVector<double>, lowY);
    QFETCH(QVector<double>, highY);
    QFETCH(int, index);
    QFETCH(bool, numeric);

    const QString diff = differenceFromWindow(pointsAtIndexes(lowY), pointsAtIndexes(highY));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // The fixed index guards against both searches being wrong in the same way, and numeric is not
    // covered by the comparison above.
    const RatioMaximum found = RatioMaximum::of(RatioPairs::byIndex(pointsAtIndexes(lowY), pointsAtIndexes(highY)));
    QCOMPARE(found.found, index >= 0);
    QCOMPARE(found.numeric, numeric);
    if (found.found)
        QCOMPARE(found.pair.index, index);
}

void TestRatioMaximum::sameAsTheWindowOnGeneratedScans()
{
    // The fixed seed makes the scan number in a failure message enough to find the same points
    // again.
    QRandomGenerator random(15);
    const QList<double> odd{notANumber, infinity, -infinity, 0.0, -0.0, 1e-11, -1e-300, 1e300};
    for (int scan = 0; scan < 200; ++scan) {
        QVector<QPointF> low, high;
        for (QVector<QPointF> *points : {&low, &high}) {
            // Each list gets its own length from 0 to 39, so unequal and empty scans occur.
            const int count = random.bounded(40);
            for (int i = 0; i < count; ++i) {
                // About one Y in eight is an odd value. The others are quarters from -1.25 to
                // 1.25, so few distinct values that equal ratios and zero denominators are
                // frequent.
                const double y = random.bounded(8) == 0 ? odd[random.bounded(odd.size())]
                                                        : double(random.bounded(-5, 6)) / 4;
                points->append({random.generateDouble() * 100, y});
            }
        }
        const QString diff = differenceFromWindow(low, high);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("scan %1: %2").arg(scan).arg(diff)));
    }
}

// The Cu pair with the default columns, as marlovex-ratio reads it: by index, the points divided
// at the maximum are 157 eV apart.
void TestRatioMaximum::realScans()
{
    const QDir data(QStringLiteral(MARLOVEX_TEST_DATA));
    const QVector<QPointF> low = readScanFilePoints(data.filePath(QStringLiteral("cu_metal_10K.xdi")), 0, 1);
    const QVector<QPointF> high = readScanFilePoints(data.filePath(QStringLiteral("cu_metal_rt.xdi")), 0, 1);
    const QString diff = differenceFromWindow(low, high);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    const RatioMaximum found = RatioMaximum::of(RatioPairs::byIndex(low, high));
    QCOMPARE(found.pair.index, 237);
    QCOMPARE(found.pair.lowX, 9131.478);
    QCOMPARE(found.pair.highX, 9288.071);
    // Without a window each pair counts, and there are as many pairs as points in the shorter
    // scan.
    QCOMPARE(found.inWindow, 408);
}

void TestRatioMaximum::window_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("inWindow");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("numeric");

    // Low X 0..7 (one NaN at index 7), ratios 1, 9, 2, NaN, 5, 5, 3, 8.
    QTest::newRow("unlimited") << "" << 8 << 1 << true;
    // X 2 to 5 have the ratios 2, NaN, 5, 5: the NaN is counted but passed over, and the earlier 5
    // wins.
    QTest::newRow("both ends included") << "2:5" << 4 << 4 << true;
    QTest::newRow("open start") << ":0" << 1 << 0 << true;
    // The point with X NaN has the ratio 8 and would win if it were let in; X 4 to 6 remain.
    QTest::newRow("open end") << "4:" << 3 << 4 << true;
    // Open at both ends is the same as no window, so the point with X NaN counts again.
    QTest::newRow("both open") << ":" << 8 << 1 << true;
    QTest::newRow("a window between points") << "2.5:2.7" << 0 << -1 << false;
    // The index is that of the first pair inside the window, 3, and not 0.
    QTest::newRow("only NaN ratios") << "3:3" << 1 << 3 << false;
    QTest::newRow("past the end") << "100:" << 0 << -1 << false;
    // The start is below each finite X here, yet it is a limit, and NaN does not compare as above
    // it. 7 of the 8 pairs remain.
    QTest::newRow("a NaN X is in no window") << "-1e308:" << 7 << 1 << true;
}

void TestRatioMaximum::window()
{
    QFETCH(QString, range);
    QFETCH(int, inWindow);
    QFETCH(int, index);
    QFETCH(bool, numeric);

    QVector<QPointF> low = pointsAtIndexes({1, 9, 2, notANumber, 5, 5, 3, 8});
    low[7].setX(notANumber);
    // With each high Y at 1 the ratio is the low Y itself, which the last check uses.
    const QVector<QPointF> high = pointsAtIndexes({1, 1, 1, 1, 1, 1, 1, 1});
    QString error;
    const std::optional<XWindow> window = range.isEmpty() ? XWindow() : XWindow::parse(range, &error);
    QVERIFY2(window, qPrintable(error));
    const RatioMaximum found = RatioMaximum::of(RatioPairs::byIndex(low, high), *window);
    QCOMPARE(found.inWindow, inWindow);
    QCOMPARE(found.found, index >= 0);
    QCOMPARE(found.numeric, numeric);
    if (found.found) {
        QCOMPARE(found.pair.index, index);
        // By index the place among the pairs and the index in the low scan are the same; by X they
        // can differ.
        QCOMPARE(found.position, index);
        // Compared on bits because the ratio is NaN in the row with the window 3:3.
        QVERIFY(sameBits(found.ratio, low[index].y()));
    }
}

// By X, the result is the low index and X, with the high X equal to it.
void TestRatioMaximum::byX()
{
    // X 20 occurs twice. A low point at 20 is divided by the first Y there, 2 / 4 = 0.5, while one
    // at 25 lies between the second and the next, so its high Y is 7.
    const QVector<QPointF> high{{10, 2}, {20, 4}, {20, 8}, {30, 6}, {40, 1}};
    // X 5 and 41 lie outside the high scan and are not paired, though their ratios might well have
    // been the largest.
    const QVector<QPointF> low{{5, 100}, {10, 1}, {15, 6}, {20, 2}, {25, 14}, {32.5, 19}, {40, 3}, {41, 50}};
    const std::optional<RatioPairs> pairs = RatioPairs::byX(low, high);
    QVERIFY(pairs);
    // Ratios 0.5, 2, 0.5, 2, 4, 3 at low indexes 1 to 6.
    const RatioMaximum all = RatioMaximum::of(*pairs);
    // The index counts the low points and the position counts the pairs. The first low point has
    // no pair, so they are 5 and 4.
    QCOMPARE(all.pair.index, 5);
    QCOMPARE(all.position, 4);
    QCOMPARE(all.pair.lowX, 32.5);
    QCOMPARE(all.pair.highX, 32.5);
    // A quarter of the way from 6 at X 30 to 1 at X 40: 6 - 0.25 * 5 = 4.75, and 19 / 4.75 = 4.
    QCOMPARE(all.pair.highY, 4.75);
    QCOMPARE(all.ratio, 4.0);
    QCOMPARE(all.inWindow, 6);
    // In 10:30 the ratios are 0.5, 2, 0.5, 2: the earlier 2 wins.
    const RatioMaximum part = RatioMaximum::of(*pairs, XWindow(10, 30));
    // X 15 and X 25 both give 2, and 32.5 with its 4 is outside.
    QCOMPARE(part.pair.index, 2);
    QCOMPARE(part.ratio, 2.0);
    QCOMPARE(part.inWindow, 4);
}

void TestRatioMaximum::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // The two ends are not looked at in rows that are not valid.
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QString>("shown"); // text() of the window, or the error

    QTest::newRow("both") << "8900:9100.5" << true << 8900.0 << 9100.5 << "8900:9100.5";
    QTest::newRow("negative and exponents") << "-1.5e3:-2" << true << -1500.0 << -2.0 << "-1500:-2";
    QTest::newRow("spaces") << " 1 : 2 " << true << 1.0 << 2.0 << "1:2";
    // Equal ends are a valid window, unlike reversed ones.
    QTest::newRow("one point") << "3:3" << true << 3.0 << 3.0 << "3:3";
    QTest::newRow("open start") << ":5" << true << -infinity << 5.0 << ":5";
    QTest::newRow("open end") << "5:" << true << 5.0 << infinity << "5:";
    QTest::newRow("both open") << ":" << true << -infinity << infinity << ":";
    // Infinite ends that are spelled out mean the same as ends left out, and are printed as such.
    QTest::newRow("infinite ends are open") << "-inf:inf" << true << -infinity << infinity << ":";
    // Six significant digits would print 9131.48; the text has to give back the same number.
    QTest::newRow("full precision") << "0.1:9131.478" << true << 0.1 << 9131.478 << "0.1:9131.478";
    QTest::newRow("no colon") << "5" << false << 0.0 << 0.0
                              << "\"5\" is no range of X values A:B (either end may be left out)";
    QTest::newRow("two colons") << "1:2:3" << false << 0.0 << 0.0
                                << "\"1:2:3\" is no range of X values A:B (either end may be left out)";
    QTest::newRow("empty") << "" << false << 0.0 << 0.0
                           << "\"\" is no range of X values A:B (either end may be left out)";
    // The message quotes the whole text and then the end that failed, without the spaces around
    // it, as the next row shows.
    QTest::newRow("start no number") << "a:2" << false << 0.0 << 0.0 << "\"a:2\": \"a\" is not a number";
    QTest::newRow("end no number") << "1: 2,5" << false << 0.0 << 0.0 << "\"1: 2,5\": \"2,5\" is not a number";
    // NaN is refused as an end, since no X could be compared with it.
    QTest::newRow("NaN") << "nan:1" << false << 0.0 << 0.0 << "\"nan:1\": \"nan\" is not a number";
    QTest::newRow("reversed") << "3:1" << false << 0.0 << 0.0 << "\"3:1\": the start is above the end";
}

void TestRatioMaximum::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QString, shown);

    QString error;
    const std::optional<XWindow> window = XWindow::parse(text, &error);
    QCOMPARE(bool(window), valid);
    if (!window) {
        // For a text that is refused, the last column is the error, and there is no window to look
        // into afterwards.
        QCOMPARE(error, shown);
        return;
    }
    QCOMPARE(window->from(), from);
    QCOMPARE(window->to(), to);
    QCOMPARE(window->text(), shown);
    // One open end is not enough: :5 is still a limit.
    QCOMPARE(window->isUnlimited(), std::isinf(from) && std::isinf(to));
    // NaN belongs to a window just when that has no limits at all.
    QCOMPARE(window->contains(notANumber), window->isUnlimited());
    // The ends belong to the window even where they are infinite.
    QVERIFY(window->contains(from) && window->contains(to));
}

MARLOVEX_TEST_MAIN(TestRatioMaximum)
#include "tst_ratiomaximum.moc"
