#include "support/TestMain.h"
#include "app/MainWindow.h"
#include "app/StatusLine.h"
#include "app/StatusTexts.h"
#include "plot/figure/FigureTitles.h"
#include "plot/view/ScanView.h"
#include "scan/PointMessages.h"
#include "scan/ScanFile.h"
#include "scan/panel/ColumnsDialog.h"
#include "scan/panel/ElidedName.h"
#include "scan/panel/PanelStatus.h"
#include "scan/panel/ScanBase.h"
#include "support/JapaneseCatalogue.h"
#include "support/LoadDriver.h"
#include "support/MessageCapture.h"
#include "support/PanelDriver.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"
#include "support/UnixOnly.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

#if MARLOVEX_PLATFORM(UNIX)
#include <sys/stat.h>
#endif

// The scans a user corrects in the window without a new one: Replace takes the place of a scan's
// points, Reload reads every file again with the columns chosen now, Clear empties both; the
// Columns dialog takes a number, a header name or an expression with the command line's words for
// what is wrong; the axis titles name every column used and the legend each file once; a long
// name shows its start and its end, whole in the tooltip.

namespace {

using Points = QVector<QPointF>;

const QString data = QStringLiteral(MARLOVEX_TEST_DATA "/");

QAction *action(const QWidget &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

// The points a load with these column texts gives, as the command line resolves them.
Points pointsOf(const QString &path, const QString &x, const QString &y)
{
    ColumnNames names;
    ColumnNames::readFile(path, names, nullptr, 3);
    ColumnChoice::Refusal refusal = ColumnChoice::Refusal::None;
    const std::optional<ColumnExpression> xs = ColumnChoice::read(x, &refusal).resolve(names, nullptr);
    const std::optional<ColumnExpression> ys = ColumnChoice::read(y, &refusal).resolve(names, nullptr);
    if (!xs || !ys)
        return {};
    Points points;
    ScanFile(PointFormula(*xs, *ys)).read(path, points);
    return points;
}

// The file dialog a Replace action opened in window, with path chosen in it.
bool chooseReplacement(QWidget &window, const char *actionName, const QString &path)
{
    action(window, actionName)->trigger();
    auto *dialog = window.findChild<QFileDialog *>(QStringLiteral("replaceDialog"));
    if (!dialog || !dialog->isVisible())
        return false;
    chooseInDialog(dialog, path);
    return true;
}

} // namespace

class TestCorrectScans : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void replace_data();
    void replace();
    void reload();
    void reloadWithoutFirstFile();
    void clear();
    void correctedColumn();
    void columnChecks_data();
    void columnChecks();
    void columnsDialog();
    void namesNeedAFile();
    void chooserMenu();
    void axisTitles_data();
    void axisTitles();
    void longNames();

private:
    QString path(const QString &name) const { return dir.filePath(name); }

    ScanFixtures dir;
};

void TestCorrectScans::initTestCase()
{
    QVERIFY(dir.isValid());
    dir.write(QStringLiteral("low.dat"), "1 10\n2 20\n3 30\n");
    dir.write(QStringLiteral("other.dat"), "1 12 7\n2 22 8\n3 32 9\n4 42 1\n");
    dir.write(QStringLiteral("high.dat"), "1 5\n2 4\n3 5\n");
}

void TestCorrectScans::cleanup()
{
    QLoggingCategory::setFilterRules(QString());
}

void TestCorrectScans::replace_data()
{
    QTest::addColumn<QStringList>("before"); // loaded into the low-energy scan first
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("a loaded scan") << QStringList{"low.dat", "low.dat"} << "other.dat" << true;
    QTest::newRow("an empty scan") << QStringList() << "other.dat" << true;
    QTest::newRow("a file that does not open leaves the scan") << QStringList{"low.dat"} << "missing.dat" << false;
}

