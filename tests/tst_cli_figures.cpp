#include "support/TestMain.h"
#include "plot/ScanPlot.h"
#include "plot/figure/DecoratedPlot.h"
#include "scan/ScanSet.h"
#include "support/ImageDifference.h"
#include "support/ProgramRun.h"
#include "support/ScanFiles.h"
#include "support/SvgContent.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

QString cliPath()
{
    return QStringLiteral(MARLOVEX_RATIO_PROGRAM);
}

const QString data = QStringLiteral(MARLOVEX_TEST_DATA "/");
const QString examples = QStringLiteral(MARLOVEX_SOURCE_DIR "/examples/");

// The Cu pair with the absorption (mutrans) of both: the ratio peaks at index 72 by index.
QStringList cuPair()
{
    return {"--high-y", "mutrans", data + "cu_metal_10K.xdi", data + "cu_metal_rt.xdi"};
}

// X 0 to 40 on one grid for both scans; the low scan has a spike at X 5, far above the rest.
QByteArray gridScan(bool spike)
{
    QByteArray text = "# energy counts\n";
    for (int i = 0; i <= 40; ++i) {
        const double y = spike && i == 5 ? 1000.0 : 10.0 + std::sin(i / 3.0) * (spike ? 3.0 : 1.0) + i * 0.1;
        text += QByteArray::number(i) + ' ' + QByteArray::number(y, 'g', 17) + '\n';
    }
    return text;
}

// The window's painting of two scans at a size.
QImage windowPainting(const ScanSet &low, const ScanSet &high, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    ScanPlot(low, high).paint(&painter, size);
    return image;
}

ScanSet pointsWithin(const QVector<QPointF> &points, double from, double to)
{
    ScanSet set;
    set.loaded = true;
    for (const QPointF &p : points) {
        if (p.x() >= from && p.x() <= to)
            set.points.append(p);
    }
    return set;
}

enum class Check { Png, Svg, Pdf };

} // namespace

Q_DECLARE_METATYPE(Check)

// marlovex-ratio's pictures for reports and papers: --plot in PNG, SVG and PDF, each read back by
// a reader of its own; the resolution; the titles from the column names or the options; the
// picture of a window of X and of pairs made by X; and the plain PNG as the window paints it.
class TestCliFigures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void refused_data();
    void refused();
    void texts_data();
    void texts();
    void plainPictures();
    void windowOfX_data();
    void windowOfX();
    void infinitiesAreGaps_data();
    void infinitiesAreGaps();
    void smallestSizeInHelp();
    void pdfSameInEveryRun();

private:
    // Runs the program in the fixture folder, or in folder where given.
    ProgramRun cli(const QStringList &arguments, const QString &folder = QString()) const;

    ScanFixtures dir;
};

void TestCliFigures::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QFile::exists(cliPath()), qPrintable(cliPath()));
}

ProgramRun TestCliFigures::cli(const QStringList &arguments, const QString &folder) const
{
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    process.setWorkingDirectory(folder.isEmpty() ? dir.path() : folder);
    return runProgram(process, cliPath(), arguments);
}

