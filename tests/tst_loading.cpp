#include "support/TestMain.h"
#include "plot/view/ScanView.h"
#include "scan/panel/ScanBase.h"
#include "support/MessageCapture.h"
#include "support/PanelDriver.h"
#include "support/ScanFiles.h"
#include "support/ScanReader.h"

#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextStream>
#include <QLoggingCategory>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    using QObject::QObject;
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

using Points = QVector<QPointF>;

// A double as text that tells every value apart: 17 significant digits, and the sign of a zero,
// which QString::number drops.
QString exact(double v)
{
    return v == 0 && std::signbit(v) ? QStringLiteral("-0") : QString::number(v, 'g', 17);
}

// Points as exact text, one "x y" per point. Unlike QPointF's fuzzy operator this also lets
// infinities compare equal.
QStringList exact(const Points &points)
{
    QStringList texts;
    for (const QPointF &p : points)
        texts << exact(p.x()) + QLatin1Char(' ') + exact(p.y());
    return texts;
}

QByteArray utf16(const QByteArray &bom, const QString &text, bool bigEndian)
{
    QByteArray bytes = bom;
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xff);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

} // namespace

class TestLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void lines_data();
    void lines();
    void fileBytes_data();
    void fileBytes();
    void realScans_data();
    void realScans();

    void loadThroughDialog_data();
    void loadThroughDialog();
    void ignoredCalls();
    void messageContext();
    void unopenableName_data();
    void unopenableName();
    void loadRepaintsView();
    void silencedDebugOutput();

private:
    // Writes bytes to a file in this test function's own temporary directory; returns its path.
    QString fixture(const QString &name, const QByteArray &bytes) { return dir->write(name, bytes); }

    std::unique_ptr<ScanFixtures> dir;
};

void TestLoading::initTestCase()
{
    // The per-point debug messages are what several of these tests look at.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
}

void TestLoading::init()
{
    dir = std::make_unique<ScanFixtures>();
    QVERIFY(dir->isValid());
}

// One line as read, with the columns chosen, and the points it gives (none when skipped).
void TestLoading::lines_data()
{
    QTest::addColumn<int>("xColumn");
    QTest::addColumn<int>("yColumn");
    QTest::addColumn<QString>("line");
    QTest::addColumn<Points>("points");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("empty") << 0 << 1 << "" << Points{};
    QTest::newRow("blanks only") << 0 << 1 << "  \t  " << Points{};
    QTest::newRow("one character") << 0 << 1 << "5" << Points{};
    QTest::newRow("two fields") << 0 << 1 << "5 6" << Points{{5, 6}};
    QTest::newRow("tab") << 0 << 1 << "5\t6" << Points{{5, 6}};
    QTest::newRow("indented comment") << 0 << 1 << "   # energy counts" << Points{};
    QTest::newRow("hash after the data") << 0 << 1 << "5 6 # note" << Points{{5, 6}};
    QTest::newRow("extra column ignored") << 0 << 1 << "7 8 9" << Points{{7, 8}};
    QTest::newRow("exponent, no number") << 0 << 1 << "1.5e3 abc" << Points{{1500, 0}};
    QTest::newRow("comma is no decimal point") << 0 << 1 << "1,5 2,5" << Points{{0, 0}};
    QTest::newRow("Fortran style") << 0 << 1 << "   .8786204E+04    .1013661E+01" << Points{{8786.204, 1.013661}};
    QTest::newRow("overflow and underflow") << 0 << 1 << "-1e400 -1e-400" << Points{{-inf, 0.0}};
    QTest::newRow("negative zero") << 0 << 1 << "-0 -0.0e5" << Points{{-0.0, -0.0}};
    QTest::newRow("no-break and ideographic space") << 0 << 1 << QString::fromUtf8("1\u00a02\u30003")
                                                    << Points{{1, 2}};
    QTest::newRow("Y 3, too short") << 0 << 3 << "1 2" << Points{};
    QTest::newRow("Y 3, four fields") << 0 << 3 << "1 2 3 4" << Points{{1, 4}};
    QTest::newRow("X and Y the same column") << 2 << 2 << "1 2 3" << Points{{3, 3}};
    QTest::newRow("X and Y 0, one field") << 0 << 0 << "5" << Points{{5, 5}};
    QTest::newRow("X and Y 0, empty") << 0 << 0 << "  " << Points{};
    QTest::newRow("swapped columns") << 1 << 0 << "1 2" << Points{{2, 1}};
    // Long enough for the length test, but without the field a column asks for.
    QTest::newRow("no Y field") << 0 << 1 << "1234" << Points{};
    QTest::newRow("no Y field at 3") << 0 << 3 << "10 20 30" << Points{};
    QTest::newRow("no X field at 3") << 3 << 0 << "10 20 30" << Points{};
}