// File > Replace: the file's points take the place of the scan's, as a load into an emptied scan,
// its name in the name field and its messages those of its own points; a file that cannot be
// read leaves the scan as it was.
void TestCorrectScans::replace()
{
    QFETCH(QStringList, before);
    QFETCH(QString, replacement);
    QFETCH(bool, replaced);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ScanBase &panel = *window.panel();
    const PanelDriver driver(panel);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    for (const QString &file : before)
        driver.load(0, path(file));
    driver.load(1, path(QStringLiteral("high.dat")));
    QLoggingCategory::setFilterRules(QString());
    const Points old = panel.scanSet(0).points;

    MessageCapture log;
    // The dialog takes only a file that is there; one gone meanwhile is asked for directly.
    if (replaced)
        QVERIFY(chooseReplacement(window, "actionReplaceLow", path(replacement)));
    else
        panel.requestReplace(path(replacement), 0);
    const Points now = panel.scanSet(0).points;
    if (!replaced) {
        QCOMPARE(now, old);
        QCOMPARE(panel.status()->failure()->problem, PanelStatus::Problem::CannotOpen);
        return;
    }
    const Points file = readScanFilePoints(path(replacement), 0, 1);
    QCOMPARE(now, file);
    QCOMPARE(log.texts(QtDebugMsg), messagesOf(file));
    QCOMPARE(driver.fileField(0)->text(), path(replacement));
    QCOMPARE(panel.scanOrigin(0).files, QStringList{path(replacement)});
    QCOMPARE(panel.scanOrigin(0).name, replacement);

    ScanBase fresh(nullptr);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    PanelDriver(fresh).loadBoth(path(replacement), path(QStringLiteral("high.dat")));
    driver.view()->repaint();
    QCOMPARE(driver.labels(), PanelDriver(fresh).repaintedLabels());
}

// File > Reload scans (F5): every file of each scan read again, in the order loaded, with the
// columns chosen now, their points in place of the scan's, with the messages of those loads; the
// status says what was read.
void TestCorrectScans::reload()
{
    const QString first = dir.write(QStringLiteral("first.dat"), "1 10 100\n2 20 200\n");
    const QString second = dir.write(QStringLiteral("second.dat"), "3 30 300\n");
    MainWindow window;
    ScanBase &panel = *window.panel();
    const PanelDriver driver(panel);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    driver.load(0, first);
    driver.load(0, second);
    driver.load(1, path(QStringLiteral("high.dat")));
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(action(window, "actionReload")->shortcut(), QKeySequence(Qt::Key_F5));

    // The first file changed on disk, and the Y column with it.
    QVERIFY(writeScanFile(first, "1 11 101\n2 21 201\n5 51 501\n"));
    driver.setColumns({0, 2});
    MessageCapture log;
    action(window, "actionReload")->trigger();

    ScanBase fresh(nullptr);
    PanelDriver(fresh).setColumns({0, 2});
    MessageCapture freshLog;
    for (const QString &file : {first, second})
        PanelDriver(fresh).load(0, file);
    PanelDriver(fresh).load(1, path(QStringLiteral("high.dat")));
    QCOMPARE(panel.scanSet(0).points, fresh.scanSet(0).points);
    QCOMPARE(panel.scanSet(1).points, fresh.scanSet(1).points);
    QCOMPARE(log.texts(QtDebugMsg), freshLog.texts(QtDebugMsg));
    QCOMPARE(panel.scanOrigin(0).files, (QStringList{first, second}));
    QCOMPARE(driver.fileField(1)->text(), path(QStringLiteral("high.dat")));
    const StatusText said = StatusTexts::of(*panel.status());
    QCOMPARE(said.brief, QStringLiteral("Reloaded first.dat, second.dat, high.dat"));
    QCOMPARE(said.full, QStringLiteral("The low-energy scan was read again from %1, %2: 4 points.\n"
                                       "The high-energy scan was read again from %3: 3 points.")
                            .arg(first, second, path(QStringLiteral("high.dat"))));
    // Said until the next load.
    driver.load(1, path(QStringLiteral("high.dat")));
    QVERIFY(!panel.status()->reload());
}

// A scan whose first file is gone keeps its points, and its later files are not read into them;
// the other scan is read again all the same.
void TestCorrectScans::reloadWithoutFirstFile()
{
    const QString first = dir.write(QStringLiteral("going.dat"), "1 10\n2 20\n");
    const QString second = dir.write(QStringLiteral("staying.dat"), "3 30\n");
    ScanBase panel(nullptr);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    PanelDriver(panel).load(0, first);
    PanelDriver(panel).load(0, second);
    PanelDriver(panel).load(1, path(QStringLiteral("high.dat")));
    QVERIFY(writeScanFile(path(QStringLiteral("high.dat")), "1 5\n2 4\n3 5\n4 4\n"));
    const Points before = panel.scanSet(0).points;
    QVERIFY(QFile::remove(first));
    QVERIFY(panel.requestReload());
    QCOMPARE(panel.scanSet(0).points, before);
    QCOMPARE(panel.scanSet(1).points.size(), 4);
    QCOMPARE(panel.status()->failures().size(), 1);
    QCOMPARE(panel.status()->failure()->fileName, first);
    QVERIFY(writeScanFile(path(QStringLiteral("high.dat")), "1 5\n2 4\n3 5\n"));
}

