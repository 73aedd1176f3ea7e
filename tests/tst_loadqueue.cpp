#include "app/MainWindow.h"
#include "platform/WorkThreads.h"
#include "plot/view/ScanView.h"
#include "scan/MessageBuffer.h"
#include "scan/PointMessages.h"
#include "scan/panel/LoadProgress.h"
#include "scan/panel/ScanBase.h"
#include "scan/panel/ScanFollower.h"
#include "support/JapaneseCatalogue.h"
#include "support/LoadDriver.h"
#include "support/MessageCapture.h"
#include "support/PanelDriver.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"
#include "support/SyntheticScan.h"
#include "support/TestEnvironment.h"
#include "support/UnixOnly.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Whatever the window lets a user do while a long load handles its events, through the real file
// dialogs: a second file chosen in the dialog still open, in the other scan's dialog, or asked
// for another way; Cancel; dropping the loads that wait; closing the window or quitting. A load
// is never re-entered: each choice waits its turn and then loads exactly as if made alone, the
// scans never change while a load runs, and the end of the application ends the load cleanly.

namespace {

using Points = QVector<QPointF>;

// Lines of the long file: more than one read block and more than one batch of messages, so
// that both phases of its load report, and so handle events, more than once.
constexpr int longLines = 40000;

// The part of a load during which the second choice is made.
enum class Phase {
    Waiting, // waiting for a named pipe's writer
    Reading,
    Messages,
};

// What the writer of the named pipe sends, once the load waits for it.
const QByteArray pipeContents = "1 2 3\n4 5 6\n";

// How the second file is asked for while the first one loads into the low-energy scan.
enum class Path {
    SameDialog, // typed into the low-energy dialog, still open
    OtherDialog, // chosen in the high-energy dialog
    Request, // ScanBase::requestLoad, as file arguments, drag and drop and menus ask
    LoadSlot, // the load slot called by name
};

// How the application is ended during a load.
enum class Ending { CloseWindow, Quit, DesktopQuit, QuitAction, WindowManagerClose };

// Whether the dialog shows the given phase of its load.
bool showsPhase(const QProgressDialog *dialog, Phase phase)
{
    if (!dialog || !dialog->isVisible())
        return false;
    const char *const labels[] = {"Waiting for data from ", "Reading ", "Writing the points "};
    return dialog->labelText().startsWith(QLatin1String(labels[int(phase)]));
}

} // namespace

// What the File menu's corrections ask for while a load runs.
enum class Correction { Replace, Reload, Clear, Columns, Follow };

Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(Correction)
Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Ending)

class TestLoadQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void secondChoice_data();
    void secondChoice();
    void cancelAndDrop_data();
    void cancelAndDrop();
    void waitingInTheDialog_data();
    void waitingInTheDialog();
    void endOfTheApplication_data();
    void endOfTheApplication();
    void closeRequests_data();
    void closeRequests();
    void correctionsDuringLoad_data();
    void correctionsDuringLoad();

private:
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
};

void TestLoadQueue::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(SyntheticScan(longLines).write(path("long.dat")));
    QVERIFY(writeScanFile(path("low.dat"), "8000 5 7\n8001 6 9\n"));
    QVERIFY(writeScanFile(path("high.dat"), "8000 3 1\n8001 4 2\n"));
    QVERIFY(writeScanFile(path("second.dat"), "1 10 100\n2 20 200\n"));
    QVERIFY(writeScanFile(path("third.dat"), "5 6 7\n"));
    QVERIFY(writeScanFile(path("pipe-contents.dat"), pipeContents));
    // The dialog shows at the first report, so every load here handles events as it runs. The
    // loads here last by handling events at each report, which one thread makes once per block.
    LoadProgress::setTimes(0, 0);
    WorkThreads::setCount(1);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
}

void TestLoadQueue::cleanupTestCase()
{
    LoadProgress::setTimes(500, 50);
    QLoggingCategory::setFilterRules(QString());
}

void TestLoadQueue::secondChoice_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<Path>("path");

    const struct {
        Path path;
        const char *name;
    } paths[] = {{Path::SameDialog, "the same dialog"},
                 {Path::OtherDialog, "the other dialog"},
                 {Path::Request, "requestLoad"},
                 {Path::LoadSlot, "the load slot"}};
    for (const auto &p : paths) {
#if defined(Q_OS_UNIX)
        QTest::addRow(UNIX_ONLY_ROW("%s while waiting for a pipe"), p.name) << Phase::Waiting << p.path;
#endif
        QTest::addRow("%s while reading", p.name) << Phase::Reading << p.path;
        QTest::addRow("%s while writing messages", p.name) << Phase::Messages << p.path;
    }
}

