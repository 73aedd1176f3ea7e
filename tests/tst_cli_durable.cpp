#include "support/TestMain.h"
#include "files/FileSystem.h"
#include "files/OutputFile.h"
#include "support/ProgramRun.h"
#include "support/ScanFiles.h"
#include "support/UnixOnly.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

QString cliPath()
{
    return QStringLiteral(MARLOVEX_RATIO_PROGRAM);
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Scans of n points whose ratio table is some megabytes; seed makes two different tables.
QByteArray longScan(int n, int seed)
{
    QByteArray points;
    points.reserve(n * 16);
    for (int i = 0; i < n; ++i)
        points += QByteArray::number(i) + ' ' + QByteArray::number((i * seed) % 97 + 1) + '\n';
    return points;
}

// One child process started with posix_spawn, whose end (an exit status or the signal that
// ended it) the test reads itself.
class Child
{
public:
    // Standard input from the descriptor, output and error to /dev/null.
    bool start(const QStringList &arguments, int input, const QProcessEnvironment &environment)
    {
        QList<QByteArray> argumentBytes{QFile::encodeName(cliPath())};
        for (const QString &argument : arguments)
            argumentBytes << QFile::encodeName(argument);
        QList<QByteArray> environmentBytes;
        for (const QString &entry : environment.toStringList())
            environmentBytes << entry.toLocal8Bit();
        std::vector<char *> argv;
        for (QByteArray &bytes : argumentBytes)
            argv.push_back(bytes.data());
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (QByteArray &bytes : environmentBytes)
            envp.push_back(bytes.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0;
    }

    // A child the test left running (a failed check) is ended, so that no test waits for it.
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            wait();
        }
    }

    bool isRunning() const { return ::kill(pid, 0) == 0; }
    void send(int signal) const { ::kill(pid, signal); }

    // The raw wait status, -1 when it could not be had.
    int wait()
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR)
                return -1;
        }
        pid = -1;
        return status;
    }

    pid_t pid = -1;
};

bool modified(const QString &path, const struct timespec &since)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0
        && (info.st_mtim.tv_sec != since.tv_sec || info.st_mtim.tv_nsec != since.tv_nsec);
}

} // namespace

// marlovex-ratio never loses an output: a full disk or a file size limit is a failure that
// leaves every file as it was, a name is resolved once as the system resolves it (so a chain of
// symlinks the system refuses is refused, and one that leads to an input is caught), a file
// rewritten in place is written whole whatever signal comes, concurrent runs onto one file take
// turns, and nothing the run made for itself is left behind when a signal ends it.
class TestCliDurable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fullDisk_data();
    void fullDisk();
    void symlinkChains_data();
    void symlinkChains();
    void interruptedRewrite_data();
    void interruptedRewrite();
    void concurrentRewrites();
    void replacedWhileResolved();
    void concurrentBatches();
    void lockHeldTooLong();
    void nothingLeftOnSignal_data();
    void nothingLeftOnSignal();
    void batchLeavesNothingOnSignal_data();
    void batchLeavesNothingOnSignal();

private:
    ScanFixtures dir;
    QString low;
    QString high;
    QByteArray picture; // the picture of low and high, as a run writes it anew
    QByteArray table;   // and their table
    QString longLow;
    QString longHigh;
    QString otherLow;
    QByteArray longTable;  // the table of longLow and longHigh, some tens of megabytes
    QByteArray otherTable; // of otherLow and longHigh
    bool canMount = false;
};