void TestLoading::lines()
{
    QFETCH(int, xColumn);
    QFETCH(int, yColumn);
    QFETCH(QString, line);
    QFETCH(Points, points);

    const std::optional<QPointF> point = scanPointFromLine(line, xColumn, yColumn);
    QCOMPARE(exact(point ? Points{*point} : Points{}), exact(points));

    // The stream reader gives the same, with or without a line end.
    for (const QString &text : {line, line + QLatin1Char('\n')}) {
        QString copy = text;
        QTextStream stream(&copy, QIODevice::ReadOnly);
        QCOMPARE(exact(readScanPoints(stream, xColumn, yColumn)), exact(points));
    }
}

// Bytes of a whole file, read with the default columns as the panel opens files.
void TestLoading::fileBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Points>("points");

    QTest::newRow("empty file") << QByteArray() << Points{};
    QTest::newRow("comments and blank lines")
        << QByteArray("# header\n\n   \n\t# indented\n") << Points{};
    QTest::newRow("file order, no final line end")
        << QByteArray("# x y\n3 4\n\n1 2\n5 6") << Points{{3, 4}, {1, 2}, {5, 6}};
    QTest::newRow("CR LF") << QByteArray("1 2\r\n3 4\r\n") << Points{{1, 2}, {3, 4}};
    // Every carriage return is dropped, not only those before a line feed.
    QTest::newRow("CR inside a line") << QByteArray("1\r2 3\n") << Points{{12, 3}};
    QTest::newRow("CR line ends make one line") << QByteArray("1 2\r3 4\r") << Points{{1, 23}};
    QTest::newRow("UTF-8 BOM") << QByteArray("\xef\xbb\xbf" "1 2\n") << Points{{1, 2}};
    QTest::newRow("invalid UTF-8 byte") << QByteArray("1 2\xff\n3 4\n") << Points{{1, 0}, {3, 4}};
    QTest::newRow("UTF-16LE with BOM")
        << utf16("\xff\xfe", QStringLiteral("1 2\r\n3 4\n"), false) << Points{{1, 2}, {3, 4}};
    QTest::newRow("UTF-16BE with BOM")
        << utf16("\xfe\xff", QStringLiteral("# c\n5 6\n"), true) << Points{{5, 6}};
}

void TestLoading::fileBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Points, points);

    const QString path = fixture(QStringLiteral("scan.dat"), bytes);
    QCOMPARE(exact(readReferencePoints(path, 0, 1)), exact(points));
}

void TestLoading::realScans_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("yColumn");
    QTest::addColumn<int>("count");
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("last");

    QTest::newRow("10 K") << "cu_metal_10K.xdi" << 1 << 612 << QPointF(8786.204, 1.013661)
                          << QPointF(11362.47, 1.344309);
    QTest::newRow("room temperature, mutrans") << "cu_metal_rt.xdi" << 3 << 408 << QPointF(8779.0, -1.3070486)
                                               << QPointF(10145.86, 0.24890911);
}

void TestLoading::realScans()
{
    QFETCH(QString, name);
    QFETCH(int, yColumn);
    QFETCH(int, count);
    QFETCH(QPointF, first);
    QFETCH(QPointF, last);

    const QString path = QStringLiteral(MARLOVEX_TEST_DATA "/") + name;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const Points points = readReferencePoints(path, 0, yColumn);
    QCOMPARE(points.size(), count);
    QCOMPARE(exact({points.first(), points.last()}), exact({first, last}));
}

