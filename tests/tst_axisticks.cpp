#include "support/TestMain.h"
#include "plot/AxisTicks.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// The ticks of one axis: the rounded step, every multiple of it inside the span, and labels that
// tell neighbouring ticks apart with as few digits as the step allows, in full or with a factor
// the axis states once.
class TestAxisTicks : public QObject
{
    Q_OBJECT

private slots:
    void ticks_data();
    void ticks();
    void atMostMaxTicks();
    void factors_data();
    void factors();
};

// The axis is 800 units long with text 15 high: one tick per 8 text heights asks for 6.7
// intervals, one per 4 for 13.3.
void TestAxisTicks::ticks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("perTick");
    QTest::addColumn<double>("step");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("labels");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using D = QList<double>;
    using S = QStringList;

    // Each value is the decimal it stands for, not a sum of steps (0.30000000000000004).
    QTest::newRow("0 to 1, both ends ticks")
        << 0.0 << 1.0 << 800.0 << 8.0 << 0.1 << D{0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}
        << S{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"};
    QTest::newRow("denser on a Y axis") << 0.0 << 100.0 << 800.0 << 4.0 << 5.0
                                        << D{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}
                                        << S{"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50",
                                             "55", "60", "65", "70", "75", "80", "85", "90", "95", "100"};
    QTest::newRow("a multiple passed over is taken back")
        << -23.0 << 27.0 << 800.0 << 8.0 << 5.0 << D{-20, -15, -10, -5, 0, 5, 10, 15, 20, 25}
        << S{"-20", "-15", "-10", "-5", "0", "5", "10", "15", "20", "25"};
    // -1.3 + 13 * 0.1 is -2.2e-16, which would read -0.0.
    QTest::newRow("a zero from rounding is 0")
        << -1.32 << 0.1 << 800.0 << 8.0 << 0.1 << D{}
        << S{"-1.3", "-1.2", "-1.1", "-1.0", "-0.9", "-0.8", "-0.7", "-0.6", "-0.5", "-0.4", "-0.3", "-0.2",
             "-0.1", "0.0", "0.1"};
    QTest::newRow("far from zero, small span")
        << 8979.0 << 8979.004 << 800.0 << 8.0 << 0.0005
        << D{8979, 8979.0005, 8979.001, 8979.0015, 8979.002, 8979.0025, 8979.003, 8979.0035, 8979.004}
        << S{"8979.0000", "8979.0005", "8979.0010", "8979.0015", "8979.0020", "8979.0025", "8979.0030",
             "8979.0035", "8979.0040"};
    QTest::newRow("a million and one: digits enough for the step")
        << 1e6 << 1e6 + 1 << 800.0 << 8.0 << 0.1 << D{}
        << S{"1000000", "1000000.1", "1000000.2", "1000000.3", "1000000.4", "1000000.5", "1000000.6",
             "1000000.7", "1000000.8", "1000000.9", "1000001"};
    // 6 steps of 5e-10 add up to more than 3e-9.
    QTest::newRow("tiny, both ends ticks") << 0.0 << 3e-9 << 800.0 << 8.0 << 5e-10
                                           << D{0, 5e-10, 1e-9, 1.5e-9, 2e-9, 2.5e-9, 3e-9}
                                           << S{"0", "5e-10", "1e-09", "1.5e-09", "2e-09", "2.5e-09", "3e-09"};
    QTest::newRow("huge") << -5e12 << 5e12 << 800.0 << 8.0 << 1e12 << D{}
                          << S{"-5e+12", "-4e+12", "-3e+12", "-2e+12", "-1e+12", "0", "1e+12", "2e+12",
                               "3e+12", "4e+12", "5e+12"};
    QTest::newRow("short axis: one interval at least") << 0.0 << 10.0 << 30.0 << 8.0 << 10.0 << D{0, 10}
                                                       << S{"0", "10"};
    QTest::newRow("equal ends: one tick") << 5.0 << 5.0 << 800.0 << 8.0 << 1.0 << D{5} << S{"5"};

    for (const auto &[name, low, high] : {std::tuple("reversed", 1.0, 0.0), std::tuple("NaN end", nan, 1.0),
                                          std::tuple("infinite end", 0.0, inf),
                                          std::tuple("span overflows", -1e308, 1e308)})
        QTest::newRow(name) << low << high << 800.0 << 8.0 << 0.0 << D{} << S{};
}

// Rows whose values are left empty are checked by their labels alone.
void TestAxisTicks::ticks()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, length);
    QFETCH(double, perTick);
    QFETCH(double, step);
    QFETCH(QList<double>, values);
    QFETCH(QStringList, labels);

    const AxisTicks ticks = AxisTicks::of(low, high, length, 15.0, perTick);
    QCOMPARE(ticks.step, step);
    QCOMPARE(ticks.labels, labels);
    // This also covers rows with empty values: where no labels are expected, it proves there are
    // no values either.
    QCOMPARE(ticks.values.size(), labels.size());
    if (!values.isEmpty())
        QCOMPARE(QList<double>(ticks.values.begin(), ticks.values.end()), values);
}

