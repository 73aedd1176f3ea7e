/*
 * Checks the numbers, pixels, signal and labels that come out of a pair of scans, from the bare
 * arithmetic up to the loaded panel. The data-driven slots take rows from the _data function of
 * the same name, and PlotFindings and PixelMap are tested alone before whole paintings are. Those
 * paintings are compared pixel by pixel, either with an image built here from plain lines or with
 * one from a new view that has painted nothing before. A view reads its scans through a pointer to
 * a two-element array, low scan first, so a test changes the array between paintings to imitate a
 * load. The last test goes through files and the panel instead.
 */
#include "support/TestMain.h"
#include "plot/ChCoord.h"
#include "plot/PixelMap.h"
#include "plot/ScanPlot.h"
#include "plot/view/ScanView.h"
#include "ratio/PlotFindings.h"
#include "scan/panel/ScanBase.h"
#include "support/ImageDifference.h"
#include "support/PanelDriver.h"
#include "support/ScanFiles.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

// The view is left at its default colours in painting(), so these three must equal those defaults
// exactly.
const QColor black(0, 0, 0);
const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);

// Points with X = index, for the ratio cases where only Y matters.
QVector<QPointF> indexed(const QList<double> &ys)
{
    // The index as X keeps the points apart and rising, so a wrong result can only come from the Y
    // values.
    QVector<QPointF> points;
    for (int i = 0; i < ys.size(); ++i)
        points.append(QPointF(i, ys[i]));
    return points;
}

// The view's own size, pre-filled green so that a missing background shows.
QImage canvas(int w = 400, int h = 300)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::green);
    return image;
}

// What one drawLine per expected segment gives on white, in painting order: low, high, ratio.
QImage expectedImage(const QVector<QLine> &low, const QVector<QLine> &high, const QVector<QLine> &ratio)
{
    // The size is fixed, so the image compares only with a view or canvas of 400 x 300.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The order decides who owns a shared pixel, as a later curve overwrites an earlier one. In
    // the row "high longer, ratio on low X" the low and high curves meet at (100, 0), and that
    // pixel must end up blue.
    const QPair<QVector<QLine>, QColor> curves[] = {{low, black}, {high, blue}, {ratio, red}};
    for (const auto &curve : curves) {
        painter.setPen(curve.second);
        for (const QLine &line : curve.first)
            painter.drawLine(line);
    }
    return image;
}

// Both scans loaded, their ratios 2, 4 and 3.
void ratioScans(ScanSet sets[2])
{
    // The pairs go by index: 2 / 1, 4 / 1 and 6 / 2. The largest ratio is therefore at index 1,
    // where both X are 2, which is the {1, 2.0, 2.0} that later tests expect from maxP.
    sets[0] = {true, {{1, 2}, {2, 4}, {3, 6}}};
    sets[1] = {true, {{1, 1}, {2, 1}, {3, 2}}};
}

QImage paintView(ScanView &view)
{
    QImage image = canvas();
    QPainter painter(&image);
    // Calls the drawing directly with a painter on the test's own image, while grab() goes through
    // the widget's paint event. Tests that care about the kept picture use grab().
    view.drawScans(&painter);
    return image;
}

} // namespace

// QTest::addColumn and QFETCH need the type known to the meta-type system. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ScanSet)

class TestPainting : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by name: this one runs before the tests, and a slot ending
    // in _data supplies rows to its partner instead of running as a test.
    void initTestCase();
    void ratio_data();
    void ratio();
    void pixelMap_data();
    void pixelMap();
    void painting_data();
    void painting();
    void withoutScanSets();
    void repaintAfterLoads();
    void keptPicture();
    void coordinatesAfterPainting_data();
    void coordinatesAfterPainting();
    void sharedPainting();
    void endToEnd_data();
    void endToEnd();

private:
    // A member rather than a local, because endToEnd_data() writes files here that endToEnd()
    // reads after that function has returned.
    ScanFixtures dir;
};

