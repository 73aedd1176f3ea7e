/*
 * Checks how the program starts, from the scan of its arguments up to the built executable running
 * as a child process. The earlier tests call catalogueSwitch() or build a MainWindow inside the
 * test process, while the last two start MARLOVEX_WINDOW_PROGRAM in a prepared environment, poll
 * until it shows the wanted state or ends, and then kill it. One of those judges the child by its
 * entries in /proc, the other by the text it writes to standard error. The tests share no fields,
 * but they do share the application object, so a translator installed by one must be gone before
 * another builds its window.
 */
#include "support/TestMain.h"
#include "support/UnixOnly.h"
#include "app/MainWindow.h"
#include "app/StartupOptions.h"

#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QLabel>
#include <QTranslator>
#include <QtTest>

#include <vector>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void optionScan_data();
    void optionScan();
    void windowTree();
    void catalogueTranslatesForms();
    void brokenPipeIgnored();
    void commandLineOptions();
};

// The rows fix the rule for the switch: true unless told otherwise, the last exact "-e" or "-j"
// decides, and a marker in the program's own path outranks both.
void TestStartup::optionScan_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("japanese");

    const QString prog = QStringLiteral("/usr/bin/marlovex");
    QTest::newRow("no option") << QStringList{prog} << true;
    QTest::newRow("-j") << QStringList{prog, "-j"} << true;
    QTest::newRow("-e") << QStringList{prog, "-e"} << false;
    // The later option wins wherever it stands: here "-j" follows "-e" and a file name, so the
    // answer is true again.
    QTest::newRow("-e then -j") << QStringList{prog, "-e", "x.dat", "-j"} << true;
    QTest::newRow("-j then -e") << QStringList{prog, "-j", "-style", "fusion", "-e"} << false;
    // The match is exact in case, dashes and length, so these near misses leave the default of
    // true.
    QTest::newRow("-E") << QStringList{prog, "-E"} << true;
    QTest::newRow("--e") << QStringList{prog, "--e"} << true;
    QTest::newRow("e") << QStringList{prog, "e"} << true;
    QTest::newRow("-ex") << QStringList{prog, "-ex"} << true;
    QTest::newRow("-J after -e") << QStringList{prog, "-e", "-J"} << false;
    // The marker counts only in argv[0], in the directory as well as the file name, and only in
    // these capitals. In the next row it gives false although "-j" is present.
    QTest::newRow("marker in file name") << QStringList{"/opt/qMBEce"} << false;
    QTest::newRow("marker in directory") << QStringList{"/home/u/qMBEce-build/marlovex", "-j"} << false;
    QTest::newRow("marker other capitals") << QStringList{"/opt/QMBECE/qmbece"} << true;
    QTest::newRow("marker only in an option") << QStringList{prog, "qMBEce"} << true;
    QTest::newRow("no argv0") << QStringList{} << true;
}

void TestStartup::optionScan()
{
    QFETCH(QStringList, args);
    QFETCH(bool, japanese);

    // Owns the UTF-8 bytes that argv points into, so it has to be filled first and outlive the
    // call below.
    std::vector<QByteArray> storage;
    for (const QString &a : args)
        storage.push_back(a.toUtf8());
    std::vector<const char *> argv;
    for (const QByteArray &a : storage)
        argv.push_back(a.constData());
    // Ends the list as main()'s argv ends, and is not counted in the size passed on: the "no
    // argv0" row passes a count of 0 and an array holding just this null.
    argv.push_back(nullptr);

    QCOMPARE(catalogueSwitch(int(args.size()), argv.data()), japanese);
}

void TestStartup::windowTree()
{
    // No translator is installed here, so the titles compared below are the forms' source texts.
    MainWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(window.size(), QSize(800, 600));
    QCOMPARE(window.windowTitle(), QStringLiteral("MainWindow"));

    QWidget *central = window.centralWidget();
    QVERIFY(central);
    QCOMPARE(central->objectName(), QStringLiteral("centralwidget"));
    QCOMPARE(central->layout()->objectName(), QStringLiteral("gridLayout"));

    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("ViewTab"));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("page 0"));
    // The meta-object names the page's run-time class, so this fails if the tab holds a plain
    // QWidget in place of the panel.
    QCOMPARE(tabs->widget(0)->metaObject()->className(), "ScanBase");

    QMenuBar *menu = window.menuBar();
    QCOMPARE(menu->objectName(), QStringLiteral("menubar"));
    // The form's menu bar holds the File, Edit, View and Help menus.
    QCOMPARE(menu->actions().size(), 4);
    QCOMPARE(window.statusBar()->objectName(), QStringLiteral("statusbar"));
    QVERIFY(window.statusBar()->currentMessage().isEmpty());
}

