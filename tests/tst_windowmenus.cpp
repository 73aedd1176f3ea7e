#include "support/TestMain.h"
#include "app/ExportDialog.h"
#include "app/ExportJob.h"
#include "app/FigureExport.h"
#include "app/MainWindow.h"
#include "app/StartupOptions.h"
#include "plot/view/ScanView.h"
#include "ratio/MinDenominator.h"
#include "scan/PointMessages.h"
#include "scan/panel/LoadProgress.h"
#include "scan/panel/ScanBase.h"
#include "support/ImageDifference.h"
#include "support/JapaneseCatalogue.h"
#include "support/LoadDriver.h"
#include "support/MessageCapture.h"
#include "support/PanelDriver.h"
#include "support/PointDifference.h"
#include "support/ProgramRun.h"
#include "support/ScanFiles.h"
#include "support/SvgContent.h"
#include "support/SyntheticScan.h"
#include "support/UnixOnly.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextLayout>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// What the window offers around its panel: files named on the command line and dropped on the
// panel load as if chosen in its dialogs; the File menu opens the same dialogs, exports the figure
// marlovex-ratio makes of the same scans, opens an independent window and quits; Help tells the
// version, the licence and where the manual is. Loads of two windows take turns.

namespace {

using Points = QVector<QPointF>;

const QString data = QStringLiteral(MARLOVEX_TEST_DATA "/");
const QString examples = QStringLiteral(MARLOVEX_SOURCE_DIR "/examples/");

QAction *action(const QWidget &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

// Drags the files over the panel's widget named target and drops them there, as the toolkit
// hands a drag to the widget under the pointer that takes drops, or else to its nearest ancestor
// that does. Returns whether the drop was taken.
bool dropOn(ScanBase &panel, const QString &target, const QList<QUrl> &urls)
{
    auto *named = panel.findChild<QWidget *>(target);
    if (!named)
        return false;
    QPoint at = named->mapTo(&panel, named->rect().center());
    QWidget *receiver = panel.childAt(at);
    if (!receiver)
        receiver = &panel;
    QPoint pos = receiver->mapFrom(&panel, at);
    while (receiver != &panel && !receiver->acceptDrops()) {
        pos = receiver->mapToParent(pos);
        receiver = receiver->parentWidget();
    }
    QMimeData mime;
    mime.setUrls(urls);
    mime.setText(urls.isEmpty() ? QString() : urls.first().toString());
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &move);
    if (enter.isAccepted() != move.isAccepted())
        return false;
    QDropEvent drop(pos, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &drop);
    return drop.isAccepted() && enter.isAccepted();
}

// A window with a pair loaded: the real Cu pair, the high scan's Y its mutrans, as marlovex-ratio
// --high-y 3 reads it; or the Fe-like pair of metal over oxide, each Y the file's second column.
struct PairWindow
{
    explicit PairWindow(bool fe = false)
        : low(data + (fe ? QStringLiteral("fe_like_metal.xdi") : QStringLiteral("cu_metal_10K.xdi")))
        , high(data + (fe ? QStringLiteral("fe_like_oxide.xdi") : QStringLiteral("cu_metal_rt.xdi")))
        , highY(fe ? 1 : 3)
    {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        PanelDriver(*window.panel()).setColumns({0, 1, 0, highY});
        window.loadFiles({low, high});
        QLoggingCategory::setFilterRules(QString());
    }

    const QString low;
    const QString high;
    const int highY;
    MainWindow window;
};

// Sets the Export dialog's fields, each "name=value": a line's text, a list's index (the preset's as
// if chosen), a number, a box ticked by 1.
bool setFields(QWidget &dialog, const QStringList &fields)
{
    for (const QString &field : fields) {
        const QString name = field.section(QLatin1Char('='), 0, 0);
        const QString value = field.section(QLatin1Char('='), 1);
        QWidget *widget = dialog.findChild<QWidget *>(name);
        if (auto *line = qobject_cast<QLineEdit *>(widget)) {
            line->setText(value);
        } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
            list->setCurrentIndex(value.toInt());
            if (name == QLatin1String("preset"))
                emit list->activated(value.toInt());
        } else if (auto *number = qobject_cast<QDoubleSpinBox *>(widget)) {
            number->setValue(value.toDouble());
        } else if (auto *whole = qobject_cast<QSpinBox *>(widget)) {
            whole->setValue(value.toInt());
        } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
            box->setChecked(value == QLatin1String("1"));
        } else {
            qWarning("no field %s", qPrintable(name));
            return false;
        }
    }
    return true;
}

// File > Export figure... opens the Export dialog, whose Export... asks for the file: the save
// dialog it shows.
QFileDialog *exportFileDialog(QWidget &window)
{
    action(window, "actionExport")->trigger();
    ExportDialog *options = nullptr;
    if (!QTest::qWaitFor([&] { return (options = window.findChild<ExportDialog *>()) && options->isVisible(); }))
        return nullptr;
    options->findChild<QPushButton *>(QStringLiteral("export"))->click();
    QFileDialog *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = options->findChild<QFileDialog *>()) && dialog->isVisible(); }))
        return nullptr;
    return dialog;
}

} // namespace

class TestWindowMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void menus_data();
    void menus();
    void fileArguments_data();
    void fileArguments();
    void commandLineFiles();
    void drops_data();
    void drops();
    void exportFormats_data();
    void exportFormats();
    void exportRefused_data();
    void exportRefused();
    void exportFailureShown();
    void exportNeverWaits_data();
    void exportNeverWaits();
    void exportDialogAsCommandLine_data();
    void exportDialogAsCommandLine();
    void exportDialogFields_data();
    void exportDialogFields();
    void exportDialogKeepsValues();
    void exportTable();
    void copyResult();
    void newWindow_data();
    void newWindow();
    void windowsTakeTurns_data();
    void windowsTakeTurns();
    void about_data();
    void about();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    // The window with the small pair low.dat over high.dat loaded, without their points'
    // messages, shown.
    bool showLoaded(MainWindow &window) const
    {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        window.loadFiles({path("low.dat"), path("high.dat")});
        QLoggingCategory::setFilterRules(QString());
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    ScanFixtures dir;
};

void TestWindowMenus::initTestCase()
{
    QVERIFY(dir.isValid());
    dir.write(QStringLiteral("low.dat"), "1 10\n2 20\n3 30\n");
    dir.write(QStringLiteral("high.dat"), "1 5\n2 4\n3 5\n");
    QVERIFY(SyntheticScan(40000).write(path(QStringLiteral("long.dat"))));
    LoadProgress::setTimes(0, 0);
}

void TestWindowMenus::cleanup()
{
    // A test that silenced the per-point messages leaves them on for the next one.
    QLoggingCategory::setFilterRules(QString());
}

void TestWindowMenus::menus_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QStringList>("titles"); // the menus, then the File menu's actions

    QTest::newRow("English") << false
                             << QStringList{"&File", "&Edit", "&View", "&Help", "Open &low-energy scan...",
                                            "Open &high-energy scan...", "Replace lo&w-energy scan...",
                                            "Replace hi&gh-energy scan...", "&Reload scans", "&Clear scans",
                                            "Col&umns of the low-energy scan...", "Colu&mns of the high-energy scan...",
                                            "&Follow growing files", "&Export figure...", "Export &table...",
                                            "&New window", "&Quit"};
    QTest::newRow("Japanese") << true
                              << QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "ヘルプ(&H)",
                                             "低エネルギースキャンを開く(&L)...", "高エネルギースキャンを開く(&H)...",
                                             "低エネルギースキャンを置き換える(&W)...", "高エネルギースキャンを置き換える(&G)...",
                                             "スキャンを読み直す(&R)", "スキャンを消去(&C)", "低エネルギースキャンの列(&U)...",
                                             "高エネルギースキャンの列(&M)...", "増えるファイルを追う(&F)",
                                             "図を書き出す(&E)...", "表を書き出す(&T)...", "新しいウィンドウ(&N)", "終了(&Q)"};
}

