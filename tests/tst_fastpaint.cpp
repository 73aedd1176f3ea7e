/*
 * Paints the same data twice, once with one line per segment as the reference and once merged, and
 * requires equal pixels, equal findings and an equal painter state afterwards. The data functions
 * build scans or polylines, paint() runs one mode under a chosen setup, and compareBothWays() sets
 * the two runs against each other. Other tests go below or around that path: straight to
 * drawMergedCurve, through a ScanView, or to the map's arithmetic alone. Random data comes from
 * fixed seeds, so each run sees the same input.
 */
#include "support/TestMain.h"
#include "plot/ChCoord.h"
#include "plot/MergedCurve.h"
#include "plot/PixelMap.h"
#include "plot/ScanPlot.h"
#include "plot/view/ScanView.h"
#include "scan/ScanSet.h"
#include "support/ImageDifference.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <optional>
#include <cstring>
#include <functional>
#include <limits>

// Merged painting must give, pixel for pixel, what one drawLine per segment gives, and the same
// results: ratio maximum and the state left in the chart coordinates.
class TestFastPaint : public QObject
{
    Q_OBJECT

private slots:
    void scanPlots_data();
    void scanPlots();
    void painterSetups_data();
    void painterSetups();
    void pixelPolylines_data();
    void pixelPolylines();
    void viewMatchesReference_data();
    void viewMatchesReference();
    void mapMatchesChCoord();
};

// The test columns keep a ScanSet in a QVariant, which needs the type registered. The macro has to
// stand outside any namespace and before the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(ScanSet)

namespace {

// Opaque, so painting a pixel twice looks like painting it once. The translucent setup gives up
// exactly that: there the number of lines crossing a pixel changes its colour.
const ScanPlotColors colors{QColor(0, 0, 0), QColor(0, 0, 255), QColor(255, 0, 0)};
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Points (x(i), y(i)) for i < n.
QVector<QPointF> points(int n, const std::function<double(int)> &x, const std::function<double(int)> &y)
{
    QVector<QPointF> result;
    result.reserve(n);
    for (int i = 0; i < n; ++i)
        result.append(QPointF(x(i), y(i)));
    return result;
}

// X is the index and Y a running sum, each step lying in [-step/2, step/2). The sum is right only
// because points() asks for Y once per index, in rising order.
QVector<QPointF> randomWalk(int n, quint32 seed, double step = 1.0)
{
    QRandomGenerator random(seed);
    double y = 0;
    return points(n, [](int i) { return i; }, [&](int) { return y += step * (random.generateDouble() - 0.5); });
}

// The flag is set even for an empty list, so loaded({}) is a different input from the default
// ScanSet{} used for a scan that is absent.
ScanSet loaded(const QVector<QPointF> &points)
{
    return {true, points};
}

// The doubles' bits, so that NaN and -0.0 compare too.
QByteArray bitsOf(std::initializer_list<double> values)
{
    QByteArray bytes;
    for (const double v : values)
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
    return bytes;
}

// The four bytes of "none" can never equal the 64 bytes of a mapping, so a mapping present in one
// run and absent in the other is reported as a difference.
QByteArray coordState(const std::optional<PlotMapping> &mapping)
{
    if (!mapping)
        return QByteArray("none");
    const PlotMapping &c = *mapping;
    return bitsOf({c.pixX0, c.pixY0, c.pixX1, c.pixY1, c.valX0, c.valY0, c.valX1, c.valY1});
}

// Flags and counts are widened to double so that one byte array holds everything. A field added to
// PlotFindings is compared only once it is listed here.
QByteArray resultState(const PlotFindings &r)
{
    const ValueBounds &b = r.scans;
    return bitsOf({double(r.hasMax), double(r.best), r.lowX, r.highX, r.ratio, double(r.pairs), r.ratioMin,
                   r.ratioMax, b.minX, b.maxX, b.minY, b.maxY});
}

// How a painter is set up before painting.
enum class Setup { Plain, TranslucentPens, WidePens, Antialiased, Translated, Scaled, Clipped, DevicePixelRatio2 };

// What one painting leaves behind: the picture, the findings, the mapping as bytes, and the
// painter's clip and pen read after the plot is done with them.
struct Painted
{
    QImage image;
    PlotFindings result;
    QByteArray coord;
    bool clipping = false;
    QColor pen;
};

Painted paint(const ScanSet &low, const ScanSet &high, QSize size, LineDrawing drawing, Setup setup = Setup::Plain)
{
    // The image grows with the ratio while the plot still gets the logical size: 200 x 150 at
    // ratio 2 is painted on 400 x 300 device pixels.
    const int scale = setup == Setup::DevicePixelRatio2 ? 2 : 1;
    Painted out;
    out.image = QImage(size * scale, QImage::Format_RGB32);
    // Set before the painter opens on the image, because the painter takes its scaling from the
    // ratio it finds then.
    out.image.setDevicePixelRatio(scale);
    out.image.fill(Qt::green); // shows a missing background
    ScanPlotColors pens = colors;
    QPainter painter(&out.image);
    switch (setup) {
    case Setup::TranslucentPens:
        pens = {QColor(0, 0, 0, 128), QColor(0, 0, 255, 100), QColor(255, 0, 0, 60)};
        break;
    case Setup::WidePens:
        pens.lineWidth = 3.125; // a picture at 300 dots per inch
        break;
    case Setup::Antialiased:
        painter.setRenderHint(QPainter::Antialiasing);
        break;
    case Setup::Translated:
        painter.translate(7, -3);
        break;
    case Setup::Scaled:
        painter.scale(1.5, 1.5);
        break;
    case Setup::Clipped:
        painter.setClipRect(QRect(10, 20, size.width() / 2, size.height() / 2));
        break;
    // Plain changes nothing, and DevicePixelRatio2 has already taken effect through the image.
    default:
        break;
    }
    ScanPlot plot(low, high);
    plot.colors = pens;
    plot.drawing = drawing;
    out.result = plot.paint(&painter, size);
    // Set after paint() has filled the findings and before lastMapping() is asked, so the mapping
    // belongs to this painting. The pointer leads into a local, which is enough because plot is
    // local too.
    plot.found = &out.result;
    out.coord = coordState(plot.lastMapping(size));
    out.clipping = painter.hasClipping();
    out.pen = painter.pen().color();
    return out;
}

// A failed check returns from this helper only, not from the test function, so a caller that goes
// on afterwards has to ask QTest whether the test has failed.
void compareBothWays(const ScanSet &low, const ScanSet &high, QSize size, Setup setup = Setup::Plain)
{
    const Painted want = paint(low, high, size, LineDrawing::PerSegment, setup);
    const Painted got = paint(low, high, size, LineDrawing::Merged, setup);
    const QString diff = firstDifference(got.image, want.image);
    QVERIFY2(diff.isEmpty(), qPrintable(diff + QStringLiteral(" at a device pixel ratio of %1").arg(got.image.devicePixelRatio())));
    QCOMPARE(resultState(got.result), resultState(want.result));
    QCOMPARE(got.coord, want.coord);
    QCOMPARE(got.clipping, want.clipping);
    QCOMPARE(got.pen, want.pen);
}

} // namespace

