/*
 * Feeds hand-made mouse events to MouseC and checks its starting values, what each record call
 * stores, and which pixels count as a hit on the legend box. The events go straight to the
 * methods, so no widget has to be shown. The recording test is one running sequence on a single
 * object, in which later comparisons rely on what earlier calls left behind. The hit test takes
 * its cases from a table and builds a new object for each row.
 */
#include "support/TestMain.h"
#include "plot/MouseC.h"

#include <QMouseEvent>
#include <QtTest>

#include <limits>

namespace {

QMouseEvent mouseEvent(QEvent::Type type, QPointF local, Qt::MouseButton button = Qt::NoButton,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // For a release, Qt's buttons() no longer contains the button that caused the event, so the
    // held set is empty. A left press gives button and held set both as left, and a move without a
    // button gives none for both.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    return QMouseEvent(type, local, local, local, button, held, modifiers);
}

} // namespace

// QtTest finds the private slots by name and runs hitsLegendBox once per row of
// hitsLegendBox_data. As the class is declared in a .cpp file, its moc output has to be included
// below it.
class TestMouseC : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void recording();
    void hitsLegendBox_data();
    void hitsLegendBox();
};

void TestMouseC::construction()
{
    const MouseC m;
    QCOMPARE(m.position, QPoint(0, 0));
    QCOMPARE(m.pressPosition, QPoint(0, 0));
    QCOMPARE(m.releasePosition, QPoint(0, 0));
    QCOMPARE(m.extraPosition, QPoint(0, 0));
    QCOMPARE(m.pressed, false);
    QCOMPARE(m.button, Qt::NoButton);
    QCOMPARE(m.modifiers, Qt::KeyboardModifiers(Qt::NoModifier));
    QVERIFY(!m.parent());
    // Without Q_OBJECT in MouseC this would read "QObject".
    QCOMPARE(m.metaObject()->className(), "MouseC");
    QCOMPARE(m.metaObject()->superClass(), &QObject::staticMetaObject);
    // An equal count means that MouseC adds no signals, slots or invokable methods to those of
    // QObject.
    QCOMPARE(m.metaObject()->methodCount(), QObject::staticMetaObject.methodCount());
}

// Each recording fills only its own position, rounds it with qRound (halves up), and overwrites
// button and modifiers; only press and release change pressed.
void TestMouseC::recording()
{
    MouseC m;
    const QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, {10.4, 20.6}, Qt::LeftButton, Qt::ShiftModifier);
    m.recordPress(&press);
    QCOMPARE(m.pressPosition, QPoint(10, 21));
    QCOMPARE(m.pressed, true);
    QCOMPARE(m.button, Qt::LeftButton);
    QCOMPARE(m.modifiers, Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(m.position, QPoint(0, 0));

    const QMouseEvent move = mouseEvent(QEvent::MouseMove, {10.5, -2.5});
    m.recordPosition(&move);
    // Both halves go up: 10.5 gives 11 and -2.5 gives -2, not -3.
    QCOMPARE(m.position, QPoint(11, -2));
    QCOMPARE(m.pressPosition, QPoint(10, 21));
    QCOMPARE(m.pressed, true);
    // The move carries no button, so the left button of the press is gone while pressed stays
    // true.
    QCOMPARE(m.button, Qt::NoButton);
    QCOMPARE(m.modifiers, Qt::KeyboardModifiers(Qt::NoModifier));

    const QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease, {30, 40}, Qt::RightButton, Qt::ControlModifier);
    m.recordRelease(&release);
    QCOMPARE(m.releasePosition, QPoint(30, 40));
    QCOMPARE(m.pressed, false);
    QCOMPARE(m.button, Qt::RightButton);
    QCOMPARE(m.modifiers, Qt::KeyboardModifiers(Qt::ControlModifier));

    // The release left pressed false; this press sets it again, so that the check after
    // recordExtra can show that the extra event leaves it alone.
    const QMouseEvent secondPress = mouseEvent(QEvent::MouseButtonPress, {1, 2}, Qt::LeftButton);
    m.recordPress(&secondPress);
    const QMouseEvent extra = mouseEvent(QEvent::MouseButtonDblClick, {-7.6, 8}, Qt::MiddleButton,
                                         Qt::AltModifier | Qt::ShiftModifier);
    m.recordExtra(&extra);
    QCOMPARE(m.extraPosition, QPoint(-8, 8));
    QCOMPARE(m.button, Qt::MiddleButton);
    QCOMPARE(m.modifiers, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(m.pressed, true);
    QCOMPARE(m.position, QPoint(11, -2));
    QCOMPARE(m.pressPosition, QPoint(1, 2));
    QCOMPARE(m.releasePosition, QPoint(30, 40));
}

// Anchor (100, 50): the hit area is columns 106..118 and rows 32..44, the inside of the box's
// outline.
void TestMouseC::hitsLegendBox_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QPointF>("local");
    QTest::addColumn<bool>("hit");

    const QPoint anchor(100, 50);
    QTest::newRow("top left inside") << anchor << QPointF(106, 32) << true;
    QTest::newRow("bottom right inside") << anchor << QPointF(118, 44) << true;
    QTest::newRow("left column of the box") << anchor << QPointF(105, 40) << false;
    QTest::newRow("right of the box") << anchor << QPointF(119, 40) << false;
    QTest::newRow("top row of the box") << anchor << QPointF(110, 31) << false;
    QTest::newRow("below the box") << anchor << QPointF(110, 45) << false;
    QTest::newRow("bottom row inside") << anchor << QPointF(110, 44) << true;
    QTest::newRow("105.5 rounds to 106") << anchor << QPointF(105.5, 40) << true;
    QTest::newRow("105.4 rounds to 105") << anchor << QPointF(105.4, 40) << false;
    // Adding 6 to the largest int, or taking 18 from the smallest, does not fit in an int; the
    // answer must still be a plain miss.
    QTest::newRow("anchor at the far corner") << QPoint(std::numeric_limits<int>::max(), std::numeric_limits<int>::min())
                                              << QPointF(0, 0) << false;
}

void TestMouseC::hitsLegendBox()
{
    QFETCH(QPoint, anchor);
    QFETCH(QPointF, local);
    QFETCH(bool, hit);

    // A const object with nothing recorded is enough: the answer depends on the event and the
    // anchor passed in.
    const MouseC m;
    const QMouseEvent event = mouseEvent(QEvent::MouseMove, local);
    QCOMPARE(m.hitsLegendBox(&event, anchor.x(), anchor.y()), hit);
}

MARLOVEX_TEST_MAIN(TestMouseC)
#include "tst_mousec.moc"