void TestPainting::initTestCase()
{
    // A failure in initTestCase() stops the whole run, so no test goes on without a place for its
    // files.
    QVERIFY(dir.isValid());
}

// Each ratio is low Y over high Y at the same index, and the surplus of the longer list is
// ignored. best is the index of the largest ratio; rmin and rmax are the extremes.
void TestPainting::ratio_data()
{
    QTest::addColumn<QList<double>>("lowY");
    QTest::addColumn<QList<double>>("highY");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("best");
    QTest::addColumn<double>("rmin");
    QTest::addColumn<double>("rmax");

    QTest::newRow("2, 4, 3") << QList<double>{2, 4, 6} << QList<double>{1, 1, 2} << 3 << 1 << 2.0 << 4.0;
    // Ratios 5, 5, 1: a later equal value must not replace the maximum, so the search has to
    // compare with strictly greater.
    QTest::newRow("tie keeps the earliest") << QList<double>{5, 5, 1} << QList<double>{1, 1, 1} << 3 << 0 << 1.0 << 5.0;
    QTest::newRow("negatives") << QList<double>{-3, -1, -2} << QList<double>{1, 1, 1} << 3 << 1 << -3.0 << -1.0;
    // A denominator closer to zero than 1e-10 is replaced by +1e-10, so 2 / 0 counts as 2 / 1e-10
    // = 2e10 and no infinity reaches the range.
    QTest::newRow("zero denominator") << QList<double>{2, 3} << QList<double>{0, 1} << 2 << 0 << 3.0 << 2e10;
    // The replacement drops the sign: 3 / -1e-11 becomes 3 / 1e-10 = +3e10 and wins. The next row
    // sits exactly on the limit and keeps its sign, giving 1 / -1e-10 = -1e10 as the minimum.
    QTest::newRow("-1e-11 becomes +1e-10") << QList<double>{3, 1} << QList<double>{-1e-11, 1} << 2 << 0 << 1.0 << 3e10;
    QTest::newRow("-1e-10 is kept") << QList<double>{1, 1} << QList<double>{-1e-10, 1} << 2 << 1 << -1e10 << 1.0;
    QTest::newRow("0.5 is kept") << QList<double>{3} << QList<double>{0.5} << 1 << 0 << 6.0 << 6.0;
    QTest::newRow("low longer") << QList<double>{1, 2, 9} << QList<double>{1, 1} << 2 << 1 << 1.0 << 2.0;
    QTest::newRow("high longer") << QList<double>{1, 2} << QList<double>{1, 1, 1e-3} << 2 << 1 << 1.0 << 2.0;
    QTest::newRow("one point each") << QList<double>{7} << QList<double>{2} << 1 << 0 << 3.5 << 3.5;
    // NaN pairs still count, hence 5 pairs, but the first one must not block the search: the
    // ratios are NaN, 1, NaN, 3, NaN and index 3 wins.
    QTest::newRow("NaN never wins") << QList<double>{qQNaN(), 1, qQNaN(), 3, qQNaN()} << QList<double>{1, 1, 1, 1, 1} << 5 << 3
                                    << 1.0 << 3.0;
    QTest::newRow("NaN denominator") << QList<double>{1, 2} << QList<double>{qQNaN(), 1} << 2 << 1 << 2.0 << 2.0;
    // With no usable ratio the extremes keep their starting values, 1e300 and -1e300, so the
    // minimum lies above the maximum. The pair still counts, so hasMax is true with best at 0.
    QTest::newRow("only NaN") << QList<double>{qQNaN()} << QList<double>{1} << 1 << 0 << 1e300 << -1e300;
    QTest::newRow("no low points") << QList<double>{} << QList<double>{1, 2} << 0 << 0 << 1e300 << -1e300;
    QTest::newRow("no high points") << QList<double>{1} << QList<double>{} << 0 << 0 << 1e300 << -1e300;
}

