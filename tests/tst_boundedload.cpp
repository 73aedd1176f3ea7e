#include "platform/UsableMemory.h"
#include "scan/PointSink.h"
#include "scan/ScanFile.h"
#include "scan/panel/LoadProgress.h"
#include "scan/panel/ScanBase.h"
#include "support/JapaneseCatalogue.h"
#include "support/LoadDriver.h"
#include "support/MessageCapture.h"
#include "support/PointDifference.h"
#include "support/Sanitizers.h"
#include "support/TestEnvironment.h"
#include "support/UnixOnly.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Sources no scan file should be: endless streams, a line of tens of megabytes, pipes, a file
// that fails to read, more points than a scan holds, too little memory. Each, loaded through the
// panel into a scan that already holds points, must keep memory bounded or be refused cleanly,
// leave the scan exactly as it was unless the source gave points, and leave the other scan and
// the window working.

namespace {

using Points = QVector<QPointF>;

constexpr qint64 mebibyte = 1024 * 1024;

// What one load may add to the process's peak resident memory: the reader's blocks and buffers,
// not the source's lines.
constexpr qint64 memoryBound = 32 * mebibyte;

const QByteArray goodScan = "# energy counts\n1 10\n2 40\n3 20\n4 10\n";
const Points goodPoints{{1, 10}, {2, 40}, {3, 20}, {4, 10}};
const QByteArray beforeScan = "10 1 100\n20 2 200\n";
// The lines a slow writer sends, one per pass through the event loop.
constexpr int slowLines = 20;

enum class Source {
    Endless, // a device that never ends, canceled in the dialog
    File, // a file written for the row
    PipeNoWriter, // a named pipe no program writes to, canceled in the dialog
    PipeLateWriter, // a named pipe a writer opens once the load waits
    PipeStalls, // a named pipe whose writer sends two lines and then nothing, canceled in the dialog
    PipeSlowWriter, // a named pipe whose writer sends one line per pass through the event loop
    ReadError, // a file that opens but fails to read
};

// The process's peak resident memory from a reset on: Linux keeps the peak in VmHWM and resets
// it on request. Elsewhere, and under the address sanitizer (whose shadow memory and quarantine
// count as resident), there is nothing to measure.
class PeakMemory
{
public:
    static bool reset()
    {
#if defined(MARLOVEX_ASAN)
        return false;
#else
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush() && status("VmHWM:") > 0;
#endif
    }
    static qint64 peak() { return status("VmHWM:"); }
    static qint64 current() { return status("VmRSS:"); }
    static qint64 addressSpace() { return status("VmSize:"); }

private:
    static qint64 status(const char *key)
    {
        QFile file(QStringLiteral("/proc/self/status"));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith(key))
                return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return -1;
    }
};

void setColumns(ScanBase &panel, int fno, int x, int y)
{
    panel.findChild<QSpinBox *>(QStringLiteral("Col%1%2").arg(fno + 1).arg(1))->setValue(x);
    panel.findChild<QSpinBox *>(QStringLiteral("Col%1%2").arg(fno + 1).arg(2))->setValue(y);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One line of about 60 MB that holds non-ASCII characters, then a short line. With columns 0
// and 2: a number, a field of sixty million digits after U+2212 (a minus sign to the toolkit,
// so negative infinity), and the short line's point. Written in pieces, so the test itself never
// holds it.
bool writeLongLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("1.5 \xc3\xa9 \xe2\x88\x92" "1") < 0)
        return false;
    const QByteArray zeros(mebibyte, '0');
    for (int i = 0; i < 60; ++i) {
        if (file.write(zeros) != zeros.size())
            return false;
    }
    return file.write(" 7\n3 4 5\n") > 0;
}