void TestFastPaint::scanPlots_data()
{
    QTest::addColumn<ScanSet>("low");
    QTest::addColumn<ScanSet>("high");
    QTest::addColumn<QSize>("size");

    const QSize small(200, 150), large(800, 600);
    // Spread evenly over at most 200 columns, this is 500 points or more to a column on average,
    // so long stretches of the curve stay within one column.
    const int many = 100000;
    QTest::newRow("random walks") << loaded(randomWalk(3000, 1)) << loaded(randomWalk(3000, 2)) << small;
    QTest::newRow("random walks, more points than pixels") << loaded(randomWalk(many, 3)) << loaded(randomWalk(many, 4))
                                                           << small;
    QTest::newRow("random walks, more points than pixels, 800 x 600")
        << loaded(randomWalk(many, 5, 20)) << loaded(randomWalk(many, 6, 0.2)) << large;

    // The rows below that use noise share this generator and draw from it in turn; adding or
    // moving one changes the data of those after it. noise(0.05) lies in [-0.025, 0.025).
    QRandomGenerator random(7);
    const auto noise = [&random](double amplitude) { return amplitude * (random.generateDouble() - 0.5); };
    // The low scan climbs from about -1.55 to 1.55 and crosses zero at i = 50000, which is X =
    // 8500.
    QTest::newRow("noisy edge, more points than pixels")
        << loaded(points(many, [](int i) { return 8000 + 0.01 * i; }, [&](int i) { return std::atan(i / 1000.0 - 50) + noise(0.05); }))
        << loaded(points(many, [](int i) { return 8000 + 0.01 * i; }, [&](int) { return 2 + noise(0.05); })) << large;
    QTest::newRow("monotone ramps") << loaded(points(many, [](int i) { return i; }, [](int i) { return i * 0.5; }))
                                    << loaded(points(many, [](int i) { return i; }, [](int i) { return 1e5 - i; }))
                                    << small;
    QTest::newRow("sawtooths") << loaded(points(many, [](int i) { return i; }, [](int i) { return i % 997; }))
                               << loaded(points(many, [](int i) { return i; }, [](int i) { return 1 + i % 13; }))
                               << small;
    // A lone outlier among hundreds of points in its neighbourhood must still reach the picture:
    // 10000 at each 500th low point, 1e-12 at each 777th high point.
    QTest::newRow("spikes") << loaded(points(5000, [](int i) { return i; }, [](int i) { return i % 500 == 0 ? 1e4 : 1.0; }))
                            << loaded(points(5000, [](int i) { return i; }, [](int i) { return i % 777 == 0 ? 1e-12 : 1.0; }))
                            << small;
    QTest::newRow("NaN and infinite gaps")
        << loaded(points(20000, [](int i) { return i % 1000 == 5 ? notANumber : i; }, [&](int i) { return i % 333 == 0 ? inf : noise(1); }))
        << loaded(points(20000, [](int i) { return i; }, [&](int i) { return i % 450 < 3 ? notANumber : 1 + noise(1); }))
        << small;
    // The X range has no width, so the mapping meets equal ends.
    QTest::newRow("all X equal") << loaded(points(1000, [](int) { return 4.0; }, [&](int) { return noise(1); }))
                                 << loaded(points(1000, [](int) { return 4.0; }, [&](int) { return 1 + noise(1); }))
                                 << small;
    // Both scans are the same, so each ratio is 2 / 2 = 1 and the ratios have no spread either.
    QTest::newRow("all Y equal, one ratio") << loaded(points(5000, [](int i) { return i; }, [](int) { return 2.0; }))
                                            << loaded(points(5000, [](int i) { return i; }, [](int) { return 2.0; }))
                                            << small;
    QTest::newRow("X in random order") << loaded(points(5000, [&](int) { return noise(100); }, [&](int) { return noise(1); }))
                                       << loaded(points(5000, [&](int) { return noise(100); }, [&](int) { return noise(1); }))
                                       << small;
    // Integer division holds X still: 200 low points share each X, and 30 high points do. The high
    // Y also repeats in threes, 1, 1, 1, 2, 2, 2, which gives segments of no length.
    QTest::newRow("repeated points, zig-zags in a column")
        << loaded(points(6000, [](int i) { return i / 200; }, [](int i) { return i % 7 == 0 ? 3.0 : (i % 2) * 10.0; }))
        << loaded(points(6000, [](int i) { return i / 30; }, [](int i) { return (i / 3) % 2 + 1.0; })) << small;
    // The low Y values stay within half of 1e308 either side of zero, so their difference is still
    // finite, though close to the largest double.
    QTest::newRow("huge values") << loaded(points(3000, [](int i) { return i * 1e300; }, [&](int) { return noise(1e308); }))
                                 << loaded(points(3000, [](int i) { return -i * 1e300; }, [&](int) { return noise(1); }))
                                 << small;
    QTest::newRow("high scan shorter") << loaded(randomWalk(4000, 8)) << loaded(randomWalk(1500, 9)) << small;
    QTest::newRow("only the low scan") << loaded(randomWalk(many, 10)) << ScanSet{} << small;
    QTest::newRow("only the high scan") << ScanSet{} << loaded(randomWalk(many, 11)) << small;
    QTest::newRow("low scan loaded without points") << loaded({}) << loaded(randomWalk(500, 12)) << small;
}

