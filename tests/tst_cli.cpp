#include "support/TestMain.h"
#include "plot/ChCoord.h"
#include "plot/figure/DecoratedPlot.h"
#include "plot/view/ScanView.h"
#include "ratio/PlotCurves.h"
#include "ratio/PlotFindings.h"
#include "scan/panel/ScanBase.h"
#include "support/ImageDifference.h"
#include "support/MarkerDifference.h"
#include "support/PanelDriver.h"
#include "support/ProgramRun.h"
#include "support/ScanFiles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// One run of the built marlovex-ratio.
struct CliRun
{
    int status = -1;
    QString out;
    QString err;
};

QString cliPath()
{
    return QStringLiteral(MARLOVEX_RATIO_PROGRAM);
}

// Runs the program as a script on a machine without a display would.
CliRun runCli(const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    const ProgramRun finished = runProgram(process, cliPath(), arguments);
    return {finished.status, finished.outText(), finished.err};
}

// The view's own painting of the panel's scans at the given size.
QImage viewPainting(const ScanBase &panel, QSize size)
{
    ScanView view;
    view.resize(size);
    view.scanSets = &panel.scanSet(0);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    view.drawScans(&painter);
    return image;
}

// Standard error without the warning lines a run prints about its maximum.
QString withoutWarnings(const QString &err)
{
    QStringList kept;
    for (const QString &line : err.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("marlovex-ratio: warning: ")))
            kept.append(line);
    }
    return kept.join(QLatin1Char('\n'));
}

int countColor(const QImage &image, const QRect &area, QColor color)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == color ? 1 : 0;
    return n;
}

// Separate runs of dark pixels along one direction of an area: columns (horizontal true) or
// rows; one run per tick label, as long as labels do not touch.
int darkRuns(const QImage &image, const QRect &area, bool horizontal)
{
    const int lines = horizontal ? area.width() : area.height();
    const int across = horizontal ? area.height() : area.width();
    int runs = 0;
    bool inRun = false;
    for (int i = 0; i < lines; ++i) {
        bool dark = false;
        for (int j = 0; j < across && !dark; ++j) {
            const QPoint p = horizontal ? QPoint(area.left() + i, area.top() + j)
                                        : QPoint(area.left() + j, area.top() + i);
            dark = qGray(image.pixel(p)) < 128;
        }
        runs += dark && !inRun ? 1 : 0;
        inRun = dark;
    }
    return runs;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsPanel_data();
    void sameAsPanel();
    void png_data();
    void png();
    void decorate();
    void failures_data();
    void failures();
    void helpAndVersion();

private:
    QString write(const char *name, const QByteArray &text);

    ScanFixtures dir;
    const QString examples = QStringLiteral(MARLOVEX_SOURCE_DIR "/examples/");
};

void TestCli::initTestCase()
{
    // The panel's per-point messages would bury the test log.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QVERIFY(dir.isValid());
    // ctest builds everything first; a test binary built alone may find no program.
    QVERIFY2(QFile::exists(cliPath()), qPrintable(cliPath()));
}

QString TestCli::write(const char *name, const QByteArray &text)
{
    return dir.write(QLatin1String(name), text);
}

void TestCli::sameAsPanel_data()
{
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QStringList>("labels"); // empty: whatever the panel shows
    QTest::addColumn<int>("status");         // the program's

    const QList<int> defaults{0, 1, 0, 1};
    QTest::newRow("example pair") << examples + "low_energy.dat" << examples + "high_energy.dat" << defaults
                                  << QStringList{"62", "8981", "8981"} << 0;
    // Ratios 2, 4, 3; six significant digits switch to exponents.
    QTest::newRow("chosen columns, exponent labels")
        << write("cols_low.dat", "7 2 1500000\n7 4 2500000\n7 6 3500000\n")
        << write("cols_high.dat", "1 0.00001\n1 0.00002\n2 0.00003\n") << QList<int>{2, 1, 1, 0}
        << QStringList{"1", "2.5e+06", "2e-05"} << 0;
    // The window shows index 0; the program has no maximum to report.
    QTest::newRow("no ratio is a number") << write("nan_low.dat", "1 nan\n2 nan\n")
                                          << write("nan_high.dat", "1.25 1\n2.5 1\n") << defaults
                                          << QStringList{"0", "1", "1.25"} << 1;
    const QString data = QStringLiteral(MARLOVEX_TEST_DATA "/");
    QTest::newRow("real scans of different lengths")
        << data + "cu_metal_10K.xdi" << data + "cu_metal_rt.xdi" << defaults << QStringList() << 0;
}

