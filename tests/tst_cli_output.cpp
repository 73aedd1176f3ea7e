#include "support/TestMain.h"
#include "files/FileNames.h"
#include "support/ProgramRun.h"
#include "support/ScanFiles.h"
#include "support/UnixOnly.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The address-space limit of the out-of-memory test cannot hold a sanitizer's shadow memory.
#if defined(__SANITIZE_ADDRESS__)
#define MARLOVEX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARLOVEX_SANITIZED 1
#endif
#endif

namespace {

QString cliPath()
{
    return QStringLiteral(MARLOVEX_RATIO_PROGRAM);
}

bool statOf(const QString &path, struct stat &info, bool followLinks = true)
{
    const QByteArray name = QFile::encodeName(path);
    return (followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) == 0;
}

// An account that is not the test's, for files owned by someone else.
bool nobody(uid_t &uid, gid_t &gid)
{
    const passwd *user = ::getpwnam("nobody");
    if (!user)
        return false;
    uid = user->pw_uid;
    gid = user->pw_gid;
    return true;
}

// One line on standard error, the program's name first, holding every part.
QString oneLineWith(const QString &err, const QStringList &parts)
{
    if (!err.startsWith(QLatin1String("marlovex-ratio: ")) || err.count(QLatin1Char('\n')) != 1
        || !err.endsWith(QLatin1Char('\n')))
        return QStringLiteral("not one line: ") + err;
    for (const QString &part : parts) {
        if (!err.contains(part))
            return QStringLiteral("no \"%1\" in: %2").arg(part, err);
    }
    return QString();
}

} // namespace

// How marlovex-ratio writes: into devices, FIFOs and the descriptors it was given; over regular
// files without destroying what makes them theirs (links, owner, mode); never over an input;
// never reporting a lost result or a picture with parts missing as success. And what it takes
// from its arguments: every one its own, file names as the bytes they are.
class TestCliOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void directTargets_data();
    void directTargets();
    void replacedFiles_data();
    void replacedFiles();
    void inputAsTarget_data();
    void inputAsTarget();
    void tableOverPicture_data();
    void tableOverPicture();
    void failedWrites_data();
    void failedWrites();
    void outOfMemory_data();
    void outOfMemory();
    void toolkitOptions_data();
    void toolkitOptions();
    void byteFileNames();
    void byteColumnNames();
    void fileNameCodec_data();
    void fileNameCodec();

private:
    // Runs the program as a script would, in the fixture folder.
    ProgramRun cli(const QStringList &arguments, QProcess &process) const;
    ProgramRun cli(const QStringList &arguments) const;
    // Runs a bash script in the fixture folder with the program as $0 and the arguments as $1...
    ProgramRun shell(const QString &script, const QStringList &arguments) const;
    // Runs the program as the user "nobody" (root only), with a runtime folder of its own made
    // in folder, which nobody must own.
    static bool canRunAsNobody();
    ProgramRun runAsNobody(const QStringList &arguments, const QString &folder) const;

    ScanFixtures dir;
    QString low;
    QString high;
    const QString resultLine = QStringLiteral("62\t8981\t8981\n");
    QByteArray reference; // the picture of low and high, written to a new file
};

void TestCliOutput::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QFile::exists(cliPath()), qPrintable(cliPath()));
    const QString examples = QStringLiteral(MARLOVEX_SOURCE_DIR "/examples/");
    low = dir.write(QStringLiteral("low.dat"), readWholeFile(examples + "low_energy.dat"));
    high = dir.write(QStringLiteral("high.dat"), readWholeFile(examples + "high_energy.dat"));

    const ProgramRun run = cli({"--png", "reference.png", low, high});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.outText(), resultLine);
    reference = readWholeFile(dir.filePath(QStringLiteral("reference.png")));
    QCOMPARE(QImage::fromData(reference, "png").size(), QSize(800, 600));
}

ProgramRun TestCliOutput::cli(const QStringList &arguments, QProcess &process) const
{
    process.setProcessEnvironment(scriptEnvironment());
    process.setWorkingDirectory(dir.path());
    return runProgram(process, cliPath(), arguments);
}

ProgramRun TestCliOutput::cli(const QStringList &arguments) const
{
    QProcess process;
    return cli(arguments, process);
}

ProgramRun TestCliOutput::shell(const QString &script, const QStringList &arguments) const
{
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    process.setWorkingDirectory(dir.path());
    return runProgram(process, QStringLiteral("bash"), QStringList{"-c", script, cliPath()} + arguments);
}