void TestFastPaint::scanPlots()
{
    QFETCH(ScanSet, low);
    QFETCH(ScanSet, high);
    QFETCH(QSize, size);
    for (const Setup setup : {Setup::Plain, Setup::DevicePixelRatio2}) {
        compareBothWays(low, high, size, setup);
        // Without this the loop would go on to the next setup after a failure and report it a
        // second time.
        if (QTest::currentTestFailed())
            return;
    }
}

// Painters on which merging would change pixels draw per segment; the others merge. Either way
// the painter keeps its own clip.
void TestFastPaint::painterSetups_data()
{
    // Passed as int and cast back in the test, which spares registering the enum as a metatype.
    QTest::addColumn<int>("setup");
    QTest::newRow("translucent pens") << int(Setup::TranslucentPens);
    QTest::newRow("wide pens") << int(Setup::WidePens);
    QTest::newRow("antialiased") << int(Setup::Antialiased);
    QTest::newRow("translated") << int(Setup::Translated);
    QTest::newRow("scaled") << int(Setup::Scaled);
    QTest::newRow("clipped") << int(Setup::Clipped);
    QTest::newRow("device pixel ratio 2") << int(Setup::DevicePixelRatio2);
}

void TestFastPaint::painterSetups()
{
    QFETCH(int, setup);
    QRandomGenerator random(13);
    const auto noisy = [&random](double y) { return y + random.generateDouble(); };
    const ScanSet low = loaded(points(20000, [](int i) { return i; }, [&](int i) { return noisy(i % 5000 * 0.001); }));
    const ScanSet high = loaded(points(20000, [](int i) { return i; }, [&](int) { return noisy(2); }));
    compareBothWays(low, high, QSize(200, 150), Setup(setup));
}