#if defined(Q_OS_UNIX)
// The writing end of a named pipe, opened once the load has opened the reading end. A window
// that blocks in a read of the pipe would never let the test write again, and would wait for
// ever; the writing end is then closed from a thread of its own after half a minute, so that such
// a load ends (with too few points, or with none of the passes that Cancel needs) and the test
// fails instead of hanging.
class PipeWriter
{
public:
    explicit PipeWriter(const QString &path)
        : path(QFile::encodeName(path))
        , watchdog([this] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!finished.wait_for(lock, std::chrono::seconds(30), [this] { return done; }))
                close();
        })
    {
    }
    ~PipeWriter()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        finished.notify_one();
        watchdog.join();
        close();
    }

    bool open()
    {
        fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0;
    }
    bool write(const QByteArray &bytes)
    {
        const int to = fd.load();
        return to >= 0 && ::write(to, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    }
    void close()
    {
        const int was = fd.exchange(-1);
        if (was >= 0)
            ::close(was);
    }

private:
    const QByteArray path;
    std::atomic<int> fd{-1};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog;
};
#endif

#if defined(Q_OS_UNIX) && !defined(MARLOVEX_ASAN)
// A file whose first mebibyte holds short data lines and whose size says 4 GiB: a load estimates
// about a billion points from it and reserves room for as many as a scan holds. The rest is a
// hole, so the file takes no disk space on any file system that knows holes.
bool writeSparseScan(const QString &path)
{
    QFile file(path);
    const QByteArray lines = QByteArray("1 2\n").repeated(int(mebibyte / 4));
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size() || !file.resize(qint64(4) << 30))
        return false;
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && status.st_blocks * 512 < 64 * mebibyte;
}

QString cliPath()
{
    return QStringLiteral(MARLOVEX_RATIO_PROGRAM);
}
#endif

} // namespace

Q_DECLARE_METATYPE(Source)

class TestBoundedLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void hostileSource_data();
    void hostileSource();
    void pastPointLimit_data();
    void pastPointLimit();
    void addressSpaceLimit_data();
    void addressSpaceLimit();
    void cancelReading();
    void cancelMessages();
    void dialogTexts_data();
    void dialogTexts();

private:
    QTemporaryDir dir;
};

void TestBoundedLoad::initTestCase()
{
    QVERIFY(dir.isValid());
    // The dialog shows at the first report, so that every load here handles events as it runs.
    LoadProgress::setTimes(0, 0);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("good.dat")), goodScan));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("before.dat")), beforeScan));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("after.dat")), "5 6 7\n"));
}

void TestBoundedLoad::cleanupTestCase()
{
    LoadProgress::setTimes(500, 50);
    QLoggingCategory::setFilterRules(QString());
}

void TestBoundedLoad::cleanup()
{
    ScanFile::setPointLimit(0);
}

void TestBoundedLoad::hostileSource_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<QString>("name"); // a device, or a file name in the test's folder
    QTest::addColumn<int>("yColumn");
    QTest::addColumn<Points>("added"); // points the load adds to the scan
    QTest::addColumn<QString>("warning"); // the one warning expected, as a pattern; empty for none
    QTest::addColumn<bool>("bounded"); // the memory bound is checked

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("endless NUL stream") << Source::Endless << "/dev/zero" << 1 << Points() << QString() << true;
    QTest::newRow("endless random bytes") << Source::Endless << "/dev/urandom" << 1 << Points() << QString() << true;
    QTest::newRow("60 MB non-ASCII line") << Source::File << "long-line.dat" << 2 << Points{{1.5, -inf}, {3, 5}}
                                          << QString() << true;
    QTest::newRow(UNIX_ONLY_ROW("pipe without a writer")) << Source::PipeNoWriter << "pipe" << 1 << Points() << QString() << false;
    QTest::newRow(UNIX_ONLY_ROW("pipe whose writer comes later"))
        << Source::PipeLateWriter << "pipe" << 1 << Points{{1, 2}, {3, 4}} << QString() << false;
    // A reader that blocked once data came would freeze the window until the writer ends.
    QTest::newRow(UNIX_ONLY_ROW("pipe whose writer stalls after two lines"))
        << Source::PipeStalls << "pipe" << 1 << Points() << QString() << false;
    Points slowPoints;
    for (int i = 1; i <= slowLines; ++i)
        slowPoints << QPointF(i, 2 * i);
    QTest::newRow(UNIX_ONLY_ROW("pipe whose writer sends a line at a time"))
        << Source::PipeSlowWriter << "pipe" << 1 << slowPoints << QString() << false;
    QTest::newRow("read error") << Source::ReadError << "/proc/self/mem" << 1 << Points()
                                << QStringLiteral("^Error reading scan file \"/proc/self/mem\": .+") << false;
}