// The second file loads after the first, into the scan it was asked for, with the columns chosen
// meanwhile; the first one loads as if alone. While the first runs, the scans and the picture
// are those from before it, and the name fields show what was loading.
void TestLoadQueue::secondChoice()
{
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(Phase, phase);
    QFETCH(Path, path);

    ScanBase panel(nullptr);
    const PanelDriver driver(panel);
    driver.load(0, this->path("low.dat"));
    driver.load(1, this->path("high.dat"));
    const Points low = panel.scanSet(0).points;
    const Points high = panel.scanSet(1).points;
    panel.resize(500, 400);
    const QImage before = driver.view()->grab().toImage();

    const QString first = this->path(phase == Phase::Waiting ? "pipe" : "long.dat");
    const QString second = this->path("second.dat");
#if defined(Q_OS_UNIX)
    if (phase == Phase::Waiting) {
        QFile::remove(first);
        QVERIFY(::mkfifo(QFile::encodeName(first).constData(), 0600) == 0);
    }
#endif
    const int secondScan = path == Path::SameDialog || path == Path::Request ? 0 : 1;
    bool acted = false;
    Points duringPoints[2];
    bool duringLoaded[2] = {false, false};
    QImage during;
    QStringList duringNames;
    MessageCapture log;
    {
        DuringLoad driving(&panel, [&](int, QProgressDialog *dialog) {
            if (acted || !showsPhase(dialog, phase))
                return;
            acted = true;
            for (int fno = 0; fno < 2; ++fno) {
                duringPoints[fno] = panel.scanSet(fno).points;
                duringLoaded[fno] = panel.scanSet(fno).loaded;
            }
            during = driver.view()->grab().toImage();
#if defined(Q_OS_UNIX)
            if (phase == Phase::Waiting) {
                const int writer = ::open(QFile::encodeName(first).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                QVERIFY(writer >= 0);
                QCOMPARE(::write(writer, pipeContents.constData(), size_t(pipeContents.size())),
                         ssize_t(pipeContents.size()));
                ::close(writer);
            }
#endif
            // A new Y column for both scans: for the next loads, not the running one. The other
            // dialog opened and canceled: nothing at all.
            driver.chooser(0, 1)->setValue(2);
            driver.chooser(1, 1)->setValue(2);
            panel.fileDialog(1)->show();
            panel.fileDialog(1)->reject();
            switch (path) {
            case Path::SameDialog:
                QVERIFY(panel.fileDialog(0)->isVisible());
                chooseInDialog(panel.fileDialog(0), second);
                break;
            case Path::OtherDialog:
                chooseInDialog(panel.fileDialog(1), second);
                break;
            case Path::Request:
                panel.requestLoad(second, 0);
                break;
            case Path::LoadSlot:
                QVERIFY(QMetaObject::invokeMethod(&panel, "load", Q_ARG(QString, second), Q_ARG(int, 1)));
                break;
            }
            QCOMPARE(panel.waitingLoads(), 1);
            QCOMPARE(panel.findChildren<QProgressDialog *>().size(), 1);
            duringNames << driver.fileField(0)->text() << driver.fileField(1)->text();
        });
        chooseInDialog(panel.fileDialog(0), first);
    }
    QVERIFY(acted);
    QVERIFY(!panel.fileDialog(0)->isVisible() && !panel.fileDialog(1)->isVisible());
    QVERIFY(!panel.findChild<QProgressDialog *>());
    QCOMPARE(panel.waitingLoads(), 0);

    // Nothing changed while the first load ran, and the view painted the scans as they were.
    for (int fno = 0; fno < 2; ++fno) {
        QVERIFY(duringLoaded[fno]);
        QVERIFY2(pointDifference(fno == 0 ? low : high, duringPoints[fno]).isEmpty(), "a scan changed during the load");
    }
    QVERIFY(during == before);
    QCOMPARE(duringNames, QStringList({first, this->path("high.dat")}));

    // The first file's points with the columns of its start, then the second file's with the
    // new ones, in the scan it was asked for.
    const Points firstPoints =
        low + readScanFilePoints(phase == Phase::Waiting ? this->path("pipe-contents.dat") : first, 0, 1);
    const Points secondPoints = readScanFilePoints(second, 0, 2);
    const Points expected[2] = {firstPoints + (secondScan == 0 ? secondPoints : Points()),
                                high + (secondScan == 1 ? secondPoints : Points())};
    for (int fno = 0; fno < 2; ++fno) {
        const QString diff = pointDifference(expected[fno], panel.scanSet(fno).points);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("scan %1: %2").arg(fno).arg(diff)));
    }
    // Each name shown when its load started; the slot shows none.
    QCOMPARE(driver.fileField(0)->text(), secondScan == 0 ? second : first);
    QCOMPARE(driver.fileField(1)->text(), path == Path::OtherDialog ? second : this->path("high.dat"));

    // The first load's messages, then the second's: each the whole set of its scan.
    const QStringList messages = log.texts(QtDebugMsg);
    const QString warnings = log.texts(QtWarningMsg).join(QLatin1Char('\n'));
    QVERIFY2(!warnings.contains(QLatin1String("scan file")), qPrintable(warnings));
    QCOMPARE(messages.size(), firstPoints.size() + expected[secondScan].size());
    QVERIFY(messages.mid(0, firstPoints.size()) == messagesOf(firstPoints));
    QVERIFY(messages.mid(firstPoints.size()) == messagesOf(expected[secondScan]));
}