// One test drives both: the labels the panel shows and the line the program prints, and the
// JSON object's values at the same index.
void TestCli::sameAsPanel()
{
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QList<int>, columns);
    QFETCH(QStringList, labels);
    QFETCH(int, status);

    ScanBase panel(nullptr);
    const PanelDriver driver(panel);
    driver.setColumns(columns);
    driver.loadBoth(low, high);
    const QStringList shown = driver.repaintedLabels();
    QCOMPARE(shown.size(), 3);
    if (!labels.isEmpty())
        QCOMPARE(shown, labels);

    QStringList arguments{low, high};
    const char *const options[] = {"--low-x", "--low-y", "--high-x", "--high-y"};
    for (int i = 0; i < 4; ++i)
        arguments << QLatin1String(options[i]) << QString::number(columns[i]);
    const CliRun line = runCli(arguments);
    const CliRun json = runCli(QStringList(arguments) << QStringLiteral("--json"));
    if (status != 0) {
        for (const CliRun &run : {line, json}) {
            QCOMPARE(run.status, status);
            QCOMPARE(run.out, QString());
            QVERIFY2(run.err.contains(QLatin1String("no ratio is a number")), qPrintable(run.err));
        }
        return;
    }
    QCOMPARE(line.status, 0);
    // No per-point messages, no platform noise: warnings about the maximum at most.
    QCOMPARE(withoutWarnings(line.err), QString());
    QCOMPARE(line.out, shown.join(QLatin1Char('\t')) + QLatin1Char('\n'));

    QCOMPARE(json.status, 0);
    QCOMPARE(json.err, QString());
    QVERIFY2(json.out.endsWith(QLatin1Char('\n')) && json.out.count(QLatin1Char('\n')) == 1, qPrintable(json.out));
    // On one thread and on three, the same result.
    for (const char *threads : {"1", "3"})
        QCOMPARE(runCli(QStringList(arguments) << QStringLiteral("--json") << QStringLiteral("-j") << QLatin1String(threads)).out,
                 json.out);
    QJsonParseError error;
    const QJsonObject result = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QVector<QPointF> &lp = panel.scanSet(0).points;
    const QVector<QPointF> &hp = panel.scanSet(1).points;
    const int best = shown[0].toInt();
    QCOMPARE(result.value("index").toInt(-1), best);
    QCOMPARE(result.value("lowX").toDouble(), lp[best].x());
    QCOMPARE(result.value("highX").toDouble(), hp[best].x());
    QCOMPARE(result.value("lowPoints").toInt(), lp.size());
    QCOMPARE(result.value("highPoints").toInt(), hp.size());
    const double ratio = scanRatio(lp[best].y(), hp[best].y());
    if (std::isfinite(ratio))
        QCOMPARE(result.value("ratio").toDouble(), ratio);
    else
        QVERIFY(result.value("ratio").isNull());
}

void TestCli::png_data()
{
    QTest::addColumn<QStringList>("sizeOption");
    QTest::addColumn<QSize>("size");

    QTest::newRow("default size") << QStringList() << QSize(800, 600);
    QTest::newRow("--size 333x201") << QStringList{"--size", "333x201"} << QSize(333, 201);
}

// The picture is the view's own painting at the same size, pixel for pixel.
void TestCli::png()
{
    QFETCH(QStringList, sizeOption);
    QFETCH(QSize, size);

    const QString low = examples + "low_energy.dat";
    const QString high = examples + "high_energy.dat";
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("plot.png"));
    const CliRun run = runCli(QStringList{low, high, "--png", path} + sizeOption);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("62\t8981\t8981\n"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"plot.png"}); // no temporary left

    ScanBase panel(nullptr);
    PanelDriver(panel).loadBoth(low, high);
    const QImage written(path);
    QVERIFY(!written.isNull());
    const QString diff = firstDifference(written.convertToFormat(QImage::Format_RGB32), viewPainting(panel, size));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// Ticks with numbers below and left, three legend swatches in the curves' colours, and the curves
