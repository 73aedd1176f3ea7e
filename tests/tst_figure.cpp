#include "support/TestMain.h"
#include "plot/AxisMap.h"
#include "plot/ScanPlot.h"
#include "plot/figure/DecoratedPlot.h"
#include "plot/figure/CurveCover.h"
#include "plot/figure/FigureLayout.h"
#include "plot/figure/LegendNames.h"
#include "plot/figure/LogAxis.h"
#include "plot/figure/MarkerLabel.h"
#include "plot/figure/TextMeasure.h"
#include "plot/figure/PlotPicture.h"
#include "ratio/Comparison.h"
#include "ratio/PlotCurves.h"
#include "ratio/PlotFindings.h"
#include "scan/ScanSet.h"
#include "support/ImageDifference.h"
#include "support/MarkerDifference.h"
#include "support/ScanFiles.h"
#include "support/SvgContent.h"

#include <QBuffer>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

Q_DECLARE_METATYPE(FigureFormat::Id)
Q_DECLARE_METATYPE(FigureSettings::LegendPlace)
Q_DECLARE_METATYPE(FigureLayout::LegendPlace)
Q_DECLARE_METATYPE(FigureAxis::Limits)

namespace {

using Format = FigureFormat::Id;

ScanSet loaded(const QVector<QPointF> &points)
{
    return {true, points};
}

QVector<QPointF> points(int n, const std::function<double(int)> &y)
{
    QVector<QPointF> result;
    for (int i = 0; i < n; ++i)
        result.append(QPointF(i, y(i)));
    return result;
}

struct Pair
{
    ScanSet low;
    ScanSet high;
};

Pair examplePair()
{
    const QString examples = QStringLiteral(MARLOVEX_SOURCE_DIR "/examples/");
    return {loaded(readScanFilePoints(examples + QStringLiteral("low_energy.dat"), 0, 1)),
            loaded(readScanFilePoints(examples + QStringLiteral("high_energy.dat"), 0, 1))};
}

// A ratio of 0 everywhere but one spike of 4 at index peak, over X from 0 to 100; the scans
// themselves run from 0 to 8.
Pair spikePair(int peak)
{
    return {loaded(points(101, [peak](int i) { return i == peak ? 8.0 : 0.0; })),
            loaded(points(101, [](int) { return 2.0; }))};
}

PlotPicture picture(QSize size, int dpi, bool decorate, bool titles, bool marker = true)
{
    PlotPicture p;
    p.size = size;
    p.decorate = decorate;
    p.figure.dpi = dpi;
    p.figure.markMaximum = marker;
    p.figure.legend = {QStringLiteral("low: cu_metal_10K.xdi"), QStringLiteral("high: cu_metal_rt.xdi"),
                       QStringLiteral("ratio low / high")};
    if (titles) {
        p.figure.title = QStringLiteral("Copper foil at 10 K and at room temperature");
        p.figure.xTitle = QStringLiteral("energy (eV)");
        p.figure.yTitle = QStringLiteral("mutrans");
        p.figure.ratioTitle = QStringLiteral("ratio 10 K / room temperature");
    }
    return p;
}

QImage renderImage(const PlotPicture &p, const Pair &pair)
{
    QString error;
    const QByteArray bytes = p.render(Format::Png, pair.low, pair.high, &error);
    if (bytes.isEmpty())
        qWarning("%s", qPrintable(error));
    QImage image;
    image.loadFromData(bytes, "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

// The window's own painting of the curves on an image of the given size.
QImage curvesAlone(const Pair &pair, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    ScanPlot(pair.low, pair.high).paint(&painter, size);
    return image;
}

// Where the marker's centre lies in the picture: on the pixel of the ratio curve at its maximum.
QPointF markerCentre(const Pair &pair, const QRect &plot)
{
    return markerCentre(pair.low, pair.high, plot);
}

bool reddish(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 130 && qBlue(c) < 130;
}

bool darkGrey(QRgb c)
{
    return qGray(c) < 110 && std::abs(qRed(c) - qBlue(c)) < 40;
}

// The numbers among the texts: the tick labels, whose minus sign is U+2212, as ASCII.
QStringList numbers(const SvgContent &svg)
{
    QStringList found;
    for (QString text : svg.fontSizeOfText.keys()) {
        text.replace(QChar(0x2212), QLatin1Char('-'));
        bool ok = false;
        text.toDouble(&ok);
        if (ok)
            found << text;
    }
    return found;
}

// The picture with axes that show exactly the data's ranges, where the curves are the window's.
PlotPicture withDataRanges(PlotPicture p, const Pair &pair)
{
    const PlotFindings found = PlotFindings::of(pair.low, pair.high);
    p.figure.xLimits = {found.scans.minX, found.scans.maxX};
    p.figure.yLimits = {found.scans.minY, found.scans.maxY};
    p.figure.ratioLimits = {found.ratioMin, found.ratioMax};
    return p;
}

QRect plotRect(const PlotPicture &p, const Pair &pair)
{
    return DecoratedPlot(p.size, p.figure).plotRect(PlotCurves(pair.low, pair.high));
}

// The settings of a figure whose legend goes above the plot.
FigureSettings legendAbove()
{
    FigureSettings figure;
    figure.legendPlace = FigureSettings::LegendPlace::Top;
    return figure;
}

// A pair of scan files in tests/data: energy, and the absorption in each file's column.
Pair dataPair(const char *low, int lowY, const char *high, int highY)
{
    const QString data = QStringLiteral(MARLOVEX_SOURCE_DIR "/tests/data/");
    return {loaded(readScanFilePoints(data + QLatin1String(low), 0, lowY)),
            loaded(readScanFilePoints(data + QLatin1String(high), 0, highY))};
}

// The figure marlovex-ratio makes of a pair of files with --decorate: titles from the columns,
// the file names in the legend, the maximum marked.
FigureSettings commandLineFigure(const QString &low, const QString &high, int dpi)
{
    FigureSettings figure;
    figure.dpi = dpi;
    figure.legend = {QStringLiteral("low: ") + low, QStringLiteral("high: ") + high,
                     QStringLiteral("ratio low / high")};
    figure.xTitle = QStringLiteral("energy (eV)");
    figure.yTitle = QStringLiteral("mutrans");
    figure.ratioTitle = QStringLiteral("ratio low / high");
    return figure;
}

// The cover of one scan drawn through the given pixels of a plot of size, whose axes show as many
// values as it has pixels: the values are the pixels, Y mirrored, since it points up.
CurveCover coverOf(const QVector<QPointF> &pixels, QSize size)
{
    QVector<QPointF> values;
    for (const QPointF &p : pixels)
        values.append(QPointF(p.x(), size.height() - p.y()));
    const ScanSet scan = loaded(values);
    const ScanSet none;
    const PlotMapping mapping{0, 0, double(size.width()), double(size.height()),
                              0, 0, double(size.width()), double(size.height())};
    return CurveCover(PlotCurves(scan, none), PlotFindings::of(scan, none), mapping, mapping, size);
}

struct ToolRun
{
    bool ran = false;
    QString out;
};

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    run.ran = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

} // namespace

class TestFigure : public QObject
{
    Q_OBJECT

private slots:
    void formatNames();
    void plainPictureIsTheWindows_data();
    void plainPictureIsTheWindows();
    void curvesKeepTheirPixels_data();
    void curvesKeepTheirPixels();
    void marker_data();
    void marker();
    void ratioAxis_data();
    void ratioAxis();
    void svgFile_data();
    void svgFile();
    void svgClipsTheCurves_data();
    void svgClipsTheCurves();
    void svgTextOutsideXml_data();
    void svgTextOutsideXml();
    void pdfFile_data();
    void pdfFile();
    void largerDpiLooksTheSame();
    void smallestSize_data();
    void smallestSize();
    void tickLabelsTellTicksApart_data();
    void tickLabelsTellTicksApart();
    void failures_data();
    void failures();
    void journalColumn_data();
    void journalColumn();
    void axisRange_data();
    void axisRange();
    void legendPlace_data();
    void legendPlace();
    void legendNames_data();
    void legendNames();
    void curveCover_data();
    void curveCover();
    void markerLabelPlace_data();
    void markerLabelPlace();
    void markerText_data();
    void markerText();
    void greyStyle();
    void infinitiesAreGaps_data();
    void infinitiesAreGaps();
    void infiniteRatioKeepsItsAxis();
    void ratioAxisSpan_data();
    void ratioAxisSpan();
    void logAxis_data();
    void logAxis();
    void logRatioGaps();
};

void TestFigure::formatNames()
{
    const auto idOf = [](const FigureFormat *format) {
        return format ? std::optional<Format>(format->id) : std::nullopt;
    };
    QCOMPARE(idOf(FigureFormat::ofFile(QStringLiteral("/a/plot.png"))), std::optional<Format>(Format::Png));
    QCOMPARE(idOf(FigureFormat::ofFile(QStringLiteral("plot.SVG"))), std::optional<Format>(Format::Svg));
    QCOMPARE(idOf(FigureFormat::ofFile(QStringLiteral("fig.1.pdf"))), std::optional<Format>(Format::Pdf));
    for (const char *path : {"plot.jpg", "plot", "plot.", "png", "/a.png/plot"})
        QVERIFY2(!FigureFormat::ofFile(QLatin1String(path)), path);
    QCOMPARE(idOf(FigureFormat::named(QStringLiteral("Pdf"))), std::optional<Format>(Format::Pdf));
    QVERIFY(!FigureFormat::named(QStringLiteral("eps")));
    for (Format f : {Format::Png, Format::Svg, Format::Pdf})
        QCOMPARE(idOf(FigureFormat::named(FigureFormat::of(f).name)), std::optional<Format>(f));
    // The messages list the table's formats as they always have.
    QCOMPARE(FigureFormat::names(QStringLiteral(", "), QStringLiteral(" or ")), QStringLiteral("png, svg or pdf"));
    QCOMPARE(FigureFormat::suffixNames(QStringLiteral(", "), QStringLiteral(" or ")), QStringLiteral(".png, .svg or .pdf"));
}

void TestFigure::plainPictureIsTheWindows_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("333 x 201") << QSize(333, 201);
    QTest::newRow("1 x 1") << QSize(1, 1);
}

// At 96 DPI the plain PNG is the window's painting, pixel for pixel, and states 96 DPI.
void TestFigure::plainPictureIsTheWindows()
{
    QFETCH(QSize, size);
    const Pair pair = examplePair();
    const QImage image = renderImage(picture(size, 96, false, false), pair);
    const QString diff = firstDifference(image, curvesAlone(pair, size));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), 96);
}