void TestLoadQueue::cancelAndDrop_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("drop"); // the waiting loads are dropped, else the running one canceled

    QTest::newRow("Cancel while reading") << Phase::Reading << false;
    QTest::newRow("Cancel while writing messages") << Phase::Messages << false;
    QTest::newRow("drop the waiting loads") << Phase::Reading << true;
}

// Cancel ends the running load only: the waiting ones load after it. Dropping them loads none of
// them and lets the running one finish.
void TestLoadQueue::cancelAndDrop()
{
    QFETCH(Phase, phase);
    QFETCH(bool, drop);

    ScanBase panel(nullptr);
    const PanelDriver driver(panel);
    const QString first = path("long.dat");
    int pass = 0;
    bool done = false;
    MessageCapture log;
    {
        DuringLoad driving(&panel, [&](int, QProgressDialog *dialog) {
            if (done || !showsPhase(dialog, phase))
                return;
            ++pass;
            if (pass == 1) {
                chooseInDialog(panel.fileDialog(0), path("second.dat"));
                chooseInDialog(panel.fileDialog(1), path("third.dat"));
            } else if (drop) {
                // The button shows once the dialog was updated after the choices.
                QPushButton *button = dropButton(dialog);
                if (button && button->isVisible()) {
                    button->click();
                    done = true;
                }
            } else {
                pressCancel(dialog);
                done = true;
            }
        });
        chooseInDialog(panel.fileDialog(0), first);
    }
    QVERIFY(done);
    QCOMPARE(panel.waitingLoads(), 0);

    const Points firstPoints = readScanFilePoints(first, 0, 1);
    const Points second = readScanFilePoints(path("second.dat"), 0, 1);
    const Points third = readScanFilePoints(path("third.dat"), 0, 1);
    // Canceled while reading, the first file left nothing; while its messages were written, its
    // points stay and only its messages stop.
    const Points kept = drop || phase == Phase::Messages ? firstPoints : Points();
    const Points expected[2] = {drop ? firstPoints : kept + second, drop ? Points() : third};
    for (int fno = 0; fno < 2; ++fno) {
        const QString diff = pointDifference(expected[fno], panel.scanSet(fno).points);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("scan %1: %2").arg(fno).arg(diff)));
        QCOMPARE(panel.scanSet(fno).loaded, !expected[fno].isEmpty());
    }
    QCOMPARE(driver.fileField(0)->text(), drop ? first : path("second.dat"));
    QCOMPARE(driver.fileField(1)->text(), drop ? QString() : path("third.dat"));

    // The messages of the loads that ran, in their order; a canceled writing stops between points.
    const QStringList messages = log.texts(QtDebugMsg);
    if (drop) {
        QVERIFY(messages == messagesOf(firstPoints));
    } else {
        const QStringList after = messagesOf(expected[0]) + messagesOf(third);
        const int cut = messages.size() - after.size();
        QVERIFY2(phase == Phase::Messages ? cut > 0 && cut < firstPoints.size() : cut == 0,
                 qPrintable(QString::number(cut)));
        QVERIFY(messages.mid(0, cut) == messagesOf(firstPoints).mid(0, cut));
        QVERIFY(messages.mid(cut) == after);
    }
}

