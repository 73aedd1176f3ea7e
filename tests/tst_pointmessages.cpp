#include "support/TestMain.h"
#include "scan/PointMessages.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

QString lastMessage;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    lastMessage = text;
}

// What the debug stream itself makes of the point.
QString streamed(double x, double y)
{
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    qDebug() << x << y;
    qInstallMessageHandler(previous);
    return lastMessage;
}

double fromBits(quint64 bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

class TestPointMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameTextAsTheStream();
    void sameBytesOnStandardError_data();
    void sameBytesOnStandardError();
};

void TestPointMessages::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
}

// Every kind of real: specials, the ends of the range, values on the edge between fixed and
// exponent form, rounding ties at the sixth digit, and random bit patterns.
void TestPointMessages::sameTextAsTheStream()
{
    const double inf = std::numeric_limits<double>::infinity();
    QVector<double> values{0.0, -0.0, inf, -inf, qQNaN(), -qQNaN(), std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min(),
                           1e-5, 1e-4, 0.0001, 123456, 1234567, 999999.5, 9999995, 0.1, 1.0 / 3, 8786.204,
                           2.5e-6, 1234565, 1234575, 0.5, 100000, 1e6, 1e16, 1e21, -1500};
    QRandomGenerator random(11);
    for (int i = 0; i < 100000; ++i)
        values << fromBits(random.generate64());
    for (int i = 0; i < 100000; ++i)
        values << (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-12, 12));
    for (int i = 0; i + 1 < values.size(); i += 2) {
        const QString expected = streamed(values[i], values[i + 1]);
        const QString got = PointMessages::text(values[i], values[i + 1]);
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("%1 %2: \"%3\" instead of \"%4\"")
                                 .arg(values[i], 0, 'g', 17)
                                 .arg(values[i + 1], 0, 'g', 17)
                                 .arg(got, expected)));
    }
}

void TestPointMessages::sameBytesOnStandardError_data()
{
    QTest::addColumn<QByteArray>("pattern"); // QT_MESSAGE_PATTERN, empty for none

    QTest::newRow("no pattern") << QByteArray();
    QTest::newRow("user's pattern") << QByteArray("%{type} %{category} %{function}: %{message}");
}

// Points written the window's ways reach standard error as the same bytes, in the same order
// among other messages, as `qDebug() << x << y` through the toolkit's own handler: one at a time,
// or in blocks formatted on threads.
void TestPointMessages::sameBytesOnStandardError()
{
    QFETCH(QByteArray, pattern);

    QByteArray handled; // what the writer printed: with a handler of its own, the messages it saw
    auto run = [&pattern, &handled](const char *mode) {
        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        if (!pattern.isEmpty())
            environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QString::fromLatin1(pattern));
        writer.setProcessEnvironment(environment);
        writer.start(QStringLiteral(MARLOVEX_MESSAGE_WRITER), {QLatin1String(mode)});
        if (!writer.waitForFinished(60000) || writer.exitCode() != 0)
            return QByteArray("the writer failed");
        handled = writer.readAllStandardOutput().trimmed();
        return writer.readAllStandardError();
    };
    const QByteArray plain = run("plain");
    QVERIFY(plain.count('\n') > 50000);
    QVERIFY(plain.contains("a warning among the points"));
    QCOMPARE(run("buffered"), plain);
    // Blocks formatted on threads, or one message at a time where the program has a handler.
    QCOMPARE(run("blocks"), plain);
    QCOMPARE(run("handler"), plain);
    QCOMPARE(handled, QByteArray::number(50005 + 3));
}

MARLOVEX_TEST_MAIN(TestPointMessages)
#include "tst_pointmessages.moc"