// The menus in the window's language, with the standard shortcuts and a tooltip on every action;
// the Open actions show the Load buttons' dialogs; Export waits for both scans.
void TestWindowMenus::menus()
{
    QFETCH(bool, japanese);
    QFETCH(QStringList, titles);

    std::unique_ptr<JapaneseCatalogue> catalogue;
    if (japanese)
        catalogue = std::make_unique<JapaneseCatalogue>();
    MainWindow window;
    QStringList got;
    for (QAction *menu : window.menuBar()->actions())
        got << menu->text();
    QMenu *file = window.menuBar()->actions().first()->menu();
    for (QAction *item : file->actions()) {
        if (!item->isSeparator()) {
            got << item->text();
            QVERIFY2(!item->toolTip().isEmpty() && item->toolTip() != item->text(), qPrintable(item->text()));
        }
    }
    QCOMPARE(got, titles);
    QCOMPARE(action(window, "actionOpenLow")->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(action(window, "actionNewWindow")->shortcut(), QKeySequence(QKeySequence::New));
    QCOMPARE(action(window, "actionQuit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    for (const QKeySequence &keys : QKeySequence::keyBindings(QKeySequence::Quit))
        QVERIFY(action(window, "actionQuit")->shortcuts().contains(keys));

    ScanBase *panel = window.panel();
    action(window, "actionOpenHigh")->trigger();
    QVERIFY(panel->fileDialog(1)->isVisible());
    QVERIFY(!panel->fileDialog(0)->isVisible());
    action(window, "actionOpenLow")->trigger();
    QVERIFY(panel->fileDialog(0)->isVisible());
    panel->fileDialog(0)->hide();
    panel->fileDialog(1)->hide();

    QCOMPARE(action(window, "actionCopyResult")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    const char *waiting[] = {"actionExport", "actionExportTable", "actionCopyResult"};
    for (const char *name : waiting)
        QVERIFY2(!action(window, name)->isEnabled(), name);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    window.loadFiles({path("low.dat")});
    for (const char *name : waiting)
        QVERIFY2(!action(window, name)->isEnabled(), name);
    window.loadFiles({path("low.dat"), path("high.dat")});
    for (const char *name : waiting)
        QVERIFY2(action(window, name)->isEnabled(), name);
    QLoggingCategory::setFilterRules(QString());
}

void TestWindowMenus::fileArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("unknown");

    const QStringList none;
    QTest::newRow("none") << QStringList{"marlovex"} << none << none;
    QTest::newRow("language only") << QStringList{"marlovex", "-e"} << none << none;
    QTest::newRow("two files around the language")
        << QStringList{"marlovex", "low.dat", "-j", "high.dat", "-e"} << QStringList{"low.dat", "high.dat"} << none;
    QTest::newRow("a mistyped option is no name")
        << QStringList{"marlovex", "-E", "low.dat", "--jp", "-x"} << QStringList{"low.dat"}
        << QStringList{"-E", "--jp", "-x"};
    QTest::newRow("-- ends the options") << QStringList{"marlovex", "-x", "--", "-E", "--", "-e"}
                                         << QStringList{"-E", "--", "-e"} << QStringList{"-x"};
    QTest::newRow("- is a name") << QStringList{"marlovex", "-", "high.dat"} << QStringList{"-", "high.dat"} << none;
    QTest::newRow("three") << QStringList{"marlovex", "a", "b", "c"} << QStringList{"a", "b", "c"} << none;
}

// What the window loads of its command line, once Qt has taken its own options out (which the
// real window's test runs with -style and -platform).
void TestWindowMenus::fileArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QFETCH(QStringList, unknown);
    const StartupArguments given = startupArguments(arguments);
    QCOMPARE(given.files, files);
    QCOMPARE(given.unknownOptions, unknown);
}

// Files named on the command line load exactly as chosen in the two dialogs: the names in the
// name fields, the columns from the choosers, the same points and the same messages.
void TestWindowMenus::commandLineFiles()
{
    const QString low = data + QStringLiteral("cu_metal_10K.xdi");
    const QString high = data + QStringLiteral("cu_metal_rt.xdi");
    const QList<int> columns{0, 1, 0, 3};

    MessageCapture chosenLog;
    ScanBase chosen(nullptr);
    PanelDriver(chosen).setColumns(columns);
    PanelDriver(chosen).loadBoth(low, high);
    const QStringList chosenMessages = chosenLog.texts(QtDebugMsg);
    QCOMPARE(chosenMessages.size(), 612 + 408);

    MessageCapture log;
    MainWindow window;
    const PanelDriver driver(*window.panel());
    driver.setColumns(columns);
    window.loadFiles({low, high});
    QCOMPARE(log.texts(QtDebugMsg), chosenMessages);
    for (int fno = 0; fno < 2; ++fno) {
        QCOMPARE(driver.fileField(fno)->text(), fno == 0 ? low : high);
        const QString diff = pointDifference(chosen.scanSet(fno).points, window.panel()->scanSet(fno).points);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    driver.view()->repaint();
    QCOMPARE(driver.labels(), QStringList({"72", "8964.07", "8986"}));
    QCOMPARE(PanelDriver(chosen).repaintedLabels(), driver.labels());
}

void TestWindowMenus::drops_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("files"); // in the fixtures' folder; "http:..." a remote one
    QTest::addColumn<QList<int>>("scans"); // where each file loads; empty: refused

    const QStringList one{"low.dat"};
    const QStringList two{"low.dat", "high.dat"};
    for (const char *widget : {"label", "File1", "Load1", "Col11", "Col12"})
        QTest::addRow("one file on %s", widget) << widget << one << QList<int>{0};
    for (const char *widget : {"label_2", "File2", "Load2", "Col21", "Col22"})
        QTest::addRow("one file on %s", widget) << widget << one << QList<int>{1};
    for (const char *widget : {"View", "MaxP", "MaxX2"})
        QTest::addRow("one file on %s: refused", widget) << widget << one << QList<int>();
    for (const char *widget : {"File2", "View", "MaxX1"})
        QTest::addRow("two files on %s", widget) << widget << two << QList<int>{0, 1};
    QTest::newRow("three files: refused") << "File1" << QStringList{"low.dat", "high.dat", "low.dat"} << QList<int>();
    QTest::newRow("a remote file: refused") << "File1" << QStringList{"http://example.invalid/low.dat"}
                                            << QList<int>();
}

// A file dropped on one scan's part of the panel loads into that scan, two files load low, then
// high, through the same load as the dialogs; what else is dropped changes nothing, and no drop
// puts text into a name field or a column chooser.
void TestWindowMenus::drops()
{
    QFETCH(QString, target);
    QFETCH(QStringList, files);
    QFETCH(QList<int>, scans);

    MessageCapture log;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ScanBase &panel = *window.panel();
    const PanelDriver driver(panel);
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << (file.startsWith(QLatin1String("http:")) ? QUrl(file) : QUrl::fromLocalFile(path(file)));

    QCOMPARE(dropOn(panel, target, urls), !scans.isEmpty());
    // The loads run once the drop has returned.
    QCoreApplication::processEvents();
    for (int fno = 0; fno < 2; ++fno) {
        const int index = int(scans.indexOf(fno));
        const bool loaded = index >= 0;
        QCOMPARE(panel.scanSet(fno).loaded, loaded);
        QCOMPARE(driver.fileField(fno)->text(), loaded ? path(files[index]) : QString());
        if (loaded)
            QCOMPARE(panel.scanSet(fno).points, readScanFilePoints(path(files[index]), 0, 1));
    }
    QCOMPARE(driver.chooser(0, 0)->value(), 0);
    QCOMPARE(driver.chooser(0, 1)->value(), 1);
    QCOMPARE(driver.chooser(1, 0)->value(), 0);
    QCOMPARE(driver.chooser(1, 1)->value(), 1);
    // Two files: the low-energy scan's messages first.
    if (scans.size() == 2)
        QCOMPARE(log.texts(QtDebugMsg), messagesOf(panel.scanSet(0).points) + messagesOf(panel.scanSet(1).points));
}

void TestWindowMenus::exportFormats_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("PNG") << "figure.png";
    QTest::newRow("SVG") << "figure.svg";
    QTest::newRow("PDF") << "figure.pdf";
    QTest::newRow("PDF, extension in capitals") << "figure.PDF";
}

// The exported figure is the one marlovex-ratio --plot FILE --decorate makes of the same scans
// and columns, titles from the headers included: the same PNG pixels, the same SVG, a PDF with
// the same page and text.
void TestWindowMenus::exportFormats()
{
    QFETCH(QString, name);
#ifndef MARLOVEX_RATIO_PROGRAM
    QSKIP("needs marlovex-ratio");
#else
    PairWindow cu;
    const QString &low = cu.low;
    const QString &high = cu.high;
    MainWindow &window = cu.window;
    const QString exported = path(QStringLiteral("window-") + name);
    QCOMPARE(window.exportFigure(exported), QString());

    const QString written = path(QStringLiteral("cli-") + name);
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    const ProgramRun run = runProgram(process, QStringLiteral(MARLOVEX_RATIO_PROGRAM),
                                      {"--quiet", "--plot", written, "--decorate", "--high-y", "3", low, high});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.outText(), QStringLiteral("72\t8964.07\t8986\n"));

    const QByteArray ours = readWholeFile(exported);
    const QByteArray theirs = readWholeFile(written);
    if (name.endsWith(QLatin1String(".png"))) {
        const QImage image = QImage::fromData(ours, "png");
        QCOMPARE(image.size(), QSize(800, 600));
        const QString difference = firstDifference(image, QImage::fromData(theirs, "png"));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    } else if (name.endsWith(QLatin1String(".svg"))) {
        const SvgContent svg = readSvg(ours);
        QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
        QCOMPARE(ours, theirs);
    } else {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed (Debian: poppler-utils; scripts/deps test installs it)");
        QVERIFY(ours.startsWith("%PDF-"));
        QStringList texts;
        for (const QString &file : {exported, written}) {
            QProcess reader;
            const ProgramRun text = runProgram(reader, pdftotext, {"-layout", file, "-"});
            QCOMPARE(text.status, 0);
            texts << text.outText();
        }
        QVERIFY2(texts[0].contains(QStringLiteral("low: cu_metal_10K.xdi")), qPrintable(texts[0]));
        QCOMPARE(texts[0], texts[1]);
    }
#endif
}