void TestPainting::ratio()
{
    QFETCH(QList<double>, lowY);
    QFETCH(QList<double>, highY);
    QFETCH(int, pairs);
    QFETCH(int, best);
    QFETCH(double, rmin);
    QFETCH(double, rmax);

    const PlotFindings m = PlotFindings::of({true, indexed(lowY)}, {true, indexed(highY)});
    QCOMPARE(m.pairs, pairs);
    // hasMax follows from the number of pairs alone, even when every ratio is NaN.
    QCOMPARE(m.hasMax, pairs > 0);
    QCOMPARE(m.best, best);
    QCOMPARE(m.ratioMin, rmin);
    QCOMPARE(m.ratioMax, rmax);
}

// On the 400 x 300 view.
void TestPainting::pixelMap_data()
{
    QTest::addColumn<QList<double>>("range"); // setValueRange arguments x0, y0, x1, y1
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("drawable");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("py");

    // X 0 to 10 spans 400 pixels, 40 per unit, and Y 0 to 1 spans 300 with larger values higher
    // up. So (5, 0.5) lands on (200, 150).
    const QList<double> std{0, 0, 10, 1};
    const int far = PixelMap::pixelLimit;
    QTest::newRow("inside") << std << 5.0 << 0.5 << true << 200 << 150;
    // Both results lie between -1 and 0. Cutting toward zero gives 0 for each, where floor would
    // give -1.
    QTest::newRow("toward zero, not floor") << std << -0.01 << 1.001 << true << 0 << 0; // -0.4, -0.3
    QTest::newRow("fractions cut") << std << 9.99 << -0.01 << true << 399 << 303;       // 399.6, 303
    // Results are held at the limit before they become int, since converting a double that does
    // not fit is undefined in C++. The Y sign flips because pixel rows grow downward: -1e10 ends
    // at +far.
    QTest::newRow("far out held") << std << 1e10 << -1e10 << true << far << far;
    QTest::newRow("far out held, negative") << std << -1e10 << 1e10 << true << -far << -far;
    // A range of no width would divide by zero, so the value goes to the middle of the view even
    // when it lies off the range, as 4 does here.
    QTest::newRow("empty X range: middle") << QList<double>{3, 0, 3, 1} << 4.0 << 0.5 << true << 200 << 150;
    QTest::newRow("empty Y range: middle") << QList<double>{0, 2, 10, 2} << 5.0 << 2.0 << true << 200 << 150;
    QTest::newRow("NaN x") << std << qQNaN() << 0.5 << false << 0 << 0;
    QTest::newRow("infinite y") << std << 5.0 << -qInf() << false << 0 << 0;
    // The middle rule must not hide a NaN: the value is tested for being finite although an empty
    // axis does not need it for the position.
    QTest::newRow("NaN on an empty axis") << QList<double>{3, 0, 3, 1} << qQNaN() << 0.5 << false << 0 << 0;
}

void TestPainting::pixelMap()
{
    QFETCH(QList<double>, range);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, drawable);
    QFETCH(int, px);
    QFETCH(int, py);

    ChCoord coord;
    coord.setPixelRect(0, 0, 400, 300);
    coord.setValueRange(range[0], range[1], range[2], range[3]);
    const PixelPoint p = PixelMap(coord.xMap(), coord.yMap(), 400, 300).at(x, y);
    QCOMPARE(p.drawable, drawable);
    // px and py mean nothing in rows that are not drawable, so their zeros there are placeholders.
    if (drawable)
        QCOMPARE(QList<int>({p.x, p.y}), QList<int>({px, py}));
}