// Polylines placed on pixels far beyond the image, where the painter clips, and on whole pixels
// of every kind of run: the mapping below is the identity, x to column x and y to row y.
void TestFastPaint::pixelPolylines_data()
{
    QTest::addColumn<QVector<QPointF>>("line");

    const int limit = PixelMap::pixelLimit;
    // The image has rows 0 to 149, so -40, -1, 150, 151 and 200 lie outside it, and the runs in
    // columns 5 and 6 enter and leave through both edges.
    QTest::newRow("vertical runs crossing the edges")
        << QVector<QPointF>{{5, -40}, {5, 3}, {5, 200}, {5, 70}, {6, 70}, {6, -1}, {6, 151}, {0, 0}, {0, 149}, {0, 150}};
    // Columns -1, 200 and 201 and rows -1 and 150 lie just past the edges; a run there must not be
    // pulled onto the border pixels.
    QTest::newRow("runs outside the image")
        << QVector<QPointF>{{-1, 5}, {-1, 90}, {200, 3}, {200, 140}, {201, 10}, {50, -1}, {180, -1}, {90, 150}, {20, 150}};
    QTest::newRow("held at the pixel limit")
        << QVector<QPointF>{{7, -1e30}, {7, 1e30}, {7, 20}, {1e12, 20}, {-1e12, 21}, {limit, 30}, {-limit, 30}, {9, limit}};
    QTest::newRow("horizontal runs and repeats")
        << QVector<QPointF>{{3, 3}, {3, 3}, {50, 3}, {20, 3}, {20, 3}, {20, 40}, {20, 40}, {90, 41}, {300, 41}, {-5, 41}};
    // Both sides of the first gap lie in column 1, so a run wrongly carried across it would show
    // as ink between rows 9 and 30.
    QTest::newRow("gaps") << QVector<QPointF>{{1, 1}, {1, 9}, {notANumber, 4}, {1, 30}, {1, 40}, {60, inf}, {2, 2}, {2, 2}, {notANumber, notANumber}, {3, 3}, {9, 9}};
    // -0.9 and 0.9 both land in column 0, where rounding down would put the first in column -1;
    // 149.99 lands in row 149, still inside the image.
    QTest::newRow("fractions truncated toward zero")
        << QVector<QPointF>{{-0.9, 0.5}, {0.9, 10.2}, {0.2, -0.7}, {-0.5, 20}, {1.5, 20.9}, {1.9999, 5}, {1.0, 149.99}};

    QRandomGenerator random(17);
    QVector<QPointF> wild;
    for (int i = 0; i < 20000; ++i) {
        // Kinds 0 to 3 step a little in both directions, 4 and 5 step in X but jump in Y, and 6 to
        // 9 jump in both.
        const int kind = random.bounded(10);
        // Mostly small steps, so that runs form, with jumps, far points and gaps between them.
        const QPointF previous = wild.isEmpty() ? QPointF(100, 75) : wild.last();
        // After a NaN point the small step starts from NaN and stays NaN, so a gap lasts until a
        // kind of 6 or more picks a fresh X.
        const double x = kind < 6 ? previous.x() + random.bounded(3) - 1 : random.bounded(-300, 500);
        const double y = kind < 4 ? previous.y() + random.bounded(-30, 31) : random.bounded(-300, 450);
        // The second draw happens only for kind 9, so about one point in 200 starts a gap.
        wild.append(kind == 9 && random.bounded(20) == 0 ? QPointF(notANumber, y) : QPointF(x, y));
    }
    QTest::newRow("random steps and jumps") << wild;
}