void TestWindowMenus::exportRefused_data()
{
    QTest::addColumn<QString>("name"); // in the fixtures' folder; "@low" the low scan's file
    QTest::addColumn<bool>("bothLoaded");
    QTest::addColumn<QString>("message");

    QTest::newRow("only one scan") << "figure.png" << false
                                   << "There is no figure to export yet: load both scans first.";
    QTest::newRow("no known extension")
        << "figure.eps" << true
        << "Cannot export to \"%DIR%/figure.eps\": the name must end in .png, .svg or .pdf, which chooses the format.";
    QTest::newRow("a folder that does not exist")
        << "none/figure.png" << true << "Cannot write \"%DIR%/none/figure.png\": No such file or directory.";
    QTest::newRow("the low scan's file, by another name")
        << "@low" << true
        << "Cannot export to \"%DIR%/low-link.png\": it is the low-energy scan's file \"%DIR%/low.png\", which is "
           "never written over.";
}

// An export that cannot be written says why, and leaves every file as it was.
void TestWindowMenus::exportRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, bothLoaded);
    QFETCH(QString, message);

    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    // A scan file whose name ends in .png, and a second name of it.
    dir.write(QStringLiteral("low.png"), "1 10\n2 20\n3 30\n");
    QFile::remove(path("low-link.png"));
    QVERIFY(QFile::link(path("low.png"), path("low-link.png")));
    MainWindow window;
    window.loadFiles(bothLoaded ? QStringList{path("low.png"), path("high.dat")} : QStringList{path("low.png")});
    QLoggingCategory::setFilterRules(QString());

    const QString target = name == QLatin1String("@low") ? path("low-link.png") : path(name);
    QCOMPARE(window.exportFigure(target), QString(message).replace(QLatin1String("%DIR%"), dir.path()));
    QCOMPARE(readWholeFile(path("low.png")), QByteArray("1 10\n2 20\n3 30\n"));
    if (name != QLatin1String("@low"))
        QVERIFY(!QFile::exists(target));
}

// Through the menu and its dialog, a failed export shows a message box with the reason.
void TestWindowMenus::exportFailureShown()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.loadFiles({path("low.dat"), path("high.dat")});
    QLoggingCategory::setFilterRules(QString());

    QFileDialog *dialog = exportFileDialog(window);
    QVERIFY(dialog);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    chooseInDialog(dialog, path("figure.txt"));
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = window.findChild<QMessageBox *>(QStringLiteral("exportFailure"))) && box->isVisible());
    QVERIFY2(box->text().contains(QLatin1String(".png, .svg or .pdf")), qPrintable(box->text()));
    box->accept();

    // A good name writes the file, and the status bar says so.
    QVERIFY((dialog = exportFileDialog(window)));
    chooseInDialog(dialog, path("figure.svg"));
    QTRY_VERIFY(QFile::exists(path("figure.svg")));
    QVERIFY(readSvg(readWholeFile(path("figure.svg"))).error.isEmpty());
    // Written on a thread of its own, whose end the window then shows.
    QTRY_VERIFY(window.statusBar()->currentMessage().contains(path("figure.svg")));
}