bool TestCliOutput::canRunAsNobody()
{
    return !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

ProgramRun TestCliOutput::runAsNobody(const QStringList &arguments, const QString &folder) const
{
    uid_t uid = 0;
    gid_t gid = 0;
    const QString runtime = QDir(folder).filePath(QStringLiteral("runtime"));
    const QByteArray runtimeName = QFile::encodeName(runtime);
    if (!nobody(uid, gid) || !QDir().mkpath(runtime) || ::chmod(runtimeName.constData(), 0700) != 0
        || ::chown(runtimeName.constData(), uid, gid) != 0
        || ::chmod(QFile::encodeName(dir.path()).constData(), 0755) != 0) // the scans
        return ProgramRun();
    QProcess process;
    QProcessEnvironment environment = scriptEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    return runProgram(process, QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                                  "--clear-groups", "--", cliPath()}
                          + arguments);
}

enum class Direct { DeviceNode, Fifo, StdoutPipe, StdoutFile, ProcessSubstitution };
Q_DECLARE_METATYPE(Direct)

void TestCliOutput::directTargets_data()
{
    QTest::addColumn<Direct>("target");
    QTest::newRow("character device") << Direct::DeviceNode;
    QTest::newRow("FIFO") << Direct::Fifo;
    QTest::newRow(UNIX_ONLY_ROW("/dev/stdout, a pipe")) << Direct::StdoutPipe;
    QTest::newRow(UNIX_ONLY_ROW("/dev/stdout, a file")) << Direct::StdoutFile;
    QTest::newRow(UNIX_ONLY_ROW("process substitution")) << Direct::ProcessSubstitution;
}