void TestCliFigures::formats_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");
    QTest::addColumn<Check>("check");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("physical"); // the SVG's width, the PDF's page size; the PNG's DPI

    QTest::newRow("png by extension") << QStringList{"--decorate"} << "fig.png" << Check::Png << QSize(800, 600) << "96";
    QTest::newRow("svg by extension") << QStringList{"--decorate"} << "fig.svg" << Check::Svg << QSize(800, 600)
                                      << "211.667mm";
    QTest::newRow("plain svg") << QStringList() << "fig.svg" << Check::Svg << QSize(800, 600) << "211.667mm";
    QTest::newRow("pdf by extension") << QStringList{"--decorate"} << "fig.pdf" << Check::Pdf << QSize(800, 600)
                                      << "600 x 450 pts";
    QTest::newRow("extension in capitals") << QStringList{"--decorate"} << "fig.PDF" << Check::Pdf << QSize(800, 600)
                                           << "600 x 450 pts";
    QTest::newRow("--format svg for another extension")
        << QStringList{"--format", "svg"} << "fig.out" << Check::Svg << QSize(800, 600) << "211.667mm";
    QTest::newRow("--format pdf over .svg") << QStringList{"--format", "pdf", "--decorate"} << "fig.svg" << Check::Pdf
                                            << QSize(800, 600) << "600 x 450 pts";
    QTest::newRow("pdf at 300 DPI") << QStringList{"--decorate", "--dpi", "300", "--size", "4000x3000"} << "fig.pdf"
                                    << Check::Pdf << QSize(4000, 3000) << "960 x 720 pts";
    QTest::newRow("svg at 300 DPI") << QStringList{"--decorate", "--dpi", "300", "--size", "1200x900"} << "fig.svg"
                                    << Check::Svg << QSize(1200, 900) << "101.6mm";
    QTest::newRow("png at 300 DPI") << QStringList{"--decorate", "--dpi", "300", "--size", "1200x900"} << "fig.png"
                                    << Check::Png << QSize(1200, 900) << "300";
}

// Each format as its own reader sees it: a PNG that decodes at the size and states the DPI, an
// SVG that parses as XML with the three curves as lines in their colours and no embedded image,
// a PDF of one page whose size is the picture's at the DPI.
void TestCliFigures::formats()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QFETCH(Check, check);
    QFETCH(QSize, size);
    QFETCH(QString, physical);

    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (check == Check::Pdf && pdfinfo.isEmpty())
        QSKIP("pdfinfo is not installed (Debian: poppler-utils; scripts/deps test installs it)");
    const QString path = dir.filePath(file);
    QFile::remove(path);
    const ProgramRun run = cli(options + QStringList{"--quiet", "--plot", path} + cuPair());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.outText(), QStringLiteral("72\t8964.07\t8986\n"));
    QCOMPARE(run.err, QString());
    const QByteArray bytes = readWholeFile(path);

    switch (check) {
    case Check::Png: {
        const QImage image = QImage::fromData(bytes, "png");
        QCOMPARE(image.size(), size);
        QCOMPARE(QString::number(qRound(image.dotsPerMeterX() * 0.0254)), physical);
        break;
    }
    case Check::Svg: {
        const SvgContent svg = readSvg(bytes);
        QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
        QCOMPARE(svg.width, physical);
        QCOMPARE(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(size.width()).arg(size.height()));
        for (const char *colour : {"#000000", "#0000ff", "#ff0000"})
            QVERIFY2(svg.linesByStroke.value(QLatin1String(colour)) >= 10, colour);
        QVERIFY(!svg.hasImage);
        break;
    }
    case Check::Pdf: {
        QProcess process;
        const ProgramRun info = runProgram(process, pdfinfo, {path});
        QCOMPARE(info.status, 0);
        QStringList lines;
        for (const QString &line : info.outText().split(QLatin1Char('\n')))
            lines << line.simplified();
        QVERIFY2(lines.contains(QStringLiteral("Pages: 1")), qPrintable(info.outText()));
        QVERIFY2(lines.contains(QStringLiteral("Page size: ") + physical), qPrintable(info.outText()));
        break;
    }
    }
}