void TestWindowMenus::exportNeverWaits_data()
{
    QTest::addColumn<QString>("reader"); // of the FIFO: none; one that takes nothing, then "cancel",
                                         // "reads" or the window "closed"

    QTest::newRow("a FIFO that no program reads") << "none";
    QTest::newRow("a reader that takes nothing, Cancel") << "cancel";
    QTest::newRow("a reader that takes nothing, then all") << "reads";
    QTest::newRow("the window closed meanwhile") << "closed";
}

// Export onto a FIFO never holds the window: without a reader it is refused at once; with a
// reader that takes its time, a progress dialog shows while the window goes on handling its
// events and Export waits its turn, Cancel ends the write, a reader that takes it gets the whole
// figure, and a window closed meanwhile goes without waiting for the reader.
void TestWindowMenus::exportNeverWaits()
{
#if !MARLOVEX_PLATFORM(UNIX)
    QSKIP("Unix only: FIFOs, which Export opens without waiting");
#else
    QFETCH(QString, reader);

    const QString fifo = path(QStringLiteral("pipe.png"));
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ExportJob::setShowDelay(0);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->loadFiles({path("low.dat"), path("high.dat")});
    QLoggingCategory::setFilterRules(QString());
    int readEnd = -1;
    if (reader != QLatin1String("none")) {
        readEnd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(readEnd >= 0);
#ifdef F_SETPIPE_SZ
        ::fcntl(readEnd, F_SETPIPE_SZ, 4096); // so that the figure cannot fit in the pipe
#endif
    }
    const auto closeReader = qScopeGuard([&readEnd] {
        if (readEnd >= 0)
            ::close(readEnd);
    });

    QFileDialog *dialog = exportFileDialog(*window);
    QVERIFY(dialog);
    // The dialog asks whether to replace the FIFO that is there: yes.
    const std::function<void(int)> confirm = [&confirm](int tries) {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
        else if (tries > 0)
            QTimer::singleShot(10, [&confirm, tries] { confirm(tries - 1); });
    };
    confirm(500);
    chooseInDialog(dialog, fifo);
    if (reader == QLatin1String("none")) {
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = window->findChild<QMessageBox *>(QStringLiteral("exportFailure"))) && box->isVisible());
        QCOMPARE(box->text(),
                 QStringLiteral("Cannot write \"%1\": it is a named pipe that no program reads from.").arg(fifo));
        QVERIFY(action(*window, "actionExport")->isEnabled());
        return;
    }
    QProgressDialog *progress = nullptr;
    QTRY_VERIFY((progress = window->findChild<QProgressDialog *>(QStringLiteral("exportProgress")))
                && progress->isVisible());
    QVERIFY(progress->labelText().contains(fifo));
    QVERIFY(!action(*window, "actionExport")->isEnabled());
    bool answered = false;
    QTimer::singleShot(0, window.get(), [&answered] { answered = true; });
    QTRY_VERIFY(answered);

    if (reader == QLatin1String("cancel")) {
        auto *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        cancel->click();
        QTRY_VERIFY(!window->findChild<QProgressDialog *>(QStringLiteral("exportProgress")));
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("The export to \"%1\" was canceled.").arg(fifo));
        QVERIFY(!window->findChild<QMessageBox *>(QStringLiteral("exportFailure")));
        QVERIFY(action(*window, "actionExport")->isEnabled());
    } else if (reader == QLatin1String("reads")) {
        QString why;
        const QByteArray figure =
            FigureExport::render(*window->panel(), FigureFormat::Id::Png, FigureExport::exportSize, &why);
        QVERIFY2(!figure.isEmpty(), qPrintable(why));
        QByteArray got;
        const auto drain = [&] {
            char block[4096];
            for (ssize_t n; (n = ::read(readEnd, block, sizeof block)) > 0;)
                got.append(block, int(n));
            return window->statusBar()->currentMessage().startsWith(QLatin1String("Figure written to"));
        };
        QTRY_VERIFY(drain());
        drain();
        QCOMPARE(got, figure);
        QVERIFY(action(*window, "actionExport")->isEnabled());
    } else {
        window.reset();
    }
#endif
}

void TestWindowMenus::newWindow_data()
{
    QTest::addColumn<bool>("closedWhileLoading");

    QTest::newRow("closed when done") << false;
    QTest::newRow("closed during a load") << true;
}