// A target that is not a regular file is written into, never replaced: the node stays what it
// was and its reader gets the whole picture. /dev/stdout is the stream the caller set up, at its
// position, so the result line follows the picture there.
void TestCliOutput::directTargets()
{
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(Direct, target);

    const QString node = dir.filePath(QStringLiteral("node"));
    const QString copy = dir.filePath(QStringLiteral("copy.png"));
    QFile::remove(node);
    QFile::remove(copy);
    const QByteArray nodeName = QFile::encodeName(node);
    const QStringList pictureOnto{"--png", node, low, high};
    const QStringList pictureOnStdout{"--png", "/dev/stdout", low, high};
    ProgramRun run;
    struct stat info;
    switch (target) {
    case Direct::DeviceNode:
        // The null device's numbers under another name, as a node of the user's own.
        if (::mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("this machine does not allow mknod");
        run = cli(pictureOnto);
        QVERIFY(statOf(node, info) && S_ISCHR(info.st_mode));
        QCOMPARE(run.outText(), resultLine);
        break;
    case Direct::Fifo: {
        QCOMPARE(::mkfifo(nodeName.constData(), 0600), 0);
        QProcess reader;
        reader.setStandardOutputFile(copy);
        reader.start(QStringLiteral("cat"), {node});
        QVERIFY(reader.waitForStarted());
        run = cli(pictureOnto);
        QVERIFY(reader.waitForFinished());
        QVERIFY(statOf(node, info) && S_ISFIFO(info.st_mode));
        QCOMPARE(readWholeFile(copy), reference);
        break;
    }
    case Direct::StdoutPipe:
        run = cli(pictureOnStdout);
        QCOMPARE(run.out, reference + resultLine.toUtf8());
        break;
    case Direct::StdoutFile: {
        QProcess process;
        process.setStandardOutputFile(copy);
        run = cli(pictureOnStdout, process);
        QCOMPARE(readWholeFile(copy), reference + resultLine.toUtf8());
        break;
    }
    case Direct::ProcessSubstitution:
        run = shell(QStringLiteral("\"$0\" --png >(cat > copy.png) \"$1\" \"$2\"; status=$?; wait $!; exit $status"),
                    {low, high});
        QCOMPARE(readWholeFile(copy), reference);
        QCOMPARE(run.outText(), resultLine);
        break;
    }
    QFile::remove(node); // a folder with a node in it is not removed with it
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
}

enum class Replaced { Symlink, HardLinks, OtherOwner, ReadOnlyFolder, OwnerNotGivenAway };
Q_DECLARE_METATYPE(Replaced)

void TestCliOutput::replacedFiles_data()
{
    QTest::addColumn<Replaced>("target");
    QTest::newRow("symlink to the picture") << Replaced::Symlink;
    QTest::newRow(UNIX_ONLY_ROW("picture with two names")) << Replaced::HardLinks;
    QTest::newRow(UNIX_ONLY_ROW("another user's picture")) << Replaced::OtherOwner;
    QTest::newRow("writable picture in a read-only folder") << Replaced::ReadOnlyFolder;
    QTest::newRow(UNIX_ONLY_ROW("another user's writable picture, owner not given away")) << Replaced::OwnerNotGivenAway;
}

// An existing picture gets the new one and stays the file it was to everyone else: a symlink
// stays a link to it, every hard link sees the new picture, its owner, group and mode stay (the
// file is rewritten in place where a new file could not be given its owner), and a folder that
// takes no new file does not stop the writing of a file the user may write. No temporary file
// is left behind.
void TestCliOutput::replacedFiles()
{
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(Replaced, target);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("picture.png"));
    const QString other = folder.filePath(QStringLiteral("other.png"));
    // Longer than the new picture, so that a file rewritten in place must also be cut short.
    QVERIFY(writeScanFile(picture, QByteArray(100000, 'o')));
    QString written = picture;
    QStringList names{"picture.png"};
    uid_t uid = 0;
    gid_t gid = 0;
    ProgramRun run;
    struct stat before;
    struct stat after;
    switch (target) {
    case Replaced::Symlink:
        QVERIFY(QFile::link(picture, other));
        written = other;
        names << "other.png";
        run = cli({"--png", other, low, high});
        QVERIFY(statOf(other, after, false) && S_ISLNK(after.st_mode));
        break;
    case Replaced::HardLinks:
        QCOMPARE(::link(QFile::encodeName(picture).constData(), QFile::encodeName(other).constData()), 0);
        names << "other.png";
        run = cli({"--png", picture, low, high});
        QCOMPARE(readWholeFile(other), reference);
        QVERIFY(statOf(picture, before) && statOf(other, after));
        QCOMPARE(before.st_ino, after.st_ino);
        break;
    case Replaced::OtherOwner:
        if (::geteuid() != 0 || !nobody(uid, gid))
            QSKIP("giving a file to another user needs root and a user \"nobody\"");
        QVERIFY(::chown(QFile::encodeName(picture).constData(), uid, gid) == 0);
        QVERIFY(::chmod(QFile::encodeName(picture).constData(), 0604) == 0);
        run = cli({"--png", picture, low, high});
        QVERIFY(statOf(picture, after));
        QCOMPARE(after.st_uid, uid);
        QCOMPARE(after.st_gid, gid);
        QCOMPARE(after.st_mode & 07777, mode_t(0604));
        break;
    case Replaced::ReadOnlyFolder:
        // Root may create files in any folder: the program runs as "nobody" then, whose folder
        // and picture these are.
        if (::geteuid() == 0) {
            if (!nobody(uid, gid) || !canRunAsNobody())
                QSKIP("running as another user needs a user \"nobody\" and setpriv");
            for (const QString &path : {folder.path(), picture})
                QVERIFY(::chown(QFile::encodeName(path).constData(), uid, gid) == 0);
        }
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0555) == 0);
        run = ::geteuid() == 0 ? runAsNobody({"--png", picture, low, high}, folder.path())
                               : cli({"--png", picture, low, high});
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
        break;
    case Replaced::OwnerNotGivenAway:
        // Root's picture, writable by all, in the folder of "nobody", who writes it.
        if (::geteuid() != 0 || !nobody(uid, gid) || !canRunAsNobody())
            QSKIP("needs root, a user \"nobody\" and setpriv");
        QVERIFY(::chmod(QFile::encodeName(picture).constData(), 0666) == 0);
        QVERIFY(::chown(QFile::encodeName(folder.path()).constData(), uid, gid) == 0);
        QVERIFY(statOf(picture, before));
        run = runAsNobody({"--png", picture, low, high}, folder.path());
        QVERIFY(statOf(picture, after));
        QCOMPARE(after.st_uid, uid_t(0));
        QCOMPARE(after.st_mode & 07777, mode_t(0666));
        QCOMPARE(after.st_ino, before.st_ino);
        break;
    }
    if (::geteuid() == 0 && (target == Replaced::ReadOnlyFolder || target == Replaced::OwnerNotGivenAway))
        names << "runtime";
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.outText(), resultLine);
    QCOMPARE(readWholeFile(written), reference);
    names.sort();
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), names);
}