// File > Clear scans: both scans empty, the names and labels as the panel started, the plot
// plain white; nothing while a load runs.
void TestCorrectScans::clear()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ScanBase &panel = *window.panel();
    const PanelDriver driver(panel);
    const QImage start = driver.view()->grab().toImage();
    auto *maxP = panel.findChild<QLabel *>(QStringLiteral("MaxP"));
    auto *maximumLine = window.findChild<StatusLine *>(QStringLiteral("maximum"));
    QVERIFY(maxP && maximumLine);
    const QString startTip = maxP->toolTip();
    QVERIFY(!action(window, "actionClear")->isEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    window.loadFiles({path(QStringLiteral("low.dat")), path(QStringLiteral("missing.dat"))});
    driver.view()->repaint();
    QVERIFY(action(window, "actionClear")->isEnabled());
    QCOMPARE(driver.labels(), (QStringList{"0", "0", "0"}));
    driver.load(1, path(QStringLiteral("high.dat")));
    driver.view()->repaint();
    QVERIFY(driver.labels() != (QStringList{"0", "0", "0"}));
    // The maximum's ratio is told once the doubts are worked out.
    QTRY_VERIFY(panel.status()->maximum());
    QVERIFY(maximumLine->isVisibleTo(&window) && maxP->toolTip() != startTip);

    action(window, "actionClear")->trigger();
    for (int fno = 0; fno < 2; ++fno) {
        QVERIFY(!panel.scanSet(fno).loaded);
        QVERIFY(panel.scanSet(fno).points.isEmpty());
        QVERIFY(driver.fileField(fno)->text().isEmpty());
        QVERIFY(panel.scanOrigin(fno).files.isEmpty());
    }
    QCOMPARE(driver.labels(), (QStringList{"0", "0", "0"}));
    QVERIFY(!panel.status()->failure() && !panel.status()->diagnostics() && !panel.status()->maximum());
    QVERIFY(!maximumLine->isVisibleTo(&window));
    QCOMPARE(maxP->toolTip(), startTip);
    QVERIFY(!action(window, "actionClear")->isEnabled());
    QVERIFY(!action(window, "actionReload")->isEnabled());
    for (const char *nothingToGive : {"actionExport", "actionExportTable", "actionCopyResult"})
        QVERIFY2(!action(window, nothingToGive)->isEnabled(), nothingToGive);
    driver.view()->repaint();
    QCOMPARE(driver.view()->grab().toImage(), start);
}

// A wrong column corrected: high Y 1 (i0) loaded, then corrected to mutrans in the
// Columns dialog: the scan holds the file once, read with the new column, titled by it, and the
// labels are those of a load with it from the start.
void TestCorrectScans::correctedColumn()
{
    const QString low = data + QStringLiteral("cu_metal_10K.xdi");
    const QString high = data + QStringLiteral("cu_metal_rt.xdi");
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    ScanBase panel(nullptr);
    PanelDriver(panel).loadBoth(low, high);
    QVERIFY(panel.setColumns(1, QString(), QStringLiteral("mutrans")));
    QCOMPARE(PanelDriver(panel).chooser(1, 1)->value(), 3);
    QVERIFY(panel.requestReload(1));
    QCOMPARE(panel.scanSet(1).points.size(), 408);
    QCOMPARE(panel.scanSet(1).points, readScanFilePoints(high, 0, 3));
    QCOMPARE(panel.scanOrigin(1).name, QStringLiteral("cu_metal_rt.xdi"));
    QCOMPARE(FigureTitles::axis(panel.scanOrigin(1), true), QStringLiteral("mutrans"));

    ScanBase fresh(nullptr);
    PanelDriver(fresh).setColumns({0, 1, 0, 3});
    PanelDriver(fresh).loadBoth(low, high);
    QCOMPARE(PanelDriver(panel).repaintedLabels(), PanelDriver(fresh).repaintedLabels());
    QCOMPARE(PanelDriver(panel).labels(), (QStringList{"72", "8964.07", "8986"}));
}