void TestBoundedLoad::hostileSource()
{
    SKIP_UNIX_ONLY_ROWS();
#if !defined(Q_OS_UNIX)
    QSKIP("the sources of this table are those of a Unix system");
#else
    QFETCH(Source, source);
    QFETCH(QString, name);
    QFETCH(int, yColumn);
    QFETCH(Points, added);
    QFETCH(QString, warning);
    QFETCH(bool, bounded);

    QString path = name.startsWith(QLatin1Char('/')) ? name : dir.filePath(name);
    if (!name.startsWith(QLatin1Char('/')))
        QFile::remove(path);
    switch (source) {
    case Source::File:
        QVERIFY(writeLongLine(path));
        break;
    case Source::PipeNoWriter:
    case Source::PipeLateWriter:
    case Source::PipeStalls:
    case Source::PipeSlowWriter:
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        break;
    case Source::Endless:
    case Source::ReadError:
        if (!QFile::exists(path))
            QSKIP("this system has no such file");
        break;
    }

    // Scan 0 is the hostile one; both already hold points.
    ScanBase panel(nullptr);
    emit panel.fileDialog(1)->fileSelected(dir.filePath(QStringLiteral("good.dat")));
    emit panel.fileDialog(0)->fileSelected(dir.filePath(QStringLiteral("before.dat")));
    const Points before = panel.scanSet(0).points;
    QCOMPARE(before.size(), 2);
    setColumns(panel, 0, 0, yColumn);

    // The endless sources and the silent pipe run until Cancel; the late writer writes two lines
    // and closes once the load waits; the stalling writer writes two lines, and the load is
    // canceled some passes later; the slow writer sends its lines one per pass, then closes.
    const bool measured = bounded && PeakMemory::reset();
    const qint64 start = PeakMemory::current();
    int passes = 0;
    {
        PipeWriter writer(path);
        DuringLoad during(&panel, [&](int pass, QProgressDialog *dialog) {
            if ((source == Source::Endless && pass >= 40) || (source == Source::PipeNoWriter && pass >= 3)
                || (source == Source::PipeStalls && pass >= 6))
                pressCancel(dialog);
            if ((source == Source::PipeLateWriter && pass == 3) || (source == Source::PipeStalls && pass == 1)) {
                QVERIFY(writer.open());
                QVERIFY(writer.write("1 2\n3 4\n"));
                if (source == Source::PipeLateWriter)
                    writer.close();
            }
            if (source == Source::PipeSlowWriter && pass <= slowLines) {
                QVERIFY(pass > 1 || writer.open());
                QVERIFY(writer.write(QByteArray::number(pass) + ' ' + QByteArray::number(2 * pass) + '\n'));
                if (pass == slowLines)
                    writer.close();
            }
        });
        MessageCapture log;
        emit panel.fileDialog(0)->fileSelected(path);
        passes = during.passes;
        if (warning.isEmpty())
            QVERIFY2(log.texts(QtWarningMsg).isEmpty(), qPrintable(log.texts(QtWarningMsg).join(QLatin1Char('\n'))));
        else
            QVERIFY2(log.texts(QtWarningMsg).size() == 1 && QRegularExpression(warning).match(log.texts(QtWarningMsg)[0]).hasMatch(),
                     qPrintable(log.texts(QtWarningMsg).join(QLatin1Char('\n'))));
    }
    if (measured) {
        const qint64 grown = PeakMemory::peak() - start;
        QVERIFY2(grown < memoryBound, qPrintable(QStringLiteral("peak grew by %1 MiB").arg(grown / mebibyte)));
    }
    if (source == Source::Endless || source == Source::PipeNoWriter || source == Source::PipeStalls)
        QVERIFY(passes >= 3); // the window handled its events while the load ran
    if (source == Source::PipeSlowWriter)
        QVERIFY(passes >= slowLines);

    // The scan holds what it held and what the source gave; the other one is untouched.
    QVERIFY(panel.scanSet(0).loaded);
    QString diff = pointDifference(before + added, panel.scanSet(0).points);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    diff = pointDifference(goodPoints, panel.scanSet(1).points);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    // The window goes on: the same scan loads again and both paint.
    setColumns(panel, 0, 0, 1);
    emit panel.fileDialog(0)->fileSelected(dir.filePath(QStringLiteral("after.dat")));
    diff = pointDifference(before + added + Points{{5, 6}}, panel.scanSet(0).points);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QVERIFY(!panel.grab().isNull());
    if (!name.startsWith(QLatin1Char('/')))
        QFile::remove(path);
#endif
}