void TestFigure::curvesKeepTheirPixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("titles");
    QTest::addColumn<bool>("marker");
    QTest::newRow("800 x 600, legend only") << QSize(800, 600) << false << false;
    QTest::newRow("800 x 600, titles") << QSize(800, 600) << true << false;
    QTest::newRow("800 x 600, titles and marker") << QSize(800, 600) << true << true;
    QTest::newRow("smallest, titles and marker") << DecoratedPlot::minimumSize(legendAbove()) << true << true;
    QTest::newRow("1000 x 400, marker") << QSize(1000, 400) << false << true;
}

// At 96 DPI, with the axes on the data's ranges and the legend above, the plot rectangle holds
// the window's painting of its size: every pixel, or with the marker every pixel but those of the
// marker and of its label, one or two lines of text.
void TestFigure::curvesKeepTheirPixels()
{
    QFETCH(QSize, size);
    QFETCH(bool, titles);
    QFETCH(bool, marker);
    const Pair pair = examplePair();
    PlotPicture p = withDataRanges(picture(size, 96, true, titles, marker), pair);
    p.figure.legendPlace = FigureSettings::LegendPlace::Top;
    const QImage image = renderImage(p, pair);
    QCOMPARE(image.size(), size);
    const QRect plot = plotRect(p, pair);
    const QImage got = image.copy(plot);
    const QImage want = curvesAlone(pair, plot.size());
    if (!marker) {
        const QString diff = firstDifference(got, want);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        return;
    }
    const QPointF centre = markerCentre(pair, plot) - QPointF(plot.topLeft());
    const QString problem = MarkerDifference::of(got, want, centre).problem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestFigure::marker_data()
{
    QTest::addColumn<int>("peak");
    QTest::addColumn<int>("dpi");
    QTest::newRow("middle") << 50 << 96;
    QTest::newRow("right edge: the label goes left") << 100 << 96;
    QTest::newRow("left edge: the label goes right") << 0 << 96;
    QTest::newRow("middle, 192 DPI") << 50 << 192;
}

// A ring in the ratio's colour around the largest ratio, and a label inside the plot beside it,
// on pictures that are the same but for the marker.
void TestFigure::marker()
{
    QFETCH(int, peak);
    QFETCH(int, dpi);
    const Pair pair = spikePair(peak);
    const QSize size = DecoratedPlot::minimumSize(dpi) + QSize(200, 100) * dpi / 96;
    PlotPicture marked = picture(size, dpi, true, false, true);
    marked.figure.markerLabel = QStringLiteral("maximum: index {index}, X = {x}");
    const QImage with = renderImage(marked, pair);
    const QImage without = renderImage(picture(size, dpi, true, false, false), pair);
    QCOMPARE(with.size(), size);
    QCOMPARE(without.size(), size);
    const QRect plot = plotRect(picture(size, dpi, true, false), pair);
    const QPointF centre = markerCentre(pair, plot);

    // Across the ring's middle, left and right of the centre, where no curve runs.
    const double radius = 4.5 * dpi / 96;
    for (int side : {-1, 1}) {
        bool ring = false;
        bool plain = true;
        const int x = int(std::floor(centre.x() + side * radius));
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(x + dx, int(centre.y()));
            if (!QRect(QPoint(0, 0), size).contains(p))
                continue;
            ring = ring || reddish(with.pixel(p));
            plain = plain && !reddish(without.pixel(p));
        }
        QVERIFY2(ring, qPrintable(QStringLiteral("no ring on side %1").arg(side)));
        QVERIFY2(plain, "the ring is there without the marker");
    }

    // The label: dark pixels that only the marked picture has, all inside the plot, near the
    // marker.
    QRect label;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool onRing = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) <= radius + 3.0 * dpi / 96;
            if (!onRing && with.pixel(x, y) != without.pixel(x, y) && darkGrey(with.pixel(x, y)))
                label |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY2(!label.isEmpty(), "no label");
    QVERIFY2(plot.contains(label), "the label leaves the plot");
    QVERIFY(label.height() <= 15 * dpi / 96);
    QVERIFY(label.width() > 60 * dpi / 96);
    const double gapToMarker = std::max({0.0, label.left() - centre.x(), centre.x() - label.right()});
    QVERIFY2(gapToMarker < 12.0 * dpi / 96, qPrintable(QStringLiteral("%1 pixels off").arg(gapToMarker)));
    if (peak == 100)
        QVERIFY(label.right() < centre.x());
    if (peak == 0)
        QVERIFY(label.left() > centre.x());
}

void TestFigure::ratioAxis_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("96 DPI") << 96;
    QTest::newRow("144 DPI") << 144;
}

// The ratio, from 0 to 4 while the scans run from 0 to 8, gets tick marks on the right edge at its
// own values 1, 2 and 3 (among others its axis has room for), numbered right of them, and none
// between two ticks.
void TestFigure::ratioAxis()
{
    QFETCH(int, dpi);
    const Pair pair = spikePair(50);
    const QSize size(400 * dpi / 96, 300 * dpi / 96);
    const PlotPicture p = picture(size, dpi, true, false, false);
    const QImage image = renderImage(p, pair);
    const FigureLayout layout = DecoratedPlot(size, p.figure).layout(PlotCurves(pair.low, pair.high));
    const QRect plot = layout.plot;
    QCOMPARE(layout.ratio.low, 0.0);
    QCOMPARE(layout.ratio.high, 4.0);
    const double step = layout.ratio.ticks.step;
    QVERIFY2(step > 0.0 && step <= 1.0, qPrintable(QString::number(step)));
    const int line = std::max(1, qRound(dpi / 96.0));
    const int tickColumn = plot.right() + 1 + line + 1; // inside the tick marks
    const int labelLeft = plot.right() + 1 + line + int(std::ceil(7.0 * dpi / 96)); // past mark and gap
    const AxisMap ratioAxis(plot.height(), 0, 0.0, 4.0, AxisMap::Direction::Upward);

    for (double value : {1.0, 2.0, 3.0}) {
        const int y = plot.top() + int(ratioAxis.transform(value));
        QVERIFY2(qGray(image.pixel(tickColumn, y)) < 64, qPrintable(QStringLiteral("no tick at %1").arg(value)));
        bool text = false;
        for (int x = labelLeft; x < labelLeft + 30 * dpi / 96 && !text; ++x)
            for (int dy = -4; dy <= 4 && !text; ++dy)
                text = qGray(image.pixel(x, y + dy * dpi / 96)) < 128;
        QVERIFY2(text, qPrintable(QStringLiteral("no label at %1").arg(value)));
        const int between = plot.top() + int(ratioAxis.transform(value + step / 2));
        QVERIFY2(qGray(image.pixel(tickColumn, between)) > 200,
                 qPrintable(QStringLiteral("a tick at %1").arg(value + step / 2)));
    }
}

void TestFigure::svgFile_data()
{
    QTest::addColumn<bool>("decorate");
    QTest::addColumn<int>("dpi");
    QTest::newRow("plain, 96 DPI") << false << 96;
    QTest::newRow("decorated, 96 DPI") << true << 96;
    QTest::newRow("decorated, 300 DPI") << true << 300;
}