void TestCliDurable::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QFile::exists(cliPath()), qPrintable(cliPath()));
    const QString examples = QStringLiteral(MARLOVEX_SOURCE_DIR "/examples/");
    low = dir.write(QStringLiteral("low.dat"), readWholeFile(examples + "low_energy.dat"));
    high = dir.write(QStringLiteral("high.dat"), readWholeFile(examples + "high_energy.dat"));
    longLow = dir.write(QStringLiteral("long_low.dat"), longScan(1000000, 7));
    longHigh = dir.write(QStringLiteral("long_high.dat"), longScan(1000000, 3));
    otherLow = dir.write(QStringLiteral("other_low.dat"), longScan(1000000, 11));

    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    process.setWorkingDirectory(dir.path());
    const ProgramRun run = runProgram(process, cliPath(),
                                      {"--png", "reference.png", "--table", "reference.tsv", low, high});
    QCOMPARE(run.status, 0);
    picture = readWholeFile(dir.filePath(QStringLiteral("reference.png")));
    table = readWholeFile(dir.filePath(QStringLiteral("reference.tsv")));
    QVERIFY(picture.startsWith("\x89PNG") && table.startsWith("# index"));
    for (const auto &[scan, name] : {std::pair<QString, QString>{longLow, "long.tsv"}, {otherLow, "other.tsv"}}) {
        QProcess longRun;
        longRun.setWorkingDirectory(dir.path());
        QCOMPARE(runProgram(longRun, cliPath(), {"--quiet", "--table", name, scan, longHigh}).status, 0);
    }
    longTable = readWholeFile(dir.filePath(QStringLiteral("long.tsv")));
    otherTable = readWholeFile(dir.filePath(QStringLiteral("other.tsv")));
    QVERIFY2(longTable.size() > 20000000 && otherTable.size() > 20000000 && otherTable != longTable,
             qPrintable(QStringLiteral("%1 and %2 bytes").arg(longTable.size()).arg(otherTable.size())));

    // A small file system of the test's own, in a mount namespace of its own: root and a
    // kernel that allows it. Nothing is mounted anywhere else.
    QTemporaryDir probe;
    canMount = ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()
        && QProcess::execute(QStringLiteral("unshare"),
                             {"-m", "sh", "-c", "mount -t tmpfs -o size=16k tmpfs \"$1\"", "sh", probe.path()})
            == 0;
}

void TestCliDurable::fullDisk_data()
{
    QTest::addColumn<QString>("limit");     // "tmpfs KiB": that much room left; "fsize KiB": ulimit -f
    QTest::addColumn<QStringList>("options"); // names in the small folder; LOW, HIGH the scans
    QTest::addColumn<bool>("stdoutThere");  // standard output into the small folder's out.txt
    QTest::addColumn<QStringList>("message"); // parts of the one line; none: success
    QTest::addColumn<QStringList>("after");   // NAME=old|picture|table|out after the run

    // Every target holds "old" before the run; h.tsv and h2.tsv are one file with two names.
    const QStringList noSpace{"No space left on device"};
    QTest::newRow("room for the picture") << "tmpfs 64" << QStringList{"--png", "old.png", "LOW", "HIGH"} << false
                                          << QStringList() << QStringList{"old.png=picture", "h.tsv=old", "h2.tsv=old"};
    QTest::newRow("no room for the picture, an old one there")
        << "tmpfs 0" << QStringList{"--png", "old.png", "LOW", "HIGH"} << false
        << QStringList{"cannot write \"old.png\"", noSpace[0]} << QStringList{"old.png=old", "h.tsv=old", "h2.tsv=old"};
    QTest::newRow("a decorated PDF larger than the room left")
        << "tmpfs 8" << QStringList{"--plot", "new.pdf", "--decorate", "LOW", "HIGH"} << false
        << QStringList{"cannot write \"new.pdf\"", noSpace[0]} << QStringList{"old.png=old", "h.tsv=old", "h2.tsv=old"};
    QTest::newRow("a table larger than the room left")
        << "tmpfs 4" << QStringList{"--table", "new.tsv", "LOW", "HIGH"} << false
        << QStringList{"cannot write \"new.tsv\"", noSpace[0]} << QStringList{"old.png=old", "h.tsv=old", "h2.tsv=old"};
    QTest::newRow("a table onto a file with two names, no room")
        << "tmpfs 0" << QStringList{"--table", "h.tsv", "LOW", "HIGH"} << false
        << QStringList{"cannot write \"h.tsv\"", noSpace[0]} << QStringList{"old.png=old", "h.tsv=old", "h2.tsv=old"};
    QTest::newRow(UNIX_ONLY_ROW("a table onto a file with two names, room enough"))
        << "tmpfs 64" << QStringList{"--table", "h.tsv", "LOW", "HIGH"} << false << QStringList()
        << QStringList{"old.png=old", "h.tsv=table", "h2.tsv=table"};
    QTest::newRow("the table to standard output, no room")
        << "tmpfs 4" << QStringList{"--table", "-", "LOW", "HIGH"} << true
        << QStringList{"to standard output", noSpace[0]}
        << QStringList{"old.png=old", "h.tsv=old"};
    QTest::newRow("the result line to standard output, no room")
        << "tmpfs 0" << QStringList{"LOW", "HIGH"} << true << QStringList{"cannot write to standard output", noSpace[0]}
        << QStringList{"old.png=old"};
    // Without mounting anything: the file size limit fails a write at its byte.
    const QString tooLarge = QStringLiteral("File too large");
    QTest::newRow("a picture past the file size limit")
        << "fsize 4" << QStringList{"--png", "old.png", "LOW", "HIGH"} << false
        << QStringList{"cannot write \"old.png\"", tooLarge} << QStringList{"old.png=old", "h.tsv=old", "h2.tsv=old"};
    QTest::newRow("a table onto a file with two names past the limit")
        << "fsize 4" << QStringList{"--table", "h.tsv", "LOW", "HIGH"} << false
        << QStringList{"cannot write \"h.tsv\"", tooLarge} << QStringList{"old.png=old", "h.tsv=old", "h2.tsv=old"};
    QTest::newRow(UNIX_ONLY_ROW("within the limit")) << "fsize 64" << QStringList{"--table", "h.tsv", "--png", "new.png", "LOW", "HIGH"}
                                      << false << QStringList()
                                      << QStringList{"new.png=picture", "h.tsv=table", "h2.tsv=table"};
}

