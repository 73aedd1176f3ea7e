/*
 * Checks ChCoord, which maps between a pixel rectangle and a value range, from its starting state
 * and setters up to exact floating-point results. Qt Test first calls a _data slot to build a
 * table, then runs the slot of the matching name once for each row. The mapping and step tables
 * hold hand-worked cases, while the last test compares the mappings with formulas on random input.
 * The tests build their own ChCoord objects, so they share no state and need no order among
 * themselves.
 */
#include "support/TestMain.h"
#include "plot/ChCoord.h"
#include "support/PointDifference.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

// Qt Test finds tests through the private slots, so a helper that is not a test must not be
// declared among them.
class TestChCoord : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void setters();
    void mapping_data();
    void mapping();
    void stepRange_data();
    void stepRange();
    void sameBitsAsTheFormulas();
};

void TestChCoord::construction()
{
    ChCoord c;
    for (double v : {c.pixX0, c.pixX1, c.pixY0, c.pixY1, c.valX0, c.valX1, c.valY0, c.valY1, c.homeX0,
                     c.homeX1, c.homeY0, c.homeY1})
        QCOMPARE(v, 0.0);
    QVERIFY(c.labelRects.isEmpty());
    QCOMPARE(c.boxLineColor, QColor(0, 220, 220));
    QCOMPARE(c.boxOnColor, QColor(170, 255, 170));
    QCOMPARE(c.boxOffColor, QColor(140, 180, 140));
    QCOMPARE(c.textColor, QColor(0, 0, 0));
    QCOMPARE(c.textColor.alpha(), 255);
    QVERIFY(!c.parent());
    QCOMPARE(c.metaObject()->className(), "ChCoord");
    // Compares the address of the direct base's meta-object, so a class put between ChCoord and
    // QObject would fail here.
    QCOMPARE(c.metaObject()->superClass(), &QObject::staticMetaObject);
}

void TestChCoord::setters()
{
    ChCoord c;
    // The arguments run x0, y0, x1, y1, but the fields are listed by axis, so 1, 2, 3, 4 reads
    // back as 1, 3, 2, 4.
    c.setPixelRect(1, 2, 3, 4);
    QCOMPARE(QList<double>({c.pixX0, c.pixX1, c.pixY0, c.pixY1}), QList<double>({1, 3, 2, 4}));
    c.setValueRange(5, 6, 7, 8);
    QCOMPARE(QList<double>({c.valX0, c.valX1, c.valY0, c.valY1}), QList<double>({5, 7, 6, 8}));
    c.setHomeRange(-1, -2, -3, -4);
    QCOMPARE(QList<double>({c.homeX0, c.homeX1, c.homeY0, c.homeY1}), QList<double>({-1, -3, -2, -4}));
    // A descending pair must be stored as given: 10, 9 stays 10, 9, because reversed axes depend
    // on that order.
    c.setXRange(10, 9);
    c.setYRange(12, 11);
    QCOMPARE(QList<double>({c.valX0, c.valX1, c.valY0, c.valY1}), QList<double>({10, 9, 12, 11}));
    // Only X goes back to its home range; Y must still hold the 12, 11 set above.
    c.restoreHomeX();
    QCOMPARE(QList<double>({c.valX0, c.valX1, c.valY0, c.valY1}), QList<double>({-1, -3, 12, 11}));
    c.restoreHomeY();
    QCOMPARE(QList<double>({c.valY0, c.valY1}), QList<double>({-2, -4}));
    c.setHomeXRange(20, 21);
    c.setHomeYRange(22, 23);
    c.restoreHome();
    QCOMPARE(QList<double>({c.valX0, c.valX1, c.valY0, c.valY1}), QList<double>({20, 21, 22, 23}));
}