// The SVG is well-formed XML of the size at the DPI, holds each curve as lines in its colour and
// the texts as text, and embeds no picture.
void TestFigure::svgFile()
{
    QFETCH(bool, decorate);
    QFETCH(int, dpi);
    const Pair pair = examplePair();
    const QSize size = QSize(800, 600) * dpi / 96;
    QString error;
    const QByteArray bytes = picture(size, dpi, decorate, true).render(Format::Svg, pair.low, pair.high, &error);
    QVERIFY2(!bytes.isEmpty(), qPrintable(error));
    const SvgContent svg = readSvg(bytes);
    QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
    QCOMPARE(svg.width, QStringLiteral("211.667mm"));
    QCOMPARE(svg.height, QStringLiteral("158.75mm"));
    for (const char *colour : {"#000000", "#0000ff", "#ff0000"})
        QVERIFY2(svg.linesByStroke.value(QLatin1String(colour)) >= 10, colour);
    QVERIFY(!svg.hasImage);
    if (!decorate) {
        QVERIFY(svg.fontSizeOfText.isEmpty());
        return;
    }
    const QString nine = QString::number(9.0 * dpi / 72);
    for (const char *text : {"energy (eV)", "mutrans", "ratio 10 K / room temperature", "low: cu_metal_10K.xdi",
                             "max at 8981"})
        QVERIFY2(svg.fontSizeOfText.contains(QLatin1String(text)), text);
    QCOMPARE(svg.fontSizeOfText.value(QStringLiteral("low: cu_metal_10K.xdi")), nine);
    QVERIFY(numbers(svg).size() >= 10);
}

void TestFigure::svgClipsTheCurves_data()
{
    QTest::addColumn<FigureAxis::Limits>("x");
    QTest::addColumn<FigureAxis::Limits>("y");
    QTest::addColumn<FigureAxis::Limits>("ratio");
    const double open = qInf();
    QTest::newRow("the data's ranges") << FigureAxis::Limits{} << FigureAxis::Limits{} << FigureAxis::Limits{};
    // The scans run from 1000 to 2125, the ratio from 1 to 2, X from 8950 to 9010.
    QTest::newRow("every axis limited") << FigureAxis::Limits{8965, 8995} << FigureAxis::Limits{1100, 1700}
                                        << FigureAxis::Limits{1.1, 1.6};
    QTest::newRow("Y from below, ratio from above") << FigureAxis::Limits{} << FigureAxis::Limits{1150, open}
                                                    << FigureAxis::Limits{-open, 1.5};
}

// An SVG with limits shows what its PDF shows: its one clip path, the plot's rectangle, holds
// every curve, so that neither has a curve pixel outside the plot, and inside both have as many
// of each curve's colour, rasterised by programs of their own.
void TestFigure::svgClipsTheCurves()
{
    QFETCH(FigureAxis::Limits, x);
    QFETCH(FigureAxis::Limits, y);
    QFETCH(FigureAxis::Limits, ratio);
    const Pair pair = examplePair();
    PlotPicture p = picture(QSize(480, 360), 96, true, false, false);
    p.figure.legendPlace = FigureSettings::LegendPlace::None;
    p.figure.lineWidth = 2.0;
    p.figure.xLimits = x;
    p.figure.yLimits = y;
    p.figure.ratioLimits = ratio;
    const QRect plot = plotRect(p, pair);
    QString error;
    const QByteArray svgBytes = p.render(Format::Svg, pair.low, pair.high, &error);
    const SvgContent svg = readSvg(svgBytes);
    QVERIFY2(svg.error.isEmpty(), qPrintable(error + svg.error));
    QCOMPARE(svg.clipPaths, QStringList{QStringLiteral("%1 %2 %3 %4")
                                            .arg(plot.x()).arg(plot.y()).arg(plot.width()).arg(plot.height())});
    for (const char *colour : {"#000000", "#0000ff", "#ff0000"}) {
        const QString c = QLatin1String(colour);
        QVERIFY2(svg.linesByStroke.value(c) >= 10, colour);
        QCOMPARE(svg.clippedLinesByStroke.value(c), svg.linesByStroke.value(c));
    }

    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (rsvg.isEmpty() || pdftoppm.isEmpty())
        QSKIP("rsvg-convert or pdftoppm is not installed (Debian: librsvg2-bin, poppler-utils; scripts/deps test)");
    QTemporaryDir dir;
    QVERIFY(writeScanFile(dir.filePath(QStringLiteral("figure.svg")), svgBytes));
    const QByteArray pdfBytes = p.render(Format::Pdf, pair.low, pair.high, &error);
    QVERIFY(writeScanFile(dir.filePath(QStringLiteral("figure.pdf")), pdfBytes));
    QVERIFY(runTool(rsvg, {QStringLiteral("-w"), QStringLiteral("480"), QStringLiteral("-h"), QStringLiteral("360"),
                           QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"),
                           dir.filePath(QStringLiteral("svg.png")), dir.filePath(QStringLiteral("figure.svg"))})
                .ran);
    QVERIFY(runTool(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), dir.filePath(QStringLiteral("figure.pdf")),
                               dir.filePath(QStringLiteral("pdf"))})
                .ran);
    const QImage images[2] = {QImage(dir.filePath(QStringLiteral("svg.png"))).convertToFormat(QImage::Format_RGB32),
                              QImage(dir.filePath(QStringLiteral("pdf.png"))).convertToFormat(QImage::Format_RGB32)};
    // Pixels of the scans' blue and the ratio's red, outside the plot and its frame, and inside.
    const QRect framed = plot.adjusted(-2, -2, 2, 2);
    int outside[2][2] = {{0, 0}, {0, 0}};
    int inside[2][2] = {{0, 0}, {0, 0}};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(images[i].size(), p.size);
        for (int py = 0; py < p.size.height(); ++py) {
            for (int px = 0; px < p.size.width(); ++px) {
                const QRgb c = images[i].pixel(px, py);
                const int hue = qBlue(c) > 150 && qRed(c) < 110 && qGreen(c) < 110 ? 0 : reddish(c) ? 1 : -1;
                if (hue >= 0)
                    ++(framed.contains(px, py) ? inside : outside)[i][hue];
            }
        }
    }
    for (int hue = 0; hue < 2; ++hue) {
        QCOMPARE(outside[0][hue], 0);
        QCOMPARE(outside[1][hue], 0);
        QVERIFY(inside[1][hue] > 100);
        QVERIFY2(std::abs(inside[0][hue] - inside[1][hue]) <= inside[1][hue] / 5,
                 qPrintable(QStringLiteral("%1 against %2").arg(inside[0][hue]).arg(inside[1][hue])));
    }
}

void TestFigure::svgTextOutsideXml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("drawn");
    const QString replaced(QChar(0xFFFD));
    QTest::newRow("control characters") << QStringLiteral("i0\x01mu\x1ftrans\x7f")
                                        << QStringLiteral("i0%1mu%1trans\x7f").arg(replaced);
    QTest::newRow("NUL") << QString::fromLatin1("a\0b", 3) << QStringLiteral("a%1b").arg(replaced);
    QTest::newRow("U+FFFE and U+FFFF") << QString(QChar(0xFFFE)) + QChar(0xFFFF) + QChar(0xFFFD)
                                       << replaced + replaced + replaced;
    QTest::newRow("markup") << QStringLiteral("</title><script>alert(1)</script> &amp; \"q\" ]]>")
                            << QStringLiteral("</title><script>alert(1)</script> &amp; \"q\" ]]>");
    QTest::newRow("the rest of Unicode") << QStringLiteral("b \u00e9 \U0001F600")
                                         << QStringLiteral("b \u00e9 \U0001F600");
}

// Column names and titles are outside input: whatever characters they hold, the SVG stays a file
// that XML readers open, holding them as text (markup in a title adds no element), with U+FFFD
// where a character has no place in XML.
void TestFigure::svgTextOutsideXml()
{
    QFETCH(QString, text);
    QFETCH(QString, drawn);
    const Pair pair = examplePair();
    PlotPicture p = picture(QSize(800, 600), 96, true, true);
    p.figure.title = text;
    p.figure.xTitle = text + QStringLiteral(" (X)");
    p.figure.legend.low = text + QStringLiteral(" (low)");
    QString error;
    const QByteArray bytes = p.render(Format::Svg, pair.low, pair.high, &error);
    QVERIFY2(!bytes.isEmpty(), qPrintable(error));
    const SvgContent svg = readSvg(bytes);
    QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
    QCOMPARE(svg.title, drawn);
    QVERIFY(svg.fontSizeOfText.contains(drawn));
    QVERIFY(svg.fontSizeOfText.contains(drawn + QStringLiteral(" (X)")));
    QVERIFY(svg.fontSizeOfText.contains(drawn + QStringLiteral(" (low)")));
    QCOMPARE(bytes.contains("\xEF\xBF\xBD"), drawn.contains(QChar(0xFFFD)));
}