// Each row paints twice into a 400 x 300 image, which must equal one drawLine per expected
// segment; maxP must come once per painting with the same values, or never (best -1).
void TestPainting::painting_data()
{
    QTest::addColumn<QVector<QPointF>>("low");
    QTest::addColumn<bool>("lowLoaded");
    QTest::addColumn<QVector<QPointF>>("high");
    QTest::addColumn<bool>("highLoaded");
    QTest::addColumn<QVector<QLine>>("lowLines");
    QTest::addColumn<QVector<QLine>>("highLines");
    QTest::addColumn<QVector<QLine>>("ratioLines");
    QTest::addColumn<int>("best");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");

    using P = QVector<QPointF>;
    using L = QVector<QLine>;
    const P none;
    // Worked through: (1, 1) gives column 1 / 2 * 400 = 200 and row 300 - 1 / 4 * 300 = 225.
    const P rising{{0, 0}, {1, 1}, {2, 4}};
    // x 0..2, y 0..4: the first point on row 300 below the image, the last on column 400.
    const L risingLines{{0, 300, 200, 225}, {200, 225, 400, 0}};

    QTest::newRow("nothing loaded") << none << false << none << false << L{} << L{} << L{} << -1 << 0.0 << 0.0;
    // A single loaded scan has no ratio, so neither a red curve nor a signal is expected.
    QTest::newRow("low only") << rising << true << none << false << risingLines << L{} << L{} << -1 << 0.0 << 0.0;
    QTest::newRow("high only, unloaded points ignored")
        << P{{100, 100}, {200, -50}} << false << rising << true << L{} << risingLines << L{} << -1 << 0.0 << 0.0;
    // The ratio curve has a Y range of its own. Low Y 4 on 1..6 lands on row 300 - 3 / 5 * 300 =
    // 120, while ratio 3 on 2..4 lands on row 150.
    QTest::newRow("ratio 2, 4, 3") // x 1..3, y 1..6; ratio 2..4
        << P{{1, 2}, {2, 4}, {3, 6}} << true << P{{1, 1}, {2, 1}, {3, 2}} << true
        << L{{0, 240, 200, 120}, {200, 120, 400, 0}} << L{{0, 300, 200, 300}, {200, 300, 400, 240}}
        << L{{0, 300, 200, 0}, {200, 0, 400, 150}} << 1 << 2.0 << 2.0;
    // Ratio points take the low scan's X and keep the X range of the scans: the ratio at X 1 is
    // drawn at column 100 of 0..4, not at the right edge. The signal carries both X of the best
    // pair, here 0 and 0.5.
    QTest::newRow("high longer, ratio on low X") // x 0..4, y 1..4; ratios 2, 1
        << P{{0, 2}, {1, 4}} << true << P{{0.5, 1}, {1, 4}, {4, 2}} << true << L{{0, 200, 100, 0}}
        << L{{50, 300, 100, 0}, {100, 0, 400, 200}} << L{{0, 0, 100, 300}} << 0 << 0.0 << 0.5;
    QTest::newRow("low longer") // x 0..2, y 1..9; ratios 1, 3
        << P{{0, 1}, {1, 3}, {2, 9}} << true << P{{0, 1}, {1, 1}} << true << risingLines
        << L{{0, 300, 200, 300}} << L{{0, 300, 200, 0}} << 1 << 1.0 << 1.0;
    // The lone high point draws nothing but stretches the range to x 0..2, y 0..4. It also makes
    // one pair, 0 / 4, so maxP is sent with best 0 although one ratio point gives no curve.
    QTest::newRow("single point widens, no ratio curve")
        << P{{0, 0}, {1, 1}} << true << P{{2, 4}} << true << L{{0, 300, 200, 225}} << L{} << L{} << 0 << 0.0 << 2.0;
    // Both scans are loaded here, but without a pair there is no maximum to report.
    QTest::newRow("low without points: no pair")
        << none << true << rising << true << L{} << risingLines << L{} << -1 << 0.0 << 0.0;
    QTest::newRow("flat scan across the middle")
        << P{{0, 5}, {1, 5}, {2, 5}} << true << none << false << L{{0, 150, 200, 150}, {200, 150, 400, 150}} << L{}
        << L{} << -1 << 0.0 << 0.0;
    QTest::newRow("equal X down the middle")
        << P{{3, 0}, {3, 1}, {3, 4}} << true << none << false << L{{200, 300, 200, 225}, {200, 225, 200, 0}} << L{}
        << L{} << -1 << 0.0 << 0.0;
    QTest::newRow("flat ratio across the middle") // x 0..1, y 1..4; ratios 2, 2
        << P{{0, 2}, {1, 4}} << true << P{{0, 1}, {1, 2}} << true << L{{0, 200, 400, 0}} << L{{0, 300, 400, 200}}
        << L{{0, 150, 400, 150}} << 0 << 0.0 << 0.0;
    // A bad point takes away the segments on both sides of it. The last point (4, 0) is left
    // without a segment, yet it still widens X to 4, which puts X 2 at column 200.
    QTest::newRow("NaN in data leaves its segments out") // x 0..4, y 0..4
        << P{{0, 0}, {1, qQNaN()}, {2, 4}, {3, 2}, {qQNaN(), 1}, {4, 0}} << true << none << false << L{{200, 0, 300, 150}}
        << L{} << L{} << -1 << 0.0 << 0.0;
    // The NaN in the middle of the high scan breaks both its segments and both ratio segments,
    // while the low curve stays whole. The ratio 3 at index 2 must still be found beyond it.
    QTest::newRow("NaN ratio left out and never best") // x 0..2, y 1..3; ratios 1, NaN, 3
        << P{{0, 1}, {1, 2}, {2, 3}} << true << P{{0, 1}, {1, qQNaN()}, {2, 1}} << true
        << L{{0, 300, 200, 150}, {200, 150, 400, 0}} << L{} << L{} << 2 << 2.0 << 2.0;
    // y 0 to infinity scales every finite Y onto the bottom edge; X 400 / 3 is cut to 133.
    QTest::newRow("infinite Y leaves its segments out")
        << P{{0, 0}, {1, 1}, {2, qInf()}, {3, 2}} << true << none << false << L{{0, 300, 133, 300}} << L{} << L{} << -1
        << 0.0 << 0.0;
}