void TestCliOutput::inputAsTarget_data()
{
    QTest::addColumn<QString>("target"); // in the fixture folder
    QTest::addColumn<int>("input");      // 0 low, 1 high
    QTest::addColumn<bool>("highExists");

    QTest::newRow("same name") << "low.dat" << 0 << true;
    QTest::newRow("same file, another path") << "./../%1/low.dat" << 0 << true;
    QTest::newRow("symlink to an input") << "link.dat" << 1 << true;
    QTest::newRow(UNIX_ONLY_ROW("hard link to an input")) << "hardlink.dat" << 1 << true;
    // Refused before anything is read: the missing scan is never reached.
    QTest::newRow("other input missing") << "low.dat" << 0 << false;
}

// Whatever name leads to an input, the picture never goes over it.
void TestCliOutput::inputAsTarget()
{
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(QString, target);
    QFETCH(int, input);
    QFETCH(bool, highExists);

    const QString link = dir.filePath(QStringLiteral("link.dat"));
    const QString hardLink = dir.filePath(QStringLiteral("hardlink.dat"));
    QFile::remove(link);
    QFile::remove(hardLink);
    QVERIFY(QFile::link(high, link));
    QCOMPARE(::link(QFile::encodeName(high).constData(), QFile::encodeName(hardLink).constData()), 0);
    if (target.contains(QLatin1String("%1")))
        target = target.arg(QFileInfo(dir.path()).fileName());

    const QString scan = input == 0 ? low : high;
    const QByteArray before = readWholeFile(scan);
    const ProgramRun run =
        cli({"--png", target, low, highExists ? high : dir.filePath(QStringLiteral("missing.dat"))});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    const QString role = input == 0 ? QStringLiteral("low-energy scan") : QStringLiteral("high-energy scan");
    const QString problem = oneLineWith(run.err, {target, role, "never overwritten"});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(readWholeFile(scan), before);
}

void TestCliOutput::tableOverPicture_data()
{
    QTest::addColumn<QStringList>("options"); // names in the folder "clash" of the fixture
    QTest::addColumn<QString>("pictureOption");

    QTest::newRow("./x and x, not there yet") << QStringList{"--table", "clash/./out.txt", "--png", "clash/out.txt"}
                                             << "--png";
    QTest::newRow("symlink to the picture") << QStringList{"--table", "clash/link.png", "--png", "clash/old.png"}
                                            << "--png";
    QTest::newRow("symlink to a picture not there yet")
        << QStringList{"--plot", "clash/new.svg", "--table", "clash/dangling.svg"} << "--plot";
    QTest::newRow(UNIX_ONLY_ROW("- and /dev/stdout")) << QStringList{"--table", "-", "--png", "/dev/stdout"} << "--png";
}

// A table and a picture that are one file under different names are refused before anything is
// written: the picture would replace the table, or mix with it on standard output.
void TestCliOutput::tableOverPicture()
{
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(QStringList, options);
    QFETCH(QString, pictureOption);

    QDir folder(dir.filePath(QStringLiteral("clash")));
    QVERIFY(folder.removeRecursively() && folder.mkpath(QStringLiteral(".")));
    QVERIFY(writeScanFile(folder.filePath(QStringLiteral("old.png")), "old"));
    QVERIFY(QFile::link(QStringLiteral("old.png"), folder.filePath(QStringLiteral("link.png"))));
    QVERIFY(QFile::link(QStringLiteral("new.svg"), folder.filePath(QStringLiteral("dangling.svg"))));
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    const ProgramRun run = cli(options + QStringList{low, high});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    const QString problem = oneLineWith(run.err, {"--table and " + pictureOption + " name the same file"});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), entries);
    QCOMPARE(readWholeFile(folder.filePath(QStringLiteral("old.png"))), QByteArray("old"));
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("link.png"))).isSymLink());
}