void TestFigure::pdfFile_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("pageSize");
    QTest::newRow("800 x 600 at 96 DPI") << QSize(800, 600) << 96 << QStringLiteral("600 x 450 pts");
    QTest::newRow("4000 x 3000 at 300 DPI") << QSize(4000, 3000) << 300 << QStringLiteral("960 x 720 pts");
    QTest::newRow("portrait 1050 x 1400 at 300 DPI") << QSize(1050, 1400) << 300 << QStringLiteral("252 x 336 pts");
}

// The PDF has one page of the size at the DPI, the texts as text and no picture in it.
void TestFigure::pdfFile()
{
    QFETCH(QSize, size);
    QFETCH(int, dpi);
    QFETCH(QString, pageSize);
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        QSKIP("pdfinfo is not installed (Debian: poppler-utils; scripts/deps test installs it)");
    const Pair pair = examplePair();
    QString error;
    const QByteArray bytes = picture(size, dpi, true, true).render(Format::Pdf, pair.low, pair.high, &error);
    QVERIFY2(!bytes.isEmpty(), qPrintable(error));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("figure.pdf"));
    QVERIFY(writeScanFile(path, bytes));

    const ToolRun info = runTool(pdfinfo, {path});
    QVERIFY2(info.ran, qPrintable(info.out));
    QVERIFY2(info.out.contains(QRegularExpression(QStringLiteral("^Pages: +1$"), QRegularExpression::MultilineOption)),
             qPrintable(info.out));
    QVERIFY2(info.out.contains(QRegularExpression(QStringLiteral("^Page size: +") + QRegularExpression::escape(pageSize),
                                                  QRegularExpression::MultilineOption)),
             qPrintable(info.out));
    const ToolRun text = runTool(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    QVERIFY(text.ran);
    for (const char *part : {"Copper foil", "energy (eV)", "mutrans", "max at 8981"})
        QVERIFY2(text.out.contains(QLatin1String(part)), part);
    const ToolRun images = runTool(QStandardPaths::findExecutable(QStringLiteral("pdfimages")), {QStringLiteral("-list"), path});
    QVERIFY(images.ran);
    QCOMPARE(images.out.trimmed().split(QLatin1Char('\n')).size(), 2); // the heading and its rule only
}

// A picture three times as large at three times the DPI is the same picture printed larger: the
// plot three times as large, the same tick labels, text and lines three times as large.
void TestFigure::largerDpiLooksTheSame()
{
    const Pair pair = examplePair();
    PlotPicture small = picture(QSize(800, 600), 96, true, true);
    PlotPicture large = picture(QSize(2400, 1800), 288, true, true);
    const QRect smallPlot = plotRect(small, pair);
    const QRect largePlot = plotRect(large, pair);
    QVERIFY(std::abs(largePlot.left() - 3 * smallPlot.left()) <= 3);
    QVERIFY(std::abs(largePlot.width() - 3 * smallPlot.width()) <= 6);
    QVERIFY(std::abs(largePlot.height() - 3 * smallPlot.height()) <= 6);

    QString error;
    const SvgContent smallSvg = readSvg(small.render(Format::Svg, pair.low, pair.high, &error));
    const SvgContent largeSvg = readSvg(large.render(Format::Svg, pair.low, pair.high, &error));
    QCOMPARE(numbers(largeSvg), numbers(smallSvg));
    const double smallText = smallSvg.fontSizeOfText.value(QStringLiteral("energy (eV)")).toDouble();
    const double largeText = largeSvg.fontSizeOfText.value(QStringLiteral("energy (eV)")).toDouble();
    QVERIFY(smallText > 13.0 && std::abs(largeText - 3 * smallText) < 0.01);
    QVERIFY(largeSvg.width == smallSvg.width && largeSvg.height == smallSvg.height);
    QVERIFY(!small.render(Format::Svg, pair.low, pair.high, &error).contains("stroke-width=\"3\""));
    QVERIFY(large.render(Format::Svg, pair.low, pair.high, &error).contains("stroke-width=\"3\""));
}

void TestFigure::smallestSize_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("72 DPI") << 72;
    QTest::newRow("96 DPI") << 96;
    QTest::newRow("300 DPI") << 300;
    QTest::newRow("600 DPI") << 600;
}

// The smallest size grows with the DPI; at it a legend above the plot names each file in full at
// 9 points, and one pixel less on either side does not fit.
void TestFigure::smallestSize()
{
    QFETCH(int, dpi);
    FigureSettings above = legendAbove();
    above.dpi = dpi;
    const QSize least = DecoratedPlot::minimumSize(above);
    above.dpi = 96;
    const QSize at96 = DecoratedPlot::minimumSize(above);
    // Each margin is whole pixels at every resolution, so the sides at 96 DPI, scaled, may be off
    // by up to a pixel at 96 DPI for each piece rounded.
    const double slack = std::max(8.0, 2.0 * dpi / 96);
    QVERIFY(std::abs(least.width() - at96.width() * dpi / 96.0) <= slack);
    QVERIFY(std::abs(least.height() - at96.height() * dpi / 96.0) <= slack);

    const Pair pair = examplePair();
    PlotPicture p = picture(least, dpi, true, true);
    p.figure.legendPlace = FigureSettings::LegendPlace::Top;
    QVERIFY(DecoratedPlot(least, p.figure).fits());
    QVERIFY(!DecoratedPlot(least - QSize(1, 0), p.figure).fits());
    QVERIFY(!DecoratedPlot(least - QSize(0, 1), p.figure).fits());
    const QRect plot = plotRect(p, pair);
    QVERIFY(plot.width() >= 150 * dpi / 96 && plot.height() >= 90 * dpi / 96);

    QString error;
    const SvgContent svg = readSvg(p.render(Format::Svg, pair.low, pair.high, &error));
    QVERIFY2(svg.error.isEmpty(), qPrintable(error + svg.error));
    const QString nine = QString::number(9.0 * dpi / 72);
    for (const QString &entry : {p.figure.legend.low, p.figure.legend.high, p.figure.legend.ratio})
        QCOMPARE(svg.fontSizeOfText.value(entry), nine);
    QVERIFY(numbers(svg).size() >= 4);
}

void TestFigure::tickLabelsTellTicksApart_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("span");
    QTest::addColumn<bool>("plain");
    for (const bool plain : {true, false}) {
        const char *format = plain ? "plain" : "auto";
        QTest::addRow("0 to 1, %s", format) << 0.0 << 1.0 << plain;
        QTest::addRow("a million and one, %s", format) << 1e6 << 1.0 << plain;
        QTest::addRow("tiny, %s", format) << 0.0 << 3e-9 << plain;
        QTest::addRow("huge, %s", format) << -5e12 << 1e13 << plain;
        QTest::addRow("far from zero, small span, %s", format) << 8979.0 << 0.004 << plain;
    }
}

// Every tick of an axis gets a label of its own, however far from zero the range lies: in full,
// or with the factor the axis states, through which each label stands for its tick's value.
void TestFigure::tickLabelsTellTicksApart()
{
    QFETCH(double, offset);
    QFETCH(double, span);
    QFETCH(bool, plain);
    const Pair pair{loaded(points(11, [&](int i) { return offset + span * i / 10; })),
                    loaded(points(11, [&](int i) { return offset + span * (10 - i) / 10; }))};
    PlotPicture p = picture(QSize(800, 600), 96, true, false);
    p.figure.tickFormat = plain ? AxisTicks::Format::Plain : AxisTicks::Format::Auto;
    QString error;
    const SvgContent svg = readSvg(p.render(Format::Svg, pair.low, pair.high, &error));
    QVERIFY2(svg.error.isEmpty(), qPrintable(error + svg.error));
    QStringList labels = numbers(svg);
    QVERIFY2(labels.size() >= 12, qPrintable(labels.join(QLatin1Char(' '))));

    const FigureLayout l = DecoratedPlot(p.size, p.figure).layout(PlotCurves(pair.low, pair.high));
    const AxisTicks::Factor &factor = l.y.ticks.factor;
    QCOMPARE(factor.isNone(), l.yFactor.text.isEmpty());
    if (plain)
        QVERIFY(factor.isNone());
    QSet<QString> texts;
    int shown = 0;
    for (const FigureAxis::Label &label : l.y.labels) {
        QString text = label.text;
        text.replace(QChar(0x2212), QLatin1Char('-'));
        // Each label is drawn, and no other reads the same.
        QVERIFY2(svg.fontSizeOfText.contains(label.text), qPrintable(text));
        QVERIFY2(!texts.contains(text), qPrintable(text));
        texts.insert(text);
        const double value = text.toDouble() * std::pow(10.0, factor.decade) + factor.offset;
        QVERIFY2(std::fabs(value - label.value) <= l.y.ticks.step * 1e-6, qPrintable(text));
        shown += value >= offset - span * 1e-6 && value <= offset + span * (1 + 1e-6) ? 1 : 0;
        if (!plain)
            QVERIFY2(text.size() <= AxisTicks::longestShortLabel, qPrintable(text));
    }
    QVERIFY2(shown >= 4, qPrintable(labels.join(QLatin1Char(' '))));
}