// The dialog says how many loads wait behind the running one and offers to drop them only while
// some wait, in the catalogue's language.
void TestLoadQueue::waitingInTheDialog_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QStringList>("labels"); // reading, with one and two loads waiting
    QTest::addColumn<QString>("button");

    QTest::newRow("English") << false
                             << QStringList{"Reading long.dat", "Reading long.dat\n1 more waiting to load",
                                            "Reading long.dat\n2 more waiting to load"}
                             << "Drop waiting loads";
    QTest::newRow("Japanese") << true
                              << QStringList{QStringLiteral("long.dat を読み込み中"),
                                             QStringLiteral("long.dat を読み込み中\nほかに 1 件が読み込みを待っています"),
                                             QStringLiteral("long.dat を読み込み中\nほかに 2 件が読み込みを待っています")}
                              << QStringLiteral("待機中の読み込みを取り消す");
}

void TestLoadQueue::waitingInTheDialog()
{
    QFETCH(bool, japanese);
    QFETCH(QStringList, labels);
    QFETCH(QString, button);

    std::unique_ptr<JapaneseCatalogue> catalogue;
    if (japanese)
        catalogue = std::make_unique<JapaneseCatalogue>();
    ScanBase panel(nullptr);
    MessageCapture log; // the long file's messages
    QStringList shown; // each label the dialog showed, once
    QList<bool> buttonShown;
    QString buttonText;
    {
        DuringLoad driving(&panel, [&](int, QProgressDialog *dialog) {
            if (!dialog || !dialog->isVisible() || shown.size() == 4
                || (!shown.isEmpty() && shown.last() == dialog->labelText()))
                return;
            QPushButton *drop = dropButton(dialog);
            shown << dialog->labelText();
            buttonShown << (drop && drop->isVisible());
            if (shown.size() <= 2) {
                panel.requestLoad(path("third.dat"), 1);
            } else if (shown.size() == 3) {
                buttonText = drop->text();
                QVERIFY(drop->geometry().right() < dialog->findChild<QPushButton *>()->geometry().left());
                drop->click();
            }
        });
        PanelDriver(panel).load(0, path("long.dat"));
    }
    catalogue.reset();
    QCOMPARE(shown, labels + QStringList(labels[0]));
    QCOMPARE(buttonShown, QList<bool>({false, true, true, false}));
    QCOMPARE(buttonText, button);
    QVERIFY(!panel.scanSet(1).loaded);
}

void TestLoadQueue::endOfTheApplication_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<Phase>("phase");

    const struct {
        Ending ending;
        const char *name;
    } endings[] = {{Ending::CloseWindow, "window closed"},
                   {Ending::Quit, "QCoreApplication::quit"},
                   {Ending::DesktopQuit, "the desktop's quit"},
                   {Ending::QuitAction, "the window's Quit"},
                   {Ending::WindowManagerClose, "the window manager's close"}};
    for (const auto &e : endings) {
        QTest::addRow("%s while reading", e.name) << e.ending << Phase::Reading;
        QTest::addRow("%s while writing messages", e.name) << e.ending << Phase::Messages;
    }
}

// The window program ended while a load runs, with another one waiting: the event loop returns 0,
// the load ends as canceled (so the waiting one never starts), and every message written before
// reaches standard error whole. Run as a child that starts as the program does (see endingChild).
void TestLoadQueue::endOfTheApplication()
{
    QFETCH(Ending, ending);
    QFETCH(Phase, phase);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--ending-child"), QString::number(int(ending)), QString::number(int(phase)), dir.path()});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput();
    const QByteArray err = child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, err.right(2000).constData());

    // The long file's load, canceled while reading, kept nothing; while writing messages, it kept
    // its points as Cancel does there. The file waiting for the other scan never loaded.
    const Points firstPoints = readScanFilePoints(path("long.dat"), 0, 1);
    const int kept = phase == Phase::Messages ? firstPoints.size() : 0;
    QCOMPARE(QString::fromLatin1(out.trimmed()), QStringLiteral("acted 1, low %1, high 0").arg(kept));

    // The messages written are the first ones of the long file's, each line whole.
    QStringList lines;
    for (const QByteArray &line : err.split('\n')) {
        if (!line.isEmpty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-'))
            lines << QString::fromLatin1(line);
    }
    if (phase == Phase::Reading) {
        QVERIFY2(lines.isEmpty(), qPrintable(lines.mid(0, 5).join(QLatin1Char('\n'))));
    } else {
        QVERIFY2(lines.size() >= 16384 && lines.size() < firstPoints.size(), qPrintable(QString::number(lines.size())));
        QVERIFY(lines == messagesOf(firstPoints).mid(0, lines.size()));
        QVERIFY(err.endsWith('\n'));
    }
}