// A write that fails at any byte (the disk is full, the file would pass the size limit) is exit
// status 2 with the system's reason, and every file stays as it was: no empty or cut file takes
// an old one's place, no new name is left half written, and no temporary file stays.
void TestCliDurable::fullDisk()
{
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(QString, limit);
    QFETCH(QStringList, options);
    QFETCH(bool, stdoutThere);
    QFETCH(QStringList, message);
    QFETCH(QStringList, after);

    const QStringList how = limit.split(QLatin1Char(' '));
    if (how[0] == QLatin1String("tmpfs") && !canMount)
        QSKIP("mounting a small tmpfs in a private mount namespace needs root and unshare");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString setup = base.filePath(QStringLiteral("setup"));
    const QString work = base.filePath(QStringLiteral("work"));
    const QString copy = base.filePath(QStringLiteral("after"));
    for (const QString &folder : {setup, work, copy})
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeScanFile(setup + "/old.png", "old"));
    QVERIFY(writeScanFile(setup + "/h.tsv", "old"));
    QCOMPARE(::link(QFile::encodeName(setup + "/h.tsv").constData(), QFile::encodeName(setup + "/h2.tsv").constData()),
             0);
    options.replaceInStrings(QRegularExpression(QStringLiteral("^LOW$")), low);
    options.replaceInStrings(QRegularExpression(QStringLiteral("^HIGH$")), high);

    // The small folder is filled up to the room asked for; under a file size limit, SIGXFSZ is
    // ignored so that the write fails instead of ending the program.
    const QString script = QStringLiteral(R"(
        mode=$1 amount=$2 work=$3 after=$4 setup=$5; shift 5
        if [ "$mode" = tmpfs ]; then
            mount -t tmpfs -o size=256k tmpfs "$work" || exit 99
            cp -a "$setup/." "$work/"
            head -c 1M /dev/zero >"$work/.fill" 2>/dev/null
            truncate -s "-${amount}K" "$work/.fill"
        else
            cp -a "$setup/." "$work/"
            trap '' XFSZ
            ulimit -S -f "$amount"
        fi
        cd "$work" || exit 99
        out="$after/.out"
        [ -n "$STDOUT_THERE" ] && out=out.txt
        "$0" "$@" >"$out" 2>"$after/.err"
        echo $? >"$after/.status"
        ulimit -S -f unlimited
        rm -f .fill
        cp -a . "$after/"
    )");
    QProcess process;
    QProcessEnvironment environment = scriptEnvironment();
    if (stdoutThere)
        environment.insert(QStringLiteral("STDOUT_THERE"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    QStringList arguments{"-c", script, cliPath(), how[0], how[1], work, copy, setup};
    arguments += options;
    const ProgramRun run = how[0] == QLatin1String("tmpfs")
        ? runProgram(process, QStringLiteral("unshare"), QStringList{"-m", "bash"} + arguments)
        : runProgram(process, QStringLiteral("bash"), arguments);
    if (run.status == 99)
        QSKIP("the small tmpfs could not be mounted");
    QCOMPARE(run.status, 0);

    const int status = readWholeFile(copy + "/.status").trimmed().toInt();
    const QString err = QString::fromUtf8(readWholeFile(copy + "/.err"));
    if (message.isEmpty()) {
        QCOMPARE(err, QString());
        QCOMPARE(status, 0);
    } else {
        QCOMPARE(status, 2);
        QVERIFY2(err.startsWith(QLatin1String("marlovex-ratio: ")) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
        for (const QString &part : message)
            QVERIFY2(err.contains(part), qPrintable(err));
        QVERIFY2(!err.contains(QLatin1String("Unknown error")), qPrintable(err));
    }
    QStringList expected{".err", ".out", ".status", "h.tsv", "h2.tsv", "old.png"};
    if (stdoutThere)
        expected.replaceInStrings(QStringLiteral(".out"), QStringLiteral("out.txt"));
    for (const QString &item : after) {
        const QStringList nameAndContent = item.split(QLatin1Char('='));
        const QString &name = nameAndContent[0];
        const QString &content = nameAndContent[1];
        const QByteArray bytes = readWholeFile(copy + QLatin1Char('/') + name);
        if (content == QLatin1String("old"))
            QCOMPARE(bytes, QByteArray("old"));
        else if (content == QLatin1String("picture"))
            QCOMPARE(bytes, picture);
        else
            QCOMPARE(bytes, table);
        if (!expected.contains(name))
            expected << name;
    }
    expected.sort();
    // Nothing else: no cut file under a new name, no temporary file beside a target.
    QCOMPARE(entries(copy), expected);
}

void TestCliDurable::symlinkChains_data()
{
    QTest::addColumn<int>("links");       // a chain of that many symlinks, link1 -> link2 -> ...
    QTest::addColumn<QString>("end");     // what the last link points at: "low.dat", "new.png", or "loop"
    QTest::addColumn<QString>("option");  // --table or --png
    QTest::addColumn<QString>("message"); // part of the one line; empty: success

    const QString tooMany = QStringLiteral("Too many levels of symbolic links");
    QTest::newRow("45 links to an input") << 45 << "low.dat" << "--table" << tooMany;
    QTest::newRow("41 links to an input") << 41 << "low.dat" << "--png" << tooMany;
    QTest::newRow("40 links to an input") << 40 << "low.dat" << "--table" << "is the low-energy scan";
    QTest::newRow("a loop of two links") << 2 << "loop" << "--png" << tooMany;
    QTest::newRow("45 links to nothing") << 45 << "new.png" << "--png" << tooMany;
    QTest::newRow("40 links to nothing") << 40 << "new.png" << "--png" << "";
}

// The name is resolved once, as the system resolves it: a chain the system refuses (longer than
// it follows, or a loop) is refused with the system's reason before anything is read, and a
// chain it follows leads to the file the same-file check sees. Links stay links, inputs inputs.
void TestCliDurable::symlinkChains()
{
    UNIX_ONLY("the system's own resolution of symlinks, with its limit");
    QFETCH(int, links);
    QFETCH(QString, end);
    QFETCH(QString, option);
    QFETCH(QString, message);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray input = readWholeFile(low);
    const QString scan = folder.filePath(QStringLiteral("low.dat"));
    QVERIFY(writeScanFile(scan, input));
    for (int i = 1; i <= links; ++i) {
        const QString next = i < links ? QStringLiteral("link%1").arg(i + 1) : end == QLatin1String("loop") ? "link1" : end;
        QVERIFY(QFile::link(next, folder.filePath(QStringLiteral("link%1").arg(i))));
    }
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    process.setWorkingDirectory(folder.path());
    const ProgramRun run = runProgram(process, cliPath(), {option, "link1", scan, high});
    if (message.isEmpty()) {
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(readWholeFile(folder.filePath(end)), picture);
    } else {
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.count(QLatin1Char('\n')) == 1 && run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("new.png"))));
    }
    QCOMPARE(readWholeFile(scan), input);
    for (int i = 1; i <= links; ++i)
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("link%1").arg(i))).isSymLink());
}