// Rows name an operation, its argument(s) and the expected result for the pixel rectangle
// (0, 0, 400, 300) and the given value range. NaN in "expected" means "not finite".
void TestChCoord::mapping_data()
{
    QTest::addColumn<QList<double>>("range"); // setValueRange arguments x0, y0, x1, y1
    QTest::addColumn<QString>("op");
    QTest::addColumn<QList<double>>("args");
    QTest::addColumn<double>("expected");

    // Over 400 by 300 pixels this gives 40 pixels per X unit and 300 per Y unit. Pixel Y grows
    // downward, so value 0 lies at 300 and value 1 at 0.
    const QList<double> std{0, 0, 10, 1};
    const double bad = std::nan("");
    QTest::newRow("toPixelX 5") << std << "toPixelX" << QList<double>{5} << 200.0;
    QTest::newRow("toPixelY 0 bottom") << std << "toPixelY" << QList<double>{0} << 300.0;
    QTest::newRow("toPixelY 1 top") << std << "toPixelY" << QList<double>{1} << 0.0;
    QTest::newRow("toPixelY 0.5") << std << "toPixelY" << QList<double>{0.5} << 150.0;
    QTest::newRow("toValueY 300") << std << "toValueY" << QList<double>{300} << 0.0;
    QTest::newRow("toValueY 0") << std << "toValueY" << QList<double>{0} << 1.0;
    QTest::newRow("toValueX 400") << std << "toValueX" << QList<double>{400} << 10.0;
    // A height is a scaled length without the axis flip: 0.5 * 300 is +150, not -150.
    QTest::newRow("toPixelHeight keeps sign") << std << "toPixelHeight" << QList<double>{0.5} << 150.0;
    QTest::newRow("toPixelWidth") << std << "toPixelWidth" << QList<double>{2.5} << 100.0;
    // Offsets leave out the range's start. With a start of 0 they equal toValueX and toValueY, so
    // these rows cannot tell the two apart; sameBitsAsTheFormulas() does.
    QTest::newRow("toValueOffsetY 300") << std << "toValueOffsetY" << QList<double>{300} << 0.0;
    QTest::newRow("toValueOffsetY 0") << std << "toValueOffsetY" << QList<double>{0} << 1.0;
    QTest::newRow("toValueOffsetX 100") << std << "toValueOffsetX" << QList<double>{100} << 2.5;
    QTest::newRow("toValueWidth") << std << "toValueWidth" << QList<double>{40} << 1.0;
    QTest::newRow("toValueHeight") << std << "toValueHeight" << QList<double>{150} << 0.5;
    // The second and third arguments replace the value range's Y span: 2 is halfway from 0 to 4,
    // hence pixel 150 whatever valY0 and valY1 are.
    QTest::newRow("toPixelYScaled halfway") << std << "toPixelYScaled" << QList<double>{2, 0, 4} << 150.0;
    QTest::newRow("toPixelYScaled empty span") << std << "toPixelYScaled" << QList<double>{2, 4, 4} << bad;
    // Unbounded, pixel -50 would give -1.25 and 450 would give 11.25; the bounded form stops at
    // the range's ends, 0 and 10.
    QTest::newRow("bounded below") << std << "toValueXBounded" << QList<double>{-50} << 0.0;
    QTest::newRow("bounded above") << std << "toValueXBounded" << QList<double>{450} << 10.0;
    QTest::newRow("bounded inside") << std << "toValueXBounded" << QList<double>{100} << 2.5;
    QTest::newRow("bounded Y above") << std << "toValueYBounded" << QList<double>{-30} << 1.0;
    QTest::newRow("bounded Y below") << std << "toValueYBounded" << QList<double>{330} << 0.0;

    // With X running from 10 down to 0, pixel -50 works out to 11.25 and must stop at 10. The
    // limits therefore have to hold whichever end of the range is larger.
    const QList<double> reversed{10, 0, 0, 1};
    QTest::newRow("reversed toPixelX 10") << reversed << "toPixelX" << QList<double>{10} << 0.0;
    QTest::newRow("reversed toPixelX 0") << reversed << "toPixelX" << QList<double>{0} << 400.0;
    QTest::newRow("reversed bounded -50") << reversed << "toValueXBounded" << QList<double>{-50} << 10.0;
    QTest::newRow("reversed bounded 450") << reversed << "toValueXBounded" << QList<double>{450} << 0.0;

    // A zero span makes the scale 400 / 0, infinite. At value 3 it is multiplied by 0 and gives
    // NaN, at 4 by 1 and gives infinity; both count as not finite.
    const QList<double> emptyX{3, 0, 3, 1};
    QTest::newRow("empty X toPixelX") << emptyX << "toPixelX" << QList<double>{3} << bad;
    QTest::newRow("empty X toPixelX other") << emptyX << "toPixelX" << QList<double>{4} << bad;
    // The other direction divides by the pixel width instead, so the scale is 0 / 400 and pixel
    // 123 gives 3.
    QTest::newRow("empty X bounded") << emptyX << "toValueXBounded" << QList<double>{123} << 3.0;
    const QList<double> emptyY{0, 2, 10, 2};
    QTest::newRow("empty Y toPixelY") << emptyY << "toPixelY" << QList<double>{5} << bad;
}