void TestFigure::failures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("decorate");
    QTest::addColumn<bool>("deviceWrites");
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("message");

    const QSize least = DecoratedPlot::minimumSize(300);
    QTest::newRow("too small to decorate") << least - QSize(1, 0) << 300 << true << true << Format::Svg
                                           << QStringLiteral("needs at least %1x%2 at 300 DPI").arg(least.width()).arg(least.height());
    QTest::newRow("DPI too low") << QSize(800, 600) << 71 << false << true << Format::Png << QStringLiteral("71 DPI");
    QTest::newRow("DPI too high") << QSize(800, 600) << 2401 << true << true << Format::Pdf << QStringLiteral("2401 DPI");
    QTest::newRow("no pixels") << QSize(0, 600) << 96 << false << true << Format::Pdf << QStringLiteral("0x600");
    // An image the toolkit refuses before asking for memory, as a sanitizer would stop the
    // test at a request it cannot meet.
    QTest::newRow("no memory for the image") << QSize(1 << 30, 2) << 96 << false << true << Format::Png
                                             << QStringLiteral("no memory");
    for (Format format : {Format::Png, Format::Svg, Format::Pdf})
        QTest::newRow(qPrintable(QStringLiteral("device refuses, ") + FigureFormat::of(format).name))
            << QSize(400, 300) << 96 << true << false << format << QString();
}

// A picture that cannot be made or written is an error with a message, never a file with parts
// missing.
void TestFigure::failures()
{
    QFETCH(QSize, size);
    QFETCH(int, dpi);
    QFETCH(bool, decorate);
    QFETCH(bool, deviceWrites);
    QFETCH(Format, format);
    QFETCH(QString, message);
    const Pair pair = examplePair();
    PlotPicture p = picture(size, dpi, decorate, true);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(deviceWrites ? QIODevice::WriteOnly : QIODevice::ReadOnly));
    QString error;
    QVERIFY(!p.write(&buffer, format, pair.low, pair.high, &error));
    QVERIFY2(!error.isEmpty(), "no message");
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(bytes.isEmpty());
    if (deviceWrites)
        QCOMPARE(p.check().isEmpty(), message == QLatin1String("no memory"));
}

void TestFigure::journalColumn_data()
{
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("leastPlotShare");
    for (const QString &pair : {QStringLiteral("Fe-like"), QStringLiteral("Cu"), QStringLiteral("Cu over i0")}) {
        const auto row = [&pair](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(pair + QStringLiteral(", ") + QLatin1String(name)));
        };
        // The factors' line above the plot and the longer titles leave the pair over i0 less.
        const double most = pair == QLatin1String("Cu over i0") ? 0.5 : 0.55;
        row("one column, 3.5 in at 300 DPI") << pair << QSize(1050, 788) << 300 << most;
        row("two columns, 7 in at 300 DPI") << pair << QSize(2100, 1400) << 300 << most;
        row("1400 x 1000 at 200 DPI") << pair << QSize(1400, 1000) << 200 << most;
        row("one column at 600 DPI") << pair << QSize(2100, 1575) << 600 << most;
        row("800 x 600 at 96 DPI") << pair << QSize(800, 600) << 96 << most;
        row("640 x 400 at 96 DPI") << pair << QSize(640, 400) << 96 << 0.45;
        row("the smallest at 300 DPI") << pair << QSize() << 300 << 0.0;
        row("the smallest at 96 DPI") << pair << QSize() << 96 << 0.0;
    }
}

// A figure a journal column wide, and the other sizes, on the Fe-like and the real Cu pair, the
// latter also with its default columns (mutrans over i0: Y to 150000, ratios near 2e-5) and the
// legend of a pairing by X: at least four labelled ticks along each axis (three along Y at the
// smallest size the figure accepts, an empty size here), every label under six characters or
// carrying its axis's factor, no two texts (the ticks', the factors', the titles', the legend's,
// the maximum's) overlapping or leaving the picture, every legend name whole, and the plot
// covering most of the figure.
void TestFigure::journalColumn()
{
    QFETCH(QString, pair);
    QFETCH(QSize, size);
    QFETCH(int, dpi);
    QFETCH(double, leastPlotShare);
    const bool fe = pair == QLatin1String("Fe-like");
    const bool overI0 = pair == QLatin1String("Cu over i0");
    const Pair scans = fe ? dataPair("fe_like_metal.xdi", 1, "fe_like_oxide.xdi", 1)
                          : dataPair("cu_metal_10K.xdi", 1, "cu_metal_rt.xdi", overI0 ? 1 : 3);
    QVERIFY(scans.low.points.size() > 100 && scans.high.points.size() > 100);
    FigureSettings figure = fe ? commandLineFigure("fe_like_metal.xdi", "fe_like_oxide.xdi", dpi)
                               : commandLineFigure("cu_metal_10K.xdi", "cu_metal_rt.xdi", dpi);
    if (overI0) {
        figure.yTitle = QStringLiteral("mutrans / i0");
        figure.ratioTitle = QStringLiteral("ratio mutrans / i0");
        figure.legend.ratio = QStringLiteral("ratio low / high, paired by X");
    }
    const bool smallest = size.isEmpty();
    if (smallest)
        size = DecoratedPlot::minimumSize(figure);
    const DecoratedPlot plot(size, figure);
    QVERIFY(plot.fits());
    const FigureLayout l = plot.layout(PlotCurves(scans.low, scans.high));

    const auto texts = [](const QVector<FigureLayout::Text> &labels) {
        QStringList all;
        for (const FigureLayout::Text &t : labels)
            all << t.text;
        return all.join(QLatin1Char(' '));
    };
    const int leastY = smallest ? 3 : 4;
    QVERIFY2(l.xLabels.size() >= 4, qPrintable(texts(l.xLabels)));
    QVERIFY2(l.yLabels.size() >= leastY, qPrintable(texts(l.yLabels)));
    QVERIFY(l.hasRatio);
    QVERIFY2(l.ratioLabels.size() >= leastY, qPrintable(texts(l.ratioLabels)));
    const std::pair<const QVector<FigureLayout::Text> *, const FigureLayout::Text *> axes[3] = {
        {&l.xLabels, &l.xFactor}, {&l.yLabels, &l.yFactor}, {&l.ratioLabels, &l.ratioFactor}};
    for (const auto &[labels, factor] : axes) {
        for (const FigureLayout::Text &t : *labels)
            QVERIFY2(t.text.size() <= AxisTicks::longestShortLabel || !factor->text.isEmpty(), qPrintable(t.text));
    }
    if (overI0 && !smallest) {
        QCOMPARE(l.yFactor.text, QStringLiteral("\u00d710\u2075"));
        QCOMPARE(l.ratioFactor.text, QStringLiteral("\u00d710\u207b\u2075"));
    }

    // Every text's rectangle, within the picture, none overlapping another.
    QVector<QPair<QString, QRectF>> taken;
    for (const auto &[labels, factor] : axes) {
        for (const FigureLayout::Text &t : *labels)
            taken.append({t.text, t.rect});
        if (!factor->text.isEmpty())
            taken.append({factor->text, factor->rect});
    }
    const QStringList names{figure.legend.low, figure.legend.high, figure.legend.ratio};
    QCOMPARE(l.legendEntries.size(), 3);
    for (int e = 0; e < 3; ++e) {
        const FigureLayout::LegendEntry &entry = l.legendEntries[e];
        QCOMPARE(entry.lines.join(QLatin1Char(' ')), names[e]);
        for (int i = 0; i < entry.lines.size(); ++i) {
            const QRectF line(entry.text.left(), entry.text.top() + i * l.legendLine, entry.text.width(), l.legendLine);
            taken.append({entry.lines[i], i == 0 ? line.united(QRectF(entry.swatch)) : line});
        }
    }
    if (l.legendPlace == FigureLayout::LegendPlace::Inside)
        QVERIFY(l.plot.contains(l.legend));
    for (const QRect &title : {l.xTitle, l.yTitle, l.ratioTitle})
        taken.append({QStringLiteral("a title"), QRectF(title)});
    QVERIFY(l.marker);
    QVERIFY(!l.markerLabel.text.isEmpty());
    taken.append({l.markerLabel.text, l.markerLabel.rect});
    const QRectF picture(QPointF(0, 0), QSizeF(size));
    for (int i = 0; i < taken.size(); ++i) {
        QVERIFY2(picture.contains(taken[i].second), qPrintable(taken[i].first));
        for (int j = i + 1; j < taken.size(); ++j)
            QVERIFY2(!taken[i].second.intersects(taken[j].second),
                     qPrintable(taken[i].first + QStringLiteral(" / ") + taken[j].first));
    }
    const double share = double(l.plot.width()) * l.plot.height() / (double(size.width()) * size.height());
    QVERIFY2(share >= leastPlotShare, qPrintable(QString::number(share)));

    // The painting draws every one of them: none gives way to another.
    PlotPicture p;
    p.size = size;
    p.decorate = true;
    p.figure = figure;
    QString error;
    const SvgContent svg = readSvg(p.render(Format::Svg, scans.low, scans.high, &error));
    QVERIFY2(svg.error.isEmpty(), qPrintable(error + svg.error));
    for (const auto &[text, rect] : qAsConst(taken))
        QVERIFY2(text == QLatin1String("a title") || svg.fontSizeOfText.contains(text), qPrintable(text));
}