void TestPainting::painting()
{
    QFETCH(QVector<QPointF>, low);
    QFETCH(bool, lowLoaded);
    QFETCH(QVector<QPointF>, high);
    QFETCH(bool, highLoaded);
    QFETCH(QVector<QLine>, lowLines);
    QFETCH(QVector<QLine>, highLines);
    QFETCH(QVector<QLine>, ratioLines);
    QFETCH(int, best);
    QFETCH(double, x1);
    QFETCH(double, x2);

    ScanSet sets[2];
    sets[0].loaded = lowLoaded;
    sets[0].points = low;
    sets[1].loaded = highLoaded;
    sets[1].points = high;
    ScanView view;
    // The expected lines are in pixels of this size, so a different default size would make the
    // later comparisons meaningless.
    QCOMPARE(view.size(), QSize(400, 300));
    // The view keeps the pointer, so the array is declared first and outlives it.
    view.scanSets = sets;
    QSignalSpy spy(&view, &ScanView::maxP);

    const QImage want = expectedImage(lowLines, highLines, ratioLines);
    // The second round repeats the painting with unchanged scans, where the view may reuse what it
    // found. The spy is not cleared, so the count must equal the round number.
    for (int painting = 1; painting <= 2; ++painting) {
        const QString diff = firstDifference(paintView(view), want);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        if (best < 0) {
            QCOMPARE(spy.count(), 0);
        } else {
            QCOMPARE(spy.count(), painting);
            QCOMPARE(spy.last(), QVariantList({best, x1, x2}));
        }
    }
}

void TestPainting::withoutScanSets()
{
    // scanSets stays unset: the view must still cover the green canvas with white and send
    // nothing.
    ScanView view;
    QSignalSpy spy(&view, &ScanView::maxP);
    const QString diff = firstDifference(paintView(view), expectedImage({}, {}, {}));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(spy.count(), 0);
}