// New window opens an independent window: its own panel, scans and dialogs. Closed, it goes, once
// its load, if one runs, has ended; the first window stays as it was.
void TestWindowMenus::newWindow()
{
    QFETCH(bool, closedWhileLoading);

    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    MainWindow first;
    first.show();
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    action(first, "actionNewWindow")->trigger();
    QPointer<MainWindow> second;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!before.contains(widget) && qobject_cast<MainWindow *>(widget))
            second = static_cast<MainWindow *>(widget);
    }
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QVERIFY(second->panel() != first.panel());
    QVERIFY(second->panel()->fileDialog(0) != first.panel()->fileDialog(0));

    if (closedWhileLoading) {
        bool closed = false;
        DuringLoad closing(second, [&](int, QProgressDialog *dialog) {
            if (dialog && !closed && second) {
                closed = true;
                second->close();
            }
        });
        second->loadFiles({path("long.dat"), path("high.dat")});
        QVERIFY(closed);
        // The load ended as canceled; the scan waiting behind it never loaded.
        if (second) {
            QVERIFY(!second->panel()->scanSet(0).loaded);
            QVERIFY(!second->panel()->scanSet(1).loaded);
        }
    } else {
        second->loadFiles({path("low.dat"), path("high.dat")});
        QVERIFY(second->panel()->scanSet(1).loaded);
        second->close();
    }
    QTRY_VERIFY(second.isNull());
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(first.isVisible());
    QVERIFY(!first.panel()->scanSet(0).loaded);
    QVERIFY(!first.panel()->scanSet(1).loaded);
}

void TestWindowMenus::windowsTakeTurns_data()
{
    QTest::addColumn<bool>("firstClosed");

    QTest::newRow("both stay") << false;
    QTest::newRow("the loading one closed by the window manager") << true;
}

// A load asked for in one window while another window loads waits until that load has ended,
// so that neither window's messages are cut into by the other's. The window manager's close of
// the loading window, which its progress dialog blocks, closes that window and ends its load as
// Cancel does there; the other window's loads then run as they would have.
void TestWindowMenus::windowsTakeTurns()
{
    QFETCH(bool, firstClosed);

    MainWindow one;
    MainWindow two;
    one.show();
    two.show();
    bool asked = false;
    bool waited = false;
    bool closeTaken = false;
    MessageCapture log;
    {
        DuringLoad driving(&one, [&](int, QProgressDialog *dialog) {
            if (asked || !dialog || !dialog->labelText().startsWith(QLatin1String("Reading ")))
                return;
            asked = true;
            PanelDriver(*two.panel()).load(0, path("low.dat"));
            two.panel()->requestLoad(path("high.dat"), 1);
            waited = !two.panel()->scanSet(0).loaded && two.panel()->waitingLoads() == 2;
            if (firstClosed)
                closeTaken = sendWindowManagerClose(&one);
        });
        one.loadFiles({path("long.dat")});
    }
    QVERIFY(asked);
    QVERIFY(waited);
    QCOMPARE(closeTaken, firstClosed);
    QCOMPARE(one.isVisible(), !firstClosed);
    // Ended while reading, the load kept nothing.
    QCOMPARE(one.panel()->scanSet(0).loaded, !firstClosed);
    QTRY_VERIFY(two.panel()->scanSet(1).loaded);
    QVERIFY(two.isVisible());
    QCOMPARE(PanelDriver(*two.panel()).fileField(0)->text(), path("low.dat"));
    QVERIFY(log.texts(QtDebugMsg)
            == messagesOf(one.panel()->scanSet(0).points) + messagesOf(two.panel()->scanSet(0).points)
                + messagesOf(two.panel()->scanSet(1).points));
}

void TestWindowMenus::about_data()
{
    QTest::addColumn<bool>("japanese");

    QTest::newRow("English") << false;
    QTest::newRow("Japanese") << true;
}