void TestCliFigures::refused_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("message"); // parts of the one line

    QTest::newRow("unknown extension") << QStringList{"--plot", "fig.eps"}
                                       << QStringList{"--plot", "fig.eps", ".png, .svg or .pdf", "--format"};
    QTest::newRow("no extension") << QStringList{"--plot", "figure"} << QStringList{"--plot", "figure"};
    QTest::newRow("unknown --format") << QStringList{"--plot", "fig.png", "--format", "jpg"}
                                     << QStringList{"--format", "jpg"};
    QTest::newRow("--format with --png") << QStringList{"--png", "fig.png", "--format", "svg"}
                                         << QStringList{"--format needs --plot"};
    QTest::newRow("--png and --plot") << QStringList{"--png", "a.png", "--plot", "fig.svg"}
                                      << QStringList{"--png and --plot"};
    QTest::newRow("--table over the picture") << QStringList{"--plot", "fig.svg", "--table", "fig.svg"}
                                              << QStringList{"--table and --plot", "same file"};
    QTest::newRow("--dpi below 72") << QStringList{"--plot", "fig.png", "--dpi", "71"}
                                    << QStringList{"--dpi", "\"71\"", "72 to 2400"};
    QTest::newRow("--dpi above 2400") << QStringList{"--plot", "fig.png", "--dpi", "2401"} << QStringList{"--dpi"};
    QTest::newRow("--dpi without a picture") << QStringList{"--dpi", "300"} << QStringList{"--dpi", "need --png or --plot"};
    QTest::newRow("--title without --decorate") << QStringList{"--plot", "fig.png", "--title", "Cu"}
                                                << QStringList{"--title", "need --decorate"};
    QTest::newRow("--legend without --decorate") << QStringList{"--plot", "fig.png", "--legend", "inside"}
                                                 << QStringList{"--legend needs --decorate"};
    QTest::newRow("unknown --legend") << QStringList{"--plot", "fig.png", "--decorate", "--legend", "left"}
                                      << QStringList{"--legend", "\"left\"", "top, inside and none"};
    QTest::newRow("--x-limits not a range") << QStringList{"--plot", "fig.png", "--decorate", "--x-limits", "7100"}
                                            << QStringList{"--x-limits", "\"7100\"", "A:B"};
    QTest::newRow("--y-limits reversed") << QStringList{"--plot", "fig.png", "--decorate", "--y-limits", "5:1"}
                                         << QStringList{"--y-limits", "\"5:1\""};
    QTest::newRow("--ratio-limits of no width") << QStringList{"--plot", "fig.png", "--decorate", "--ratio-limits", "2:2"}
                                                << QStringList{"--ratio-limits", "\"2:2\"", "range"};
    QTest::newRow("--log-ratio without --decorate") << QStringList{"--plot", "fig.png", "--log-ratio"}
                                                   << QStringList{"--log-ratio needs --decorate"};
    QTest::newRow("--ratio-limits from 0 on a logarithmic axis")
        << QStringList{"--plot", "fig.png", "--decorate", "--log-ratio", "--ratio-limits", "0:10"}
        << QStringList{"--ratio-limits", "\"0:10\"", "--log-ratio", "has no place for 0"};
    QTest::newRow("--tick-format without --decorate") << QStringList{"--plot", "fig.png", "--tick-format", "plain"}
                                                      << QStringList{"--tick-format needs --decorate"};
    QTest::newRow("unknown --tick-format") << QStringList{"--plot", "fig.png", "--decorate", "--tick-format", "sci"}
                                           << QStringList{"--tick-format", "\"sci\"", "plain nor auto"};
    QTest::newRow("unknown --style") << QStringList{"--plot", "fig.png", "--decorate", "--style", "sepia"}
                                     << QStringList{"--style", "\"sepia\""};
    QTest::newRow("--line-width 0") << QStringList{"--plot", "fig.png", "--decorate", "--line-width", "0"}
                                    << QStringList{"--line-width", "\"0\"", "0.1 to 10"};
    QTest::newRow("--font-size not a number") << QStringList{"--plot", "fig.png", "--decorate", "--font-size", "big"}
                                              << QStringList{"--font-size", "\"big\"", "4 to 36"};
    QTest::newRow("larger text needs a larger size")
        << QStringList{"--plot", "fig.png", "--decorate", "--size", "400x300", "--font-size", "14"}
        << QStringList{"400x300", "--font-size 14"};
    const QSize least = DecoratedPlot::minimumSize(300);
    const QString tooSmall = QStringLiteral("%1x%2").arg(least.width() - 1).arg(least.height());
    QTest::newRow("too small at 300 DPI")
        << QStringList{"--plot", "fig.png", "--decorate", "--dpi", "300", "--size", tooSmall}
        << QStringList{tooSmall, QStringLiteral("%1x%2").arg(least.width()).arg(least.height()), "300 DPI"};
}