// The view keeps what it found between paintings only while the scans stay as they were: a
// load that appends points, a scan newly loaded or emptied of its flag, is painted and reported
// afresh, exactly as a view that never painted before paints it.
void TestPainting::repaintAfterLoads()
{
    ScanSet sets[2];
    ratioScans(sets);
    ScanView view;
    view.scanSets = sets;
    QSignalSpy spy(&view, &ScanView::maxP);

    // Captures the array by reference, so the new view paints the scans as they are at the time of
    // the check. Its signal does not reach the spy, which listens to the older view.
    auto paintedAfresh = [&sets]() {
        ScanView fresh;
        fresh.scanSets = sets;
        return paintView(fresh);
    };
    auto check = [&](const QVariantList &reported) {
        const QString diff = firstDifference(paintView(view), paintedAfresh());
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        if (reported.isEmpty())
            QCOMPARE(spy.count(), 0);
        else
            QCOMPARE(spy.takeLast(), reported);
        // Cleared so that the next step sees its own signal and not one left from this step.
        spy.clear();
    };

    check({1, 2.0, 2.0});
    check({1, 2.0, 2.0}); // a repaint of the same scans
    // 100 / 5 = 20 beats the former maximum of 4, so results kept from the last painting would
    // show up as index 1.
    sets[0].points.append(QPointF(4, 100)); // a load appends: ratio 100 / 5 at index 3
    sets[1].points.append(QPointF(4.5, 5));
    check({3, 4.0, 4.5});
    // The point has no low partner, so the report stays the same, but X now reaches 5 instead of
    // 4.5 and the curves have to be drawn anew.
    sets[1].points.append(QPointF(5, 1)); // only the high scan grows: the ratio keeps its pairs
    check({3, 4.0, 4.5});
    sets[1].loaded = false;
    check({});
}

// The view's own paint events copy the picture they last made while scans, size and colours stay
// the same: the same pixels, coordinates and report as a view that paints for the first time,
// also after each of those changes.
void TestPainting::keptPicture()
{
    ScanSet sets[2];
    ratioScans(sets);
    ScanView view;
    view.scanSets = sets;
    QSignalSpy spy(&view, &ScanView::maxP);

    auto check = [&](const char *step) {
        ScanView fresh;
        // Size, scans and low colour are the things the steps below change, so the comparison view
        // has to be given the same ones before it paints.
        fresh.resize(view.size());
        fresh.scanSets = sets;
        fresh.lowColor = view.lowColor;
        QSignalSpy freshSpy(&fresh, &ScanView::maxP);
        const QImage want = fresh.grab().toImage();
        spy.clear();
        const QString diff = firstDifference(view.grab().toImage(), want);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step), diff)));
        // Compares the whole lists, so the number of signals must match as well as their values.
        // Copying the kept picture must still report the maximum.
        QCOMPARE(QList<QVariantList>(spy), QList<QVariantList>(freshSpy));
        const ChCoord &a = view.coord;
        const ChCoord &b = fresh.coord;
        QCOMPARE(QList<double>({a.pixX0, a.pixY0, a.pixX1, a.pixY1, a.valX0, a.valY0, a.valX1, a.valY1}),
                 QList<double>({b.pixX0, b.pixY0, b.pixX1, b.pixY1, b.valX0, b.valY0, b.valX1, b.valY1}));
    };

    check("first painting");
    check("the same again");
    // Nothing that affects the picture has changed, so it may be copied, but the coordinates must
    // be put back to the ratio's range all the same.
    view.coord.setValueRange(0, 0, 1, 1); // the kept picture leaves the coordinates as painting does
    check("coordinates changed between paintings");
    sets[0].points.append(QPointF(4, 100));
    sets[1].points.append(QPointF(4, 5));
    check("a load appended");
    view.resize(300, 200);
    check("resized");
    view.lowColor = QColor(0, 160, 0);
    check("another colour");
    // With alpha 100 a pixel depends on what lies beneath it and on how often it is painted, so
    // drawing over an earlier picture would show here where an opaque colour could hide it.
    view.lowColor = QColor(0, 160, 0, 100);
    check("a translucent colour");
    sets[1].loaded = false;
    check("only the low scan");
}