void TestFastPaint::pixelPolylines()
{
    QFETCH(QVector<QPointF>, line);
    ChCoord coord;
    coord.setPixelRect(0, 1, 1, 0); // x maps to x, and y to 0 - (-1) * y = y
    coord.setValueRange(0, 0, 1, 1);
    const PixelMap map(coord.xMap(), coord.yMap(), 200, 150);
    const int n = line.size();

    QImage want(200, 150, QImage::Format_RGB32), got(200, 150, QImage::Format_RGB32);
    want.fill(Qt::white);
    got.fill(Qt::white);
    {
        // The enclosing block ends this painter before the image is compared.
        QPainter painter(&want);
        painter.setPen(QColor(0, 0, 0));
        for (int i = 1; i < n; ++i) {
            const PixelPoint a = map.at(line[i - 1].x(), line[i - 1].y());
            const PixelPoint b = map.at(line[i].x(), line[i].y());
            // A segment needs both its ends, so one undrawable point removes the two segments that
            // meet in it.
            if (a.drawable && b.drawable)
                painter.drawLine(a.x, a.y, b.x, b.y);
        }
    }
    {
        QPainter painter(&got);
        painter.setPen(QColor(0, 0, 0));
        drawMergedCurve(&painter, map, n, [&line](int i) { return line[i]; });
    }
    const QString diff = firstDifference(got, want);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestFastPaint::viewMatchesReference_data()
{
    QTest::addColumn<int>("ratio");
    QTest::newRow("one device pixel per pixel") << 1;
    QTest::newRow("two device pixels per pixel") << 2;
}

// The window's own painting, through a widget painter, merges too, and keeps its picture at the
// device's ratio: painted again, the copy has the same pixels.
void TestFastPaint::viewMatchesReference()
{
    QFETCH(int, ratio);
    QRandomGenerator random(19);
    // Declared before the view, so the array outlives it whatever the view holds on to.
    ScanSet sets[2];
    sets[0] = loaded(points(50000, [](int i) { return i; }, [&](int i) { return std::sin(i * 1e-4) + random.generateDouble(); }));
    sets[1] = loaded(points(50000, [](int i) { return i; }, [&](int) { return 3 + random.generateDouble(); }));
    ScanView view;
    view.resize(300, 200);
    view.scanSets = sets;
    const Painted want = paint(sets[0], sets[1], view.size(), LineDrawing::PerSegment,
                               ratio == 2 ? Setup::DevicePixelRatio2 : Setup::Plain);
    // The second pass renders the unchanged view again into a fresh green image, so a kept picture
    // that is shifted, rescaled or incomplete shows up against the same reference.
    for (const char *painting : {"first painting", "kept picture"}) {
        QImage got(view.size() * ratio, QImage::Format_RGB32);
        got.setDevicePixelRatio(ratio);
        got.fill(Qt::green);
        view.render(&got);
        const QString diff = firstDifference(got, want.image);
        QVERIFY2(diff.isEmpty(), qPrintable(diff + QLatin1String(", ") + QLatin1String(painting)));
    }
}

// The map works out the scale once; its reals must be ChCoord's, bit for bit.
void TestFastPaint::mapMatchesChCoord()
{
    QRandomGenerator random(23);
    // Each range is X start, Y start, X end, Y end. The third has no extent at all; in the last,
    // 1e308 - -1e308 exceeds the largest double and becomes infinite.
    const QList<QList<double>> ranges{{0, 0, 10, 1}, {-3.7, 1e-9, 8e5, 2e-9}, {5, 5, 5, 5}, {-1e308, -1e308, 1e308, 1e308}};
    for (const QList<double> &range : ranges) {
        ChCoord coord;
        coord.setPixelRect(0, 0, 800, 600);
        coord.setValueRange(range[0], range[1], range[2], range[3]);
        const PixelMap map(coord.xMap(), coord.yMap(), 800, 600);
        for (int i = 0; i < 1000; ++i) {
            // The factor runs from -0.1 to just under 1.1, so values a tenth of the range beyond
            // either end are tried: -1 to 11 for 0..10. For the range that overflows, the values
            // themselves become infinite.
            const double x = range[0] + (range[2] - range[0]) * (random.generateDouble() * 1.2 - 0.1);
            const double y = range[1] + (range[3] - range[1]) * (random.generateDouble() * 1.2 - 0.1);
            // Compared as bits because the degenerate and overflowing ranges can yield NaN, which
            // never equals itself as a double.
            QCOMPARE(bitsOf({map.realX(x), map.realY(y)}), bitsOf({coord.toPixelX(x), coord.toPixelY(y)}));
        }
    }
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the definition; without it the program does not link.
MARLOVEX_TEST_MAIN(TestFastPaint)
#include "tst_fastpaint.moc"