// A usage error is one line naming the option, and no picture is written.
void TestCliFigures::refused()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, message);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const ProgramRun run = cli(options + cuPair(), folder.path());
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith(QLatin1String("marlovex-ratio: ")) && run.err.count(QLatin1Char('\n')) == 1,
             qPrintable(run.err));
    for (const QString &part : message)
        QVERIFY2(run.err.contains(part), qPrintable(run.err));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestCliFigures::texts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("titles from XDI column names")
        << cuPair()
        << QStringList{"energy (eV)", "mutrans", "ratio low / high", "low: cu_metal_10K.xdi", "high: cu_metal_rt.xdi",
                       "max at 8964.07"}
        << QStringList{"column 0"};
    QTest::newRow("Y columns of different names")
        << QStringList{"--low-y", "itrans", "--high-y", "mutrans", data + "cu_metal_rt.xdi", data + "cu_metal_10K.xdi"}
        << QStringList{"itrans / mutrans", "ratio itrans / mutrans"} << QStringList{"mutrans"};
    QTest::newRow("titles from a label line") << QStringList{examples + "low_energy.dat", examples + "high_energy.dat"}
                                              << QStringList{"energy(eV)", "counts", "max at 8981"}
                                              << QStringList();
    QTest::newRow("no names") << QStringList{"plain_low.dat", "plain_high.dat"}
                              << QStringList{"column 0", "column 1", "ratio low / high"} << QStringList();
    QTest::newRow("titles given")
        << QStringList{"--x-label", "E (eV)", "--y-label", "absorption", "--ratio-label", "10 K / RT", "--title",
                       "Cu K edge"}
            + cuPair()
        << QStringList{"E (eV)", "absorption", "10 K / RT", "Cu K edge"}
        << QStringList{"energy (eV)", "mutrans"};
    QTest::newRow("names and a marker label given")
        << QStringList{"--low-name", "Cu 10 K", "--high-name", "Cu RT", "--ratio-name", "10 K / RT", "--marker-label",
                       "{x} eV ({index})"}
            + cuPair()
        << QStringList{"Cu 10 K", "Cu RT", "10 K / RT", "8964.07 eV (72)"}
        << QStringList{"low: cu_metal_10K.xdi", "max at 8964.07"};
    QTest::newRow("no legend, no marker label")
        << QStringList{"--legend", "none", "--marker-label", "none"} + cuPair() << QStringList{"energy (eV)"}
        << QStringList{"low: cu_metal_10K.xdi", "high: cu_metal_rt.xdi", "max at 8964.07", "none"};
    QTest::newRow("an expression where no name applies")
        << QStringList{"--low-y", "mutrans", "--high-y", " ln(i0/itrans)", data + "cu_metal_rt.xdi",
                       data + "cu_metal_rt.xdi"}
        << QStringList{"energy (eV)", "mutrans / ln(i0/itrans)", "ratio mutrans / ln(i0/itrans)"}
        << QStringList{"column 1"};
    // Mutrans over i0 reaches 150000, its ratio 2.8e-5: their labels leave out a power of ten,
    // which their axes state once, unless the labels are to be plain.
    const QStringList overI0{"--dpi", "300", "--size", "1050x788", data + "cu_metal_10K.xdi", data + "cu_metal_rt.xdi"};
    QTest::newRow("a factor where labels in full are long")
        << overI0 << QStringList{"\u00d710\u2075", "1.4", "\u00d710\u207b\u2075", "2.5"}
        << QStringList{"140000", "2.5e\u221205"};
    QTest::newRow("--tick-format plain") << QStringList{"--tick-format", "plain"} + overI0
                                         << QStringList{"140000", "2.5e\u221205"}
                                         << QStringList{"\u00d710\u2075", "\u00d710\u207b\u2075"};
    // The marker stands where the result is, not at the largest ratio drawn.
    QTest::newRow("--min-denominator") << QStringList{"--min-denominator", "5%"} + cuPair()
                                       << QStringList{"max at 9815.25"} << QStringList{"max at 8964.07"};
    // The label gives the index in the whole scans, not among the pairs shown.
    QTest::newRow("paired by X within a window")
        << QStringList{"--pair-by", "x", "--x-range", "8950:9100", "--marker-label", "maximum: index {index}, X = {x}"}
            + cuPair()
        << QStringList{"ratio low / high, paired by X", "maximum: index 118, X = 8986.31"} << QStringList();
}