// in the rectangle left free exactly as a view of that size paints them where the axes show the
// data's own ranges.
void TestCli::decorate()
{
    const QString low = examples + "low_energy.dat";
    const QString high = examples + "high_energy.dat";
    const QString path = dir.filePath(QStringLiteral("decorated.png"));
    ScanBase panel(nullptr);
    PanelDriver(panel).loadBoth(low, high);
    const PlotFindings found = PlotFindings::of(panel.scanSet(0), panel.scanSet(1));
    const auto range = [](double from, double to) {
        return QString::number(from, 'g', 17) + QLatin1Char(':') + QString::number(to, 'g', 17);
    };
    const CliRun run = runCli({low, high, "--png", path, "--decorate", "--x-limits",
                               range(found.scans.minX, found.scans.maxX), "--y-limits",
                               range(found.scans.minY, found.scans.maxY), "--ratio-limits",
                               range(found.ratioMin, found.ratioMax)});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(800, 600));

    // The plot rectangle depends on the tick labels, the legend and which titles are given: the
    // program gives all three axis titles and marks the maximum, whose marker and label are the
    // only other pixels there.
    FigureSettings figure;
    figure.xTitle = figure.yTitle = figure.ratioTitle = QStringLiteral("given");
    figure.legend = {QStringLiteral("low: low_energy.dat"), QStringLiteral("high: high_energy.dat"),
                     QStringLiteral("ratio low / high")};
    figure.xLimits = {found.scans.minX, found.scans.maxX};
    figure.yLimits = {found.scans.minY, found.scans.maxY};
    figure.ratioLimits = {found.ratioMin, found.ratioMax};
    const QRect plot = DecoratedPlot(image.size(), figure).plotRect(PlotCurves(panel.scanSet(0), panel.scanSet(1)));
    QVERIFY(plot.width() > 600 && plot.height() > 450);
    const QPointF centre = markerCentre(panel.scanSet(0), panel.scanSet(1), plot) - QPointF(plot.topLeft());
    const QString problem =
        MarkerDifference::of(image.copy(plot), viewPainting(panel, plot.size()), centre).problem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Below the frame and its tick marks, and left of them: a run of dark text per label.
    const QRect bottomLabels(0, plot.bottom() + 7, image.width(), image.height() - plot.bottom() - 7);
    const QRect leftLabels(0, plot.top() - 8, plot.left() - 7, plot.height() + 8);
    QVERIFY2(darkRuns(image, bottomLabels, true) >= 4, "too few X tick labels");
    QVERIFY2(darkRuns(image, leftLabels, false) >= 4, "too few Y tick labels");

    // Above the frame: each swatch in its curve's colour, and no outline around them.
    const QRect legend(0, 0, image.width(), plot.top() - 2);
    const ScanPlotColors colors = ScanPlotColors::defaults();
    for (const QColor &color : {colors.low, colors.high, colors.ratio})
        QVERIFY2(countColor(image, legend, color) >= 13 * 13, qPrintable(color.name()));
    QCOMPARE(countColor(image, legend, ChCoord().boxLineColor), 0);
}