void TestCliOutput::failedWrites_data()
{
    QTest::addColumn<QStringList>("options");
    // Where standard output goes: captured, "full" (/dev/full), "closed", or "gone" (a pipe
    // whose reader has ended).
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("message");

    // FULL: a node of the full device's numbers in the fixture folder, so that a program that
    // wrongly replaces it never replaces the machine's /dev/full.
    QTest::newRow("picture onto a full disk")
        << QStringList{"--png", "FULL"} << "" << QStringList{"cannot write \"FULL\"", "No space left on device"};
    QTest::newRow("picture onto a folder")
        << QStringList{"--png", "."} << "" << QStringList{"cannot write \".\"", "Is a directory"};
    const QStringList noSpace{"cannot write to standard output", "No space left on device"};
    QTest::newRow("result onto a full disk") << QStringList() << "full" << noSpace;
    QTest::newRow("JSON onto a full disk") << QStringList{"--json"} << "full" << noSpace;
    QTest::newRow("picture and result onto a full disk")
        << QStringList{"--png", "picture.png"} << "full" << noSpace;
    // LONG: scans of 5000 points, whose table fills more than the stream's buffer, so that the
    // table's own write fails.
    QTest::newRow("table of 5000 pairs onto a full disk")
        << QStringList{"LONG", "--table", "-"} << "full"
        << QStringList{"cannot write the table to standard output", "No space left on device"};
    QTest::newRow(UNIX_ONLY_ROW("table of 5000 pairs to a reader that has ended"))
        << QStringList{"LONG", "--table", "-"} << "gone"
        << QStringList{"cannot write the table to standard output", "Broken pipe"};
    QTest::newRow(UNIX_ONLY_ROW("result with standard output closed"))
        << QStringList() << "closed" << QStringList{"cannot write to standard output", "Bad file descriptor"};
    QTest::newRow(UNIX_ONLY_ROW("result to a reader that has ended"))
        << QStringList() << "gone" << QStringList{"cannot write to standard output", "Broken pipe"};
}

// A result that does not reach its reader is exit status 2 and one line saying why, never
// success; a picture that cannot be written leaves the old one.
void TestCliOutput::failedWrites()
{
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(QStringList, options);
    QFETCH(QString, output);
    QFETCH(QStringList, message);

    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(writeScanFile(picture, "old"));
    const QString full = dir.filePath(QStringLiteral("full"));
    if (options.contains(QStringLiteral("FULL"))) {
        QFile::remove(full);
        if (::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            QSKIP("this machine does not allow mknod");
        options.replaceInStrings(QStringLiteral("FULL"), full);
        message.replaceInStrings(QStringLiteral("FULL"), full);
    }
    QStringList scans{low, high};
    if (options.removeAll(QStringLiteral("LONG")) > 0) {
        QByteArray points;
        for (int i = 0; i < 5000; ++i)
            points += QByteArray::number(i) + ' ' + QByteArray::number(i % 7 + 1) + '\n';
        scans = QStringList{dir.write(QStringLiteral("long_low.dat"), points),
                            dir.write(QStringLiteral("long_high.dat"), points)};
    }
    const QStringList arguments = options + scans;
    ProgramRun run;
    if (output.isEmpty()) {
        run = cli(arguments);
        QCOMPARE(run.out, QByteArray());
    } else if (output == QLatin1String("full")) {
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        run = cli(arguments, process);
    } else {
        // Started with the default action for SIGPIPE, whatever this test's is, so that only the
        // program itself can keep a vanished reader from ending it.
        const QString program = QStringLiteral("env --default-signal=PIPE \"$0\" \"$@\"");
        const QString script = output == QLatin1String("closed")
            ? QStringLiteral("exec %1 >&-").arg(program)
            : QStringLiteral("exec 3> >(exec true); wait $!; exec %1 >&3 3>&-").arg(program);
        run = shell(script, arguments);
    }
    QCOMPARE(run.status, 2);
    const QString problem = oneLineWith(run.err, message);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (!options.contains(QStringLiteral("picture.png")))
        QCOMPARE(readWholeFile(picture), QByteArray("old"));
    struct stat info;
    if (options.contains(full)) {
        QVERIFY(statOf(full, info) && S_ISCHR(info.st_mode));
        QFile::remove(full); // a folder with a node in it is not removed with it
    }
}

void TestCliOutput::outOfMemory_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("limitKiB");

    // The picture's own gigabyte does not fit, decorated (its curves are painted into it
    // directly) or plain.
    QTest::newRow("the decorated picture") << QStringList{"--decorate", "--size", "16384x16384"} << 800 * 1000;
    QTest::newRow("the picture itself") << QStringList{"--size", "16384x16384"} << 800 * 1000;
}