// The figure's texts are text in the SVG: axis titles from the headers or the options, the
// legend, the title line and the maximum's label.
void TestCliFigures::texts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    dir.write(QStringLiteral("plain_low.dat"), "1 2\n2 4\n3 3\n");
    dir.write(QStringLiteral("plain_high.dat"), "1 1\n2 1\n3 1\n");
    const QString path = dir.filePath(QStringLiteral("fig.svg"));
    const ProgramRun run = cli(QStringList{"--quiet", "--plot", path, "--decorate"} + arguments);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    const SvgContent svg = readSvg(readWholeFile(path));
    QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
    const QStringList texts = svg.fontSizeOfText.keys();
    for (const QString &text : present)
        QVERIFY2(texts.contains(text), qPrintable(text + QStringLiteral(" is not among: ") + texts.join(" | ")));
    for (const QString &text : absent)
        QVERIFY2(!texts.contains(text), qPrintable(text));
    QFile::remove(path);
    QFile::remove(dir.filePath(QStringLiteral("plain_low.dat")));
    QFile::remove(dir.filePath(QStringLiteral("plain_high.dat")));
}

// Without a window and paired by index, --plot FILE.png and --png FILE give the same file, the
// window's painting (tst_cli checks its pixels); a window of X changes it.
void TestCliFigures::plainPictures()
{
    const QStringList pair{examples + "low_energy.dat", examples + "high_energy.dat"};
    const QString png = dir.filePath(QStringLiteral("png.png"));
    const QString plot = dir.filePath(QStringLiteral("plot.png"));
    const QString window = dir.filePath(QStringLiteral("window.png"));
    QCOMPARE(cli(QStringList{"--png", png} + pair).status, 0);
    QCOMPARE(cli(QStringList{"--plot", plot} + pair).status, 0);
    QCOMPARE(cli(QStringList{"--plot", window, "--x-range", "8960:9000"} + pair).status, 0);
    QVERIFY(!QImage::fromData(readWholeFile(png), "png").isNull());
    QCOMPARE(readWholeFile(plot), readWholeFile(png));
    QVERIFY(readWholeFile(window) != readWholeFile(png));
    for (const QString &path : {png, plot, window})
        QFile::remove(path);
}

void TestCliFigures::infinitiesAreGaps_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain PNG") << QStringList() << "out.png";
    QTest::newRow("decorated PNG") << QStringList{"--decorate"} << "out.png";
    QTest::newRow("decorated SVG, a window of X") << QStringList{"--decorate", "--x-range", "0:7"} << "out.svg";
    QTest::newRow("decorated PDF, paired by X") << QStringList{"--decorate", "--pair-by", "x"} << "out.pdf";
}