void TestChCoord::mapping()
{
    QFETCH(QList<double>, range);
    QFETCH(QString, op);
    QFETCH(QList<double>, args);
    QFETCH(double, expected);

    ChCoord c;
    c.setPixelRect(0, 0, 400, 300);
    c.setValueRange(range[0], range[1], range[2], range[3]);
    const double a = args[0];
    double got = 0;
    // Only toPixelYScaled reads args[1] and args[2], so its rows need three arguments. A misspelt
    // name has to fail, since got would stay 0 and pass a row that expects 0.
    if (op == "toPixelX") got = c.toPixelX(a);
    else if (op == "toPixelY") got = c.toPixelY(a);
    else if (op == "toPixelYScaled") got = c.toPixelYScaled(a, args[1], args[2]);
    else if (op == "toPixelWidth") got = c.toPixelWidth(a);
    else if (op == "toPixelHeight") got = c.toPixelHeight(a);
    else if (op == "toValueX") got = c.toValueX(a);
    else if (op == "toValueY") got = c.toValueY(a);
    else if (op == "toValueOffsetX") got = c.toValueOffsetX(a);
    else if (op == "toValueOffsetY") got = c.toValueOffsetY(a);
    else if (op == "toValueXBounded") got = c.toValueXBounded(a);
    else if (op == "toValueYBounded") got = c.toValueYBounded(a);
    else if (op == "toValueWidth") got = c.toValueWidth(a);
    else if (op == "toValueHeight") got = c.toValueHeight(a);
    else QFAIL("unknown operation");

    // Infinity must pass here as well as NaN, which a direct comparison with a NaN would not
    // allow.
    if (std::isnan(expected))
        QVERIFY2(!std::isfinite(got), qPrintable(QString::number(got)));
    else
        QCOMPARE(got, expected);
}

void TestChCoord::stepRange_data()
{
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("y1");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<double>>("expected"); // low, high, step

    // The ends come back sorted and the step is the span over n: 5 to 1 with n 4 gives 1, 5 and 4
    // / 4 = 1.
    QTest::newRow("descending") << 5.0 << 1.0 << 4 << QList<double>{1, 5, 1};
    QTest::newRow("ascending") << 1.0 << 5.0 << 8 << QList<double>{1, 5, 0.5};
    // Equal ends fall back to 0, 1 with step 1. The step ignores n, as 1 / 7 is not expected, and
    // the next row shows that n 0 is no exception.
    QTest::newRow("equal") << 3.0 << 3.0 << 7 << QList<double>{0, 1, 1};
    QTest::newRow("equal, n 0") << 3.0 << 3.0 << 0 << QList<double>{0, 1, 1};
    // The division is in floating point, so 4 / 0 gives infinity instead of a crash.
    QTest::newRow("n 0 divides") << 1.0 << 5.0 << 0 << QList<double>{1, 5, qInf()};
}