// Two loads into one scan through its dialog: the first file, then, after the columns changed,
// a second one, which appends and logs the whole set again. The other scan stays untouched.
void TestLoading::loadThroughDialog_data()
{
    QTest::addColumn<int>("fno");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<Points>("firstPoints");
    QTest::addColumn<QStringList>("firstMessages");
    QTest::addColumn<QList<int>>("secondColumns"); // X, Y
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<Points>("points");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("low energy") << 0 << QByteArray("# x y\n1.5e3 abc\n\n0.1234567 2\n")
                                << Points{{1500, 0}, {0.1234567, 2}} << QStringList{"1500 0", "0.123457 2"}
                                << QList<int>{0, 2} << QByteArray("7 8 9\n")
                                << Points{{1500, 0}, {0.1234567, 2}, {7, 9}}
                                << QStringList{"1500 0", "0.123457 2", "7 9"};
    // A file without data lines still marks the set loaded, and there is nothing to log.
    QTest::newRow("high energy, comments first") << 1 << QByteArray("# nothing but a header\n\n") << Points{}
                                                 << QStringList{} << QList<int>{1, 0} << QByteArray("5 6\n")
                                                 << Points{{6, 5}} << QStringList{"6 5"};
}

void TestLoading::loadThroughDialog()
{
    QFETCH(int, fno);
    QFETCH(QByteArray, first);
    QFETCH(Points, firstPoints);
    QFETCH(QStringList, firstMessages);
    QFETCH(QList<int>, secondColumns);
    QFETCH(QByteArray, second);
    QFETCH(Points, points);
    QFETCH(QStringList, messages);

    const QString firstPath = fixture(QStringLiteral("first.dat"), first);
    const QString secondPath = fixture(QStringLiteral("second.dat"), second);
    const int other = 1 - fno;
    ScanBase panel(nullptr);
    const PanelDriver driver(panel);
    MessageCapture log;

    driver.load(fno, firstPath);
    QCOMPARE(driver.fileField(fno)->text(), firstPath);
    QVERIFY(panel.scanSet(fno).loaded);
    QCOMPARE(exact(panel.scanSet(fno).points), exact(firstPoints));
    QCOMPARE(log.texts(QtDebugMsg), firstMessages);
    for (const LoggedMessage &m : qAsConst(log.messages))
        QCOMPARE(m.category, QStringLiteral("default"));

    // A new column choice takes effect with the next load only.
    driver.chooser(fno, 0)->setValue(secondColumns[0]);
    driver.chooser(fno, 1)->setValue(secondColumns[1]);
    QCOMPARE(panel.scanSet(fno).points.size(), firstPoints.size());
    log.messages.clear();
    driver.load(fno, secondPath);
    QCOMPARE(driver.fileField(fno)->text(), secondPath);
    QCOMPARE(exact(panel.scanSet(fno).points), exact(points));
    QCOMPARE(log.texts(QtDebugMsg), messages);
    QVERIFY(log.texts(QtWarningMsg).isEmpty());

    QVERIFY(driver.fileField(other)->text().isEmpty());
    QVERIFY(!panel.scanSet(other).loaded);
    QVERIFY(panel.scanSet(other).points.isEmpty());
}

// The slots are reachable by name through the meta-object: without a dialog as sender LoadFile
// does nothing, and load ignores a scan number other than 0 or 1.
void TestLoading::ignoredCalls()
{
    const QString data = fixture(QStringLiteral("data.dat"), "5 6\n");
    ScanBase panel(nullptr);
    const PanelDriver driver(panel);
    MessageCapture log;

    QVERIFY(QMetaObject::invokeMethod(&panel, "LoadFile", Q_ARG(QString, data)));
    for (const int fno : {2, -1, 1000})
        QVERIFY(QMetaObject::invokeMethod(&panel, "load", Q_ARG(QString, data), Q_ARG(int, fno)));
    QVERIFY(driver.fileField(0)->text().isEmpty() && driver.fileField(1)->text().isEmpty());
    QVERIFY(!panel.scanSet(0).loaded && !panel.scanSet(1).loaded);
    QVERIFY(panel.scanSet(0).points.isEmpty() && panel.scanSet(1).points.isEmpty());
    QVERIFY(log.messages.isEmpty());

    // The slot itself loads for a valid number.
    QVERIFY(QMetaObject::invokeMethod(&panel, "load", Q_ARG(QString, data), Q_ARG(int, 1)));
    QCOMPARE(exact(panel.scanSet(1).points), exact({{5, 6}}));
}

