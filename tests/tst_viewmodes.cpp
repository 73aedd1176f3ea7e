#include "support/TestMain.h"
#include "app/FigureExport.h"
#include "app/MainWindow.h"
#include "app/StatusLine.h"
#include "plot/ChCoord.h"
#include "plot/CursorReadout.h"
#include "plot/view/ScanView.h"
#include "plot/view/ViewControls.h"
#include "ratio/Comparison.h"
#include "ratio/MinDenominator.h"
#include "ratio/PlotFindings.h"
#include "ratio/RatioPairs.h"
#include "ratio/ScanRatio.h"
#include "scan/panel/LoadProgress.h"
#include "scan/panel/PanelStatus.h"
#include "scan/panel/ScanBase.h"
#include "support/ImageDifference.h"
#include "support/LoadDriver.h"
#include "support/PanelDriver.h"
#include "support/ProgramRun.h"
#include "support/Sanitizers.h"
#include "support/ScanFiles.h"
#include "support/SyntheticScan.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <limits>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

// The View menu's modes, each off at start: the axes mode paints the figure Export writes and
// zooms, the readout reads the values under the mouse through the inverse of the painted
// mapping, pairing by X and the search within the visible X range give marlovex-ratio's own
// results; and switching everything on and off again leaves the plain painting as it was.

Q_DECLARE_METATYPE(ZoomRange::Axis)