void TestFigure::axisRange_data()
{
    QTest::addColumn<double>("dataLow");
    QTest::addColumn<double>("dataHigh");
    QTest::addColumn<double>("limitLow");
    QTest::addColumn<double>("limitHigh");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    const double open = qInf();
    QTest::newRow("both ends widened to a tick") << 7012.3 << 7199.6 << -open << open << 7010.0 << 7200.0;
    QTest::newRow("a tick too far is no end") << 0.6 << 9.6 << -open << open << 0.6 << 10.0;
    QTest::newRow("ends on ticks stay") << 0.0 << 4.0 << -open << open << 0.0 << 4.0;
    QTest::newRow("both given") << 7012.3 << 7199.6 << 7000.0 << 7300.0 << 7000.0 << 7300.0;
    QTest::newRow("low given") << 7012.3 << 7199.6 << 7050.0 << open << 7050.0 << 7200.0;
    QTest::newRow("high given") << 7012.3 << 7199.6 << -open << 7100.0 << 7010.0 << 7100.0;
    QTest::newRow("given in reverse") << 0.0 << 1.0 << 5.0 << -5.0 << -5.0 << 5.0;
    QTest::newRow("negative") << -2.98 << 3.03 << -open << open << -3.0 << 3.03;
    // Ends on ticks: 6 x 5e-10 in doubles is above 3e-9.
    QTest::newRow("tiny, ends on ticks") << 0.0 << 3e-9 << -open << open << 0.0 << 3e-9;
}

// What an axis shows: the limits given; else the data's ends, each moved out to the next tick
// only where that adds under 5% of the span. Its ticks and labels lie within it, labels apart;
// an end that is a multiple of the step is a tick.
void TestFigure::axisRange()
{
    QFETCH(double, dataLow);
    QFETCH(double, dataHigh);
    QFETCH(double, limitLow);
    QFETCH(double, limitHigh);
    QFETCH(double, low);
    QFETCH(double, high);
    const FigureAxis::Room room{600.0, 50.0, 5.0, [](const QString &) { return 30.0; }};
    const FigureAxis axis = FigureAxis::of(dataLow, dataHigh, {limitLow, limitHigh}, room);
    QCOMPARE(axis.low, low);
    QCOMPARE(axis.high, high);
    QVERIFY(axis.labels.size() >= 4);
    for (int i = 0; i < axis.labels.size(); ++i) {
        const FigureAxis::Label &label = axis.labels[i];
        QVERIFY(label.value >= low && label.value <= high);
        QVERIFY(!label.text.contains(QLatin1Char('-')));
        QCOMPARE(label.text.startsWith(QChar(0x2212)), label.value < 0);
        if (i > 0)
            QVERIFY(label.position - axis.labels[i - 1].position >= room.pitch);
    }
    const double step = axis.ticks.step;
    const auto onTick = [step](double end) { return std::fabs(end / step - std::round(end / step)) < 1e-9; };
    if (onTick(low))
        QCOMPARE(axis.ticks.values.constFirst(), low);
    if (onTick(high))
        QCOMPARE(axis.ticks.values.constLast(), high);
}

void TestFigure::legendPlace_data()
{
    QTest::addColumn<FigureSettings::LegendPlace>("asked");
    QTest::addColumn<QString>("name");
    QTest::addColumn<FigureLayout::LegendPlace>("place");
    QTest::addColumn<int>("rows");
    using Asked = FigureSettings::LegendPlace;
    using Place = FigureLayout::LegendPlace;
    const QString longName = QStringLiteral("low: fe_metal_rt.xdi");
    QTest::newRow("auto, one row fits") << Asked::Auto << "low" << Place::Top << 1;
    QTest::newRow("auto, one row too long") << Asked::Auto << longName << Place::Inside << 0;
    QTest::newRow("top, one row too long") << Asked::Top << longName << Place::Top << 3;
    QTest::newRow("inside") << Asked::Inside << "low" << Place::Inside << 0;
    QTest::newRow("none") << Asked::None << "low" << Place::None << 0;
}

// The legend goes above the plot in one row where that fits, else inside the plot, in the corner
// its curves leave free: here the scans rise to the upper right, the ratio runs across the
// middle, so the upper left.
void TestFigure::legendPlace()
{
    QFETCH(FigureSettings::LegendPlace, asked);
    QFETCH(QString, name);
    QFETCH(FigureLayout::LegendPlace, place);
    QFETCH(int, rows);
    const ScanSet rising = loaded(points(101, [](int i) { return 1.0 + i; }));
    FigureSettings figure;
    figure.dpi = 300;
    figure.legendPlace = asked;
    figure.legend = {name, QStringLiteral("high: feo_rt.xdi"), QStringLiteral("ratio low / high")};
    const FigureLayout l = DecoratedPlot(QSize(1050, 788), figure).layout(PlotCurves(rising, rising));
    QCOMPARE(l.legendPlace, place);
    QCOMPARE(l.legendRows, rows);
    QCOMPARE(l.legendEntries.size(), place == FigureLayout::LegendPlace::None ? 0 : 3);
    if (place == FigureLayout::LegendPlace::Top) {
        QVERIFY(l.legend.bottom() < l.plot.top());
        for (const FigureLayout::LegendEntry &e : l.legendEntries)
            QVERIFY(e.text.bottom() <= l.legend.bottom() + 1);
    }
    if (place == FigureLayout::LegendPlace::Inside) {
        QVERIFY(l.plot.contains(l.legend));
        QVERIFY2(l.legend.left() - l.plot.left() < l.plot.right() - l.legend.right(), "not at the left");
        QVERIFY2(l.legend.top() - l.plot.top() < l.plot.bottom() - l.legend.bottom(), "not at the top");
        QVERIFY(l.legendEntries.constFirst().lines.join(QLatin1Char(' ')).size() <= name.size());
    }
}

void TestFigure::legendNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("room"); // as a part of the name's width at the label size
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("smaller");
    const QString byX = QStringLiteral("ratio low / high, paired by X");
    QTest::newRow("room enough") << byX << 1.0 << QStringList{byX} << false;
    QTest::newRow("a little short: smaller") << byX << 0.9 << QStringList{byX} << true;
    QTest::newRow("far too short: two lines") << byX << 0.6 << QStringList{"ratio low / high,", "paired by X"} << false;
    // Two lines would leave a word wider than the room: the path's folders go.
    QTest::newRow("a path: its file name") << "low: /data/beamline/2026-11-02/cu_metal_10K.xdi" << 0.45
                                           << QStringList{"low: cu_metal_10K.xdi"} << false;
    QTest::newRow("one word wider than the room: cut in its middle")
        << "low: cu_metal_10K_beamline_13BMD_run_0042.xdi" << 0.3 << QStringList() << true;
}

// A legend name is set whole in the room it has: at the label size, smaller down to 80 %, on two
// lines, or with a path as its file name; only a word wider than the room is cut, in its middle.
void TestFigure::legendNames()
{
    QFETCH(QString, name);
    QFETCH(double, room);
    QFETCH(QStringList, lines);
    QFETCH(bool, smaller);
    const QImage device = TextMeasure::device(96);
    const double points = FigureSettings::defaultFontSize;
    const double width = std::ceil(TextMeasure(96, points, false, &device).width(name)) * room;
    const LegendNames set = LegendNames::fitted({name, QStringLiteral("high")}, width, points, 96, &device);
    QCOMPARE(set.lines.size(), 2);
    QCOMPARE(set.lines[1], QStringList{QStringLiteral("high")});
    QVERIFY(set.points >= LegendNames::leastScale * points && set.points <= points);
    QCOMPARE(set.points < points, smaller);
    const TextMeasure text(96, set.points, false, &device);
    for (const QString &line : set.lines[0])
        QVERIFY2(text.width(line) <= width, qPrintable(line));
    if (lines.isEmpty()) {
        QCOMPARE(set.lines[0].size(), 2);
        QCOMPARE(set.lines[0][0], QStringLiteral("low:"));
        const QString &cut = set.lines[0][1];
        QVERIFY2(cut.startsWith(QLatin1String("cu_")) && cut.contains(QChar(0x2026)), qPrintable(cut));
        QVERIFY2(cut.endsWith(QLatin1String(".xdi")), qPrintable(cut));
    } else {
        QCOMPARE(set.lines[0], lines);
    }
}