void TestCliDurable::interruptedRewrite_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A file with a second name is rewritten in place; a signal that comes once the rewrite has
// begun waits until it is done, and then ends the program: both names hold the whole new table,
// never a new beginning on an old or empty end.
void TestCliDurable::interruptedRewrite()
{
    UNIX_ONLY("files with more than one name, rewritten in place");
    QFETCH(int, signal);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("h.tsv"));
    const QString other = folder.filePath(QStringLiteral("h2.tsv"));
    // Longer than the new table, so that a rewrite cut short would show its old end.
    const QByteArray old(longTable.size() + 4096, 'o');
    QVERIFY(writeScanFile(target, old));
    QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &before), 0);

    Child child;
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    QVERIFY(child.start({"--quiet", "--table", target, longLow, longHigh}, nothing, scriptEnvironment()));
    ::close(nothing);
    // The moment the file starts to change, the signal goes.
    while (child.isRunning() && !modified(target, before.st_mtim))
        ;
    child.send(signal);
    const int status = child.wait();
    QVERIFY2((WIFSIGNALED(status) && WTERMSIG(status) == signal) || (WIFEXITED(status) && WEXITSTATUS(status) == 0),
             qPrintable(QString::number(status)));
    QVERIFY2(readWholeFile(target) == longTable, "the rewrite was cut short");
    QVERIFY(readWholeFile(other) == longTable);
    QCOMPARE(entries(folder.path()), (QStringList{"h.tsv", "h2.tsv"}));
}