// A scan holds at most so many points (here a small limit stands in for the container's): a
// file that would pass it, alone or with the points already there, is refused whole.
void TestBoundedLoad::pastPointLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");

    QTest::newRow("exactly full") << 5 << QByteArray("1 1\n2 2\n3 3\n") << false;
    QTest::newRow("one past, with the points there") << 5 << QByteArray("1 1\n2 2\n3 3\n4 4\n") << true;
    QTest::newRow("one past, alone") << 2 << QByteArray("1 1\n2 2\n3 3\n") << true;
    QTest::newRow("far past, with a comment header")
        << 1000 << QByteArray("# header\n") + QByteArray("7 8\n").repeated(300000) << true;
}

void TestBoundedLoad::pastPointLimit()
{
    QFETCH(int, limit);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);

    const QString path = dir.filePath(QStringLiteral("many.dat"));
    QVERIFY(writeFile(path, bytes));
    ScanBase panel(nullptr);
    emit panel.fileDialog(1)->fileSelected(dir.filePath(QStringLiteral("good.dat")));
    emit panel.fileDialog(0)->fileSelected(dir.filePath(QStringLiteral("before.dat")));
    const Points before = panel.scanSet(0).points;

    ScanFile::setPointLimit(limit);
    MessageCapture log;
    emit panel.fileDialog(0)->fileSelected(path);
    if (refused) {
        QCOMPARE(log.texts(QtWarningMsg), QStringList(QStringLiteral("Cannot load scan file \"%1\": more than %2 points")
                                               .arg(path)
                                               .arg(limit)));
        const QString diff = pointDifference(before, panel.scanSet(0).points);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    } else {
        QVERIFY(log.texts(QtWarningMsg).isEmpty());
        QCOMPARE(panel.scanSet(0).points.size(), limit);
    }
    QCOMPARE(panel.scanSet(1).points.size(), goodPoints.size());

    // The container's own limit is the one a scan has without the stand-in: on Qt 6 as many
    // points as the memory the process may use holds, past Qt 5's 134217726 where there is that
    // much.
    ScanFile::setPointLimit(0);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const qint64 memory = usableMemory();
    QVERIFY(memory < 0 || ScanFile::pointLimit() == std::min<qint64>(memory / 16, PointSink::containerLimit));
    QVERIFY(memory / 16 <= 134217726 || ScanFile::pointLimit() > 134217726);
#else
    QCOMPARE(ScanFile::pointLimit(), 134217726);
#endif
}