void TestCorrectScans::columnChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("headerKnown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("usable");

    const QString names = QStringLiteral("the file's header names 0 energy, 1 i0, 2 itrans, 3 mutrans");
    QTest::newRow("a number") << "3" << true << "" << true;
    QTest::newRow("a name") << "mutrans" << true << "" << true;
    QTest::newRow("an expression") << "ln(i0/itrans)" << true << "" << true;
    QTest::newRow("a column the header lacks")
        << "4" << true
        << "column 4 does not exist: the header names 0 energy (XDI 1), 1 i0 (XDI 2), 2 itrans (XDI 3), 3 mutrans "
           "(XDI 4)"
        << true;
    QTest::newRow("beyond the choosers") << "100" << true
                                         << "\"100\" is not a column number from 0 to 99, nor a column name" << false;
    QTest::newRow("nothing") << " " << true << "\" \" is not a column number from 0 to 99, nor a column name" << false;
    QTest::newRow("an unknown name") << "itrns" << true << "no column is named \"itrns\"; " + names << false;
    QTest::newRow("an unknown name in an expression")
        << "ln(i0/itrns)" << true << "no column is named \"itrns\" at 7; " + names << false;
    QTest::newRow("an expression cut short") << "ln(i0 /" << true << "" << false;
    QTest::newRow("a name before any file") << "ln(i0/itrans)" << false
                                            << "Looked up in the header of each file as it loads." << true;
}

// What the dialog says under a field: the command line's words for each mistake, with its place.
void TestCorrectScans::columnChecks()
{
    QFETCH(QString, text);
    QFETCH(bool, headerKnown);
    QFETCH(QString, message);
    QFETCH(bool, usable);

    ColumnNames names;
    if (headerKnown)
        QCOMPARE(ColumnNames::readFile(data + QStringLiteral("cu_metal_rt.xdi"), names), ColumnNames::FileStatus::Read);
    bool ok = !usable;
    const QString said = ColumnsDialog::check(text, names, headerKnown, &ok);
    QCOMPARE(ok, usable);
    if (message.isEmpty() && !usable) {
        // The parser's reason, with its place.
        QVERIFY2(said.contains(QLatin1String(" at ")), qPrintable(said));
        return;
    }
    QCOMPARE(said, message);
}