// The catalogue is loaded exactly as start-up loads it, from the embedded resource.
void TestStartup::catalogueTranslatesForms()
{
    QTranslator translator;
    QVERIFY(translator.load(QString::fromLatin1(catalogueResource), QCoreApplication::applicationDirPath(),
                            QString(), QString()));
    // Installed before the window is built, so that its forms find the translations while they set
    // their texts.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    {
        MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("メインウィンドウ"));
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("ViewTab"));
        // The tab's text is the same with the catalogue as without it.
        QCOMPARE(tabs->tabText(0), QStringLiteral("page 0"));
        QWidget *panel = tabs->widget(0);
        QCOMPARE(panel->windowTitle(), QStringLiteral("フレーム"));
        QCOMPARE(panel->findChild<QToolButton *>(QStringLiteral("Load1"))->text(), QStringLiteral("読込"));
        QCOMPARE(panel->findChild<QToolButton *>(QStringLiteral("Load2"))->text(), QStringLiteral("読込"));
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("低エネルギー"));
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("高エネルギー"));
        QCOMPARE(panel->findChild<QWidget *>(QStringLiteral("View"))->windowTitle(), QStringLiteral("フレーム"));
    }
    // The window above is already destroyed by its scope. Without this removal the window built
    // next would still come up in Japanese.
    QCoreApplication::removeTranslator(&translator);

    MainWindow english;
    QCOMPARE(english.windowTitle(), QStringLiteral("MainWindow"));
    auto *panel = english.findChild<QTabWidget *>(QStringLiteral("ViewTab"))->widget(0);
    QCOMPARE(panel->findChild<QToolButton *>(QStringLiteral("Load1"))->text(), QStringLiteral("Load"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Low Energy"));
}

namespace {

// Whether the process ignores SIGPIPE, from its status in /proc (a hexadecimal mask of ignored
// signals, signal n at bit n - 1).
bool ignoresSigpipe(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Skips the 7 characters of the label, then tests bit 12 for signal 13: a mask of
        // 0000000000001000 gives 1, and 0000000000000800 gives 0.
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (13 - 1)) & 1;
    }
    // No such line counts as not ignored, as does a status that cannot be opened, so a caller that
    // polls simply tries again.
    return false;
}

} // namespace

// The window writes a message per point to standard error, which may be a pipe whose reader has
// gone; that must not end it. The built program, started with SIGPIPE's default action, ignores
// the signal once it runs.
void TestStartup::brokenPipeIgnored()
{
    UNIX_ONLY("SIGPIPE");
    if (!QFile::exists(QStringLiteral("/proc/self/status")) || QStandardPaths::findExecutable("env").isEmpty())
        QSKIP("needs /proc and env");
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    window.setProcessEnvironment(environment);
    // An ignored signal stays ignored across exec. Were SIGPIPE ignored in the test's own process,
    // the child would inherit that and pass without doing anything itself, so env resets it first.
    window.start(QStringLiteral("env"), {"--default-signal=PIPE", QStringLiteral(MARLOVEX_WINDOW_PROGRAM), "-e"});
    QVERIFY(window.waitForStarted());
    // Once env has handed over to the window, whose main() sets the action first of all.
    const QString exe = QStringLiteral("/proc/%1/exe").arg(window.processId());
    // The exe link in /proc names the resolved file, so symbolic links in the configured path must
    // be resolved before the two are compared.
    const QString program = QFileInfo(QStringLiteral(MARLOVEX_WINDOW_PROGRAM)).canonicalFilePath();
    // env and the program it becomes have the same process id, so the mask counts only once the
    // exe link names the program. A child that has ended stops the wait early, and the state check
    // below then reports it.
    QTRY_VERIFY_WITH_TIMEOUT((QFileInfo(exe).symLinkTarget() == program && ignoresSigpipe(window.processId()))
                                 || window.state() == QProcess::NotRunning,
                             30000);
    QCOMPARE(window.state(), QProcess::Running);
    window.kill();
    window.waitForFinished();
}

// The built window started with Qt's own options, a mistyped option and a file named like one
// after "--": Qt takes -platform and -style, "-E" loads nothing and is said to be unknown, and
// both files load, each writing its points to standard error.
void TestStartup::commandLineOptions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The four points all differ, so each line of output can be traced to its file.
    for (const auto &[name, text] : {std::pair("low.dat", "1 10\n2 20\n"), std::pair("-E", "1 5\n2 4\n")}) {
        QFile file(dir.filePath(QLatin1String(name)));
        // Compares the count written with the text's length to catch a short write. The file is
        // closed at the end of each pass, before the program starts.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text)));
    }
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.debug=true"));
    // An inherited pattern could add text around each message, and the points are compared as
    // whole lines below.
    environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(dir.path());
    window.start(QStringLiteral(MARLOVEX_WINDOW_PROGRAM),
                 {"-platform", "offscreen", "-style", "fusion", "-E", "low.dat", "--", "-E"});
    QVERIFY(window.waitForStarted());
    QString err;
    // Reading drains the pipe, so the text is gathered in err across polls. "2 4" is the last
    // point of the file named last.
    const auto loadedBoth = [&window, &err] {
        err += QString::fromUtf8(window.readAllStandardError());
        return err.contains(QLatin1String("2 4"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(loadedBoth() || window.state() == QProcess::NotRunning, 30000);
    QCOMPARE(window.state(), QProcess::Running);
    window.kill();
    window.waitForFinished();
    // Collects what arrived after the last poll, such as the rest of a line that was cut off in
    // mid-read.
    err += QString::fromUtf8(window.readAllStandardError());
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Leaving out the first letter matches either capitalisation. Comparing the whole list demands
    // exactly one such line, so neither Qt's options nor the "-E" after "--" may be reported.
    QCOMPARE(lines.filter(QStringLiteral("nknown option")),
             QStringList{"Unknown option \"-E\": nothing was loaded for it; a file of that name loads after \"--\""});
    // Looks for whole lines, not parts of them: "2 40" would not pass for "2 4".
    for (const char *point : {"1 10", "2 20", "1 5", "2 4"})
        QVERIFY2(lines.contains(QLatin1String(point)), qPrintable(err));
    // Matches "Cannot" and "cannot" alike, and shows the full output if either turns up.
    QVERIFY2(lines.filter(QStringLiteral("annot")).isEmpty(), qPrintable(err));
}

MARLOVEX_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
