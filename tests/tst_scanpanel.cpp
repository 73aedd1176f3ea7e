#include "support/TestMain.h"
#include "plot/view/ScanView.h"
#include "scan/panel/ScanBase.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

class TestScanPanel : public QObject
{
    Q_OBJECT

private slots:
    void freshPanel();
    void gridCells_data();
    void gridCells();
    void maxPFormatting_data();
    void maxPFormatting();
    void fileDialogs();
    void viewConstruction();
};

void TestScanPanel::freshPanel()
{
    ScanBase panel(nullptr);
    QCOMPARE(panel.objectName(), QStringLiteral("ScanBase"));
    QCOMPARE(panel.windowTitle(), QStringLiteral("Frame"));
    QCOMPARE(panel.frameShape(), QFrame::StyledPanel);
    QCOMPARE(panel.frameShadow(), QFrame::Raised);

    for (const char *name : {"File1", "File2"}) {
        auto *edit = panel.findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY(edit);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(edit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    const QList<QPair<const char *, int>> choosers{{"Col11", 0}, {"Col12", 1}, {"Col21", 0}, {"Col22", 1}};
    // Each scan has two choosers, starting at 0 and 1, so an untouched panel reads the first
    // column as x and the second as y.
    for (const auto &[name, value] : choosers) {
        auto *box = panel.findChild<QSpinBox *>(QLatin1String(name));
        QVERIFY(box);
        QCOMPARE(box->value(), value);
        QCOMPARE(box->minimum(), 0);
        QCOMPARE(box->maximum(), 99);
        // One above the maximum: the spin box clamps 100 to 99 instead of refusing it, which shows
        // the limit at work and not just stored.
        box->setValue(100);
        QCOMPARE(box->value(), 99);
    }
    for (const char *name : {"MaxP", "MaxX1", "MaxX2"}) {
        auto *label = panel.findChild<QLabel *>(QLatin1String(name));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("0"));
        QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int fno : {0, 1}) {
        QVERIFY(!panel.scanSet(fno).loaded);
        QVERIFY(panel.scanSet(fno).points.isEmpty());
    }

    auto *view = panel.findChild<ScanView *>(QStringLiteral("View"));
    QVERIFY(view);
    // Compares addresses, not contents: the view must point at the panel's own scan sets, starting
    // with set 0, so that it sees what the panel holds without a copy.
    QCOMPARE(view->scanSets, &panel.scanSet(0));
}

// The rows form two blocks of four, one per scan, with the second block four rows lower: Load1 is
// in row 1 and Load2 in row 5. The three result labels follow in rows 8 to 10.
void TestScanPanel::gridCells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("label") << "label" << 0 << 0;
    QTest::newRow("File1") << "File1" << 1 << 0;
    QTest::newRow("Load1") << "Load1" << 1 << 1;
    QTest::newRow("Col11") << "Col11" << 2 << 1;
    QTest::newRow("Col12") << "Col12" << 3 << 1;
    QTest::newRow("label_2") << "label_2" << 4 << 0;
    QTest::newRow("File2") << "File2" << 5 << 0;
    QTest::newRow("Load2") << "Load2" << 5 << 1;
    QTest::newRow("Col21") << "Col21" << 6 << 1;
    QTest::newRow("Col22") << "Col22" << 7 << 1;
    QTest::newRow("MaxP") << "MaxP" << 8 << 0;
    QTest::newRow("MaxX1") << "MaxX1" << 9 << 0;
    QTest::newRow("MaxX2") << "MaxX2" << 10 << 0;
}

void TestScanPanel::gridCells()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, column);

    ScanBase panel(nullptr);
    auto *controls = panel.findChild<QGridLayout *>(QStringLiteral("gridLayout_2"));
    QVERIFY(controls);
    auto *widget = panel.findChild<QWidget *>(name);
    QVERIFY(widget);
    // indexOf gives -1 for a widget that this layout does not manage itself, for instance one
    // moved to the outer grid.
    const int index = controls->indexOf(widget);
    QVERIFY(index >= 0);
    // Starting values that match no row of the table, so a position that was never filled in
    // cannot pass.
    int r = -1, c = -1, rs = 0, cs = 0;
    controls->getItemPosition(index, &r, &c, &rs, &cs);
    QCOMPARE(QList<int>({r, c, rs, cs}), QList<int>({row, column, 1, 1}));

    if (name == QLatin1String("label")) { // once per table: the outer grid and the spacer
        auto *outer = qobject_cast<QGridLayout *>(panel.layout());
        QCOMPARE(outer->objectName(), QStringLiteral("gridLayout"));
        // The view starts in the top row of the outer grid, in column 3, and spans two rows; the
        // controls' grid takes just the first row, in column 2.
        outer->getItemPosition(outer->indexOf(panel.findChild<QWidget *>(QStringLiteral("View"))), &r, &c, &rs, &cs);
        QCOMPARE(QList<int>({r, c, rs, cs}), QList<int>({0, 3, 2, 1}));
        bool found = false;
        for (int i = 0; i < outer->count(); ++i) {
            // The controls are a nested layout, not a widget, so their item is recognised by its
            // layout pointer.
            if (outer->itemAt(i)->layout() == controls) {
                outer->getItemPosition(i, &r, &c, &rs, &cs);
                QCOMPARE(QList<int>({r, c, rs, cs}), QList<int>({0, 2, 1, 1}));
                found = true;
            }
        }
        // Without this the loop could end with no match and the position check inside it would
        // never have run.
        QVERIFY(found);
        // Row 11 comes right below MaxX2 in row 10; spacerItem() is null if the cell holds a
        // widget or a layout instead.
        QVERIFY(controls->itemAtPosition(11, 0)->spacerItem());
    }
}