// The window, and the command-line program, in a process of its own with little address space
// left: the load that finds no room for its points is refused with one line, and the window
// keeps both scans and loads on (the child checks that and exits 0), the program exits 2.
void TestBoundedLoad::addressSpaceLimit_data()
{
    QTest::addColumn<QStringList>("arguments"); // of this test program, which limits itself
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");

#if defined(Q_OS_UNIX) && !defined(MARLOVEX_ASAN)
    const QString sparse = dir.filePath(QStringLiteral("sparse.dat"));
    QTest::newRow("window") << QStringList{QStringLiteral("--address-space-child"), dir.path()} << 0
                            << QStringLiteral("Cannot load scan file \"%1\": out of memory\n").arg(sparse);
    QTest::newRow("command line") << QStringList{QStringLiteral("--limited-exec"), QStringLiteral("1024"), cliPath(),
                                                 sparse, dir.filePath(QStringLiteral("good.dat"))}
                                  << 2
                                  << QStringLiteral("marlovex-ratio: cannot load the low-energy scan \"%1\": out of "
                                                    "memory\n")
                                         .arg(sparse);
#endif
}

void TestBoundedLoad::addressSpaceLimit()
{
#if defined(MARLOVEX_ASAN)
    QSKIP("the address sanitizer reserves more address space than any limit leaves");
#elif !defined(Q_OS_UNIX)
    QSKIP("address-space limits are set with setrlimit");
#else
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, line);

    const QString sparse = dir.filePath(QStringLiteral("sparse.dat"));
    if (!writeSparseScan(sparse))
        QSKIP("this file system does not keep a file with a hole small");
    QVERIFY2(QFile::exists(cliPath()), qPrintable(cliPath()));
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QTemporaryDir runtime; // where the toolkit wants its runtime folder, so it has nothing to say
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.remove(QStringLiteral("QT_LOGGING_RULES")); // the caller's rules would add lines
    environment.remove(QStringLiteral("QT_LOGGING_CONF"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    QFile::remove(sparse);
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == status, qPrintable(output));
    // The program prints that one line and nothing else; the window child reports after it.
    QVERIFY2(status == 0 ? output.startsWith(line) : output == line, qPrintable(output));
#endif
}

// Cancel while a long file is read: the scan, never loaded before, stays not loaded and empty;
// nothing is logged.
void TestBoundedLoad::cancelReading()
{
    const QString path = dir.filePath(QStringLiteral("long.dat"));
    QVERIFY(writeFile(path, QByteArray("12.5 3.25 7\n").repeated(400000)));
    ScanBase panel(nullptr);
    emit panel.fileDialog(1)->fileSelected(dir.filePath(QStringLiteral("good.dat")));
    bool sawReading = false;
    DuringLoad during(&panel, [&](int, QProgressDialog *dialog) {
        if (dialog && dialog->isVisible() && dialog->maximum() > 0) {
            sawReading = dialog->labelText().contains(QLatin1String("long.dat"));
            pressCancel(dialog);
        }
    });
    MessageCapture log;
    emit panel.fileDialog(0)->fileSelected(path);
    QVERIFY(sawReading);
    QVERIFY(log.texts(QtWarningMsg).isEmpty());
    QVERIFY(!panel.scanSet(0).loaded);
    QVERIFY(panel.scanSet(0).points.isEmpty());
    QCOMPARE(panel.scanSet(1).points.size(), goodPoints.size());
    QVERIFY(!panel.findChild<QProgressDialog *>()); // gone with its load
}

// Cancel while the points' debug messages are written: the messages stop, the points stay.
void TestBoundedLoad::cancelMessages()
{
    const int lines = 60000;
    const QString path = dir.filePath(QStringLiteral("messages.dat"));
    QVERIFY(writeFile(path, QByteArray("1 2\n").repeated(lines)));
    ScanBase panel(nullptr);

    static int messages = 0;
    messages = 0;
    QLoggingCategory::setFilterRules(QString());
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &) {
            if (type == QtDebugMsg && qstrcmp(context.category, "default") == 0)
                ++messages;
        });
    DuringLoad during(&panel, [&](int, QProgressDialog *dialog) {
        if (dialog && dialog->maximum() == lines)
            pressCancel(dialog);
    });
    emit panel.fileDialog(0)->fileSelected(path);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    QVERIFY(panel.scanSet(0).loaded);
    QCOMPARE(panel.scanSet(0).points.size(), lines);
    QVERIFY2(messages >= 16384 && messages < lines, qPrintable(QString::number(messages)));
}