// Help > About tells the version, the licence and where the manual is, in either language, and
// never breaks a command or a path across two lines of the box.
void TestWindowMenus::about()
{
    QFETCH(bool, japanese);

    std::unique_ptr<JapaneseCatalogue> catalogue;
    if (japanese)
        catalogue = std::make_unique<JapaneseCatalogue>();
    MainWindow window;
    window.show();
    action(window, "actionAbout")->trigger();
    auto *box = window.findChild<QMessageBox *>(QStringLiteral("about"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    for (const char *part : {"Marlovex 0.", "MIT", "man marlovex", "/usr/share/doc/marlovex"})
        QVERIFY2(box->text().contains(QLatin1String(part)), part);
    QCOMPARE(box->text().contains(QString::fromUtf8("マニュアル")), japanese);

    // The lines the box's label shows: its text wrapped at its width, as a word-wrapped label
    // draws it.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label && label->wordWrap());
    const int width = label->contentsRect().width() - 2 * label->margin();
    QStringList lines;
    for (const QString &paragraph : label->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    const QString shown = lines.join(QLatin1Char('\n'));
    for (const char *whole : {"\nman marlovex\n", "\nman marlovex-ratio\n", "\n/usr/share/doc/marlovex"})
        QVERIFY2(shown.contains(QLatin1String(whole)), qPrintable(shown));
    box->accept();
}

void TestWindowMenus::exportDialogAsCommandLine_data()
{
    QTest::addColumn<QString>("name");        // the file; its suffix chooses the format
    QTest::addColumn<QStringList>("fields");  // the Export dialog's
    QTest::addColumn<QString>("bound");       // View > Minimum denominator; empty: none
    QTest::addColumn<bool>("pairByX");
    QTest::addColumn<QStringList>("options"); // the same figure asked of marlovex-ratio
    QTest::addColumn<bool>("fe");             // the Fe-like pair, not the Cu pair

    QTest::newRow("as it starts, PNG") << "start.png" << QStringList() << "" << false << QStringList() << false;
    // A title line's bold font would be a PDF's second, which the PDF writer puts in an order of
    // its own in every run: the title goes to the SVG.
    QTest::newRow("one journal column, grey, PDF")
        << "column.pdf" << QStringList{"preset=1", "markerLabel={x} eV ({ratio})", "style=1"} << "" << false
        << QStringList{"--size", "1050x788", "--dpi", "300", "--marker-label", "{x} eV ({ratio})", "--style", "grey"} << false;
    // A narrow X range, whose labels in full are long enough for a factor: the format shows.
    QTest::newRow("a narrow X range, labels in full, PNG")
        << "plain.png" << QStringList{"xLimits=8980:8981", "tickFormat=1"} << "" << false
        << QStringList{"--x-limits", "8980:8981", "--tick-format", "plain"} << false;
    QTest::newRow("titles, names, legend inside, sizes, ranges, log ratio axis, SVG")
        << "named.svg"
        << QStringList{"title=Cu K edge, 10 K / RT", "xLabel=E (eV)", "yLabel=absorption", "ratioLabel=10 K / RT",
                       "legend=2", "lowName=Cu 10 K",
                       "highName=Cu RT", "ratioName=ratio", "markerLabel=", "fontSize=11", "lineWidth=1.5",
                       "xLimits=8950:9100", "yLimits=:3.6", "ratioLimits=0.5:", "logRatio=1"}
        << "" << false
        << QStringList{"--title", "Cu K edge, 10 K / RT", "--x-label", "E (eV)", "--y-label", "absorption",
                       "--ratio-label", "10 K / RT", "--legend",
                       "inside", "--low-name", "Cu 10 K", "--high-name", "Cu RT", "--ratio-name", "ratio",
                       "--marker-label", "none", "--font-size", "11", "--line-width", "1.5", "--x-limits",
                       "8950:9100", "--y-limits", ":3.6", "--ratio-limits", "0.5:", "--log-ratio"} << false;
    QTest::newRow("in inches, by X, a minimum denominator, legend on top, SVG")
        << "inches.svg" << QStringList{"unit=1", "dpi=150", "width=5", "height=3", "legend=1"} << "5%" << true
        << QStringList{"--size", "750x450", "--dpi", "150", "--legend", "top", "--pair-by", "x", "--min-denominator",
                       "5%"} << false;
    // The Fe pair at a journal's column width, its small denominators left out.
    QTest::newRow("the Fe pair, one journal column, a minimum denominator, PDF")
        << "fe-column.pdf" << QStringList{"preset=1"} << "5%" << false
        << QStringList{"--size", "1050x788", "--dpi", "300", "--min-denominator", "5%"} << true;
}

// The Export dialog's figure is marlovex-ratio's with the same options, byte for byte (a PDF but
// for the moment it was made), written through the dialog's own Export... and its file dialog.
void TestWindowMenus::exportDialogAsCommandLine()
{
    QFETCH(QString, name);
    QFETCH(QStringList, fields);
    QFETCH(QString, bound);
    QFETCH(bool, pairByX);
    QFETCH(QStringList, options);
    QFETCH(bool, fe);
#ifndef MARLOVEX_RATIO_PROGRAM
    QSKIP("needs marlovex-ratio");
#else
    PairWindow pair(fe);
    MainWindow &window = pair.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QAction *>(QStringLiteral("actionPairByX"))->setChecked(pairByX);
    if (!bound.isEmpty())
        window.panel()->view()->setMinDenominator(MinDenominator::parse(bound));

    action(window, "actionExport")->trigger();
    ExportDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = window.findChild<ExportDialog *>()) && dialog->isVisible());
    dialog->findChild<QPushButton *>(QStringLiteral("defaults"))->click();
    QVERIFY(setFields(*dialog, fields));
    QCOMPARE(dialog->problem(), QString());
    const QString exported = path(QStringLiteral("dialog-") + name);
    QFile::remove(exported);
    dialog->chooseFile();
    QFileDialog *files = nullptr;
    QTRY_VERIFY((files = dialog->findChild<QFileDialog *>()) && files->isVisible());
    chooseInDialog(files, exported);
    QTRY_VERIFY(window.statusBar()->currentMessage().startsWith(QLatin1String("Figure written to")));

    const QString written = path(QStringLiteral("cli-") + name);
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    const ProgramRun run = runProgram(process, QStringLiteral(MARLOVEX_RATIO_PROGRAM),
                                      QStringList{"--quiet", "--plot", written, "--decorate", "--high-y",
                                                  QString::number(pair.highY)}
                                          + options + QStringList{pair.low, pair.high});
    QCOMPARE(run.status, 0);
    QByteArray ours = readWholeFile(exported);
    QByteArray theirs = readWholeFile(written);
    QVERIFY(!ours.isEmpty());
    if (name.endsWith(QLatin1String(".pdf"))) {
        ours = withoutCreationDate(ours);
        theirs = withoutCreationDate(theirs);
    }
    QVERIFY(ours == theirs);
#endif
}

void TestWindowMenus::exportDialogFields_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QSize>("size");  // of the figure; empty: none can be made
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("problem"); // the start of what the dialog says instead

    QTest::newRow("one journal column") << QStringList{"preset=1"} << QSize(1050, 788) << 300 << "";
    QTest::newRow("two journal columns") << QStringList{"preset=2"} << QSize(2100, 1575) << 300 << "";
    QTest::newRow("a slide") << QStringList{"preset=3"} << QSize(1920, 1080) << 192 << "";
    QTest::newRow("the view's size") << QStringList{"preset=4"} << QSize() << 96 << "";
    QTest::newRow("a column in pixels at 96 DPI")
        << QStringList{"preset=1", "unit=0", "dpi=96"} << QSize(1050, 788) << 96 << "";
    QTest::newRow("too small") << QStringList{"width=200", "height=150"} << QSize() << 96
                               << "200 x 150 pixels is too small for the figure at 96 DPI";
    QTest::newRow("a range that is none") << QStringList{"xLimits=9100:8950"} << QSize() << 96
                                          << "The X range \"9100:8950\" is no range";
    QTest::newRow("a logarithmic ratio axis from 0") << QStringList{"ratioLimits=0:10", "logRatio=1"} << QSize()
                                                     << 96 << "A logarithmic ratio axis has no place for 0";
}