// After every painting, drawn or copied from the kept picture, the view's chart coordinates hold
// the view's pixel rectangle and the range mapped last: the ratio's with both scans loaded, the
// scans' with one; with none, the range they held before.
void TestPainting::coordinatesAfterPainting_data()
{
    QTest::addColumn<ScanSet>("low");
    QTest::addColumn<ScanSet>("high");
    QTest::addColumn<QList<double>>("range"); // valX0, valY0, valX1, valY1

    const ScanSet rising{true, {{0, 0}, {1, 1}, {2, 4}}};
    ScanSet sets[2];
    ratioScans(sets);
    // The low scan has points but is not loaded, so they must not set the range. The expected
    // numbers are those the test sets before each painting.
    QTest::newRow("nothing loaded") << ScanSet{false, rising.points} << ScanSet() << QList<double>{-7, -8, 9, 10};
    QTest::newRow("low only") << rising << ScanSet() << QList<double>{0, 0, 2, 4};
    QTest::newRow("high only") << ScanSet() << rising << QList<double>{0, 0, 2, 4};
    // X comes from the scans, 1..3, and Y from the ratios, 2..4; in the column's order that reads
    // 1, 2, 3, 4.
    QTest::newRow("both: the ratio's range") << sets[0] << sets[1] << QList<double>{1, 2, 3, 4};
}

void TestPainting::coordinatesAfterPainting()
{
    QFETCH(ScanSet, low);
    QFETCH(ScanSet, high);
    QFETCH(QList<double>, range);

    const ScanSet sets[2] = {low, high};
    ScanView view;
    view.scanSets = sets;
    // Three ways to the same result: direct drawing, a first paint event, and a second one that
    // can copy the picture kept by the first.
    const QList<std::function<void()>> paintings{[&view]() { paintView(view); }, [&view]() { view.grab(); },
                                                  [&view]() { view.grab(); }};
    for (const auto &paint : paintings) {
        // Wrong values are set before every round, so a painting that leaves the coordinates alone
        // cannot pass on what an earlier one stored.
        view.coord.setPixelRect(1, 2, 3, 4);
        view.coord.setValueRange(-7, -8, 9, 10);
        paint();
        const ChCoord &c = view.coord;
        QCOMPARE(QList<double>({c.pixX0, c.pixY0, c.pixX1, c.pixY1}), QList<double>({0, 0, 400, 300}));
        QCOMPARE(QList<double>({c.valX0, c.valY0, c.valX1, c.valY1}), range);
    }
}