// File > Columns of the high-energy scan...: the header's columns listed, a mistake said as it is
// typed with OK waiting, and OK reads the scan again with the expression, shown in the chooser's
// tooltip, the status bar and the axis titles; changing the chooser goes back to its number.
void TestCorrectScans::columnsDialog()
{
    const QString low = data + QStringLiteral("cu_metal_10K.xdi");
    const QString high = data + QStringLiteral("cu_metal_rt.xdi");
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ScanBase &panel = *window.panel();
    const PanelDriver driver(panel);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    window.loadFiles({low, high});

    action(window, "actionColumnsHigh")->trigger();
    auto *dialog = window.findChild<ColumnsDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("columnList"));
    QCOMPARE(table->rowCount(), 4);
    const QStringList third{"2", "3", "itrans", ""};
    for (int column = 0; column < 4; ++column)
        QCOMPARE(table->item(2, column)->text(), third[column]);
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("eV"));
    auto *y = dialog->findChild<QLineEdit *>(QStringLiteral("yColumn"));
    QCOMPARE(y->text(), QStringLiteral("1"));
    QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    y->selectAll();
    QTest::keyClicks(y, QStringLiteral("ln(i0/itrns)"));
    QCOMPARE(dialog->message(1), QStringLiteral("no column is named \"itrns\" at 7; the file's header names 0 "
                                                "energy, 1 i0, 2 itrans, 3 mutrans"));
    QVERIFY(!ok->isEnabled());
    QTest::keyClick(y, Qt::Key_Backspace);
    QTest::keyClick(y, Qt::Key_Left);
    QTest::keyClick(y, Qt::Key_Left);
    QTest::keyClicks(y, QStringLiteral("a"));
    QTest::keyClick(y, Qt::Key_End);
    QTest::keyClicks(y, QStringLiteral(")"));
    QCOMPARE(y->text(), QStringLiteral("ln(i0/itrans)"));
    QCOMPARE(dialog->message(1), QString());
    QVERIFY(ok->isEnabled());
    ok->click();

    const Points expected = pointsOf(high, QStringLiteral("0"), QStringLiteral("ln(i0/itrans)"));
    QCOMPARE(expected.size(), 408);
    QCOMPARE(panel.scanSet(1).points, expected);
    QCOMPARE(driver.chooser(1, 1)->value(), 1);
    QVERIFY(driver.chooser(1, 1)->toolTip().endsWith(
        QStringLiteral("Read as ln(i0/itrans) until this chooser is changed.")));
    auto *sources = window.findChild<StatusLine *>(QStringLiteral("scanSources"));
    QVERIFY(sources && sources->isVisible());
    QCOMPARE(sources->text().brief, QStringLiteral("High-energy Y: ln(i0/itrans)"));
    QCOMPARE(FigureTitles::of(panel.scanOrigin(0), panel.scanOrigin(1), false).yTitle,
             QStringLiteral("mutrans / ln(i0/itrans)"));

    // The next load reads the same columns; a chooser changed by hand reads its number again.
    driver.load(1, high);
    QCOMPARE(panel.scanSet(1).points, expected + expected);
    driver.chooser(1, 1)->setValue(3);
    QCOMPARE(panel.columnText(1, 1), QStringLiteral("3"));
    QVERIFY(!sources->isVisible());
    QVERIFY(!driver.chooser(1, 1)->toolTip().contains(QLatin1String("ln(")));
    driver.load(1, high);
    QCOMPARE(FigureTitles::axis(panel.scanOrigin(1), true), QStringLiteral("ln(i0/itrans) + mutrans"));
    QCOMPARE(panel.scanOrigin(1).files.size(), 3);
    QCOMPARE(panel.scanOrigin(1).name, QStringLiteral("cu_metal_rt.xdi"));
}