// Under an address-space limit, a picture whose memory runs out is an error: the old picture
// stays, nothing with parts missing is written, and no warning but the one line is printed.
void TestCliOutput::outOfMemory()
{
    QFETCH(QStringList, options);
    QFETCH(int, limitKiB);
#ifdef MARLOVEX_SANITIZED
    QSKIP("a sanitizer's shadow memory does not fit under an address-space limit");
#endif
    const QString picture = dir.filePath(QStringLiteral("big.png"));
    QVERIFY(writeScanFile(picture, "old"));
    const ProgramRun run = shell(QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(limitKiB),
                                 options + QStringList{"--png", picture, low, high});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    const QString problem = oneLineWith(run.err, {"out of memory", "16384x16384", picture, "left as it was"});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(readWholeFile(picture), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList({"big.png*"}), QStringList{"big.png"});
}

void TestCliOutput::toolkitOptions_data()
{
    QTest::addColumn<QStringList>("arguments"); // LOW and HIGH stand for the scans
    QTest::addColumn<QString>("platform");      // QT_QPA_PLATFORM; empty: none chosen
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("message"); // parts of the one line on standard error

    // Files named like the toolkit's options are scans like any other after "--".
    QTest::newRow("-- -platform HIGH") << QStringList{"--", "-platform", "HIGH"} << "" << 0 << QStringList();
    QTest::newRow("-- -style HIGH") << QStringList{"--", "-style", "HIGH"} << "" << 0 << QStringList();
    QTest::newRow("painting, -- -platform HIGH")
        << QStringList{"--png", "picture.png", "--", "-platform", "HIGH"} << "" << 0 << QStringList();
    QTest::newRow("-reverse") << QStringList{"-reverse", "LOW", "HIGH"} << "" << 2
                              << QStringList{"Unknown option 'reverse'"};
    QTest::newRow("painting, -platform offscreen")
        << QStringList{"--png", "picture.png", "-platform", "offscreen", "LOW", "HIGH"} << "" << 2
        << QStringList{"Unknown option 'platform'"};
    QTest::newRow("xcb without a display") << QStringList{"--png", "picture.png", "LOW", "HIGH"} << "xcb" << 2
                                           << QStringList{"cannot start the Qt platform \"xcb\"", "QT_QPA_PLATFORM"};
    QTest::newRow("a platform that does not exist")
        << QStringList{"--png", "picture.png", "LOW", "HIGH"} << "nonesuch" << 2
        << QStringList{"cannot start the Qt platform \"nonesuch\""};
    QTest::newRow("xcb without a display, no picture") << QStringList{"LOW", "HIGH"} << "xcb" << 0 << QStringList();
}

// The toolkit never sees the user's arguments, and a platform that cannot start is a clear
// failure instead of an abort.
void TestCliOutput::toolkitOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, status);
    QFETCH(QStringList, message);

    for (const char *name : {"-platform", "-style"}) {
        const QString path = dir.filePath(QLatin1String(name));
        QVERIFY(QFile::exists(path) || QFile::copy(low, path));
    }
    QFile::remove(dir.filePath(QStringLiteral("picture.png")));
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^LOW$")), low);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^HIGH$")), high);

    QProcess process;
    QProcessEnvironment environment = scriptEnvironment();
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    const ProgramRun run = runProgram(process, cliPath(), arguments);
    QCOMPARE(run.status, status);
    if (status == 0) {
        QCOMPARE(run.err, QString());
        QCOMPARE(run.outText(), resultLine);
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("picture.png"))), arguments.contains("--png"));
        return;
    }
    QCOMPARE(run.out, QByteArray());
    const QString problem = oneLineWith(run.err, message);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("picture.png"))));
}

// A name that is not UTF-8 reads the file it names and writes the picture under its very bytes,
// not under a look-alike with U+FFFD.
void TestCliOutput::byteFileNames()
{
    const ProgramRun run = shell(QStringLiteral("cp \"$2\" $'high\\xff.dat' && "
                                                "exec \"$0\" --png $'out\\xff.png' --decorate \"$1\" $'high\\xff.dat'"),
                                 {low, high});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.outText(), resultLine);
    const QByteArray folder = QFile::encodeName(dir.path());
    struct stat info;
    const QByteArray picture = folder + "/out\xff.png";
    const bool written = ::stat(picture.constData(), &info) == 0 && S_ISREG(info.st_mode);
    // The fixture folder is removed by names as this test's locale reads them, which cannot be
    // these.
    ::unlink(picture.constData());
    ::unlink((folder + "/high\xff.dat").constData());
    QVERIFY(written);
    QVERIFY(::stat((folder + "/out\xef\xbf\xbd.png").constData(), &info) != 0);

    const ProgramRun missing = shell(QStringLiteral("exec \"$0\" $'missing\\xff.dat' \"$1\""), {high});
    QCOMPARE(missing.status, 2);
    const QString problem = oneLineWith(missing.err, {"cannot open the low-energy scan", "No such file"});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// A header name that is not UTF-8 is listed as its bytes (a C1 control among them escaped, as