// The dialog's texts come from the catalogue: English source texts, or Japanese once the
// catalogue is installed. A pipe no program writes to keeps the dialog up until Cancel.
void TestBoundedLoad::dialogTexts_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QStringList>("texts"); // title, label, button

    QTest::newRow("English") << false
                             << QStringList{"Loading a scan", "Waiting for data from quiet-pipe", "Cancel"};
    QTest::newRow("Japanese") << true
                              << QStringList{QStringLiteral("スキャンの読み込み"),
                                             QStringLiteral("quiet-pipe からのデータを待っています"),
                                             QStringLiteral("キャンセル")};
}

void TestBoundedLoad::dialogTexts()
{
#if !MARLOVEX_PLATFORM(UNIX)
    QSKIP("Unix only: named pipes, which the load waits on");
#else
    QFETCH(bool, japanese);
    QFETCH(QStringList, texts);

    const QString pipe = dir.filePath(QStringLiteral("quiet-pipe"));
    QFile::remove(pipe);
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    std::unique_ptr<JapaneseCatalogue> catalogue;
    if (japanese)
        catalogue = std::make_unique<JapaneseCatalogue>();
    ScanBase panel(nullptr);
    QStringList shown;
    {
        DuringLoad during(&panel, [&](int pass, QProgressDialog *dialog) {
            if (pass < 3 || !dialog || !dialog->isVisible())
                return;
            if (shown.isEmpty())
                shown << dialog->windowTitle() << dialog->labelText() << dialog->findChild<QPushButton *>()->text();
            pressCancel(dialog);
        });
        emit panel.fileDialog(0)->fileSelected(pipe);
    }
    catalogue.reset();
    QFile::remove(pipe);
    QCOMPARE(shown, texts);
    QVERIFY(!panel.scanSet(0).loaded);
#endif
}

#if defined(Q_OS_UNIX)
namespace {

// The child of addressSpaceLimit: loads two scans through a panel, limits its address space to
// what it uses plus 512 MiB, loads the file that needs more, and checks what it kept.
int addressSpaceChild(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    ScanBase panel(nullptr);
    emit panel.fileDialog(1)->fileSelected(dir.filePath(QStringLiteral("good.dat")));
    emit panel.fileDialog(0)->fileSelected(dir.filePath(QStringLiteral("before.dat")));
    const Points before = panel.scanSet(0).points;

    const rlim_t room = rlim_t(PeakMemory::addressSpace() + 512 * mebibyte);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
        std::printf("setrlimit failed\n");
        return 1;
    }
    QStringList warnings;
    {
        MessageCapture log;
        emit panel.fileDialog(0)->fileSelected(dir.filePath(QStringLiteral("sparse.dat")));
        warnings = log.texts(QtWarningMsg);
    }
    std::printf("%s\n", qPrintable(warnings.join(QLatin1Char('\n'))));
    const bool kept = pointDifference(before, panel.scanSet(0).points).isEmpty()
        && pointDifference(goodPoints, panel.scanSet(1).points).isEmpty();
    emit panel.fileDialog(0)->fileSelected(dir.filePath(QStringLiteral("after.dat")));
    const bool loadsOn = pointDifference(before + Points{{5, 6}}, panel.scanSet(0).points).isEmpty();
    std::printf("scans kept: %d; loads on: %d\n", kept, loadsOn);
    return warnings.size() == 1 && kept && loadsOn ? 0 : 1;
}

// Runs a program with its address space limited to the given mebibytes.
int limitedExec(char *argv[])
{
    const rlim_t room = rlim_t(QByteArray(argv[2]).toLongLong() * mebibyte);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return 127;
    ::execv(argv[3], argv + 3);
    return 127;
}

} // namespace
#endif

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
#if defined(Q_OS_UNIX)
    if (argc >= 3 && qstrcmp(argv[1], "--address-space-child") == 0)
        return addressSpaceChild(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--limited-exec") == 0)
        return limitedExec(argv);
#endif
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestBoundedLoad test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boundedload.moc"