// A name is looked up in the header before the data, so a pipe, which gives its bytes once, is
// refused for it, and a file whose header lacks the name too; nothing changes.
void TestCorrectScans::namesNeedAFile()
{
    ScanBase panel(nullptr);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QVERIFY(panel.setColumns(0, QString(), QStringLiteral("mutrans")));
    QVERIFY(!panel.setColumns(0, QString(), QStringLiteral("ln( i0")));
    QCOMPARE(panel.columnText(0, 1), QStringLiteral("mutrans"));
    PanelDriver(panel).load(0, path(QStringLiteral("low.dat")));
    QVERIFY(!panel.scanSet(0).loaded);
    QCOMPARE(panel.status()->failure()->problem, PanelStatus::Problem::Columns);
    QCOMPARE(panel.status()->failure()->reason,
             QStringLiteral("no column is named \"mutrans\": the file's header names no columns"));
#if MARLOVEX_PLATFORM(UNIX)
    const QString pipe = path(QStringLiteral("names.fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    PanelDriver(panel).load(0, pipe);
    QVERIFY(!panel.scanSet(0).loaded);
    QCOMPARE(panel.status()->failure()->problem, PanelStatus::Problem::Columns);
    QVERIFY(panel.status()->failure()->reason.contains(QLatin1String("read twice")));
#endif
}

// The column choosers' own context menu leads to the same dialog.
void TestCorrectScans::chooserMenu()
{
    ScanBase panel(nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSpinBox *chooser = PanelDriver(panel).chooser(1, 0);
    QStringList entries;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *item : menu->actions())
            entries << item->text();
        if (QAction *entry = menu->findChild<QAction *>(QStringLiteral("actionChooserColumns")))
            entry->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, chooser->rect().center(), chooser->mapToGlobal(chooser->rect().center()));
    QCoreApplication::sendEvent(chooser, &event);
    QVERIFY2(!entries.filter(QRegularExpression(QStringLiteral("^&Copy"))).isEmpty(), qPrintable(entries.join(',')));
    QCOMPARE(entries.constLast(), QStringLiteral("Columns of the high-energy scan..."));
    QTRY_VERIFY(panel.findChild<ColumnsDialog *>());
    QCOMPARE(panel.findChild<ColumnsDialog *>()->windowTitle(), QStringLiteral("Columns of the high-energy scan"));
}

void TestCorrectScans::axisTitles_data()
{
    QTest::addColumn<QStringList>("ys"); // each file's Y: a column number or an expression
    QTest::addColumn<QString>("title");

    QTest::newRow("one file") << QStringList{"3"} << "mutrans";
    QTest::newRow("one column twice") << QStringList{"3", "3"} << "mutrans";
    QTest::newRow("two columns") << QStringList{"3", "1"} << "mutrans + i0";
    QTest::newRow("a column and an expression") << QStringList{"1", "ln(i0/itrans)"} << "i0 + ln(i0/itrans)";
    QTest::newRow("three") << QStringList{"1", "2", "3", "1"} << "i0 + itrans + mutrans";
    QTest::newRow("more") << QStringList{"1", "2", "3", "ln(i0/itrans)"} << "mixed columns";
    QTest::newRow("a column the header does not name") << QStringList{"3", "7"} << "mutrans + column 7";
}

// A scan's axis title names every column its files were read with, each once.
void TestCorrectScans::axisTitles()
{
    QFETCH(QStringList, ys);
    QFETCH(QString, title);

    ScanOrigin origin;
    ColumnNames names;
    QCOMPARE(ColumnNames::readFile(data + QStringLiteral("cu_metal_rt.xdi"), names), ColumnNames::FileStatus::Read);
    for (const QString &y : ys) {
        ScanOrigin::Reading reading;
        reading.names = names;
        bool number = false;
        reading.yColumn = y.toInt(&number);
        if (!number) {
            reading.yColumn = -1;
            reading.yExpression = y;
        }
        origin.readings << reading;
    }
    QCOMPARE(FigureTitles::axis(origin, true), title);
    QCOMPARE(FigureTitles::axis(origin, false), QStringLiteral("energy (eV)"));
}

// A name wider than its field shows its start and its end, the field's text and tooltip being
// the whole name; a name that fits is drawn as any line edit draws it.
void TestCorrectScans::longNames()
{
    const QString deep = path(QStringLiteral("a-folder-with-a-long-name/another-folder-with-a-long-name"));
    QVERIFY(QDir().mkpath(deep));
    const QString longName = dir.write(QStringLiteral("a-folder-with-a-long-name/another-folder-with-a-long-name/"
                                                      "the-scan.dat"),
                                       "1 2\n");
    ScanBase panel(nullptr);
    panel.resize(800, 400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QLineEdit *field = PanelDriver(panel).fileField(0);
    auto *elider = field->findChild<ElidedName *>();
    QVERIFY(elider);
    QVERIFY(field->toolTip().isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    PanelDriver(panel).load(0, QStringLiteral("short.dat"));
    QVERIFY(!elider->elided());
    QLineEdit plain;
    plain.setReadOnly(true);
    plain.setText(field->text());
    plain.resize(field->size());
    const auto image = [](QWidget *widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QCOMPARE(image(field), image(&plain));

    PanelDriver(panel).load(0, longName);
    QCOMPARE(field->text(), longName);
    QCOMPARE(field->toolTip(), longName);
    // Room for the file's name and a good part of its folder: the start, then the name.
    const QFontMetrics metrics = field->fontMetrics();
    field->setFixedWidth(metrics.horizontalAdvance(longName.left(20) + QStringLiteral("/the-scan.dat")) + 16);
    QVERIFY(elider->elided());
    QString shown = elider->shownText();
    QVERIFY2(shown.endsWith(QChar(0x2026) + QStringLiteral("/the-scan.dat")) && shown.startsWith(longName.left(8)),
             qPrintable(shown));
    // Too little room for both: the middle of the whole goes.
    field->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("/the-scan.dat")) + 10);
    shown = elider->shownText();
    QVERIFY2(shown.contains(QChar(0x2026)) && shown.startsWith(longName.left(1)) && shown.endsWith(QLatin1String("dat")),
             qPrintable(shown));
    plain.setText(longName);
    plain.resize(field->size());
    QCOMPARE(image(field).size(), image(&plain).size());
    QVERIFY(image(field) != image(&plain));
}

MARLOVEX_TEST_MAIN(TestCorrectScans)
#include "tst_correctscans.moc"