// in every message), and an option given those bytes chooses that column.
void TestCliOutput::byteColumnNames()
{
    const QString files = QStringLiteral("printf '# x \\xffmu b\\x9bc\\n1 2 5\\n2 3 4\\n' > bytes.dat && "
                                         "printf '1 1\\n2 1\\n' > flat.dat && ");
    const ProgramRun listed = shell(files + QStringLiteral("exec \"$0\" --columns bytes.dat"), {});
    QCOMPARE(listed.status, 0);
    QCOMPARE(listed.out, QByteArray("0\tx\n1\t\xffmu\n2\tb\\x9bc\n"));
    const ProgramRun chosen =
        shell(files + QStringLiteral("exec \"$0\" --json --low-y $'\\xffmu' bytes.dat flat.dat"), {});
    QCOMPARE(chosen.status, 0);
    QCOMPARE(chosen.err, QString());
    QCOMPARE(QJsonDocument::fromJson(chosen.out).object().value(QStringLiteral("lowY")), QJsonValue(3));
}

void TestCliOutput::fileNameCodec_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ASCII") << QByteArray("scan 1.dat");
    QTest::newRow("valid UTF-8 of every length") << QByteArray("\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80.dat");
    QTest::newRow("a byte that starts nothing") << QByteArray("high\xff.dat");
    QTest::newRow("a lone continuation") << QByteArray("a\x80\xbf");
    QTest::newRow("cut-off sequences") << QByteArray("\xc3 \xe6\x97 \xf0\x9f\x98");
    QTest::newRow("overlong forms") << QByteArray("\xc0\xaf\xe0\x80\xaf\xf0\x80\x80\xaf");
    QTest::newRow("an encoded surrogate") << QByteArray("\xed\xa0\x80\xed\xb2\x80");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80\xf5\x80");
    QTest::newRow("escape-like text after a pair") << QByteArray("\xf0\x90\x82\x80\xff");
}

// Every byte string turns into text and back unchanged, so two names never become one; valid
// UTF-8 reads as UTF-8; and text read in pieces, as a stream reads it, is the same text.
void TestCliOutput::fileNameCodec()
{
    QFETCH(QByteArray, bytes);

    const QString text = FileNames::decodeKeepingBytes(bytes.constData(), bytes.size());
    QCOMPARE(FileNames::encodeKeepingBytes(text.constData(), text.size()), bytes);
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
    const QString utf8 = QString::fromUtf8(bytes);
    if (!utf8.contains(QChar::ReplacementCharacter)) {
        QCOMPARE(text, utf8);
        QCOMPARE(FileNames::readable(text), text);
    }
    // Shown, each kept byte is U+FFFD and every character stays whole.
    const QString shown = FileNames::readable(text);
    QCOMPARE(QString::fromUtf8(shown.toUtf8()), shown);

    // A stream holds a cut-off sequence back for the next piece; here the last piece ends
    // the text.
    const QByteArray stream = bytes + '.';
    for (int cut = 0; cut <= stream.size(); ++cut) {
        FileNames::State in;
        QString pieces = FileNames::decodeKeepingBytes(stream.constData(), cut, &in);
        pieces += FileNames::decodeKeepingBytes(stream.constData() + cut, stream.size() - cut, &in);
        QCOMPARE(pieces, text + QLatin1Char('.'));
    }
    for (int cut = 0; cut <= text.size(); ++cut) {
        FileNames::State out;
        QByteArray pieces = FileNames::encodeKeepingBytes(text.constData(), cut, &out);
        pieces += FileNames::encodeKeepingBytes(text.constData() + cut, text.size() - cut, &out);
        QCOMPARE(pieces, bytes);
    }
}

MARLOVEX_TEST_MAIN(TestCliOutput)
#include "tst_cli_output.moc"