// Each per-point message carries the load slot's source context in every build type.
void TestLoading::messageContext()
{
    const QString path = fixture(QStringLiteral("scan.dat"), "1 2\n3 4\n");
    ScanBase panel(nullptr);
    MessageCapture log;
    PanelDriver(panel).load(0, path);

    QCOMPARE(log.texts(QtDebugMsg), QStringList({"1 2", "3 4"}));
    for (const LoggedMessage &m : qAsConst(log.messages)) {
        QCOMPARE(m.category, QStringLiteral("default"));
        // Compilers differ only in the spaces of the signature (gcc "QString&", clang "QString &").
        QCOMPARE(QString(m.function).remove(QLatin1Char(' ')), QStringLiteral("voidScanBase::load(constQString&,int)"));
        QVERIFY2(m.file.endsWith(QLatin1String("ScanBase.cpp")), qPrintable(m.file));
        QVERIFY(m.line > 0);
    }
}

void TestLoading::unopenableName_data()
{
    QTest::addColumn<QString>("name"); // relative to the fixture directory, "" for no name

    QTest::newRow("missing file") << "missing.dat";
    QTest::newRow("directory") << ".";
    QTest::newRow("empty name") << "";
}

void TestLoading::unopenableName()
{
    QFETCH(QString, name);

    const QString good = fixture(QStringLiteral("good.dat"), "1 2\n");
    const QString bad = name.isEmpty() ? QString() : dir->filePath(name);
    MessageCapture log; // the toolkit warns of an empty name itself
    QFile probe(bad);
    QVERIFY(!probe.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString reason = probe.errorString();

    ScanBase panel(nullptr);
    auto *file1 = panel.findChild<QLineEdit *>(QStringLiteral("File1"));
    file1->setText(QStringLiteral("previous"));

    PanelDriver(panel).load(0, bad);
    QCOMPARE(file1->text(), bad);
    QVERIFY(!panel.scanSet(0).loaded);

    PanelDriver(panel).load(0, good);
    log.messages.clear();
    PanelDriver(panel).load(0, bad);
    QCOMPARE(file1->text(), bad);
    QVERIFY(panel.scanSet(0).loaded);
    QCOMPARE(exact(panel.scanSet(0).points), exact({{1, 2}}));
    QVERIFY(log.texts(QtDebugMsg).isEmpty());

    // The warning names the file and says why it did not open.
    const QString named = QLatin1Char('"') + bad + QLatin1Char('"');
    const QStringList warnings = log.texts(QtWarningMsg);
    QVERIFY2(std::any_of(warnings.begin(), warnings.end(),
                         [&](const QString &w) { return w.contains(named) && w.contains(reason); }),
             qPrintable(warnings.join(QLatin1Char('\n'))));
}

void TestLoading::loadRepaintsView()
{
    const QString path = fixture(QStringLiteral("scan.dat"), "1 2\n3 4\n");

    ScanBase panel(nullptr);
    auto *view = panel.findChild<ScanView *>(QStringLiteral("View"));
    PaintCounter paints;
    view->installEventFilter(&paints);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_VERIFY(paints.count > 0);
    QCoreApplication::processEvents();
    paints.count = 0;

    MessageCapture log;
    PanelDriver(panel).load(0, path);
    QTRY_VERIFY(paints.count > 0);
}


// With debug output filtered out by the logging rules the points still load, and nothing is
// written; once the rules allow it again, the next load logs the whole set.
void TestLoading::silencedDebugOutput()
{
    const QString path = fixture(QStringLiteral("quiet.dat"), "1 2\n3 4\n");
    ScanBase panel(nullptr);
    MessageCapture log;

    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    PanelDriver(panel).load(0, path);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
    QCOMPARE(panel.scanSet(0).points.size(), 2);
    QVERIFY(log.texts(QtDebugMsg).isEmpty());

    PanelDriver(panel).load(0, path);
    QCOMPARE(log.texts(QtDebugMsg), QStringList({"1 2", "3 4", "1 2", "3 4"}));
}

MARLOVEX_TEST_MAIN(TestLoading)
#include "tst_loading.moc"