void TestCli::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("message"); // parts of the one line on standard error

    const QString low = examples + "low_energy.dat";
    const QString high = examples + "high_energy.dat";
    const QString missing = dir.filePath(QStringLiteral("missing.dat"));
    const QString empty = write("comments_only.dat", "# energy counts\n# no data\n");

    QTest::newRow("missing file") << QStringList{missing, high} << 2
                                  << QStringList{"cannot open the low-energy scan", missing};
    // Only our line: the toolkit prints a warning of its own when asked to open an empty name.
    QTest::newRow("an empty name") << QStringList{"", high} << 2
                                   << QStringList{"cannot open the low-energy scan \"\"", "No file name specified"};
    QTest::newRow("an empty name, its header read")
        << QStringList{low, "", "--high-y", "counts"} << 2
        << QStringList{"the high-energy scan \"\"", "No file name specified"};
    QTest::newRow("a folder") << QStringList{low, dir.path()} << 2
                              << QStringList{"cannot open the high-energy scan", dir.path(), "directory"};
    QTest::newRow("unreadable") << QStringList{low, "/proc/self/mem"} << 2
                                << QStringList{"cannot read the high-energy scan", "/proc/self/mem"};
    QTest::newRow("column of 100") << QStringList{low, high, "--high-y", "100"} << 2
                                   << QStringList{"--high-y", "\"100\"", "0 to 99"};
    QTest::newRow("one file") << QStringList{low} << 2 << QStringList{"two scan files"};
    QTest::newRow("bad --size") << QStringList{low, high, "--size", "800x0"} << 2 << QStringList{"--size", "800x0"};
    QTest::newRow("scan without points") << QStringList{low, empty} << 1
                                         << QStringList{"no ratio", "high-energy", empty};
    QTest::newRow("columns beyond every line") << QStringList{low, high, "--low-y", "7"} << 1
                                               << QStringList{"no ratio", "low-energy", low, "0 and 7",
                                                              "column 7 does not exist: the header names 0 energy(eV), "
                                                              "1 counts, 2 error"};
    const QString xdi = QStringLiteral(MARLOVEX_TEST_DATA "/cu_metal_rt.xdi");
    QTest::newRow("a column beyond the header's, both numberings")
        << QStringList{low, xdi, "--high-y", "4"} << 1
        << QStringList{"no ratio", "high-energy", "(no data line with columns 0 and 4): column 4 does not exist: the "
                                                  "header names 0 energy (XDI 1), 1 i0 (XDI 2), 2 itrans (XDI 3), 3 "
                                                  "mutrans (XDI 4)"};
    const QString nowhere = dir.filePath(QStringLiteral("no-folder/plot.png"));
    QTest::newRow("picture in a missing folder") << QStringList{low, high, "--png", nowhere} << 2
                                                 << QStringList{"cannot write", nowhere};
}

// One line naming the file or option and the reason, the status that tells the case apart, no
// result, and a picture path left as it was.
void TestCli::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, message);

    if (arguments.contains(QStringLiteral("/proc/self/mem")) && !QFile::exists(QStringLiteral("/proc/self/mem")))
        QSKIP("no file here opens but cannot be read");
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("plot.png"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();

    if (!arguments.contains(QStringLiteral("--png")))
        arguments << QStringLiteral("--png") << path;
    const CliRun run = runCli(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QLatin1String("marlovex-ratio: ")), qPrintable(run.err));
    QVERIFY2(run.err.endsWith(QLatin1Char('\n')) && run.err.count(QLatin1Char('\n')) == 1, qPrintable(run.err));
    for (const QString &part : message)
        QVERIFY2(run.err.contains(part), qPrintable(run.err));

    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"plot.png"});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

void TestCli::helpAndVersion()
{
    const CliRun help = runCli({"--help"});
    QCOMPARE(help.status, 0);
    for (const char *option : {"--low-x", "--low-y", "--high-x", "--high-y", "--json", "--png", "--size", "--decorate"})
        QVERIFY2(help.out.contains(QLatin1String(option)), option);
    QCOMPARE(help.err, QString());

    // The same, then Qt's own options with the variables that stand in for them.
    const CliRun all = runCli({"--help-all"});
    QCOMPARE(all.status, 0);
    QCOMPARE(all.err, QString());
    QVERIFY2(all.out.startsWith(help.out), qPrintable(all.out));
    const QString qtPart = all.out.mid(help.out.size());
    for (const char *text : {"\n  -platform <", "QT_QPA_PLATFORM=", "-style"})
        QVERIFY2(qtPart.contains(QLatin1String(text)), text);

    const CliRun version = runCli({"--version"});
    QCOMPARE(version.status, 0);
    QVERIFY2(version.out.startsWith(QLatin1String("marlovex-ratio ")), qPrintable(version.out));
}

MARLOVEX_TEST_MAIN(TestCli)
#include "tst_cli.moc"