// The plain plot paints what the view paints, returns what it found and ends with the ratio
// range as its mapping.
void TestPainting::sharedPainting()
{
    ScanSet sets[2];
    ratioScans(sets);
    ScanView view;
    view.scanSets = sets;

    QImage image = canvas();
    PlotFindings found;
    {
        // The inner block ends the painter before the image is read for the comparison.
        QPainter painter(&image);
        ScanPlot plot(sets[0], sets[1]);
        plot.colors = {black, blue, red};
        found = plot.paint(&painter, QSize(400, 300));
    }
    ScanPlot painted(sets[0], sets[1]);
    // This plot paints nothing itself. It is given the findings by pointer, so when found is
    // assigned again further down, its next lastMapping() works from the new values.
    painted.found = &found;
    std::optional<PlotMapping> coord = painted.lastMapping(QSize(400, 300));
    QVERIFY(coord);
    const QString diff = firstDifference(image, paintView(view));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QVERIFY(found.hasMax);
    QCOMPARE(found.pairs, 3);
    QCOMPARE(found.best, 1);
    QCOMPARE(found.lowX, 2.0);
    QCOMPARE(found.highX, 2.0);
    QCOMPARE(found.ratio, 4.0);
    QCOMPARE(QList<double>({found.ratioMin, found.ratioMax}), QList<double>({2, 4}));
    const ValueBounds &scans = found.scans;
    // The bounds cover both scans together: the lowest Y, 1, comes from the high scan and the
    // highest, 6, from the low one.
    QCOMPARE(QList<double>({scans.minX, scans.minY, scans.maxX, scans.maxY}), QList<double>({1, 1, 3, 6}));
    QCOMPARE(QList<double>({coord->valX0, coord->valY0, coord->valX1, coord->valY1}), QList<double>({1, 2, 3, 4}));
    QCOMPARE(QList<double>({coord->pixX0, coord->pixY0, coord->pixX1, coord->pixY1}), QList<double>({0, 0, 400, 300}));

    // Only the low scan: no maximum, and the scans' range stays.
    sets[1].loaded = false;
    QPainter painter(&image);
    ScanPlot plot(sets[0], sets[1]);
    plot.colors = {black, blue, red};
    found = plot.paint(&painter, QSize(400, 300));
    coord = painted.lastMapping(QSize(400, 300));
    QVERIFY(coord);
    QVERIFY(!found.hasMax);
    QCOMPARE(found.pairs, 0);
    // Without the high scan the lowest Y rises from 1 to 2, which shows that the bounds were
    // worked out again.
    QCOMPARE(QList<double>({found.scans.minX, found.scans.minY, found.scans.maxX, found.scans.maxY}),
             QList<double>({1, 2, 3, 6}));
    QCOMPARE(QList<double>({coord->valX0, coord->valY0, coord->valX1, coord->valY1}), QList<double>({1, 2, 3, 6}));
}

void TestPainting::endToEnd_data()
{
    QTest::addColumn<QString>("lowFile");
    QTest::addColumn<QString>("highFile");
    QTest::addColumn<QStringList>("labels");

    const auto write = [this](const char *name, const char *text) { return dir.write(QLatin1String(name), text); };
    // The labels show index, low X and high X of the best pair. Points pair by index and not by X,
    // so low 4 at X 2 meets high 1 at X 2.5. The "# low" line must not count as a point.
    QTest::newRow("ratio 2, 4, 3, own X of each scan")
        << write("low.dat", "# low\n1 2\n2 4\n3 6\n") << write("high.dat", "1.5 1\n2.5 1\n3.5 2\n")
        << QStringList{"1", "2", "2.5"};
    const QString examples = QStringLiteral(MARLOVEX_SOURCE_DIR "/examples/");
    // Reads the example files from the source tree, so editing them can change these labels.
    QTest::newRow("example pair") << examples + "low_energy.dat" << examples + "high_energy.dat"
                                  << QStringList{"62", "8981", "8981"};
}

// Two files through the panel's dialogs, a real repaint, and the labels.
void TestPainting::endToEnd()
{
    QFETCH(QString, lowFile);
    QFETCH(QString, highFile);
    QFETCH(QStringList, labels);

    ScanBase panel(nullptr);
    const PanelDriver driver(panel);
    driver.loadBoth(lowFile, highFile);
    QVERIFY(panel.scanSet(0).loaded);
    QVERIFY(panel.scanSet(1).loaded);

    ScanView *view = driver.view();
    QSignalSpy spy(view, &ScanView::maxP);
    QCOMPARE(driver.repaintedLabels(), labels);
    // At least one, because the number of paint events a widget gets is up to the platform.
    QVERIFY(spy.count() >= 1);

    // The widget's own painting shows the ratio curve.
    const QImage shown = view->grab().toImage();
    bool hasRed = false;
    // Black and blue lines on white contain no pure red, so one such pixel is enough to prove the
    // ratio curve, and both loops stop at it.
    for (int y = 0; y < shown.height() && !hasRed; ++y)
        for (int x = 0; x < shown.width() && !hasRed; ++x)
            hasRed = shown.pixelColor(x, y) == red;
    QVERIFY(hasRed);
}

// The test class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below,
// after the class definition.
MARLOVEX_TEST_MAIN(TestPainting)
#include "tst_painting.moc"