// However many ticks an axis asks for, it gets at most maxTicks.
void TestAxisTicks::atMostMaxTicks()
{
    // This asks for 1e7 intervals, far more than the cap.
    const AxisTicks ticks = AxisTicks::of(0.0, 1e6, 1e7, 1.0, 1.0);
    QCOMPARE(ticks.values.size(), AxisTicks::maxTicks);
    QCOMPARE(ticks.labels.size(), AxisTicks::maxTicks);
    QCOMPARE(ticks.values.first(), 0.0);
    // The ticks kept run from the low end without gaps. QCOMPARE allows doubles a tiny relative
    // difference, so rounding in the product does no harm.
    QCOMPARE(ticks.values.last(), (AxisTicks::maxTicks - 1) * ticks.step);
}

void TestAxisTicks::factors_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("count");
    QTest::addColumn<bool>("autoFormat");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QStringList>("labels");
    using S = QStringList;
    const QString minus(QChar(0x2212));

    QTest::newRow("short labels in full need none")
        << 0.0 << 1.0 << 5.0 << true << ""
        << S{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"};
    QTest::newRow("large values: a power of ten") << 0.0 << 140000.0 << 3.0 << true << "\u00d710\u2075"
                                                  << S{"0.0", "0.5", "1.0"};
    QTest::newRow("plain keeps them in full") << 0.0 << 140000.0 << 3.0 << false << "" << S{"0", "50000", "100000"};
    QTest::newRow("small values: a negative power") << 1e-5 << 2.5e-5 << 3.0 << true << "\u00d710\u207b\u2075"
                                                    << S{"1.0", "1.5", "2.0", "2.5"};
    QTest::newRow("far from zero, a small span: an offset")
        << 8979.0 << 8979.004 << 8.0 << true << "\u00d710\u207b\u00b3 + 8979"
        << S{"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0"};
    QTest::newRow("the same below zero")
        << -8979.004 << -8979.0 << 8.0 << true << QStringLiteral("\u00d710\u207b\u00b3 %1 8979").arg(minus)
        << S{"-4.0", "-3.5", "-3.0", "-2.5", "-2.0", "-1.5", "-1.0", "-0.5", "0.0"};
    QTest::newRow("an offset alone")
        << 1e6 << 1e6 + 1 << 10.0 << true << "+1000000"
        << S{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"};
    // An offset would give 0.7 to 1.2 with x10^4 + 110000: the power of ten reads better.
    QTest::newRow("a power where it is short, though an offset is shorter")
        << 117000.0 << 122000.0 << 5.0 << true << "\u00d710\u2075" << S{"1.17", "1.18", "1.19", "1.20", "1.21", "1.22"};
    // 10^320 is no double: those labels stay in full.
    QTest::newRow("a power beyond the reals: in full")
        << 0.0 << 4e-320 << 4.0 << true << "" << S{"0", "1e-320", "2e-320", "3e-320", "4e-320"};
    QTest::newRow("across zero: no offset") << -5e12 << 5e12 << 10.0 << true << "\u00d710\u00b9\u00b2"
                                            << S{"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4", "5"};
}

// Auto writes labels that would take six characters or more with the factor that makes them
// shortest, and every label stands for its tick: the label times the power of ten, plus the
// offset, is the value to a part of the step.
void TestAxisTicks::factors()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, count);
    QFETCH(bool, autoFormat);
    QFETCH(QString, factor);
    QFETCH(QStringList, labels);

    const AxisTicks plain = AxisTicks::within(low, high, AxisTicks::roundedStep(count, low, high));
    const AxisTicks ticks = plain.written(autoFormat ? AxisTicks::Format::Auto : AxisTicks::Format::Plain);
    QCOMPARE(ticks.labels, labels);
    QCOMPARE(ticks.factor.text(), factor);
    QCOMPARE(ticks.factor.isNone(), factor.isEmpty());
    QCOMPARE(ticks.values, plain.values);
    for (int i = 0; i < ticks.values.size(); ++i) {
        // strtod reads the smallest reals too, where the toolkit refuses them.
        const double label = std::strtod(ticks.labels[i].toLatin1().constData(), nullptr);
        const double stood = label * std::pow(10.0, ticks.factor.decade) + ticks.factor.offset;
        // Below the least normal real the digits are few: a label is near within a few dozen of them.
        const double tolerance = std::max(ticks.step * 1e-6, 64 * std::numeric_limits<double>::denorm_min());
        QVERIFY2(std::fabs(stood - ticks.values[i]) <= tolerance, qPrintable(ticks.labels[i]));
    }
}

MARLOVEX_TEST_MAIN(TestAxisTicks)
#include "tst_axisticks.moc"