// The size presets, inches at a resolution, and what no figure can be made of: Export waits for
// a figure, and the preview is the very image a PNG of the options holds.
void TestWindowMenus::exportDialogFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QSize, size);
    QFETCH(int, dpi);
    QFETCH(QString, problem);

    MainWindow window;
    QVERIFY(showLoaded(window));
    ExportDialog dialog(&window, *window.panel());
    dialog.restoreDefaults();
    QVERIFY(setFields(dialog, fields));
    auto *exportButton = dialog.findChild<QPushButton *>(QStringLiteral("export"));
    QVERIFY2(dialog.problem().left(problem.size()) == problem, qPrintable(dialog.problem()));
    QCOMPARE(exportButton->isEnabled(), problem.isEmpty());
    dialog.drawPreview();
    if (!problem.isEmpty()) {
        QVERIFY(dialog.preview().isNull());
        return;
    }
    const FigureOptions options = dialog.options();
    QCOMPARE(options.size, size.isEmpty() ? window.panel()->view()->size() : size);
    QCOMPARE(options.dpi, dpi);
    QString why;
    const QImage image = FigureExport::image(*window.panel(), options, &why);
    QVERIFY2(!image.isNull(), qPrintable(why));
    const QString difference = firstDifference(dialog.preview(), image);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// What the dialog was left with holds for the next one until the program ends, but for the
// ranges and the ratio's axis, which start as the view shows them.
void TestWindowMenus::exportDialogKeepsValues()
{
    MainWindow window;
    QVERIFY(showLoaded(window));
    {
        ExportDialog dialog(&window, *window.panel());
        QVERIFY(setFields(dialog, {"preset=2", "title=kept", "style=1", "xLimits=1:2", "logRatio=1"}));
        dialog.reject();
    }
    ExportDialog again(&window, *window.panel());
    const FigureOptions kept = again.options();
    QCOMPARE(kept.size, QSize(2100, 1575));
    QCOMPARE(kept.title, QStringLiteral("kept"));
    QCOMPARE(kept.style, FigureSettings::Style::Grey);
    QVERIFY(!std::isfinite(kept.xLimits.low) && !kept.logRatio);
    QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("preset"))->currentIndex(), 2);
    // Restore Defaults: marlovex-ratio's figure again, for this dialog and the next.
    again.findChild<QPushButton *>(QStringLiteral("defaults"))->click();
    QCOMPARE(again.options().size, FigureExport::exportSize);
    QCOMPARE(again.options().title, QString());
    again.reject();
    QCOMPARE(ExportDialog::startingOptions(*window.panel()->view()).size, FigureExport::exportSize);
}

// File > Export table... writes marlovex-ratio --table's file through the export's own job, and
// refuses a scan's file.
void TestWindowMenus::exportTable()
{
#ifndef MARLOVEX_RATIO_PROGRAM
    QSKIP("needs marlovex-ratio");
#else
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.exportTable(path("early.tsv")),
             QStringLiteral("There is no ratio to export yet: load both scans first."));
    window.loadFiles({path("low.dat"), path("high.dat")});
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(window.exportTable(path("low.dat")),
             QStringLiteral("Cannot export to \"%1\": it is the low-energy scan's file \"%1\", which is never written "
                            "over.")
                 .arg(path("low.dat")));

    action(window, "actionExportTable")->trigger();
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = window.findChild<QFileDialog *>()) && dialog->isVisible());
    chooseInDialog(dialog, path("ratio.tsv"));
    QTRY_VERIFY(window.statusBar()->currentMessage().startsWith(QLatin1String("Table written to")));

    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    const ProgramRun run = runProgram(process, QStringLiteral(MARLOVEX_RATIO_PROGRAM),
                                      {"--table", "-", path("low.dat"), path("high.dat")});
    QCOMPARE(run.status, 0);
    QCOMPARE(readWholeFile(path("ratio.tsv")), run.out);
#endif
}

// Edit > Copy result copies the result line with the ratio, every number in full.
void TestWindowMenus::copyResult()
{
    MainWindow window;
    QVERIFY(showLoaded(window));
    QApplication::clipboard()->clear();
    action(window, "actionCopyResult")->trigger();
    // low.dat over high.dat: 10 / 5, 20 / 4, 30 / 5: the largest is 6, at index 2.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2\t3\t3\t6\n"));
    QCOMPARE(window.resultLine(), QApplication::clipboard()->text());
}

MARLOVEX_TEST_MAIN(TestWindowMenus)
#include "tst_windowmenus.moc"