namespace {

const QString data = QStringLiteral(MARLOVEX_TEST_DATA "/");
const char *const modeActions[] = {"actionAxes", "actionReadout", "actionPairByX", "actionSearchVisible",
                                   "actionLogRatio"};

// A scan pair and the columns both the window and marlovex-ratio read it with.
struct Pair
{
    QString low;
    QString high;
    QList<int> columns; // low X, low Y, high X, high Y
};

Pair cuPair()
{
    return {data + QStringLiteral("cu_metal_10K.xdi"), data + QStringLiteral("cu_metal_rt.xdi"), {0, 1, 0, 3}};
}

Pair fePair()
{
    return {data + QStringLiteral("fe_like_metal.xdi"), data + QStringLiteral("fe_like_oxide.xdi"), {0, 1, 0, 1}};
}

QStringList ratioArguments(const Pair &pair)
{
    return {"--quiet",
            "--low-x",
            QString::number(pair.columns[0]),
            "--low-y",
            QString::number(pair.columns[1]),
            "--high-x",
            QString::number(pair.columns[2]),
            "--high-y",
            QString::number(pair.columns[3])};
}

// A number as a command line takes it back, bit for bit.
QString exactly(double value)
{
    return QString::number(value, 'g', 17);
}

// The window with a pair loaded, shown at a fixed size.
class Window
{
public:
    explicit Window(const Pair &pair)
    {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        PanelDriver(*window.panel()).setColumns(pair.columns);
        window.loadFiles({pair.low, pair.high});
        QLoggingCategory::setFilterRules(QString());
        window.resize(800, 600);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    ScanView *view() const { return window.panel()->view(); }
    QAction *action(const char *name) const { return window.findChild<QAction *>(QLatin1String(name)); }
    void set(const char *name, bool on) const { action(name)->setChecked(on); }
    QStringList labels() const { return PanelDriver(*window.panel()).labels(); }
    // The view painted now, as the screen shows it.
    QImage image() const { return view()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QString statusText(const char *name) const
    {
        const auto *line = window.statusBar()->findChild<StatusLine *>(QLatin1String(name));
        return line && line->isVisible() ? line->text().brief : QString();
    }

    MainWindow window;
    bool exposed = false;
};

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// A left-button drag from one point of the widget to another, as the toolkit delivers it.
void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// A point of a rectangle at fractions of its width and height.
QPoint within(const QRect &rect, double fx, double fy)
{
    return QPoint(rect.left() + int(fx * (rect.width() - 1)), rect.top() + int(fy * (rect.height() - 1)));
}

// The chart coordinates' value range, as numbers to compare.
QVector<double> valueRange(const ChCoord &c)
{
    return {c.valX0, c.valY0, c.valX1, c.valY1};
}

QVector<double> homeRange(const ChCoord &c)
{
    return {c.homeX0, c.homeY0, c.homeX1, c.homeY1};
}

// The earliest low point nearest to x along X, by a plain search.
int nearestByHand(const QVector<QPointF> &points, double x)
{
    int best = -1;
    for (int i = 0; i < points.size(); ++i) {
        if (best < 0 || std::fabs(points[i].x() - x) < std::fabs(points[best].x() - x))
            best = i;
    }
    return best;
}

#if defined(Q_OS_UNIX) && !defined(MARLOVEX_ASAN)
// The child of pairByXWithoutMemory: two scans of three million points, the high one half a step
// off and every other low point outside its X range, so that pairing by X needs a list of the 1.5
// million paired low points' indexes (6 MB and more); with the address space limited to what the
// process uses plus 2 MiB, the ratio must stay paired by index, say why, and find the maximum.
int byXMemoryChild()
{
    constexpr int n = 3000000;
    ScanSet low, high;
    low.loaded = high.loaded = true;
    low.points.resize(n);
    high.points.resize(n);
    for (int i = 0; i < n; ++i) {
        low.points[i] = QPointF(i % 2 != 0 ? i : -1.0 - i, 1.0 + (i % 1000) * 1e-3);
        high.points[i] = QPointF(i + 0.5, 2.0);
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 77;
    qint64 used = -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            used = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    const rlim_t room = rlim_t(used + 2 * 1024 * 1024);
    const rlimit limit{room, room};
    if (used < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
        return 77;
    // Asked as the window asks: falling back to the pairs by index.
    Comparison ratio(low, high);
    Comparison::Request request;
    request.pairing = RatioPairs::Pairing::ByX;
    request.fallBack = true;
    ratio.setRequest(request);
    const RatioMaximum whole = RatioMaximum::of(RatioPairs::byIndex(low.points, high.points));
    const bool ok = ratio.paired() && ratio.byXRefused() == Comparison::ByXRefused::NoMemory
        && ratio.pairs().pairing() == RatioPairs::Pairing::ByIndex && ratio.maximum().found
        && ratio.maximum().position == whole.position;
    std::printf("refused %d, by index %d, maximum at %lld\n", int(ratio.byXRefused()),
                int(ratio.paired() && ratio.pairs().pairing() == RatioPairs::Pairing::ByIndex),
                ratio.paired() ? qint64(ratio.maximum().position) : qint64(-1));
    return ok ? 0 : 1;
}
#endif

} // namespace

class TestViewModes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsPlain();
    void plainAfterToggling();
    void axesEqualExport_data();
    void axesEqualExport();
    void axesInfinitiesAreGaps_data();
    void axesInfinitiesAreGaps();
    void readout_data();
    void readout();
    void readoutFollowsMouse();
    void nearestX_data();
    void nearestX();
    void zoomRectangle();
    void zoomRefused_data();
    void zoomRefused();
    void zoomWheel();
    void zoomOneAxis_data();
    void zoomOneAxis();
    void plainDragSaysHowToZoom_data();
    void plainDragSaysHowToZoom();
    void minDenominatorAsCommandLine_data();
    void minDenominatorAsCommandLine();
    void pairByXLabels_data();
    void pairByXLabels();
    void pairByXRefused();
    void pairByXWithoutMemory();
    void searchVisibleRange();
    void modesDuringLoad();

private:
    ScanFixtures dir;
    QString shiftedLow;
    QString shiftedHigh;
};

void TestViewModes::initTestCase()
{
    QVERIFY(dir.isValid());
    // A pair whose high scan lies half a step off the low one's X, so that pairing by X
    // interpolates every pair; and one whose high X turns back.
    QByteArray low, high;
    for (int i = 0; i < 60; ++i) {
        low += QByteArray::number(8950 + i) + ' ' + QByteArray::number(1.0 + 0.01 * i + (i == 37 ? 0.5 : 0.0)) + '\n';
        high += QByteArray::number(8949.5 + i) + ' ' + QByteArray::number(2.0 - 0.01 * i) + '\n';
    }
    shiftedLow = dir.write(QStringLiteral("shifted-low.dat"), low);
    shiftedHigh = dir.write(QStringLiteral("shifted-high.dat"), high);
    dir.write(QStringLiteral("turning-high.dat"), "1 2\n2 3\n3 4\n2.5 5\n4 6\n");
    LoadProgress::setTimes(0, 0);
}

// Every mode is off at start, and the plot's context menu offers the View menu's actions.
void TestViewModes::startsPlain()
{
    Window w(cuPair());
    for (const char *name : modeActions) {
        QVERIFY2(w.action(name)->isCheckable() && !w.action(name)->isChecked(), name);
        QVERIFY(w.view()->actions().contains(w.action(name)));
        QVERIFY(!w.action(name)->toolTip().isEmpty());
    }
    QVERIFY(!w.action("actionSearchVisible")->isEnabled());
    QVERIFY(!w.action("actionLogRatio")->isEnabled());
    QVERIFY(!w.view()->minDenominator());
    QVERIFY(!w.action("actionZoomHome")->isEnabled());
    QCOMPARE(w.action("actionZoomHome")->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(w.view()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(!w.view()->hasMouseTracking());
    QVERIFY(w.statusText("readout").isEmpty());
    QVERIFY(w.statusText("shownRatio").isEmpty());
}

// The plain painting, the labels and the chart coordinates are exactly as they were after every
// mode was switched on, used (a zoom, a readout) and switched off again.
void TestViewModes::plainAfterToggling()
{
    Window w(cuPair());
    QVERIFY(w.exposed);
    const QImage before = w.image();
    const QStringList labels = w.labels();
    QCOMPARE(labels, QStringList({"72", "8964.07", "8986"}));
    const QVector<double> range = valueRange(w.view()->coord);
    const QSize size = w.view()->size();

    for (const char *name : modeActions)
        w.set(name, true);
    w.view()->setMinDenominator(MinDenominator::parse(QStringLiteral("5%")));
    w.image();
    QVERIFY(w.view()->zoomTo(w.view()->plotRect().adjusted(40, 30, -60, -50)));
    w.image();
    QVERIFY(w.view()->zoomAxisTo(ZoomRange::Axis::X, w.view()->plotRect().left() + 10, w.view()->plotRect().center().x()));
    w.image();
    sendMouse(w.view(), QEvent::MouseMove, w.view()->plotRect().center(), Qt::NoButton, Qt::NoButton);
    QVERIFY(!w.statusText("readout").isEmpty());
    for (const char *name : {"actionSearchVisible", "actionLogRatio", "actionAxes", "actionPairByX", "actionReadout"})
        w.set(name, false);
    w.view()->setMinDenominator(std::nullopt);

    QVERIFY(!w.view()->zoomed());
    QCOMPARE(w.view()->size(), size);
    const QString difference = firstDifference(w.image(), before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(w.labels(), labels);
    QCOMPARE(valueRange(w.view()->coord), range);
    QVERIFY(!w.view()->hasMouseTracking());
    QVERIFY(w.statusText("readout").isEmpty());
    QVERIFY(w.statusText("shownRatio").isEmpty());
}

void TestViewModes::axesEqualExport_data()
{
    QTest::addColumn<bool>("pairByX");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<bool>("searchVisible");
    QTest::addColumn<bool>("logRatio");
    QTest::addColumn<QString>("minDenominator");

    QTest::newRow("by index") << false << false << false << false << "";
    QTest::newRow("by X") << true << false << false << false << "";
    QTest::newRow("zoomed") << false << true << false << false << "";
    QTest::newRow("zoomed, maximum of the visible X range, by X") << true << true << true << false << "";
    QTest::newRow("log ratio axis") << false << false << false << true << "";
    QTest::newRow("minimum denominator, by X, zoomed") << true << true << false << false << "5%";
    QTest::newRow("log ratio axis, minimum denominator") << false << false << false << true << "0.2";
}

// The axes mode shows, pixel for pixel, the figure Export writes at the view's size, whatever
// the pairing, the zoom, the search, the ratio's axis and the smallest denominator.
void TestViewModes::axesEqualExport()
{
    QFETCH(bool, pairByX);
    QFETCH(bool, zoom);
    QFETCH(bool, searchVisible);
    QFETCH(bool, logRatio);
    QFETCH(QString, minDenominator);

    Window w(cuPair());
    QVERIFY(w.exposed);
    w.set("actionAxes", true);
    w.set("actionPairByX", pairByX);
    w.set("actionSearchVisible", searchVisible);
    w.set("actionLogRatio", logRatio);
    if (!minDenominator.isEmpty())
        w.view()->setMinDenominator(MinDenominator::parse(minDenominator));
    w.image();
    if (zoom)
        QVERIFY(w.view()->zoomTo(QRect(within(w.view()->plotRect(), 0.1, 0.2), within(w.view()->plotRect(), 0.4, 0.9))));
    const QImage shown = w.image();

    QString why;
    const QByteArray png = FigureExport::render(*w.window.panel(), FigureFormat::Id::Png, w.view()->size(), &why);
    QVERIFY2(!png.isEmpty(), qPrintable(why));
    const QString difference = firstDifference(shown, QImage::fromData(png, "png").convertToFormat(QImage::Format_RGB32));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Not the plain painting.
    w.set("actionAxes", false);
    QVERIFY(!firstDifference(w.image(), shown).isEmpty());
}

void TestViewModes::axesInfinitiesAreGaps_data()
{
    QTest::addColumn<bool>("pairByX");
    QTest::newRow("by index") << false;
    QTest::newRow("by X") << true;
}

// With the axes, and in the figure Export writes, a value at an infinity is a gap in its curve as
// a NaN is: the pictures of a pair with infinities are those with NaN in their place. The plain
// painting keeps its own mapping, infinities and all.
void TestViewModes::axesInfinitiesAreGaps()
{
    QFETCH(bool, pairByX);
    QImage shown[2];
    QByteArray exported[2];
    for (const char *const value : {"inf", "nan"}) {
        const QByteArray v(value);
        const int k = v == "nan";
        QVERIFY(QDir(dir.path()).mkpath(QString::fromLatin1(v)));
        const QString low = dir.write(v + "/low.dat", "1 2\n2 " + v + "\n3 5\n" + v + " 4\n5 1\n6 2\n");
        const QString high = dir.write(v + "/high.dat", "1 1\n2 " + v + "\n3 1\n4 2\n5 1\n6 1\n");
        Window w({low, high, {0, 1, 0, 1}});
        QVERIFY(w.exposed);
        w.set("actionAxes", true);
        w.set("actionPairByX", pairByX);
        shown[k] = w.image();
        QString why;
        exported[k] = FigureExport::render(*w.window.panel(), FigureFormat::Id::Svg, QSize(640, 480), &why);
        QVERIFY2(!exported[k].isEmpty(), qPrintable(why));
        QCOMPARE(w.labels(), QStringList({"2", "3", "3"}));
    }
    const QString difference = firstDifference(shown[0], shown[1]);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(exported[0] == exported[1]);
}

void TestViewModes::readout_data()
{
    QTest::addColumn<bool>("axes");
    QTest::addColumn<bool>("pairByX");
    QTest::addColumn<double>("fx"); // the mouse, as fractions of the plot
    QTest::addColumn<double>("fy");

    const QPair<double, double> places[] = {{0.0, 0.0}, {0.5, 0.5}, {0.999, 0.25}, {0.37, 1.0}};
    for (const bool axes : {false, true}) {
        for (const bool byX : {false, true}) {
            for (const auto &p : places)
                QTest::addRow("%s, %s, at %g %g", axes ? "axes" : "plain", byX ? "by X" : "by index", p.first, p.second)
                    << axes << byX << p.first << p.second;
        }
    }
}

// The readout gives X and Y by the inverse of the scans' mapping, in the plain painting as in
// the axes, and the nearest low point with its pair as the ratio pairs it.
void TestViewModes::readout()
{
    QFETCH(bool, axes);
    QFETCH(bool, pairByX);
    QFETCH(double, fx);
    QFETCH(double, fy);

    Window w(cuPair());
    QVERIFY(w.exposed);
    w.set("actionReadout", true);
    w.set("actionAxes", axes);
    w.set("actionPairByX", pairByX);
    w.image();
    ScanView *view = w.view();
    const QRect plot = view->plotRect();
    QCOMPARE(plot.isEmpty(), false);
    const QPointF at = within(plot, fx, fy);
    const std::optional<CursorReadout> r = view->readoutAt(at);
    QVERIFY(r);

    // The inverse mapping of the scans as painted: in the plain painting the whole view, scaled
    // to both scans' points; with axes the figure's plot and axes, which the chart coordinates hold.
    const ScanSet &low = w.window.panel()->scanSet(0);
    const ScanSet &high = w.window.panel()->scanSet(1);
    ChCoord inverse;
    if (axes) {
        QCOMPARE(QRect(int(view->coord.pixX0), int(view->coord.pixY0), int(view->coord.pixX1 - view->coord.pixX0),
                       int(view->coord.pixY1 - view->coord.pixY0)),
                 plot);
        inverse.setPixelRect(view->coord.pixX0, view->coord.pixY0, view->coord.pixX1, view->coord.pixY1);
        inverse.setValueRange(view->coord.valX0, view->coord.valY0, view->coord.valX1, view->coord.valY1);
    } else {
        const ValueBounds b = PlotFindings::of(low, high).scans;
        inverse.setPixelRect(0, 0, view->width(), view->height());
        inverse.setValueRange(b.minX, b.minY, b.maxX, b.maxY);
    }
    QCOMPARE(r->x, inverse.toValueX(at.x()));
    QCOMPARE(r->y, inverse.toValueY(at.y()));

    const int index = nearestByHand(low.points, r->x);
    QCOMPARE(r->index, index);
    QCOMPARE(r->lowY, low.points[index].y());
    if (pairByX) {
        const std::optional<RatioPairs> pairs = RatioPairs::byX(low.points, high.points);
        QVERIFY(pairs);
        std::optional<RatioPair> pair;
        for (int k = 0; k < pairs->size(); ++k) {
            if (pairs->at(k).index == index)
                pair = pairs->at(k);
        }
        QCOMPARE(r->highY.has_value(), pair.has_value());
        if (pair) {
            QCOMPARE(*r->highX, low.points[index].x());
            QCOMPARE(*r->highY, pair->highY);
            QCOMPARE(*r->ratio, pair->ratio());
        }
    } else {
        QCOMPARE(r->highY.has_value(), index < high.points.size());
        if (index < high.points.size()) {
            QCOMPARE(*r->highY, high.points[index].y());
            QCOMPARE(*r->ratio, scanRatio(low.points[index].y(), high.points[index].y()));
        }
    }
    // Nothing outside the plot.
    QVERIFY(!view->readoutAt(QPointF(plot.right() + 1.5, plot.top())));
}

// Moving the mouse over the plot shows the readout in the status bar, leaving the view hides it,
// and a zoom under a still mouse updates it.
void TestViewModes::readoutFollowsMouse()
{
    Window w(cuPair());
    QVERIFY(w.exposed);
    w.set("actionReadout", true);
    w.set("actionAxes", true);
    w.image();
    ScanView *view = w.view();
    QVERIFY(view->hasMouseTracking());
    QSignalSpy spy(view->controls(), &ViewControls::readout);
    const QPoint at = within(view->plotRect(), 0.5, 0.5);
    sendMouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QCOMPARE(spy.count(), 1);
    const QString shown = w.statusText("readout");
    const std::optional<CursorReadout> r = view->readoutAt(at);
    QVERIFY(r);
    QVERIFY2(shown.startsWith(QStringLiteral("X %1, Y ").arg(QString::number(r->x, 'g', 6))), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("point %1:").arg(r->index)), qPrintable(shown));

    QVERIFY(view->zoomAround(at, 0.5));
    w.image();
    QVERIFY(spy.count() >= 2);
    QVERIFY(w.statusText("readout") != shown);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    QVERIFY(w.statusText("readout").isEmpty());
}

void TestViewModes::nearestX_data()
{
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("index");

    const QList<double> rising{1, 2, 2, 2, 4, 8};
    QTest::newRow("rising, between") << rising << 3.2 << 4;
    QTest::newRow("rising, a tie goes to the earlier") << rising << 3.0 << 1;
    QTest::newRow("rising, a run is named by its first") << rising << 2.1 << 1;
    QTest::newRow("rising, before the first") << rising << -5.0 << 0;
    QTest::newRow("rising, beyond the last") << rising << 99.0 << 5;
    const QList<double> falling{8, 4, 2, 2, 1};
    QTest::newRow("falling, between") << falling << 3.2 << 1;
    QTest::newRow("falling, a tie goes to the earlier") << falling << 3.0 << 1;
    QTest::newRow("falling, a run is named by its first") << falling << 2.0 << 2;
    QTest::newRow("falling, beyond the last") << falling << 0.0 << 4;
    const QList<double> unordered{5, 1, 9, 1.5, std::numeric_limits<double>::quiet_NaN(), 3};
    QTest::newRow("unordered") << unordered << 2.0 << 3;
    QTest::newRow("unordered, a tie goes to the earlier") << unordered << 7.0 << 0;
    QTest::newRow("x no number") << rising << std::numeric_limits<double>::quiet_NaN() << -1;
    QTest::newRow("no points") << QList<double>() << 1.0 << -1;
    QTest::newRow("no finite X") << QList<double>{std::numeric_limits<double>::infinity()} << 1.0 << -1;
}

// The nearest point along X, by bisection where the X is monotonic and by a pass where not:
// always the earliest of the nearest.
void TestViewModes::nearestX()
{
    QFETCH(QList<double>, xs);
    QFETCH(double, x);
    QFETCH(int, index);
    QVector<QPointF> points;
    for (double v : xs)
        points.append(QPointF(v, 0.0));
    QCOMPARE(NearestX(points).of(x), index);
}

// A drag zooms into exactly the values at the rectangle's edges, on the scans' and the ratio's
// axes; the mouse state recorder records the press, the moves and the release; a double-click and
// Escape return home, to the saved home range, and the figure is again the one before the zoom.
void TestViewModes::zoomRectangle()
{
    Window w(cuPair());
    QVERIFY(w.exposed);
    w.set("actionAxes", true);
    const QImage home = w.image();
    const QStringList labels = w.labels();
    ScanView *view = w.view();
    const ChCoord &coord = view->coord;
    const QVector<double> homeValues = valueRange(coord);
    QCOMPARE(homeRange(coord), homeValues);
    const QRect plot = view->plotRect();
    QCOMPARE(plot, QRect(int(coord.pixX0), int(coord.pixY0), int(coord.pixX1 - coord.pixX0),
                         int(coord.pixY1 - coord.pixY0)));
    QVERIFY(view->figureLayout());
    const FigureLayout homeLayout = *view->figureLayout();
    QVERIFY(homeLayout.hasRatio);

    for (int way = 0; way < 2; ++way) {
        const QPoint from = within(plot, 0.6, 0.2);
        const QPoint to = within(plot, 0.25, 0.7);
        QSignalSpy zoomed(view->controls(), &ViewControls::zoomChanged);
        drag(view, from, to);
        const MouseC &mouse = view->controls()->mouse();
        QCOMPARE(mouse.pressPosition, from);
        QCOMPARE(mouse.position, to);
        QCOMPARE(mouse.releasePosition, to);
        QVERIFY(!mouse.pressed);
        QCOMPARE(mouse.button, Qt::LeftButton);
        QCOMPARE(zoomed.count(), 1);
        QVERIFY(w.action("actionZoomHome")->isEnabled());

        // The rectangle covers the pixels from its corners' to theirs: its far edges lie a pixel on.
        const ZoomRange &z = view->zoomRange();
        QCOMPARE(z.x.low, coord.toValueX(to.x()));
        QCOMPARE(z.x.high, coord.toValueX(from.x() + 1));
        QCOMPARE(z.y.low, coord.toValueY(to.y() + 1));
        QCOMPARE(z.y.high, coord.toValueY(from.y()));
        const AxisMap ratio = homeLayout.ratioMapping().yMap();
        QCOMPARE(z.ratio.low, ratio.invTransform(to.y() + 1 - plot.top()));
        QCOMPARE(z.ratio.high, ratio.invTransform(from.y() - plot.top()));

        // The next painting shows exactly those ranges; the chart coordinates keep the home.
        const QImage zoomedImage = w.image();
        QVERIFY(!firstDifference(zoomedImage, home).isEmpty());
        QCOMPARE(valueRange(coord), QVector<double>({z.x.low, z.y.low, z.x.high, z.y.high}));
        QCOMPARE(homeRange(coord), homeValues);
        // The maximum shown is still the whole scans'.
        QCOMPARE(w.labels(), labels);

        if (way == 0) {
            sendMouse(view, QEvent::MouseButtonDblClick, within(plot, 0.5, 0.5), Qt::LeftButton, Qt::LeftButton);
        } else {
            w.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w.window));
            QTest::keyClick(&w.window, Qt::Key_Escape);
        }
        QVERIFY(!view->zoomed());
        QVERIFY(!w.action("actionZoomHome")->isEnabled());
        const QString difference = firstDifference(w.image(), home);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(valueRange(coord), homeValues);
    }
}

void TestViewModes::zoomRefused_data()
{
    QTest::addColumn<bool>("axes");
    QTest::addColumn<QPoint>("from"); // fractions of the plot, in hundredths
    QTest::addColumn<QPoint>("to");

    QTest::newRow("without axes") << false << QPoint(20, 20) << QPoint(60, 60);
    QTest::newRow("a click") << true << QPoint(50, 50) << QPoint(50, 50);
    QTest::newRow("too narrow") << true << QPoint(50, 10) << QPoint(50, 90);
    QTest::newRow("too flat") << true << QPoint(10, 50) << QPoint(90, 50);
}

// What is no rectangle to zoom into changes nothing.
void TestViewModes::zoomRefused()
{
    QFETCH(bool, axes);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);

    Window w(cuPair());
    QVERIFY(w.exposed);
    w.set("actionAxes", axes);
    const QImage before = w.image();
    const QRect plot = w.view()->plotRect();
    drag(w.view(), within(plot, from.x() / 100.0, from.y() / 100.0), within(plot, to.x() / 100.0, to.y() / 100.0));
    QVERIFY(!w.view()->zoomed());
    const QString difference = firstDifference(w.image(), before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The wheel zooms about the value under the mouse: in by a notch up, out again by a notch down,
// back to the same ranges up to rounding; the value under the mouse stays where it was.
void TestViewModes::zoomWheel()
{
    Window w(cuPair());
    QVERIFY(w.exposed);
    w.set("actionAxes", true);
    w.image();
    ScanView *view = w.view();
    const QVector<double> home = valueRange(view->coord);
    const QPoint at = within(view->plotRect(), 0.3, 0.6);
    const double x = view->coord.toValueX(at.x());
    const double y = view->coord.toValueY(at.y());

    const auto turn = [&](int delta) {
        QWheelEvent wheel(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
        w.image();
    };
    turn(120);
    QVERIFY(view->zoomed());
    const ChCoord &c = view->coord;
    QVERIFY(qFuzzyCompare(c.valX1 - c.valX0, ViewControls::wheelStep * (home[2] - home[0])));
    QVERIFY(qFuzzyCompare(c.toValueX(at.x()), x));
    QVERIFY(qFuzzyCompare(c.toValueY(at.y()), y));
    turn(-120);
    for (int i = 0; i < 4; ++i)
        QVERIFY(qFuzzyCompare(valueRange(c)[i], home[i]));
}

void TestViewModes::pairByXLabels_data()
{
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QList<int>>("columns");

    const Pair cu = cuPair();
    const Pair fe = fePair();
    QTest::newRow("Cu, 10 K over room temperature") << cu.low << cu.high << cu.columns;
    QTest::newRow("Fe-like, metal over oxide") << fe.low << fe.high << fe.columns;
    QTest::newRow("high scan half a step off") << shiftedLow << shiftedHigh << QList<int>{0, 1, 0, 1};
}

// Paired by X, the labels are marlovex-ratio --pair-by x's result line, the low X twice, in the
// plain painting and with axes alike; the status bar says so, and the doubts are those of the
// pairs by X. Off again, the labels are those of the pairs by index.
void TestViewModes::pairByXLabels()
{
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QList<int>, columns);
#ifndef MARLOVEX_RATIO_PROGRAM
    QSKIP("needs marlovex-ratio");
#else
    const Pair pair{low, high, columns};
    const auto cli = [&](const QStringList &more) {
        QProcess process;
        process.setProcessEnvironment(scriptEnvironment());
        const ProgramRun run =
            runProgram(process, QStringLiteral(MARLOVEX_RATIO_PROGRAM), ratioArguments(pair) + more + QStringList{low, high});
        return run.status == 0 ? run.outText() : QStringLiteral("exit %1: %2").arg(run.status).arg(run.err);
    };
    const QString byX = cli({"--pair-by", "x"});
    const QString byIndex = cli({});

    Window w(pair);
    QVERIFY(w.exposed);
    w.image();
    QCOMPARE(w.labels().join(QLatin1Char('\t')) + QLatin1Char('\n'), byIndex);
    for (const bool axes : {false, true}) {
        w.set("actionAxes", axes);
        w.set("actionPairByX", true);
        w.image();
        QCOMPARE(w.labels().join(QLatin1Char('\t')) + QLatin1Char('\n'), byX);
        QCOMPARE(w.labels()[1], w.labels()[2]);
        QCOMPARE(w.statusText("shownRatio"), QStringLiteral("Paired by X"));
        QCoreApplication::processEvents(); // the doubts, worked out once the painting is over
        const std::optional<RatioDiagnostics> &doubts = w.window.panel()->status()->diagnostics();
        QVERIFY(doubts);
        QCOMPARE(doubts->pairing, RatioPairs::Pairing::ByX);
        w.set("actionPairByX", false);
        w.image();
        QCOMPARE(w.labels().join(QLatin1Char('\t')) + QLatin1Char('\n'), byIndex);
        QCoreApplication::processEvents();
        QCOMPARE(w.window.panel()->status()->diagnostics()->pairing, RatioPairs::Pairing::ByIndex);
    }
#endif
}

// A high scan whose X turns back cannot be paired by X: the ratio stays paired by index, and the
// status bar says so and why.
void TestViewModes::pairByXRefused()
{
    Window w({shiftedLow, dir.filePath(QStringLiteral("turning-high.dat")), {0, 1, 0, 1}});
    QVERIFY(w.exposed);
    const QImage plain = w.image();
    const QStringList labels = w.labels();
    w.set("actionPairByX", true);
    const QString difference = firstDifference(w.image(), plain);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(w.labels(), labels);
    QCOMPARE(w.statusText("shownRatio"), QStringLiteral("Paired by index, not by X"));
    const auto *line = w.window.statusBar()->findChild<StatusLine *>(QStringLiteral("shownRatio"));
    QVERIFY2(line->toolTip().contains(QStringLiteral("at index 3")), qPrintable(line->toolTip()));
}

// Pairing by X that finds no memory for its pairs leaves the ratio paired by index, in a child
// whose address space is limited, rather than ending the program.
void TestViewModes::pairByXWithoutMemory()
{
#if defined(MARLOVEX_ASAN)
    QSKIP("the address sanitizer reserves more address space than any limit leaves");
#elif !defined(Q_OS_UNIX)
    QSKIP("address-space limits are set with setrlimit");
#else
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--by-x-memory-child")});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 77)
        QSKIP("this system does not say or limit the address space");
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
#endif
}

// With "Search only the visible X range", a zoom's X range is marlovex-ratio's --x-range: the
// labels are its result line, and the status bar names the range; a range that holds no pair
// leaves the maximum to the whole scans, which the status bar says.
void TestViewModes::searchVisibleRange()
{
#ifndef MARLOVEX_RATIO_PROGRAM
    QSKIP("needs marlovex-ratio");
#else
    const Pair pair = cuPair();
    Window w(pair);
    QVERIFY(w.exposed);
    w.set("actionAxes", true);
    w.set("actionSearchVisible", true);
    w.image();
    const QStringList whole = w.labels();
    ScanView *view = w.view();
    // A zoom onto the ratio after the edge, away from the whole scans' maximum.
    const QRect plot = view->plotRect();
    QVERIFY(view->zoomTo(QRect(within(plot, 0.15, 0.0), within(plot, 0.35, 1.0))));
    w.image();
    const ZoomRange &z = view->zoomRange();
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    const ProgramRun run = runProgram(process, QStringLiteral(MARLOVEX_RATIO_PROGRAM),
                                      ratioArguments(pair) + QStringList{"--x-range", exactly(z.x.low) + ':' + exactly(z.x.high),
                                                                         pair.low, pair.high});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(w.labels().join(QLatin1Char('\t')) + QLatin1Char('\n'), run.outText());
    QVERIFY(w.labels() != whole);
    QVERIFY2(w.statusText("shownRatio").startsWith(QStringLiteral("Searched X ")), qPrintable(w.statusText("shownRatio")));

    // Off again: the whole scans' maximum, though still zoomed.
    w.set("actionSearchVisible", false);
    w.image();
    QCOMPARE(w.labels(), whole);

    // A range beyond every point: the whole scans'.
    w.set("actionSearchVisible", true);
    view->zoomHome();
    w.image();
    QVERIFY(view->zoomTo(QRect(plot.topRight() - QPoint(5, 0), plot.bottomRight())));
    w.image();
    QCOMPARE(w.labels(), whole);
    QCOMPARE(w.statusText("shownRatio"), QStringLiteral("Searched the whole scans"));
#endif
}

// Switching modes while a load runs (the progress dialog handles events) paints the scans as they
// were and changes none of their points; once the load is over, the modes apply to every point.
void TestViewModes::modesDuringLoad()
{
    const QString big = dir.filePath(QStringLiteral("big.dat"));
    QVERIFY(SyntheticScan(200000).write(big));
    Window w(cuPair());
    QVERIFY(w.exposed);
    const QVector<QPointF> before = w.window.panel()->scanSet(0).points;
    const QVector<QPointF> added = readScanFilePoints(big, 0, 1);
    bool toggled = false;
    QImage during;
    DuringLoad act(&w.window, [&](int pass, QProgressDialog *) {
        if (toggled || pass < 2)
            return;
        toggled = true;
        for (const char *name : modeActions)
            w.set(name, true);
        w.view()->repaint();
        during = w.image();
        QCOMPARE(w.window.panel()->scanSet(0).points.size(), before.size());
    });
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    w.window.panel()->requestLoad(big, 0);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(toggled);
    QVERIFY(!during.isNull());
    QCOMPARE(w.window.panel()->scanSet(0).points, before + added);
    // Painted afresh after the load, with its points, the modes still on.
    const QImage after = w.image();
    QVERIFY(!firstDifference(after, during).isEmpty());
    QString why;
    const QByteArray png = FigureExport::render(*w.window.panel(), FigureFormat::Id::Png, w.view()->size(), &why);
    QCOMPARE(firstDifference(after, QImage::fromData(png, "png").convertToFormat(QImage::Format_RGB32)), QString());
}

int main(int argc, char *argv[])
{
#if defined(Q_OS_UNIX) && !defined(MARLOVEX_ASAN)
    if (argc >= 2 && qstrcmp(argv[1], "--by-x-memory-child") == 0)
        return byXMemoryChild();
#endif
    prepareTestEnvironment();
    MARLOVEX_TEST_RUN(TestViewModes)
}
#include "tst_viewmodes.moc"

void TestViewModes::zoomOneAxis_data()
{
    QTest::addColumn<ZoomRange::Axis>("axis");
    QTest::addColumn<bool>("wheel");
    QTest::addColumn<bool>("logRatio");

    QTest::newRow("a drag below the plot: X") << ZoomRange::Axis::X << false << false;
    QTest::newRow("a drag left of it: the scans' Y") << ZoomRange::Axis::Y << false << false;
    QTest::newRow("a drag right of it: the ratio") << ZoomRange::Axis::Ratio << false << false;
    QTest::newRow("a drag on a logarithmic ratio axis") << ZoomRange::Axis::Ratio << false << true;
    QTest::newRow("the wheel below the plot: X") << ZoomRange::Axis::X << true << false;
    QTest::newRow("the wheel right of it: the ratio") << ZoomRange::Axis::Ratio << true << false;
}

// Over an axis's ticks and labels a drag or the wheel zooms that axis alone: to exactly the
// values at the drag's ends through the mapping painted with, or about the value under the mouse;
// the other axes keep choosing their own ranges.
void TestViewModes::zoomOneAxis()
{
    QFETCH(ZoomRange::Axis, axis);
    QFETCH(bool, wheel);
    QFETCH(bool, logRatio);

    Window w(cuPair());
    QVERIFY(w.exposed);
    w.set("actionAxes", true);
    w.set("actionLogRatio", logRatio);
    w.image();
    ScanView *view = w.view();
    const FigureLayout home = *view->figureLayout();
    const QRect plot = home.plot;
    const bool across = axis == ZoomRange::Axis::X;
    // Points beside the plot, along the axis at 30% and 70% of its length.
    const auto beside = [&](double along) {
        if (across)
            return QPoint(plot.left() + int(along * plot.width()), plot.bottom() + 8);
        const int y = plot.top() + int(along * plot.height());
        return axis == ZoomRange::Axis::Y ? QPoint(plot.left() - 8, y) : QPoint(plot.right() + 8, y);
    };
    QCOMPARE(view->axisAt(QPointF(beside(0.3))), std::optional<ZoomRange::Axis>(axis));
    QCOMPARE(view->axisAt(QPointF(plot.center())), std::optional<ZoomRange::Axis>());
    if (wheel) {
        QWheelEvent turn(QPointF(beside(0.3)), QPointF(view->mapToGlobal(beside(0.3))), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &turn);
    } else {
        drag(view, beside(0.3), beside(0.7));
    }
    QVERIFY(view->zoomed());
    const ZoomRange zoom = view->zoomRange();
    const auto closed = [](const FigureAxis::Limits &l) { return std::isfinite(l.low) && std::isfinite(l.high); };
    const FigureAxis::Limits *limits[] = {&zoom.x, &zoom.y, &zoom.ratio};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(closed(*limits[i]), i == int(axis));
    const FigureAxis::Limits zoomed = *limits[int(axis)];
    if (!wheel) {
        const double from = across ? beside(0.3).x() - plot.left() : beside(0.3).y() - plot.top();
        const double to = across ? beside(0.7).x() - plot.left() : beside(0.7).y() - plot.top();
        const std::optional<FigureAxis::Limits> spanned = ZoomRange::ofSpan(home, axis, from, to);
        QVERIFY(spanned);
        QCOMPARE(zoomed.low, spanned->low);
        QCOMPARE(zoomed.high, spanned->high);
    }
    // The ratio's axis shows ratios, also where it is logarithmic.
    QVERIFY(zoomed.low > 0 || !logRatio);
    w.image();
    const FigureLayout &shown = *view->figureLayout();
    const FigureAxis *axes[] = {&shown.x, &shown.y, &shown.ratio};
    QCOMPARE(axes[int(axis)]->valueAt(axes[int(axis)]->low), zoomed.low);
    QCOMPARE(axes[int(axis)]->valueAt(axes[int(axis)]->high), zoomed.high);
    if (axis != ZoomRange::Axis::X) {
        // X stays, and with it the other Y axis.
        QCOMPARE(shown.x.low, home.x.low);
        QCOMPARE(shown.x.high, home.x.high);
        const FigureAxis &other = axis == ZoomRange::Axis::Y ? shown.ratio : shown.y;
        const FigureAxis &before = axis == ZoomRange::Axis::Y ? home.ratio : home.y;
        QCOMPARE(other.low, before.low);
        QCOMPARE(other.high, before.high);
    }
}

void TestViewModes::plainDragSaysHowToZoom_data()
{
    QTest::addColumn<bool>("wheel");
    QTest::newRow("a drag") << false;
    QTest::newRow("the wheel") << true;
}

// Without the axes a drag or the wheel zooms nothing, paints nothing new, and the status bar says
// what zooms.
void TestViewModes::plainDragSaysHowToZoom()
{
    QFETCH(bool, wheel);
    Window w(cuPair());
    QVERIFY(w.exposed);
    const QImage before = w.image();
    const QRect plot = w.view()->plotRect();
    if (wheel) {
        QWheelEvent turn(QPointF(plot.center()), QPointF(w.view()->mapToGlobal(plot.center())), QPoint(),
                         QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w.view(), &turn);
    } else {
        drag(w.view(), within(plot, 0.2, 0.2), within(plot, 0.6, 0.6));
    }
    QCOMPARE(w.window.statusBar()->currentMessage(), QStringLiteral("Zoom needs View > Axes and legend"));
    QVERIFY(!w.view()->zoomed());
    const QString difference = firstDifference(w.image(), before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestViewModes::minDenominatorAsCommandLine_data()
{
    QTest::addColumn<QStringList>("options"); // of marlovex-ratio
    QTest::addColumn<bool>("pairByX");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<bool>("fe"); // the Fe-like pair, not the Cu pair

    QTest::newRow("5%, by index") << QStringList{"--min-denominator", "5%"} << false << "5%" << false;
    QTest::newRow("5%, by X") << QStringList{"--pair-by", "x", "--min-denominator", "5%"} << true << "5%" << false;
    QTest::newRow("a value, by X") << QStringList{"--pair-by", "x", "--min-denominator", "0.5"} << true << "0.5"
                                   << false;
    QTest::newRow("5%, the Fe pair") << QStringList{"--min-denominator", "5%"} << false << "5%" << true;
}

// View > Minimum denominator is marlovex-ratio --min-denominator: the labels, the copied result,
// the exported table and the pairs left out are the command line's, exactly; the status bar says
// how many were left out; with the axes, the ratio's axis spans the ratios of the pairs kept.
void TestViewModes::minDenominatorAsCommandLine()
{
    QFETCH(QStringList, options);
    QFETCH(bool, pairByX);
    QFETCH(QString, bound);
    QFETCH(bool, fe);
#ifndef MARLOVEX_RATIO_PROGRAM
    QSKIP("needs marlovex-ratio");
#else
    const Pair pair = fe ? fePair() : cuPair();
    const QString table = dir.filePath(QStringLiteral("cli-table.tsv"));
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    const ProgramRun run =
        runProgram(process, QStringLiteral(MARLOVEX_RATIO_PROGRAM),
                   ratioArguments(pair) + options + QStringList{"--json", "--table", table, pair.low, pair.high});
    QCOMPARE(run.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.outText().toUtf8()).object();

    Window w(pair);
    QVERIFY(w.exposed);
    w.set("actionPairByX", pairByX);
    w.view()->setMinDenominator(MinDenominator::parse(bound));
    w.set("actionAxes", true);
    w.image();
    QCOMPARE(w.labels()[0], QString::number(json.value("index").toInt()));
    const QStringList copied = w.window.resultLine().trimmed().split(QLatin1Char('\t'));
    QCOMPARE(copied.size(), 4);
    QCOMPARE(copied[0].toInt(), json.value("index").toInt());
    QCOMPARE(copied[1].toDouble(), json.value("lowX").toDouble());
    QCOMPARE(copied[2].toDouble(), json.value("highX").toDouble());
    QCOMPARE(copied[3].toDouble(), json.value("ratio").toDouble());
    QCOMPARE(w.statusText("shownRatio").section(QStringLiteral(" | "), -1),
             QStringLiteral("Left out: %1 below %2")
                 .arg(json.value("belowMinDenominator").toInt())
                 .arg(QString::number(json.value("minDenominator").toDouble(), 'g', 6)));
    const QString exported = dir.filePath(QStringLiteral("window-table.tsv"));
    QCOMPARE(w.window.exportTable(exported), QString());
    QCOMPARE(readWholeFile(exported), readWholeFile(table));

    // The ratio's axis: the kept ratios' range, each end widened by under 5%.
    double low = 1e300, high = -1e300;
    const double smallest = json.value("minDenominator").toDouble();
    for (const QByteArray &line : readWholeFile(table).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 6 || line.startsWith('#') || std::fabs(fields[4].toDouble()) < smallest)
            continue;
        low = std::min(low, fields[5].toDouble());
        high = std::max(high, fields[5].toDouble());
    }
    const FigureAxis &ratio = w.view()->figureLayout()->ratio;
    const double reach = 0.05 * (high - low) * (1 + 1e-9);
    QVERIFY(ratio.low <= low && ratio.low >= low - reach);
    QVERIFY(ratio.high >= high && ratio.high <= high + reach);
#endif
}