// Two runs that rewrite one file in place at the same time take turns: the file ends as the
// whole table of one of them, never a mixture, and both succeed.
void TestCliDurable::concurrentRewrites()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("h.tsv"));
    QVERIFY(writeScanFile(target, "old"));
    QCOMPARE(::link(QFile::encodeName(target).constData(),
                    QFile::encodeName(folder.filePath(QStringLiteral("h2.tsv"))).constData()),
             0);
    QProcess first;
    QProcess second;
    first.start(cliPath(), {"--quiet", "--table", target, longLow, longHigh});
    second.start(cliPath(), {"--quiet", "--table", target, otherLow, longHigh});
    QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    const QByteArray result = readWholeFile(target);
    QVERIFY2(result == longTable || result == otherTable, "the two tables were mixed");
}

// Another run renames its new file over the target again and again while the name is resolved:
// each resolution finds the file there at one moment, never a conflict that is not there.
void TestCliDurable::replacedWhileResolved()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("out.tsv"));
    const QString link = folder.filePath(QStringLiteral("link.tsv"));
    QVERIFY(writeScanFile(target, "old"));
    QVERIFY(QFile::link(QStringLiteral("out.tsv"), link));
    std::atomic<bool> done{false};
    std::thread other([&] {
        const QByteArray next = QFile::encodeName(folder.filePath(QStringLiteral("next")));
        for (int i = 0; !done.load(); ++i) {
            if (writeScanFile(QFile::decodeName(next), QByteArray::number(i)))
                ::rename(next.constData(), QFile::encodeName(target).constData());
        }
    });
    QString problem;
    for (int i = 0; i < 4000 && problem.isEmpty(); ++i) {
        const FileSystem::Target resolved = FileSystem::resolveOutput(i % 2 ? link : target);
        if (!resolved.error.isEmpty() || resolved.kind != FileSystem::Kind::Regular || resolved.path != target)
            problem = QStringLiteral("%1: %2 (%3)").arg(i).arg(resolved.error, resolved.path);
    }
    done = true;
    other.join();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Two batches onto the same outputs at once: both succeed, and every output is whole, the one or
// the other batch's, with nothing left beside them.
void TestCliDurable::concurrentBatches()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QByteArray forward;
    QByteArray backward;
    constexpr int count = 300;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = '\t' + QByteArray::number(i) + '\n';
        forward += QFile::encodeName(low) + '\t' + QFile::encodeName(high) + name;
        backward += QFile::encodeName(high) + '\t' + QFile::encodeName(low) + name;
    }
    QVERIFY(writeScanFile(folder.filePath(QStringLiteral("forward.tsv")), forward));
    QVERIFY(writeScanFile(folder.filePath(QStringLiteral("backward.tsv")), backward));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("out")));
    QProcess runs[2];
    const char *lists[2] = {"forward.tsv", "backward.tsv"};
    for (int i = 0; i < 2; ++i) {
        runs[i].setProcessEnvironment(scriptEnvironment());
        runs[i].setWorkingDirectory(folder.path());
        runs[i].start(cliPath(), {"--pairs", lists[i], "-j", "4", "--quiet", "--table", "out/{}.tsv"});
    }
    QByteArray tables[2];
    for (int i = 0; i < 2; ++i) {
        QVERIFY(runs[i].waitForFinished(120000));
        const QByteArray lines = runs[i].readAllStandardOutput();
        QVERIFY2(runs[i].exitCode() == 0 && lines.count('\n') == count, lines.left(2000).constData());
        QVERIFY(!lines.contains("\"error\""));
        QProcess single;
        single.setWorkingDirectory(folder.path());
        const QString name = QStringLiteral("single%1.tsv").arg(i);
        QCOMPARE(runProgram(single, cliPath(), {"--quiet", "--table", name, i ? high : low, i ? low : high}).status, 0);
        tables[i] = readWholeFile(folder.filePath(name));
    }
    QVERIFY(tables[0] != tables[1]);
    const QString out = folder.filePath(QStringLiteral("out"));
    QCOMPARE(entries(out).size(), count);
    for (const QString &name : entries(out)) {
        const QByteArray table = readWholeFile(out + QLatin1Char('/') + name);
        QVERIFY2(table == tables[0] || table == tables[1], qPrintable(name));
    }
}