void TestChCoord::stepRange()
{
    QFETCH(double, y0);
    QFETCH(double, y1);
    QFETCH(int, n);
    QFETCH(QList<double>, expected);

    ChCoord c;
    c.setValueRange(100, y0, 200, y1); // the X range must not matter
    // No row expects -1, so an output left unwritten shows up in the comparison.
    double low = -1, high = -1, step = -1;
    c.yStepRange(&low, &high, &step, n);
    QCOMPARE(QList<double>({low, high, step}), expected);
    // Reset so that stepRange() cannot pass on the values yStepRange() left behind.
    low = high = step = -1;
    c.stepRange(&low, &high, &step, n);
    QCOMPARE(QList<double>({low, high, step}), expected);
}

// The mappings go through AxisMap; they must give, bit for bit, what the chart coordinates'
// formulas give written out as one difference divided by the other, times the offset, plus the
// base: for ordinary and reversed ranges, empty spans, signed zeros and huge values alike.
void TestChCoord::sameBitsAsTheFormulas()
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    QRandomGenerator random(31);
    const double specials[] = {0.0, -0.0, 1.0, -1.0, 300.0, 1e-300, -1e300, 1e308, 0.1};
    auto pick = [&]() {
        // A quarter of the draws are special values and a quarter whole numbers from -500 to 499.
        // The rest lie within half a unit of zero, scaled by 10^-20 to 10^19.
        const int kind = random.bounded(4);
        if (kind == 0)
            return specials[random.bounded(int(std::size(specials)))];
        if (kind == 1)
            return double(random.bounded(-500, 500));
        return (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-20, 20));
    };
    // NaN payloads and signs are not part of the result: any NaN matches any NaN.
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || sameBits(a, b); };
    for (int i = 0; i < 20000; ++i) {
        ChCoord c;
        // C++ leaves the order of these pick() calls open, so the expected values are computed
        // from the stored fields, not from the order of drawing.
        c.setPixelRect(pick(), pick(), pick(), pick());
        c.setValueRange(pick(), pick(), pick(), pick());
        // Independent draws seldom coincide, so about one round in eight forces both value spans
        // to zero.
        if (random.bounded(8) == 0)
            c.setValueRange(c.valX0, c.valY0, c.valX0, c.valY0); // empty value spans
        const double v = pick();
        // Each scale is divided out before it is multiplied. Multiplying first could round
        // differently in the last bit, which this comparison would report.
        const double sx = (c.pixX1 - c.pixX0) / (c.valX1 - c.valX0);
        const double sy = (c.pixY1 - c.pixY0) / (c.valY1 - c.valY0);
        const double ix = (c.valX1 - c.valX0) / (c.pixX1 - c.pixX0);
        const double iy = (c.valY1 - c.valY0) / (c.pixY1 - c.pixY0);
        // Entries pair by position with got below, so a mapping added to one list needs its
        // formula at the same index in the other. The Y forms start from pixY1, the bottom edge.
        const double expected[] = {c.pixX0 + sx * (v - c.valX0), c.pixY1 - sy * (v - c.valY0), sx * v, sy * v,
                                   c.valX0 + ix * (v - c.pixX0), c.valY0 + iy * (c.pixY1 - v), ix * (v - c.pixX0),
                                   iy * (c.pixY1 - v), ix * v, iy * v};
        const double got[] = {c.toPixelX(v), c.toPixelY(v), c.toPixelWidth(v), c.toPixelHeight(v),
                              c.toValueX(v), c.toValueY(v), c.toValueOffsetX(v), c.toValueOffsetY(v),
                              c.toValueWidth(v), c.toValueHeight(v)};
        for (int k = 0; k < int(std::size(got)); ++k) {
            // Stops at the first mismatch; %1 is the index into got, and 17 significant digits are
            // enough to tell neighbouring doubles apart.
            if (!same(got[k], expected[k]))
                QFAIL(qPrintable(QStringLiteral("mapping %1 of %2: %3 instead of %4")
                                     .arg(k)
                                     .arg(v, 0, 'g', 17)
                                     .arg(got[k], 0, 'g', 17)
                                     .arg(expected[k], 0, 'g', 17)));
        }
    }
}

// The class with Q_OBJECT lives in a .cpp file, so moc's output has to be included after it for
// its meta-object to be defined.
MARLOVEX_TEST_MAIN(TestChCoord)
#include "tst_chcoord.moc"