void TestFigure::curveCover_data()
{
    QTest::addColumn<QVector<QPointF>>("curve");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("pixels");
    const QVector<QPointF> across{{0, 50}, {100, 50}};
    QTest::newRow("a segment within") << across << QRectF(-1, 40, 102, 20) << 100.0;
    QTest::newRow("half of it") << across << QRectF(50, 40, 60, 20) << 50.0;
    QTest::newRow("beside it") << across << QRectF(0, 60, 100, 20) << 0.0;
    // Ten points across 2 pixels weigh as the 2 pixels they cover, where one segment of 30 weighs 30.
    QVector<QPointF> dense;
    for (int i = 0; i <= 10; ++i)
        dense.append(QPointF(10 + i * 0.2, 50));
    QTest::newRow("many points on little length") << dense << QRectF(0, 40, 100, 20) << 2.0;
    QTest::newRow("a steep stretch") << QVector<QPointF>{{10, 10}, {10, 90}} << QRectF(0, 20, 20, 30) << 30.0;
}

// How much of the curves a rectangle covers is the length of them inside it, in pixels, however
// many points draw it.
void TestFigure::curveCover()
{
    QFETCH(QVector<QPointF>, curve);
    QFETCH(QRectF, rect);
    QFETCH(double, pixels);
    const CurveCover cover = coverOf(curve, QSize(100, 100));
    const double covered = cover.pixelsIn(rect, 1e9);
    QVERIFY2(std::fabs(covered - pixels) < 1e-9, qPrintable(QString::number(covered)));
    if (pixels > 1.0)
        QCOMPARE(cover.pixelsIn(rect, 1.0), 1.0);
}

void TestFigure::markerLabelPlace_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QVector<QPointF>>("curve"); // in the plot's pixels
    QTest::addColumn<QRectF>("taken");
    QTest::addColumn<QString>("side");
    QTest::newRow("nothing near: to the right") << QPointF(200, 150) << QVector<QPointF>() << QRectF() << "right";
    QTest::newRow("a curve on the right: to the left")
        << QPointF(200, 150) << QVector<QPointF>{{230, 0}, {230, 300}} << QRectF() << "left";
    QTest::newRow("curves on both sides: above") << QPointF(200, 150)
                                                 << QVector<QPointF>{{0, 150}, {400, 150}} << QRectF() << "above";
    QTest::newRow("at the plot's top: below, to the right") << QPointF(200, 2) << QVector<QPointF>() << QRectF()
                                                           << "below";
    // As in a corner of the plot with the legend beside it: no side has room.
    QTest::newRow("the legend beside and below: farther, with a leader")
        << QPointF(20, 10) << QVector<QPointF>() << QRectF(60, 5, 330, 120) << "leader";
}

// The maximum's label goes beside its marker, on the side where the least of the curves lies;
// where no side has room, farther off, tied to the marker by a line from its ring to the label.
void TestFigure::markerLabelPlace()
{
    QFETCH(QPointF, centre);
    QFETCH(QVector<QPointF>, curve);
    QFETCH(QRectF, taken);
    QFETCH(QString, side);
    const CurveCover cover = coverOf(curve, QSize(400, 300));
    const QImage device = TextMeasure::device(96);
    const TextMeasure text(96, FigureSettings::defaultFontSize, false, &device);
    MarkerLabel::Room room;
    room.plot = QRectF(0, 0, 400, 300);
    if (!taken.isNull())
        room.taken.append(taken);
    room.cover = &cover;
    room.lineHeight = std::round(text.height());
    room.ringRadius = 5.25;
    const MarkerLabel label = MarkerLabel::placed(QStringLiteral("max at 8981"), centre, room, text);
    QCOMPARE(label.text, QStringLiteral("max at 8981"));
    QVERIFY(room.plot.contains(label.rect));
    QVERIFY(!label.rect.intersects(taken));
    QCOMPARE(label.overCurves, false);
    // The gap between the ring and the label, along the nearest way.
    const QPointF nearest(std::clamp(centre.x(), label.rect.left(), label.rect.right()),
                          std::clamp(centre.y(), label.rect.top(), label.rect.bottom()));
    const double gap = QLineF(centre, nearest).length() - room.ringRadius;
    if (side == QLatin1String("leader")) {
        QVERIFY(!label.leader.isNull());
        QCOMPARE(CurveCover::partInside(label.leader.p1(), label.leader.p2(), taken), 0.0);
        // As near as the legend lets it: just below the legend.
        QVERIFY(label.rect.top() >= taken.bottom() && label.rect.top() <= taken.bottom() + 3 * room.lineHeight);
        QVERIFY(std::fabs(QLineF(centre, label.leader.p1()).length() - room.ringRadius) < 1e-6);
        QCOMPARE(label.leader.p2(), nearest);
        return;
    }
    QVERIFY(label.leader.isNull());
    QVERIFY2(gap > 0.0 && gap <= 5.0, qPrintable(QString::number(gap)));
    if (side == QLatin1String("right"))
        QVERIFY(label.rect.left() > centre.x() && std::fabs(label.rect.center().y() - centre.y()) < 1.0);
    else if (side == QLatin1String("left"))
        QVERIFY(label.rect.right() < centre.x() && std::fabs(label.rect.center().y() - centre.y()) < 1.0);
    else if (side == QLatin1String("above"))
        QVERIFY(label.rect.bottom() < centre.y());
    else
        QVERIFY(label.rect.top() > centre.y() && label.rect.left() > centre.x());
}

void TestFigure::markerText_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    QTest::newRow("default") << FigureSettings::defaultMarkerLabel() << 7131.3 << "max at 7131.3";
    QTest::newRow("every field") << "{index}: {ratio} at {x} eV" << 8986.307 << "59: 1.23457 at 8986.31 eV";
    QTest::newRow("negative X") << "{x}" << -0.5 << QString(QChar(0x2212)) + "0.5";
    QTest::newRow("a field twice, braces alone") << "{x}/{x} {y} {}" << 2.0 << "2/2 {y} {}";
}

// The marker's label: the pattern with its fields filled in as the panel writes them, and U+2212
// for a minus.
void TestFigure::markerText()
{
    QFETCH(QString, pattern);
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(DecoratedPlot::markerText(pattern, 59, x, 1.2345678), text);
}

// In grey the curves are black, solid, dashed and dotted, and nothing in the picture has a hue;
// at 96 DPI the default width is the window's one pixel.
void TestFigure::greyStyle()
{
    FigureSettings figure;
    figure.style = FigureSettings::Style::Grey;
    const ScanPlotColors pens = DecoratedPlot(QSize(800, 600), figure).pens(ScanPlotColors::defaults());
    for (const QColor &c : {pens.low, pens.high, pens.ratio})
        QCOMPARE(c, QColor(Qt::black));
    QCOMPARE(pens.lowDash, Qt::SolidLine);
    QCOMPARE(pens.highDash, Qt::DashLine);
    QCOMPARE(pens.ratioDash, Qt::DotLine);
    QCOMPARE(pens.lineWidth, 1.0);

    PlotPicture p = picture(QSize(800, 600), 96, true, true);
    p.figure.style = FigureSettings::Style::Grey;
    const QImage image = renderImage(p, examplePair());
    QCOMPARE(image.size(), QSize(800, 600));
    int hued = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            hued += std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 8 ? 1 : 0;
            dark += qGray(c) < 128 ? 1 : 0;
        }
    }
    QCOMPARE(hued, 0);
    QVERIFY(dark > 2000);
}

void TestFigure::infinitiesAreGaps_data()
{
    QTest::addColumn<QVector<QPointF>>("low");
    QTest::addColumn<QVector<QPointF>>("high");
    QTest::addColumn<bool>("decorate");

    const double inf = std::numeric_limits<double>::infinity();
    // Where both Y are infinite the ratio is NaN, as where both are NaN, so the maximum is the same.
    const QVector<QPointF> low{{0, 1}, {1, 3}, {2, 2}, {3, 5}, {4, 2}, {5, 1}};
    const QVector<QPointF> high{{0, 1}, {1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 2}};
    const auto with = [](QVector<QPointF> points, int i, QPointF p) {
        points[i] = p;
        return points;
    };
    for (const bool decorate : {false, true}) {
        const char *kind = decorate ? "decorated" : "plain";
        QTest::addRow("%s: an infinite Y in both scans", kind)
            << with(low, 2, {2, inf}) << with(high, 2, {2, inf}) << decorate;
        QTest::addRow("%s: +inf and -inf Y", kind) << with(with(low, 1, {1, inf}), 4, {4, -inf})
                                                   << with(with(high, 1, {1, inf}), 4, {4, -inf}) << decorate;
        QTest::addRow("%s: an infinite low X", kind) << with(low, 1, {inf, 3}) << high << decorate;
        QTest::addRow("%s: -inf X in the high scan", kind) << low << with(high, 0, {-inf, 1}) << decorate;
    }
}