// A file rewritten in place waits for the lock another program holds on it, but not past the
// time limit: then the write fails with that reason and the file stays as it was.
void TestCliDurable::lockHeldTooLong()
{
    UNIX_ONLY("the locks of other programs");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("h.tsv"));
    QVERIFY(writeScanFile(target, "old"));
    QCOMPARE(::link(QFile::encodeName(target).constData(),
                    QFile::encodeName(folder.filePath(QStringLiteral("h2.tsv"))).constData()),
             0);
    const int holder = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_EX), 0);
    OutputFile::setLockWait(50);
    QString why;
    const bool written = OutputFile(target).write("new", &why);
    const QByteArray meanwhile = readWholeFile(target);
    ::close(holder);
    const bool writtenOnceFree = OutputFile(target).write("new", nullptr);
    OutputFile::setLockWait(0);
    QVERIFY(!written);
    QCOMPARE(meanwhile, QByteArray("old"));
    QVERIFY2(why.contains(QLatin1String("another program has held its lock for more than")), qPrintable(why));
    QVERIFY(writtenOnceFree);
    QCOMPARE(readWholeFile(folder.filePath(QStringLiteral("h2.tsv"))), QByteArray("new"));
}

void TestCliDurable::nothingLeftOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("paints"); // a picture run makes a private runtime folder
    // The run waits for the rest of standard input, not for a FIFO's writer.
    QTest::addColumn<bool>("inputComing");

    QTest::newRow(UNIX_ONLY_ROW("SIGINT, a picture run")) << int(SIGINT) << true << false;
    QTest::newRow(UNIX_ONLY_ROW("SIGTERM")) << int(SIGTERM) << false << false;
    QTest::newRow(UNIX_ONLY_ROW("SIGTERM, a picture run")) << int(SIGTERM) << true << false;
    QTest::newRow(UNIX_ONLY_ROW("SIGHUP, a picture run")) << int(SIGHUP) << true << false;
#if MARLOVEX_PLATFORM(LINUX)
    // Standard input is kept in a file without a name, and the runtime folder is gone once the
    // toolkit has started: even SIGKILL leaves nothing.
    QTest::newRow(UNIX_ONLY_ROW("SIGKILL")) << int(SIGKILL) << false << false;
    QTest::newRow(UNIX_ONLY_ROW("SIGKILL, a picture run")) << int(SIGKILL) << true << false;
#else
    // Standard input is kept in a named file, which standard C's signals take with them.
    QTest::newRow("SIGINT, standard input still coming") << int(SIGINT) << false << true;
    QTest::newRow("SIGTERM, a picture run, standard input still coming") << int(SIGTERM) << true << true;
#endif
}