namespace {

// The child of endOfTheApplication: the window program's start (buffered messages, the main
// window, its event loop), a long file chosen in the low-energy dialog, and, once its load
// shows the given phase, another file chosen in the high-energy dialog, that dialog opened
// again, and the application ended the given way. Prints what the scans hold after the event loop returned.
int endingChild(int argc, char *argv[])
{
    const auto ending = Ending(QByteArray(argv[2]).toInt());
    const auto phase = Phase(QByteArray(argv[3]).toInt());
    const QString folder = QString::fromLocal8Bit(argv[4]);
    MessageBuffer::install();
    QApplication app(argc, argv);
    LoadProgress::setTimes(0, 0);
    auto *window = new MainWindow;
    window->show();
    auto *panel = window->findChild<ScanBase *>();
    bool acted = false;
    DuringLoad driving(window, [&](int, QProgressDialog *dialog) {
        if (acted || !showsPhase(dialog, phase))
            return;
        acted = true;
        chooseInDialog(panel->fileDialog(1), folder + QStringLiteral("/second.dat"));
        // Opened again, for another choice: an open dialog does not keep the program running.
        panel->fileDialog(1)->show();
        switch (ending) {
        case Ending::CloseWindow:
            window->close();
            break;
        case Ending::Quit:
            QCoreApplication::quit();
            break;
        case Ending::DesktopQuit: {
            // What the platform sends when the session ends.
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
            break;
        }
        case Ending::QuitAction:
            // File > Quit, or Ctrl+Q, of this window or another one.
            window->findChild<QAction *>(QStringLiteral("actionQuit"))->trigger();
            break;
        case Ending::WindowManagerClose:
            // The close button's request, which the toolkit drops for a window the progress
            // dialog blocks.
            sendWindowManagerClose(window);
            break;
        }
    });
    QTimer::singleShot(0, panel, [&] { chooseInDialog(panel->fileDialog(0), folder + QStringLiteral("/long.dat")); });
    const int status = QApplication::exec();
    MessageBuffer::flush();
    std::printf("acted %d, low %lld, high %lld\n", int(acted), qint64(panel->scanSet(0).points.size()),
                qint64(panel->scanSet(1).points.size()));
    return status;
}

} // namespace

void TestLoadQueue::closeRequests_data()
{
    QTest::addColumn<QByteArray>("eventType");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("otherWindow");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<quint32>("firstWord");
    QTest::addColumn<bool>("taken");

    const QByteArray xcb = QByteArrayLiteral("xcb_generic_event_t");
    const quint32 protocols = testXAtoms.protocols;
    const quint32 deleteWindow = testXAtoms.deleteWindow;
    QTest::newRow("the close button's") << xcb << 0xA1 << 32 << false << protocols << deleteWindow << true;
    QTest::newRow("the same, not marked as sent") << xcb << 0x21 << 32 << false << protocols << deleteWindow << true;
    QTest::newRow("another window's") << xcb << 0xA1 << 32 << true << protocols << deleteWindow << false;
    QTest::newRow("another protocol (a ping)") << xcb << 0xA1 << 32 << false << protocols << deleteWindow + 1 << false;
    QTest::newRow("another message type") << xcb << 0xA1 << 32 << false << protocols + 7 << deleteWindow << false;
    QTest::newRow("bytes, not words") << xcb << 0xA1 << 8 << false << protocols << deleteWindow << false;
    QTest::newRow("another event") << xcb << 28 << 32 << false << protocols << deleteWindow << false;
    QTest::newRow("another platform's") << QByteArrayLiteral("windows_generic_MSG") << 0xA1 << 32 << false << protocols
                                        << deleteWindow << false;
}