// Each picture of scans with infinite values is the picture with NaN in their place, where the
// curves break: one infinite Y in both scans (their ratio is NaN either way), +inf and -inf in the
// low scan's Y, an infinite X in the low scan.
void TestCliFigures::infinitiesAreGaps()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QByteArray pictures[2];
    for (const char *const value : {"inf", "nan"}) {
        const QByteArray v(value);
        const QString folder = dir.filePath(QString::fromLatin1(v));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray minus = v == "inf" ? "-inf" : "nan";
        dir.write(v + "/low.dat", "0 1\n1 3\n2 " + v + "\n3 5\n4 " + minus + "\n5 1\n" + v + " 2\n7 3\n8 1\n");
        dir.write(v + "/high.dat", "0 1\n1 1\n2 " + v + "\n3 1\n4 2\n5 2\n6 1\n7 1\n8 1\n");
        const ProgramRun run = cli(options + QStringList{"--quiet", "--plot", file, "low.dat", "high.dat"}, folder);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.outText(), QStringLiteral("3\t3\t3\n"));
        pictures[v == "nan"] = withoutCreationDate(readWholeFile(folder + QLatin1Char('/') + file));
    }
    QVERIFY(!pictures[1].isEmpty());
    QVERIFY(pictures[0] == pictures[1]);
}

void TestCliFigures::windowOfX_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("paired by index") << QStringList();
    // On one X grid, pairs made by X are the pairs by index.
    QTest::newRow("paired by X") << QStringList{"--pair-by", "x"};
}

// A window of X shows the scans cut to their points in it, painted as the window paints them:
// the spike outside it no longer sets the scale.
void TestCliFigures::windowOfX()
{
    QFETCH(QStringList, options);
    const QString low = dir.write(QStringLiteral("grid_low.dat"), gridScan(true));
    const QString high = dir.write(QStringLiteral("grid_high.dat"), gridScan(false));
    const QString path = dir.filePath(QStringLiteral("window.png"));
    const ProgramRun run = cli(options + QStringList{"--quiet", "--x-range", "20:40", "--plot", path, low, high});
    QCOMPARE(run.status, 0);
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage want = windowPainting(pointsWithin(readScanFilePoints(low, 0, 1), 20, 40),
                                       pointsWithin(readScanFilePoints(high, 0, 1), 20, 40), QSize(800, 600));
    const QString diff = firstDifference(image, want);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QFile::remove(path);
}

// --help states the smallest decorated size at 96 and at 300 DPI, from the figure's own rule.
void TestCliFigures::smallestSizeInHelp()
{
    const ProgramRun run = cli({"--help"});
    QCOMPARE(run.status, 0);
    const QString help = run.outText().simplified();
    for (int dpi : {96, 300}) {
        const QSize least = DecoratedPlot::minimumSize(dpi);
        const QString size = QStringLiteral("%1x%2").arg(least.width()).arg(least.height());
        QVERIFY2(help.contains(size), qPrintable(size));
    }
    for (const char *option : {"--plot", "--format", "--dpi", "--title", "--x-label", "--y-label", "--ratio-label"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
}

// A figure in three fonts (the title in bold, Japanese names) is the same PDF in every run but for
// its creation date: the writer's order of the fonts does not change from run to run.
void TestCliFigures::pdfSameInEveryRun()
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    const QString path = dir.filePath(QStringLiteral("titled.pdf"));
    QString files[4];
    for (QString &file : files) {
        const ProgramRun run = cli(QStringList{"--quiet", "--decorate", "--title", QStringLiteral("Cu 銅"),
                                               "--low-name", QStringLiteral("低温"), "--plot", path}
                                   + cuPair());
        QCOMPARE(run.status, 0);
        const QByteArray bytes = readWholeFile(path);
        file = QString::fromLatin1(bytes.constData(), bytes.size()).remove(date);
        QVERIFY(file.count(QStringLiteral("/FontFile2")) == 3);
    }
    for (const QString &file : files)
        QVERIFY(file == files[0]);
}

MARLOVEX_TEST_MAIN(TestCliFigures)
#include "tst_cli_figures.moc"