// A run that reads standard input keeps it in a temporary file, and a picture run outside a login
// session makes a runtime folder while the toolkit starts; a signal that ends the run takes both
// with it, and the run ends by that signal.
void TestCliDurable::nothingLeftOnSignal()
{
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(int, signal);
    QFETCH(bool, paints);
    QFETCH(bool, inputComing);
#ifndef Q_OS_LINUX
    if (!inputComing)
        QSKIP("sees what the run has open through /proc/PID/fd");
#endif

    QTemporaryDir temporary;
    QTemporaryDir folder;
    QVERIFY(temporary.isValid() && folder.isValid());
    const QString input = folder.filePath(QStringLiteral("input"));
    const QString highFifo = folder.filePath(QStringLiteral("high"));
    for (const QString &fifo : {input, highFifo})
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcessEnvironment environment = scriptEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QStringList arguments{"-", inputComing ? high : highFifo};
    if (paints)
        arguments = QStringList{"--png", folder.filePath(QStringLiteral("out.png"))} + arguments;

    // Both ends of standard input opened here, the reading end without waiting, so that the
    // child starts at once.
    const int reader = ::open(QFile::encodeName(input).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int writer = ::open(QFile::encodeName(input).constData(), O_WRONLY | O_CLOEXEC);
    QVERIFY(reader >= 0 && writer >= 0);
    QCOMPARE(::fcntl(reader, F_SETFL, 0), 0); // the child reads as from any pipe
    Child child;
    QVERIFY(child.start(arguments, reader, environment));
    ::close(reader);
    const QByteArray lines = readWholeFile(low);
    QCOMPARE(::write(writer, lines.constData(), size_t(lines.size())), ssize_t(lines.size()));
    if (inputComing) {
        // The rest never comes: the run holds what came in its named file.
        QTRY_VERIFY_WITH_TIMEOUT(entries(temporary.path()).filter(QStringLiteral("marlovex-ratio-input.")).size() == 1,
                                 20000);
    } else {
        ::close(writer);
        // Standard input is kept whole and the low scan read from it once the run has opened the
        // high scan's FIFO, whose writer never comes.
        const QString descriptors = QStringLiteral("/proc/%1/fd").arg(child.pid);
        const auto waitsForHigh = [&] {
            for (const QString &fd : entries(descriptors)) {
                if (QFile::symLinkTarget(descriptors + QLatin1Char('/') + fd) == highFifo)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(waitsForHigh(), 20000);
    }
    child.send(signal);
    const int status = child.wait();
    if (inputComing)
        ::close(writer);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == signal, qPrintable(QString::number(status)));
    QCOMPARE(entries(temporary.path()), QStringList());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("out.png"))));
}

void TestCliDurable::batchLeavesNothingOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("jobs");

    QTest::newRow("SIGINT, 16 threads") << int(SIGINT) << "16";
    QTest::newRow("SIGTERM, 16 threads") << int(SIGTERM) << "16";
    QTest::newRow(UNIX_ONLY_ROW("SIGHUP, 16 threads")) << int(SIGHUP) << "16";
    QTest::newRow(UNIX_ONLY_ROW("SIGQUIT, 16 threads")) << int(SIGQUIT) << "16";
    QTest::newRow("SIGTERM, one thread") << int(SIGTERM) << "1";
}

// Where no file can be made without a name (NFS), every new output of a batch starts as a named
// file beside its target; a signal that comes while many threads make, write and rename them
// ends the batch by that signal and leaves none of them behind.
void TestCliDurable::batchLeavesNothingOnSignal()
{
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(int, signal);
    QFETCH(QString, jobs);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString out = folder.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(out));
    QByteArray list;
    for (int i = 0; i < 4000; ++i)
        list += QFile::encodeName(low) + '\t' + QFile::encodeName(high) + '\t' + QByteArray::number(i) + '\n';
    QVERIFY(writeScanFile(folder.filePath(QStringLiteral("pairs.tsv")), list));
    QProcessEnvironment environment = scriptEnvironment();
    environment.insert(QStringLiteral("MARLOVEX_NAMED_TEMPORARIES"), QStringLiteral("1"));
    // SIGQUIT would leave a core dump of its own.
    const struct rlimit noCore{0, 0};
    QCOMPARE(::setrlimit(RLIMIT_CORE, &noCore), 0);

    QVERIFY(QDir::setCurrent(folder.path()));
    Child child;
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const bool started = child.start({"--pairs", "pairs.tsv", "-j", jobs, "--quiet", "--png", "out/{}.png", "--table",
                                      "out/{}.tsv"},
                                     nothing, environment);
    ::close(nothing);
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    QVERIFY(started);
    // The signal goes while the threads' files are being made and written under their names.
    const auto temporaries = [&] {
        return entries(out).filter(QRegularExpression(QStringLiteral("^\\.[0-9]+\\.(png|tsv)\\.[A-Za-z0-9]{6}$")));
    };
    bool busy = false; // kept once seen, since the files come and go
    QTRY_VERIFY_WITH_TIMEOUT(busy || (busy = !temporaries().isEmpty() && entries(out).size() > 64), 30000);
    child.send(signal);
    const int status = child.wait();
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == signal, qPrintable(QString::number(status)));
    QCOMPARE(temporaries(), QStringList());
    for (const QString &name : entries(out))
        QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
}

MARLOVEX_TEST_MAIN(TestCliDurable)
#include "tst_cli_durable.moc"