// The window manager's close of one window, as X11 delivers it, is taken from the native events
// and handed on; nothing else is.
void TestLoadQueue::closeRequests()
{
    QFETCH(QByteArray, eventType);
    QFETCH(int, code);
    QFETCH(int, format);
    QFETCH(bool, otherWindow);
    QFETCH(quint32, type);
    QFETCH(quint32, firstWord);
    QFETCH(bool, taken);

    QWidget window;
    QWidget other;
    window.show();
    other.show();
    QVERIFY(window.internalWinId() != 0 && other.internalWinId() != window.internalWinId());
    useTestXAtoms();
    int requests = 0;
    {
        CloseRequestFilter filter(window.internalWinId(), [&requests] { ++requests; });
        const QWidget &target = otherWindow ? other : window;
        const QByteArray event = xClientMessage(quint32(target.internalWinId()), type, firstWord, quint8(format),
                                                quint8(code));
        QCOMPARE(filterNativeEvent(eventType, event), taken);
        QCOMPARE(requests, taken ? 1 : 0);
    }
    // Gone with the filter.
    QVERIFY(!sendWindowManagerClose(&window));
    QCOMPARE(requests, taken ? 1 : 0);
}

void TestLoadQueue::correctionsDuringLoad_data()
{
    QTest::addColumn<Correction>("correction");

    QTest::newRow("Replace") << Correction::Replace;
    QTest::newRow("Reload") << Correction::Reload;
    QTest::newRow("Clear") << Correction::Clear;
    QTest::newRow("Columns") << Correction::Columns;
    QTest::newRow("Follow") << Correction::Follow;
}

// A correction asked for while a load runs waits for it (Clear is refused), and what a followed
// file gains meanwhile waits too: the scans never change while the load runs, and afterwards are
// what the correction makes of the loaded scans.
void TestLoadQueue::correctionsDuringLoad()
{
    QFETCH(Correction, correction);

    const QString followed = path("followed.dat");
    QVERIFY(writeScanFile(followed, "8000 3 1\n8001 4 2\n"));
    ScanBase panel(nullptr);
    const PanelDriver driver(panel);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    driver.load(0, path("low.dat"));
    driver.load(1, followed);
    const Points low = panel.scanSet(0).points;
    const Points high = panel.scanSet(1).points;
    if (correction == Correction::Follow)
        panel.setFollowing(true);

    int passes = 0;
    bool changed = false;
    {
        DuringLoad driving(&panel, [&](int, QProgressDialog *dialog) {
            // The loads the correction queued show their own dialogs afterwards.
            if (!showsPhase(dialog, Phase::Reading) || !dialog->labelText().contains(QLatin1String("long.dat")))
                return;
            changed = changed || panel.scanSet(0).points != low || panel.scanSet(1).points != high;
            if (++passes > 1)
                return;
            switch (correction) {
            case Correction::Replace:
                panel.requestReplace(path("second.dat"), 1);
                break;
            case Correction::Reload:
                QVERIFY(panel.requestReload());
                break;
            case Correction::Clear:
                QVERIFY(!panel.clearScans());
                break;
            case Correction::Columns:
                QVERIFY(panel.setColumns(1, QStringLiteral("1"), QStringLiteral("$2*2")));
                QVERIFY(panel.requestReload(1));
                break;
            case Correction::Follow:
                QVERIFY(writeScanFile(followed, "8000 3 1\n8001 4 2\n8002 5 3\n"));
                panel.follower()->lookNow();
                break;
            }
        });
        chooseInDialog(panel.fileDialog(0), path("long.dat"));
    }
    QVERIFY(passes > 1);
    QVERIFY2(!changed, "a scan changed during the load");
    const Points longPoints = readScanFilePoints(path("long.dat"), 0, 1);
    Points expectedHigh = high;
    switch (correction) {
    case Correction::Replace:
        expectedHigh = readScanFilePoints(path("second.dat"), 0, 1);
        break;
    case Correction::Columns:
        expectedHigh = {QPointF(3, 2), QPointF(4, 4)};
        break;
    case Correction::Follow:
        expectedHigh << QPointF(8002, 5);
        break;
    default:
        break;
    }
    QCOMPARE(panel.scanSet(0).points, low + longPoints);
    QTRY_COMPARE(panel.scanSet(1).points, expectedHigh);
    QCOMPARE(panel.waitingLoads(), 0);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
}

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    if (argc >= 5 && qstrcmp(argv[1], "--ending-child") == 0)
        return endingChild(argc, argv);
    QApplication app(argc, argv);
    TestLoadQueue test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loadqueue.moc"