// A value at an infinity is a gap in its curve, as a NaN is, and leaves every other point its
// place: the picture is the one with NaN there, ticks and all.
void TestFigure::infinitiesAreGaps()
{
    QFETCH(QVector<QPointF>, low);
    QFETCH(QVector<QPointF>, high);
    QFETCH(bool, decorate);
    const auto asNaN = [](QVector<QPointF> points) {
        for (QPointF &p : points) {
            p.setX(std::isfinite(p.x()) ? p.x() : qQNaN());
            p.setY(std::isfinite(p.y()) ? p.y() : qQNaN());
        }
        return points;
    };
    const PlotPicture p = picture(QSize(400, 300), 96, decorate, true);
    const QImage got = renderImage(p, {loaded(low), loaded(high)});
    const QImage want = renderImage(p, {loaded(asNaN(low)), loaded(asNaN(high))});
    QVERIFY(!want.isNull());
    const QString diff = firstDifference(got, want);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// A ratio that overflows to infinity from finite scans is a gap too: the ratio's axis spans the
// finite ratios, here 0 to 4, with its ticks.
void TestFigure::infiniteRatioKeepsItsAxis()
{
    Pair pair = spikePair(50);
    pair.low.points[20].setY(1e300);
    pair.high.points[20].setY(1e-300);
    const PlotCurves curves(pair.low, pair.high);
    const FigureSettings figure = commandLineFigure(QStringLiteral("low"), QStringLiteral("high"), 96);
    const FigureLayout layout = DecoratedPlot(QSize(800, 600), figure).layout(curves);
    QVERIFY(layout.hasRatio);
    QVERIFY(!layout.ratioLabels.isEmpty());
    QCOMPARE(layout.ratio.low, 0.0);
    QCOMPARE(layout.ratio.high, 4.0);
}

void TestFigure::ratioAxisSpan_data()
{
    QTest::addColumn<double>("minDenominator"); // 0: none
    QTest::addColumn<double>("xFrom");          // the X axis's limits; NaN: open
    QTest::addColumn<bool>("logRatio");
    QTest::addColumn<double>("spanLow"); // the ratios the axis spans
    QTest::addColumn<double>("spanHigh");

    const double open = qQNaN();
    // The ratio rises from 1 to 2 over X 0 to 100, but at X 10 the high Y is almost 0 (a ratio of
    // 1100) and at X 5 it is negative (a ratio of -2).
    QTest::newRow("every finite ratio") << 0.0 << open << false << -2.0 << 1100.0;
    QTest::newRow("a smallest denominator leaves the spike out") << 0.01 << open << false << -2.0 << 2.0;
    QTest::newRow("X limits leave both out") << 0.0 << 20.0 << false << 1.2 << 2.0;
    QTest::newRow("a logarithmic axis: the positive ratios") << 0.01 << open << true << 1.0 << 2.0;
}

// The ratio's axis spans the ratios the curve draws within the X the X axis shows: not the pairs a
// smallest denominator leaves out, nor those outside X limits, nor on a logarithmic axis the
// ratios at or below 0; each end widened by less than 5% of the span.
void TestFigure::ratioAxisSpan()
{
    QFETCH(double, minDenominator);
    QFETCH(double, xFrom);
    QFETCH(bool, logRatio);
    QFETCH(double, spanLow);
    QFETCH(double, spanHigh);

    ScanSet low = loaded(points(101, [](int i) { return 1.0 + i / 100.0; }));
    ScanSet high = loaded(points(101, [](int) { return 1.0; }));
    low.points[10].setY(1.1);
    high.points[10].setY(0.001);
    low.points[5].setY(2.1);
    high.points[5].setY(-1.05);
    Comparison compared(low, high);
    Comparison::Request request;
    if (minDenominator > 0)
        request.minDenominator = minDenominator;
    compared.setRequest(request);
    FigureSettings figure = commandLineFigure(QStringLiteral("low"), QStringLiteral("high"), 96);
    figure.logRatio = logRatio;
    if (!std::isnan(xFrom))
        figure.xLimits = {xFrom, 100.0};
    const FigureLayout layout = DecoratedPlot(QSize(800, 600), figure).layout(compared.curves(), compared.findings());
    QVERIFY(layout.hasRatio);
    QCOMPARE(layout.ratio.logarithmic, logRatio);
    const double from = layout.ratio.placeOf(spanLow);
    const double to = layout.ratio.placeOf(spanHigh);
    const double reach = 0.05 * (to - from) * (1 + 1e-9);
    QVERIFY2(layout.ratio.low <= from && layout.ratio.low >= from - reach, qPrintable(QString::number(layout.ratio.low)));
    QVERIFY2(layout.ratio.high >= to && layout.ratio.high <= to + reach, qPrintable(QString::number(layout.ratio.high)));
}

void TestFigure::logAxis_data()
{
    QTest::addColumn<double>("dataLow");
    QTest::addColumn<double>("dataHigh");
    QTest::addColumn<double>("limitLow");
    QTest::addColumn<double>("limitHigh");
    QTest::addColumn<double>("low"); // the ends, as values
    QTest::addColumn<double>("high");
    QTest::addColumn<QStringList>("labels");

    const double open = qInf();
    QTest::newRow("decades with 2 and 5, ends widened to labels")
        << 0.6 << 380.0 << -open << open << 0.5 << 500.0
        << QStringList{"0.5", "1", "2", "5", "10", "20", "50", "100", "200", "500"};
    QTest::newRow("powers of ten") << 1e-3 << 1e3 << -open << open << 1e-3 << 1e3
                                   << QStringList{"0.001", "0.01", "0.1", "1", "10", "100", "1000"};
    QTest::newRow("every second power of ten")
        << 1e-10 << 1e10 << -open << open << 1e-10 << 1e10
        << QStringList{"1e\u221210", "1e\u221208", "1e\u221206", "0.0001", "0.01", "1", "100", "10000", "1e+06",
                       "1e+08", "1e+10"};
    QTest::newRow("within a decade, the values' own steps")
        << 2.0 << 8.0 << -open << open << 2.0 << 8.0 << QStringList{"2", "3", "4", "5", "6", "7", "8"};
    QTest::newRow("limits given") << 1.0 << 100.0 << 0.1 << 1000.0 << 0.1 << 1000.0
                                  << QStringList{"0.1", "1", "10", "100", "1000"};
    QTest::newRow("an end at 0 is open") << 2.0 << 200.0 << 0.0 << 1000.0 << 2.0 << 1000.0
                                         << QStringList{"2", "5", "10", "20", "50", "100", "200", "500", "1000"};
}

// A logarithmic axis over the logarithms of its values: its ends are the data's or the limits',
// an open one widened to a labelled tick within 5% of the span; its labels read the values, at
// their logarithms, densest first as they keep to the room.
void TestFigure::logAxis()
{
    QFETCH(double, dataLow);
    QFETCH(double, dataHigh);
    QFETCH(double, limitLow);
    QFETCH(double, limitHigh);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QStringList, labels);
    const FigureAxis::Room room{600.0, 50.0, 5.0, [](const QString &) { return 30.0; }};
    const FigureAxis axis = LogAxis::of(dataLow, dataHigh, {limitLow, limitHigh}, room);
    QVERIFY(axis.logarithmic);
    QCOMPARE(axis.valueAt(axis.low), low);
    QCOMPARE(axis.valueAt(axis.high), high);
    QStringList texts;
    for (int i = 0; i < axis.labels.size(); ++i) {
        const FigureAxis::Label &label = axis.labels[i];
        texts << label.text;
        const double value = QString(label.text).replace(QChar(0x2212), QLatin1Char('-')).toDouble();
        QVERIFY2(std::fabs(label.value - std::log10(value)) < 1e-12, qPrintable(label.text));
        if (i > 0)
            QVERIFY(label.position - axis.labels[i - 1].position >= room.pitch);
    }
    QCOMPARE(texts, labels);
    QVERIFY(axis.ticks.values.size() >= axis.labels.size());
}

// On a logarithmic ratio axis a ratio at or below 0 has no place: the figure is the one whose
// ratio is NaN there.
void TestFigure::logRatioGaps()
{
    ScanSet low = loaded(points(50, [](int i) { return 1.0 + (i % 7); }));
    const ScanSet high = loaded(points(50, [](int i) { return 0.5 + i / 50.0; }));
    low.points[12].setY(-3.0);
    low.points[30].setY(0.0);
    ScanSet gapped = low;
    gapped.points[12].setY(qQNaN());
    gapped.points[30].setY(qQNaN());
    PlotPicture p = picture(QSize(500, 400), 96, true, true);
    p.figure.logRatio = true;
    QString why;
    const QByteArray got = p.render(Format::Png, PlotCurves(low, high), &why);
    QVERIFY2(!got.isEmpty(), qPrintable(why));
    const RatioPairs gappedPairs = RatioPairs::byIndex(gapped.points, high.points);
    const QByteArray want = p.render(Format::Png, PlotCurves(low, high, gappedPairs), &why);
    const QString diff = firstDifference(QImage::fromData(got, "PNG"), QImage::fromData(want, "PNG"));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

MARLOVEX_TEST_MAIN(TestFigure)
#include "tst_figure.moc"