void TestScanPanel::maxPFormatting_data()
{
    QTest::addColumn<qint64>("p");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("exponent form") << qint64(3) << 0.5 << 1.5e6 << QStringList{"3", "0.5", "1.5e+06"};
    QTest::newRow("small values") << qint64(0) << 0.0001 << 1e-05 << QStringList{"0", "0.0001", "1e-05"};
    QTest::newRow("exponent limit") << qint64(12) << 100000.0 << 12.25 << QStringList{"12", "100000", "12.25"};
    QTest::newRow("six digits") << qint64(611) << 8786.2043 << -0.1234567 << QStringList{"611", "8786.2", "-0.123457"};
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6's scans may hold more points than int counts.
    QTest::newRow("an index past int") << (qint64(1) << 40) << 1.0 << 2.0 << QStringList{"1099511627776", "1", "2"};
#endif
}

void TestScanPanel::maxPFormatting()
{
    QFETCH(qint64, p);
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(QStringList, texts);

    ScanBase panel(nullptr);
    auto *view = panel.findChild<ScanView *>(QStringLiteral("View"));
    emit view->maxP(PointIndex(p), x1, x2); // reaches the panel through its real connection
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("MaxP"))->text(), texts[0]);
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("MaxX1"))->text(), texts[1]);
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("MaxX2"))->text(), texts[2]);
}

// Follows each dialog from its hidden start through its button, then closes and reopens the first
// one. The dialogs exist before the first click, since fileDialog() returns them while they are
// still hidden.
void TestScanPanel::fileDialogs()
{
    ScanBase panel(nullptr);
    const char *buttons[2] = {"Load1", "Load2"};
    for (int fno : {0, 1}) {
        QFileDialog *dialog = panel.fileDialog(fno);
        QVERIFY(dialog);
        QVERIFY(!dialog->parent());
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->directory().absolutePath(), QDir(QDir::currentPath()).absolutePath());
        QCOMPARE(dialog->nameFilters(), QStringList({"*.dat", "*.*", "*"}));
        QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("*.dat"));
        QVERIFY(!dialog->isVisible());

        auto *button = panel.findChild<QToolButton *>(QLatin1String(buttons[fno]));
        button->click();
        QVERIFY(dialog->isVisible());
        // Not modal, so the rest of the panel stays usable and the other Load button can be
        // clicked while this dialog is open.
        QVERIFY(!dialog->isModal());
        button->click(); // the same dialog again, no second one
        const QWidgetList tops = QApplication::topLevelWidgets();
        // Counts across the whole application. The first dialog stays open during the second pass,
        // so the expected counts are 1 after Load1 and 2 after Load2; a visible file dialog left
        // behind by another test would upset them.
        const auto shown = std::count_if(tops.begin(), tops.end(), [](QWidget *w) {
            return qobject_cast<QFileDialog *>(w) && w->isVisible();
        });
        QCOMPARE(int(shown), fno + 1);
    }
    QVERIFY(panel.fileDialog(0) != panel.fileDialog(1));
    // Rejecting hides the dialog but does not destroy it: the panel still returns it, and the next
    // click shows it again.
    panel.fileDialog(0)->reject();
    QVERIFY(!panel.fileDialog(0)->isVisible());
    panel.findChild<QToolButton *>(QStringLiteral("Load1"))->click();
    QVERIFY(panel.fileDialog(0)->isVisible());
}

void TestScanPanel::viewConstruction()
{
    ScanView view;
    QCOMPARE(view.objectName(), QStringLiteral("ScanView"));
    QCOMPARE(view.size(), QSize(400, 300));
    QCOMPARE(view.windowTitle(), QStringLiteral("Frame"));
    QCOMPARE(view.frameShape(), QFrame::StyledPanel);
    QCOMPARE(view.frameShadow(), QFrame::Raised);
    QCOMPARE(view.backColor, QColor(255, 255, 255));
    QCOMPARE(view.foreColor, QColor(0, 0, 0));
    QCOMPARE(view.ratioColor, QColor(255, 0, 0));
    QCOMPARE(view.lowColor, QColor(0, 0, 0));
    QCOMPARE(view.highColor, QColor(0, 0, 255));
    QCOMPARE(view.highColor.alpha(), 255);
    QCOMPARE(view.metaObject()->methodCount() - view.metaObject()->methodOffset(), 1);
    // On Qt 6 the index is 64 bits wide.
    const QByteArray signature = QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) ? "maxP(qlonglong,double,double)"
                                                                        : "maxP(int,double,double)";
    QCOMPARE(view.metaObject()->method(view.metaObject()->methodOffset()).methodSignature(), signature);
    QCOMPARE(view.metaObject()->superClass(), &QFrame::staticMetaObject);
}

MARLOVEX_TEST_MAIN(TestScanPanel)
#include "tst_scanpanel.moc"
