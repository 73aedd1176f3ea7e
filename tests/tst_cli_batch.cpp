#include "support/TestMain.h"
#include "support/ProgramRun.h"
#include "support/ScanFiles.h"
#include "support/UnixOnly.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString cliPath()
{
    return QStringLiteral(MARLOVEX_RATIO_PROGRAM);
}

QStringList lines(const QString &text)
{
    QStringList list = text.split(QLatin1Char('\n'));
    if (!list.isEmpty() && list.constLast().isEmpty())
        list.removeLast();
    return list;
}

QJsonObject jsonOf(const QString &line)
{
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

// Names each ended by a NUL byte, the last one's left out unless last.
QByteArray nulSeparated(const QStringList &names, bool last = true)
{
    QByteArray bytes;
    for (const QString &name : names)
        bytes += name.toUtf8() + '\0';
    if (!last)
        bytes.chop(1);
    return bytes;
}

// One pair of a batch's list and what the batch line must say of it.
struct Expected
{
    QString low;
    QString high;
    int status;
    QString error; // a part of it; empty: none
};

// One line of a list with options of its own: the options its single run takes besides the
// batch's (and what the line gives as its options), or a part of the error that refuses it.
struct PairRun
{
    QStringList names;
    QStringList options; // --NAME VALUE, as a single run takes them
    QString error;
};

QJsonObject optionsObject(const QStringList &options)
{
    QJsonObject object;
    for (int i = 0; i + 1 < options.size(); i += 2)
        object.insert(options[i].mid(2), options[i + 1]);
    return object;
}

#ifdef Q_OS_UNIX
// A FIFO's writer, once its reader has opened it: -1 when the reader ended first, or none opened
// it within a minute.
int openWriter(const QString &fifo, const QProcess &reader)
{
    for (int tries = 0; tries < 3000 && reader.state() != QProcess::NotRunning; ++tries) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, 0);
            return fd;
        }
        QTest::qWait(20);
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

// A pseudo-terminal whose far end a child takes as its standard error.
struct Terminal
{
    int master = -1;
    QString name;

    Terminal()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        name = QString::fromLocal8Bit(::ptsname(master));
        ::fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~Terminal()
    {
        if (master >= 0)
            ::close(master);
    }
    // What the terminal shows by now.
    QByteArray read()
    {
        QByteArray got;
        char block[4096];
        for (ssize_t n; (n = ::read(master, block, sizeof block)) > 0;)
            got.append(block, int(n));
        return got;
    }
};
#endif

} // namespace

Q_DECLARE_METATYPE(QList<Expected>)
Q_DECLARE_METATYPE(QList<PairRun>)

// marlovex-ratio --pairs: every pair of a list in one process, each line what the pair's own
// single run gives, in the list's order whatever the threads, written as the pairs complete.
class TestCliBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsSingleRuns_data();
    void sameAsSingleRuns();
    void filesSameAsSingleRuns_data();
    void filesSameAsSingleRuns();
    void lists_data();
    void lists();
    void linesAsPairsComplete();
    void outputsKeptApart_data();
    void outputsKeptApart();
    void lostOutput_data();
    void lostOutput();
    void usage_data();
    void usage();
    void perPairOptions_data();
    void perPairOptions();
    void chunksMakeTheBatch_data();
    void chunksMakeTheBatch();
    void table();
    void exitStatuses_data();
    void exitStatuses();
    void resumeAfterSignal_data();
    void resumeAfterSignal();
    void resumeRunsWhatIsMissing();
    void pairTimeout_data();
    void pairTimeout();
    void progress_data();
    void progress();

private:
    // Runs the program in the fixture folder as a script would, with standardInput (a file's
    // name) as its standard input where given. A PDF names its fonts in one order in every run.
    ProgramRun cli(const QStringList &arguments, const QString &standardInput = QString()) const;
    // The same with bytes written to a pipe as its standard input.
    ProgramRun cliReading(const QStringList &arguments, const QByteArray &piped) const;
    QString write(const QString &name, const QByteArray &bytes) const { return dir.write(name, bytes); }

    ScanFixtures dir;
};

void TestCliBatch::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QFile::exists(cliPath()), qPrintable(cliPath()));
    const QString examples = QStringLiteral(MARLOVEX_SOURCE_DIR "/examples/");
    const QString data = QStringLiteral(MARLOVEX_TEST_DATA "/");
    const QByteArray low = readWholeFile(examples + "low_energy.dat");
    const QByteArray high = readWholeFile(examples + "high_energy.dat");
    write(QStringLiteral("low.dat"), low);
    write(QStringLiteral("high.dat"), high);
    write(QStringLiteral("spaced näme.dat"), low);
    write(QStringLiteral("line\nfeed.dat"), low);
    write(QStringLiteral("tab\there.dat"), high);
    write(QStringLiteral("cu_10K.xdi"), readWholeFile(data + "cu_metal_10K.xdi"));
    write(QStringLiteral("cu_rt.xdi"), readWholeFile(data + "cu_metal_rt.xdi"));
    write(QStringLiteral("empty.dat"), "# energy counts\n");
    write(QStringLiteral("nan_low.dat"), "1 nan\n2 nan\n");
    write(QStringLiteral("nan_high.dat"), "1.25 1\n2.5 1\n");
    // Paired by X, its X falls and rises: no pair by X, a ratio by index.
    write(QStringLiteral("zigzag.dat"), "8950 1000\n8990 1100\n8970 1200\n9010 1300\n");
    QDir(dir.path()).mkdir(QStringLiteral("batch"));
    QDir(dir.path()).mkdir(QStringLiteral("single"));
}

ProgramRun TestCliBatch::cli(const QStringList &arguments, const QString &standardInput) const
{
    QProcess process;
    QProcessEnvironment environment = scriptEnvironment();
    environment.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("0"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    if (!standardInput.isEmpty())
        process.setStandardInputFile(dir.filePath(standardInput));
    return runProgram(process, cliPath(), arguments);
}

ProgramRun TestCliBatch::cliReading(const QStringList &arguments, const QByteArray &piped) const
{
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    process.setWorkingDirectory(dir.path());
    return runProgram(process, cliPath(), arguments, piped);
}

void TestCliBatch::sameAsSingleRuns_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("warns"); // some pair's run has a warning

    QTest::newRow("defaults, three threads") << QStringList{"-j", "3"} << true;
    // Only the copper scans name mutrans; the examples' pairs fail on the name.
    QTest::newRow("by X, a column by name")
        << QStringList{"--pair-by", "x", "--high-y", "mutrans", "-j", "3"} << true;
    QTest::newRow("an X range, one thread") << QStringList{"--x-range", "8970:9000", "-j", "1"} << true;
    // An expression of named columns and a smallest denominator: the examples' pairs fail on the
    // names; the copper pairs' runs have nothing to warn of.
    QTest::newRow("an expression, a smallest denominator")
        << QStringList{"--pair-by", "x", "--high-y", "ln(i0/itrans)", "--min-denominator", "5%", "-j", "2"} << false;
    QTest::newRow("quiet, more threads than pairs") << QStringList{"--quiet", "-j", "40"} << false;
}

// Each line is the pair's own single run: its --json object with low, high and status, or its
// exit status and its failure as error; the warnings are its --name-warnings ones, in the list's
// order; the exit status is the highest of the pairs'.
void TestCliBatch::sameAsSingleRuns()
{
    QFETCH(QStringList, options);
    QFETCH(bool, warns);

    const QStringList pairs[] = {
        {"low.dat", "high.dat"},   {"cu_10K.xdi", "cu_rt.xdi"}, {"empty.dat", "high.dat"},
        {"missing.dat", "high.dat"}, {"nan_low.dat", "nan_high.dat"}, {"low.dat", "zigzag.dat"},
        {"spaced näme.dat", "high.dat"}, {"cu_rt.xdi", "cu_10K.xdi"},
    };
    // Twice over, so that the list is longer than what the threads take at once.
    QByteArray list;
    for (int round = 0; round < 2; ++round) {
        for (const QStringList &pair : pairs)
            list += pair.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    write(QStringLiteral("pairs.tsv"), list);
    const ProgramRun batch = cli(QStringList{"--pairs", "pairs.tsv"} + options);
    const QStringList got = lines(batch.outText());
    QCOMPARE(got.size(), 2 * int(std::size(pairs)));

    QStringList single = options;
    single.removeAt(single.indexOf(QLatin1String("-j")) + 1);
    single.removeAll(QStringLiteral("-j"));
    int highest = 0;
    QString warnings;
    for (int i = 0; i < got.size(); ++i) {
        const QStringList &pair = pairs[i % std::size(pairs)];
        const ProgramRun json = cli(single + QStringList{"--json"} + pair);
        const ProgramRun named = cli(single + QStringList{"--name-warnings"} + pair);
        QJsonObject line = jsonOf(got[i]);
        const QString context = got[i] + QStringLiteral(" / ") + json.outText() + json.err;
        QVERIFY2(json.status >= 0 && json.status == line.take(QStringLiteral("status")).toInt(-1),
                 qPrintable(context));
        QCOMPARE(line.take(QStringLiteral("low")).toString(), pair[0]);
        QCOMPARE(line.take(QStringLiteral("high")).toString(), pair[1]);
        if (json.status == 0) {
            QVERIFY2(line == jsonOf(json.outText()), qPrintable(context));
            warnings += named.err;
        } else {
            QVERIFY2(json.err.startsWith(QLatin1String("marlovex-ratio: ")), qPrintable(json.err));
            QCOMPARE(line, (QJsonObject{{"error", json.err.mid(16).trimmed()}}));
        }
        highest = std::max(highest, json.status);
    }
    QCOMPARE(batch.status, highest);
    QCOMPARE(batch.err, warnings);
    QCOMPARE(!warnings.isEmpty(), warns);
    for (const QString &warning : lines(warnings))
        QVERIFY2(warning.contains(QRegularExpression(QStringLiteral("^[^\t]+\t[^\t]+\tmarlovex-ratio: warning: "))),
                 qPrintable(warning));
}

void TestCliBatch::filesSameAsSingleRuns_data()
{
    QTest::addColumn<QStringList>("options");  // {} stands for the pair's name
    QTest::addColumn<QStringList>("suffixes"); // of the files each pair writes

    QTest::newRow("plain PNG") << QStringList{"--png", "{}.png"} << QStringList{".png"};
    QTest::newRow("decorated SVG and a table")
        << QStringList{"--plot", "{}.svg", "--decorate", "--table", "{}.tsv"} << QStringList{".svg", ".tsv"};
    // The format from each pair's name.
    QTest::newRow("decorated PDF, titled, by X")
        << QStringList{"--plot", "{}.pdf", "--decorate", "--title", "Cu", "--pair-by", "x"} << QStringList{".pdf"};
}

// Pictures painted on several threads at once, fonts and all, are the pictures of single runs;
// a pair that fails writes nothing.
void TestCliBatch::filesSameAsSingleRuns()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, suffixes);

    const QStringList pairs[] = {{"low.dat", "high.dat"}, {"cu_10K.xdi", "cu_rt.xdi"}, {"missing.dat", "high.dat"},
                                 {"cu_rt.xdi", "cu_10K.xdi"}, {"high.dat", "low.dat"}, {"cu_10K.xdi", "cu_rt.xdi"}};
    QByteArray list;
    for (int i = 0; i < int(std::size(pairs)); ++i)
        list += pairs[i].join(QLatin1Char('\t')).toUtf8() + "\tbatch/" + QByteArray::number(i) + '\n';
    write(QStringLiteral("pictures.tsv"), list);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const ProgramRun batch = cli(QStringList{"--pairs", "pictures.tsv", "-j", "4"} + options);
    QCOMPARE(batch.status, 2);
    QCOMPARE(lines(batch.outText()).size(), int(std::size(pairs)));

    for (int i = 0; i < int(std::size(pairs)); ++i) {
        QStringList single;
        for (const QString &option : options)
            single << QString(option).replace(QLatin1String("{}"), QStringLiteral("single/%1").arg(i));
        const ProgramRun run = cli(single + QStringList{"--quiet"} + pairs[i]);
        for (const QString &suffix : suffixes) {
            const QString batchFile = dir.filePath(QStringLiteral("batch/%1%2").arg(i).arg(suffix));
            const QString singleFile = dir.filePath(QStringLiteral("single/%1%2").arg(i).arg(suffix));
            QCOMPARE(QFile::exists(batchFile), run.status == 0);
            if (run.status != 0)
                continue;
            QByteArray ours = readWholeFile(batchFile);
            QByteArray theirs = readWholeFile(singleFile);
            if (suffix == QLatin1String(".pdf")) {
                ours = withoutCreationDate(ours);
                theirs = withoutCreationDate(theirs);
            }
            QVERIFY2(!ours.isEmpty() && ours == theirs, qPrintable(tag + QStringLiteral(": ") + batchFile));
            QFile::remove(batchFile);
        }
    }
}

void TestCliBatch::lists_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<Expected>>("expected");

    const QStringList none;
    const QStringList null{"--null"};
    const QStringList named{"--png", "batch/{}.png"};
    const Expected found{"low.dat", "high.dat", 0, QString()};
    QTest::newRow("empty") << QByteArray() << none << QList<Expected>();
    QTest::newRow("CR LF, blank lines, no last line feed")
        << QByteArray("low.dat\thigh.dat\r\n\n\r\nlow.dat\thigh.dat") << none << QList<Expected>{found, found};
    QTest::newRow("a name with a space, a third field without {}")
        << QByteArray("spaced n\xc3\xa4me.dat\thigh.dat\tignored\n") << none
        << QList<Expected>{{"spaced näme.dat", "high.dat", 0, QString()}};
    QTest::newRow("too few and too many fields")
        << QByteArray("low.dat\nlow.dat\thigh.dat\ta\tb\nlow.dat\thigh.dat\n") << none
        << QList<Expected>{{"low.dat", "", 2, "line 1: a pair's line is LOW<TAB>HIGH"},
                           {"low.dat", "high.dat", 2, "line 2: field 4, \"b\", is no option"}, found};
    QTest::newRow("standard input as a scan")
        << QByteArray("-\thigh.dat\n") << none << QList<Expected>{{"-", "high.dat", 2, "cannot be - (standard input)"}};
    QTest::newRow("no name for {}, an empty name")
        << QByteArray("low.dat\thigh.dat\nlow.dat\thigh.dat\t\nlow.dat\thigh.dat\tok\n") << named
        << QList<Expected>{{"low.dat", "high.dat", 2, "no third field"}, {"low.dat", "high.dat", 2, "name"}, found};
    const QByteArray longLine = QByteArray(70000, 'a') + "\thigh.dat\n";
    QTest::newRow("a line too long, then a pair")
        << longLine + "low.dat\thigh.dat\n" << none << QList<Expected>{{"", "", 2, "longer than 65536 bytes"}, found};
    QTest::newRow("null-separated, names with a line feed and a tab")
        << nulSeparated({"line\nfeed.dat", "tab\there.dat", "low.dat", "high.dat"}) << null
        << QList<Expected>{{"line\nfeed.dat", "tab\there.dat", 0, QString()}, found};
    QTest::newRow("null-separated, no last NUL, a missing file")
        << nulSeparated({"low.dat", "high.dat", "missing.dat", "high.dat"}, false) << null
        << QList<Expected>{found, {"missing.dat", "high.dat", 2, "No such file"}};
    QTest::newRow("null-separated, ends within a pair")
        << nulSeparated({"low.dat", "high.dat", "low.dat"}) << null
        << QList<Expected>{found, {"low.dat", "", 2, "after 1 of its 2 names"}};
    QTest::newRow("null-separated in threes")
        << nulSeparated({"low.dat", "high.dat", "ok"}) << null + named << QList<Expected>{found};
}

// The list read from standard input, as a pipe of find and sed gives it.
void TestCliBatch::lists()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, options);
    QFETCH(QList<Expected>, expected);

    write(QStringLiteral("list"), list);
    const ProgramRun run = cli(QStringList{"--pairs", "-", "--quiet"} + options, QStringLiteral("list"));
    const QStringList got = lines(run.outText());
    QCOMPARE(got.size(), expected.size());
    int highest = 0;
    for (int i = 0; i < got.size(); ++i) {
        const QJsonObject line = jsonOf(got[i]);
        QCOMPARE(line.value(QStringLiteral("low")).toString(), expected[i].low);
        QCOMPARE(line.value(QStringLiteral("high")).toString(), expected[i].high);
        QCOMPARE(line.value(QStringLiteral("status")).toInt(-1), expected[i].status);
        const QString error = line.value(QStringLiteral("error")).toString();
        QVERIFY2(expected[i].error.isEmpty() ? !line.contains(QStringLiteral("error")) : error.contains(expected[i].error),
                 qPrintable(got[i]));
        QCOMPARE(line.contains(QStringLiteral("index")), expected[i].status == 0);
        highest = std::max(highest, expected[i].status);
    }
    QCOMPARE(run.status, highest);
    QCOMPARE(run.err, QString());
}

// A pair's line goes out while the list is still being written, so a batch that is then killed
// keeps it.
void TestCliBatch::linesAsPairsComplete()
{
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment());
    process.setWorkingDirectory(dir.path());
    process.start(cliPath(), {"--pairs", "-", "-j", "2"});
    QVERIFY(process.waitForStarted());
    QStringList got;
    for (const char *pair : {"low.dat\thigh.dat\n", "missing.dat\thigh.dat\n", "cu_10K.xdi\tcu_rt.xdi\n"}) {
        process.write(pair);
        QByteArray line;
        while (!line.endsWith('\n') && process.waitForReadyRead(30000))
            line += process.readAllStandardOutput();
        QVERIFY2(line.endsWith('\n') && line.count('\n') == 1, line.constData());
        got << QString::fromUtf8(line);
    }
    process.kill();
    QVERIFY(process.waitForFinished());
    QCOMPARE(jsonOf(got[0]).value(QStringLiteral("index")).toInt(), 62);
    QCOMPARE(jsonOf(got[1]).value(QStringLiteral("status")).toInt(), 2);
    QCOMPARE(jsonOf(got[2]).value(QStringLiteral("low")).toString(), QStringLiteral("cu_10K.xdi"));
}

void TestCliBatch::outputsKeptApart_data()
{
    QTest::addColumn<QString>("listFrom"); // "file", "redirected" (standard input from the file), "pipe"
    QTest::addColumn<QByteArray>("list");  // in the folder "apart": a.dat, b.dat, c.dat, link -> c.dat, hard
                                           // (c.dat's second name)
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<Expected>>("expected");

    const QStringList table{"--table", "apart/{}"};
    const QStringList both{"--png", "apart/{}.png", "--table", "apart/{}.tsv"};
    const Expected first{"apart/a.dat", "apart/b.dat", 0, QString()};
    const Expected second{"apart/c.dat", "apart/b.dat", 0, QString()};
    const QString scanOf2 = QStringLiteral("is the low-energy scan of pair 2 of the list, which a batch never writes");
    QTest::newRow("a later pair's scan, through a symlink")
        << "file" << QByteArray("apart/a.dat\tapart/b.dat\tlink\napart/c.dat\tapart/b.dat\tnew\n") << table
        << QList<Expected>{{first.low, first.high, 2, "--table \"apart/link\" " + scanOf2}, second};
    QTest::newRow(UNIX_ONLY_ROW("a later pair's scan under a second name"))
        << "file" << QByteArray("apart/a.dat\tapart/b.dat\thard\napart/c.dat\tapart/b.dat\tnew\n") << table
        << QList<Expected>{{first.low, first.high, 2, "--table \"apart/hard\" " + scanOf2}, second};
    QTest::newRow("an earlier pair's scan")
        << "file" << QByteArray("apart/c.dat\tapart/b.dat\tnew\napart/a.dat\tapart/b.dat\tc.dat\n") << table
        << QList<Expected>{second, {first.low, first.high, 2, "is the low-energy scan of pair 1 of the list"}};
    QTest::newRow("one name for two pairs")
        << "file" << QByteArray("apart/a.dat\tapart/b.dat\tout\napart/c.dat\tapart/b.dat\tout\n") << both
        << QList<Expected>{first,
                           {second.low, second.high, 2,
                            "--png \"apart/out.png\" is also the --png file of pair 1 of the list, which writes it"}};
    QTest::newRow("the list")
        << "file" << QByteArray("apart/a.dat\tapart/b.dat\tlist\n") << table
        << QList<Expected>{{first.low, first.high, 2, "\"apart/list\" is the pair list, which a batch never"}};
    QTest::newRow("standard input from a file: read through first")
        << "redirected" << QByteArray("apart/a.dat\tapart/b.dat\tc.dat\napart/c.dat\tapart/b.dat\tnew\n") << table
        << QList<Expected>{{first.low, first.high, 2, scanOf2}, second};
    QTest::newRow(UNIX_ONLY_ROW("standard input from the list"))
        << "redirected" << QByteArray("apart/a.dat\tapart/b.dat\tlist\n") << table
        << QList<Expected>{{first.low, first.high, 2, "is the pair list"}};
    // A stream is read once, as it comes: a scan that an earlier pair writes is refused.
    QTest::newRow("a pipe: a scan an earlier pair writes")
        << "pipe" << QByteArray("apart/a.dat\tapart/b.dat\tnew\napart/new\tapart/b.dat\tother\n") << table
        << QList<Expected>{first,
                           {"apart/new", second.high, 2,
                            "the low-energy scan \"apart/new\" is the --table file of pair 1 of the list, which "
                            "writes it; a pair never reads what another pair of the batch writes"}};
}

// No pair writes over a scan of the batch, its list or a file an earlier pair writes, under any
// name: such a pair is refused with status 2 and a reason naming the other file's pair and role,
// writes nothing, and the other pairs run as they would alone.
void TestCliBatch::outputsKeptApart()
{
#ifndef Q_OS_UNIX
    QSKIP("needs symlinks and hard links");
#else
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(QString, listFrom);
    QFETCH(QByteArray, list);
    QFETCH(QStringList, options);
    QFETCH(QList<Expected>, expected);

    QDir apart(dir.filePath(QStringLiteral("apart")));
    QVERIFY(apart.removeRecursively() && apart.mkpath(QStringLiteral(".")));
    const QByteArray scans[] = {readWholeFile(dir.filePath("low.dat")), readWholeFile(dir.filePath("high.dat")),
                                readWholeFile(dir.filePath("cu_10K.xdi"))};
    write(QStringLiteral("apart/a.dat"), scans[0]);
    write(QStringLiteral("apart/b.dat"), scans[1]);
    write(QStringLiteral("apart/c.dat"), scans[2]);
    QVERIFY(QFile::link(QStringLiteral("c.dat"), apart.filePath(QStringLiteral("link"))));
    QCOMPARE(::link(QFile::encodeName(apart.filePath("c.dat")).constData(),
                    QFile::encodeName(apart.filePath("hard")).constData()),
             0);
    write(QStringLiteral("apart/list"), list);

    const QStringList arguments = QStringList{"--pairs", listFrom == QLatin1String("file") ? "apart/list" : "-",
                                              "--quiet", "-j", "2"}
        + options;
    const ProgramRun run = listFrom == QLatin1String("pipe") ? cliReading(arguments, list)
                                                             : cli(arguments, listFrom == QLatin1String("redirected")
                                                                                  ? QStringLiteral("apart/list")
                                                                                  : QString());
    const QStringList got = lines(run.outText());
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        const QJsonObject line = jsonOf(got[i]);
        QCOMPARE(line.value(QStringLiteral("low")).toString(), expected[i].low);
        QCOMPARE(line.value(QStringLiteral("status")).toInt(-1), expected[i].status);
        QVERIFY2(expected[i].error.isEmpty() || line.value(QStringLiteral("error")).toString().contains(expected[i].error),
                 qPrintable(got[i]));
    }
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, QString());
    // The scans and the list as they were; the refused pair wrote nothing, the others their own.
    QCOMPARE(readWholeFile(apart.filePath("a.dat")), scans[0]);
    QCOMPARE(readWholeFile(apart.filePath("b.dat")), scans[1]);
    QCOMPARE(readWholeFile(apart.filePath("c.dat")), scans[2]);
    QVERIFY(QFileInfo(apart.filePath("link")).isSymLink());
    QCOMPARE(readWholeFile(apart.filePath("list")), list);
    const QList<QByteArray> records = list.split('\n');
    for (int i = 0; i < expected.size(); ++i) {
        const Expected &pair = expected[i];
        if (pair.status != 0)
            continue;
        const QString name = QString::fromUtf8(records[i].split('\t')[2]);
        for (const QString &suffix : options.contains(QStringLiteral("--png")) ? QStringList{".png", ".tsv"}
                                                                             : QStringList{""}) {
            const QString single = dir.filePath(QStringLiteral("single/apart") + suffix);
            QStringList singleOptions{"--quiet", suffix == ".png" ? "--png" : "--table", single, pair.low, pair.high};
            QCOMPARE(cli(singleOptions).status, 0);
            QCOMPARE(readWholeFile(apart.filePath(name + suffix)), readWholeFile(single));
        }
    }
#endif
}

void TestCliBatch::lostOutput_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("reason");

    QTest::newRow("full disk") << QStringLiteral("\"$0\" --pairs pairs.tsv >/dev/full 2>err; echo $? >status")
                               << QStringLiteral("No space left on device");
    // The reader takes one line and goes; lines follow one another until one fails.
    QTest::newRow(UNIX_ONLY_ROW("reader gone"))
        << QStringLiteral("yes \"$(printf 'low.dat\\thigh.dat')\" | head -n 5000 >long.tsv; "
                          "{ \"$0\" --pairs long.tsv 2>err; echo $? >status; } | head -n 1 >/dev/null")
        << QStringLiteral("Broken pipe");
}

// Standard output that cannot take a line ends the batch with its own status, 3, and one line
// saying why.
void TestCliBatch::lostOutput()
{
#ifndef Q_OS_UNIX
    QSKIP("needs /dev/full and a shell");
#else
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(QString, script);
    QFETCH(QString, reason);
    write(QStringLiteral("pairs.tsv"), "low.dat\thigh.dat\n");
    QProcess shell;
    shell.setProcessEnvironment(scriptEnvironment());
    shell.setWorkingDirectory(dir.path());
    QCOMPARE(runProgram(shell, QStringLiteral("bash"), {"-c", script, cliPath()}).status, 0);
    QCOMPARE(readWholeFile(dir.filePath(QStringLiteral("status"))), QByteArray("3\n"));
    QCOMPARE(QString::fromUtf8(readWholeFile(dir.filePath(QStringLiteral("err")))),
             QStringLiteral("marlovex-ratio: cannot write to standard output: ") + reason + QLatin1Char('\n'));
#endif
}

void TestCliBatch::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status"); // 2 for the command line, 3 for the batch's own failure

    QTest::newRow("LOW HIGH too") << QStringList{"--pairs", "pairs.tsv", "low.dat", "high.dat"}
                                  << QStringLiteral("takes no LOW HIGH") << 2;
    QTest::newRow("one picture for every pair") << QStringList{"--pairs", "pairs.tsv", "--png", "a.png"}
                                                << QStringLiteral("\"a.png\" has no {}") << 2;
    QTest::newRow("the table on standard output")
        << QStringList{"--pairs", "pairs.tsv", "--table", "-"} << QStringLiteral("--table -: a batch's lines") << 2;
    QTest::newRow("too many threads without --pairs") << QStringList{"-j", "257", "low.dat", "high.dat"}
                                                      << QStringLiteral("-j: \"257\" is not a number") << 2;
    QTest::newRow("--chunk without --pairs") << QStringList{"--chunk", "1/2", "low.dat", "high.dat"}
                                             << QStringLiteral("--chunk needs --pairs") << 2;
    QTest::newRow("no jobs") << QStringList{"--pairs", "pairs.tsv", "-j", "0"}
                             << QStringLiteral("-j: \"0\" is not a number") << 2;
    QTest::newRow("a chunk past the last") << QStringList{"--pairs", "pairs.tsv", "--chunk", "3/2"}
                                           << QStringLiteral("--chunk: \"3/2\" is not K/N") << 2;
    QTest::newRow("no time") << QStringList{"--pairs", "pairs.tsv", "--pair-timeout", "0"}
                             << QStringLiteral("--pair-timeout: \"0\" is not a number of seconds") << 2;
    QTest::newRow("an unknown table") << QStringList{"--pairs", "pairs.tsv", "--output", "csv"}
                                      << QStringLiteral("--output: \"csv\" is neither json nor tsv") << 2;
    QTest::newRow("progress shown and hidden") << QStringList{"--progress", "--no-progress", "low.dat", "high.dat"}
                                               << QStringLiteral("cannot both be given") << 2;
    QTest::newRow("an empty list name") << QStringList{"--pairs", ""} << QStringLiteral("--pairs: the file name is empty")
                                        << 2;
    QTest::newRow("no list") << QStringList{"--pairs", "missing.tsv"}
                             << QStringLiteral("cannot read the pair list \"missing.tsv\": No such file") << 3;
    QTest::newRow("an output to resume that cannot be read")
        << QStringList{"--pairs", "pairs.tsv", "--resume", "."} << QStringLiteral("cannot read the --resume file \".\"")
        << 3;
    QTest::newRow("no list, whatever the pairs' statuses")
        << QStringList{"--pairs", "missing.tsv", "--pairs-status", "ran"} << QStringLiteral("cannot read the pair list")
        << 3;
}

// Refused before any pair runs, with one line and the status of a usage error or of the batch's
// own failure.
void TestCliBatch::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(int, status);
    write(QStringLiteral("pairs.tsv"), "low.dat\thigh.dat\n");
    const ProgramRun run = cli(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith(QLatin1String("marlovex-ratio: ")) && run.err.count(QLatin1Char('\n')) == 1
                 && run.err.contains(message),
             qPrintable(run.err));
}

void TestCliBatch::perPairOptions_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QList<PairRun>>("expected");

    const QStringList cu{"cu_10K.xdi", "cu_rt.xdi"};
    const QStringList example{"low.dat", "high.dat"};
    QTest::newRow("option fields")
        << QByteArray("cu_10K.xdi\tcu_rt.xdi\t--high-y ln(i0/itrans)\t--pair-by=x\n"
                      "cu_10K.xdi\tcu_rt.xdi\t--high-y mutrans\n"
                      "low.dat\thigh.dat\n"
                      "\n"
                      "low.dat\thigh.dat\tname\t--x-range 8970:9000\t--min-denominator=0\n"
                      "cu_10K.xdi\tcu_rt.xdi\t--high-y ln(i0/\n"
                      "low.dat\thigh.dat\t--jobs 3\n"
                      "low.dat\thigh.dat\t--low-y\n"
                      "cu_10K.xdi\tcu_rt.xdi\t--high-y bad name\n")
        << QList<PairRun>{{cu, {"--high-y", "ln(i0/itrans)", "--pair-by", "x"}, {}},
                          {cu, {"--high-y", "mutrans"}, {}},
                          {example, {}, {}},
                          {example, {"--min-denominator", "0", "--x-range", "8970:9000"}, {}},
                          {cu, {}, "line 6: --high-y: \"ln(i0/\" is neither a column"},
                          {example, {}, "line 7: --jobs is no option a pair's line can give"},
                          {example, {}, "line 8: --low-y has no value"},
                          {cu, {}, "line 9: --high-y \"bad name\""}};
    QTest::newRow("a header")
        << QByteArray("low\thigh\thigh-y\tpair-by\n"
                      "cu_10K.xdi\tcu_rt.xdi\tln(i0/itrans)\tx\n"
                      "low.dat\thigh.dat\t\t\n"
                      "cu_10K.xdi\tcu_rt.xdi\tmutrans\n"
                      "low.dat\thigh.dat\t1\tx\ty\n"
                      "low.dat\thigh.dat\t1\tsideways\n")
        << QList<PairRun>{{cu, {"--high-y", "ln(i0/itrans)", "--pair-by", "x"}, {}},
                          {example, {}, {}},
                          {cu, {"--high-y", "mutrans"}, {}},
                          {example, {}, "line 5: the line has 5 fields, the header 4"},
                          {example, {}, "line 6: --pair-by: \"sideways\" is neither index nor x"}};
}

// Options a line gives its pair override the batch's, which stay the defaults: each pair gets the
// result of its single run with the same options, and its line says which they were; a field that
// cannot be read fails its pair, naming its line.
void TestCliBatch::perPairOptions()
{
    QFETCH(QByteArray, list);
    QFETCH(QList<PairRun>, expected);

    const QStringList batchOptions{"--min-denominator", "1%"};
    write(QStringLiteral("options.tsv"), list);
    const ProgramRun batch = cli(QStringList{"--pairs", "options.tsv", "--quiet", "-j", "3"} + batchOptions);
    const QStringList got = lines(batch.outText());
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        QJsonObject line = jsonOf(got[i]);
        const PairRun &pair = expected[i];
        QCOMPARE(line.take(QStringLiteral("low")).toString(), pair.names[0]);
        QCOMPARE(line.take(QStringLiteral("high")).toString(), pair.names[1]);
        const int status = line.take(QStringLiteral("status")).toInt(-1);
        if (!pair.error.isEmpty()) {
            QCOMPARE(status, 2);
            QVERIFY2(line.value(QStringLiteral("error")).toString().contains(pair.error), qPrintable(got[i]));
            continue;
        }
        QCOMPARE(line.take(QStringLiteral("options")).toObject(), optionsObject(pair.options));
        const ProgramRun single = cli(batchOptions + pair.options + QStringList{"--json"} + pair.names);
        QCOMPARE(status, single.status);
        QVERIFY2(line == jsonOf(single.outText()), qPrintable(got[i] + QStringLiteral(" / ") + single.outText()));
    }
}

void TestCliBatch::chunksMakeTheBatch_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("counts"); // of chunks

    QList<int> all;
    for (int n = 1; n <= 16; ++n)
        all << n;
    QTest::newRow("JSON lines") << QStringList() << all;
    // The second pair named "p2" is refused in every chunk, as in the batch, naming the first.
    QTest::newRow("the table, tables named by the pairs")
        << QStringList{"--output", "tsv", "--table", "chunks/{}.tsv"} << QList<int>{2, 5, 16};
}

// The outputs of chunks 1 to N of a list, one after the other, are the batch's output byte for
// byte, and their highest status is the batch's, however many chunks.
void TestCliBatch::chunksMakeTheBatch()
{
    QFETCH(QStringList, options);
    QFETCH(QList<int>, counts);

    QDir(dir.path()).mkdir(QStringLiteral("chunks"));
    QByteArray list;
    const char *const pairs[] = {"low.dat\thigh.dat", "cu_10K.xdi\tcu_rt.xdi", "empty.dat\thigh.dat",
                                 "missing.dat\thigh.dat", "cu_10K.xdi\tcu_rt.xdi", "nan_low.dat\tnan_high.dat",
                                 "low.dat\tzigzag.dat"};
    for (int i = 0; i < 21; ++i) {
        list += pairs[i % std::size(pairs)];
        list += "\tp" + QByteArray::number(i == 17 ? 2 : i);
        if (i % 5 == 1)
            list += "\t--high-y mutrans";
        list += i == 9 ? "\t--pair-by sideways\n" : "\n";
        if (i == 12)
            list += "\n";
    }
    write(QStringLiteral("chunked.tsv"), list);
    const QStringList batchOptions = QStringList{"--pairs", "chunked.tsv", "--quiet", "-j", "3"} + options;
    const ProgramRun batch = cli(batchOptions);
    QCOMPARE(batch.status, 2);
    QCOMPARE(lines(batch.outText()).size(), 21 + int(options.contains(QStringLiteral("tsv"))));
    QVERIFY(batch.outText().contains(QStringLiteral("pair 3 of the list")) == options.contains(QStringLiteral("--table")));
    for (const int n : counts) {
        QByteArray merged;
        int highest = 0;
        for (int k = 1; k <= n; ++k) {
            const ProgramRun chunk = cli(batchOptions + QStringList{"--chunk", QStringLiteral("%1/%2").arg(k).arg(n)});
            QVERIFY2(chunk.status >= 0 && chunk.status <= 2, qPrintable(chunk.err));
            merged += chunk.out;
            highest = std::max(highest, chunk.status);
        }
        QVERIFY2(merged == batch.out, qPrintable(QStringLiteral("%1 chunks:\n").arg(n) + QString::fromUtf8(merged)));
        QCOMPARE(highest, batch.status);
    }
    // A list that can be read only once cannot be cut into chunks.
    const ProgramRun piped = cliReading({"--pairs", "-", "--chunk", "1/2"}, list);
    QCOMPARE(piped.status, 3);
    QVERIFY2(piped.err.contains(QLatin1String("--chunk needs the pair list in a file")), qPrintable(piped.err));
}

// The table holds what the JSON lines hold, one row per pair under its header, the doubts as
// codes, every text one field.
void TestCliBatch::table()
{
    const QByteArray list = nulSeparated({"low.dat", "high.dat", "cu_10K.xdi", "cu_rt.xdi", "line\nfeed.dat",
                                          "tab\there.dat", "missing.dat", "high.dat", "empty.dat", "high.dat",
                                          "nan_low.dat", "nan_high.dat"});
    write(QStringLiteral("table.list"), list);
    const QStringList options{"--pairs", "table.list", "--null", "--high-y", "mutrans"};
    const ProgramRun json = cli(options);
    const ProgramRun table = cli(options + QStringList{"--output", "tsv", "--quiet"});
    QCOMPARE(table.status, json.status);
    const QStringList rows = lines(table.outText());
    const QStringList objects = lines(json.outText());
    QCOMPARE(rows.size(), objects.size() + 1);
    QCOMPARE(rows[0], QStringLiteral("low\thigh\tindex\tlowX\thighX\tratio\tstatus\tdoubts\toptions\terror"));
    const QStringList warnings = lines(json.err);
    for (int i = 0; i < objects.size(); ++i) {
        const QJsonObject object = jsonOf(objects[i]);
        const QStringList row = rows[i + 1].split(QLatin1Char('\t'));
        QCOMPARE(row.size(), 10);
        const QString low = object.value(QStringLiteral("low")).toString();
        QCOMPARE(row[0], QString(low).replace(QLatin1Char('\n'), QLatin1String("\\n")));
        QCOMPARE(row[1], object.value(QStringLiteral("high")).toString().replace(QLatin1Char('\t'), QLatin1String("\\t")));
        QCOMPARE(row[6].toInt(), object.value(QStringLiteral("status")).toInt());
        QCOMPARE(row[9].isEmpty(), !object.contains(QStringLiteral("error")));
        if (!object.contains(QStringLiteral("index"))) {
            QCOMPARE(row.mid(2, 4).join(QString()), QString());
            continue;
        }
        QCOMPARE(row[2].toInt(), object.value(QStringLiteral("index")).toInt());
        for (const auto &[column, key] : {std::pair{3, "lowX"}, {4, "highX"}, {5, "ratio"}})
            QCOMPARE(row[column].toDouble(), object.value(QLatin1String(key)).toDouble());
        // As many codes as the pair has warnings, each in its words.
        const QStringList doubts = row[7].isEmpty() ? QStringList() : row[7].split(QLatin1Char(','));
        const QString lead = QString(low).replace(QLatin1Char('\n'), QLatin1String("\\n")) + QLatin1Char('\t');
        const int warned = int(std::count_if(warnings.begin(), warnings.end(),
                                             [&lead](const QString &line) { return line.startsWith(lead); }));
        QCOMPARE(doubts.size(), warned);
        QCOMPARE(doubts.contains(QStringLiteral("small-denominator")),
                 object.value(QStringLiteral("smallDenominator")).toBool());
        QCOMPARE(doubts.contains(QStringLiteral("not-finite")),
                 object.value(QStringLiteral("nonFinite")).toObject() != QJsonObject({{"low", 0}, {"high", 0}}));
    }
}

void TestCliBatch::exitStatuses_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("highest"); // the batch's status by default
    QTest::addColumn<int>("ran");     // with --pairs-status ran

    QTest::newRow("every pair found a ratio") << QByteArray("low.dat\thigh.dat\n") << 0 << 0;
    QTest::newRow("a pair without a ratio") << QByteArray("low.dat\thigh.dat\nempty.dat\thigh.dat\n") << 1 << 0;
    QTest::newRow("a pair that failed") << QByteArray("missing.dat\thigh.dat\nempty.dat\thigh.dat\n") << 2 << 0;
    QTest::newRow("a line that cannot be read") << QByteArray("low.dat\n") << 2 << 0;
}

// A scheduler can tell a batch whose pairs all ran from one that failed itself (3, see usage and
// lostOutput): with --pairs-status ran the pairs' own results are in their lines only.
void TestCliBatch::exitStatuses()
{
    QFETCH(QByteArray, list);
    QFETCH(int, highest);
    QFETCH(int, ran);
    write(QStringLiteral("statuses.tsv"), list);
    const ProgramRun byDefault = cli({"--pairs", "statuses.tsv", "--quiet"});
    const ProgramRun whenRan = cli({"--pairs", "statuses.tsv", "--quiet", "--pairs-status", "ran"});
    QCOMPARE(byDefault.status, highest);
    QCOMPARE(whenRan.status, ran);
    QCOMPARE(whenRan.out, byDefault.out);
}

void TestCliBatch::resumeAfterSignal_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("header"); // lines before the pairs'

    QTest::newRow("JSON lines") << QStringList() << 0;
    QTest::newRow("the table") << QStringList{"--output", "tsv"} << 1;
}

// A batch stopped by SIGTERM while a pair waits, run again with --resume and its own output
// appended to it, leaves that output as one batch's: every pair exactly once, in the list's order.
void TestCliBatch::resumeAfterSignal()
{
#ifndef Q_OS_UNIX
    QSKIP("needs FIFOs and signals");
#else
    QFETCH(QStringList, options);
    QFETCH(int, header);
    const QString fifo = dir.filePath(QStringLiteral("waiting.dat"));
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray list;
    for (int i = 0; i < 12; ++i)
        list += i == 5 ? "waiting.dat\thigh.dat\n" : i % 3 ? "low.dat\thigh.dat\n" : "cu_10K.xdi\tcu_rt.xdi\t--high-y mutrans\n";
    write(QStringLiteral("resumed.tsv"), list);
    const QString output = dir.filePath(QStringLiteral("resumed.out"));
    QFile::remove(output);
    const QStringList arguments = QStringList{"--pairs", "resumed.tsv", "--quiet", "-j", "2"} + options;

    QProcess stopped;
    stopped.setProcessEnvironment(scriptEnvironment());
    stopped.setWorkingDirectory(dir.path());
    stopped.setStandardOutputFile(output, QIODevice::Append);
    stopped.start(cliPath(), arguments);
    QVERIFY(stopped.waitForStarted());
    // The five pairs before the one that waits are written; then the signal.
    for (int waited = 0; readWholeFile(output).count('\n') < header + 5 && waited < 3000; ++waited)
        QTest::qWait(20);
    QCOMPARE(readWholeFile(output).count('\n'), header + 5);
    stopped.terminate();
    QVERIFY(stopped.waitForFinished());

    QFile::remove(fifo);
    write(QStringLiteral("waiting.dat"), readWholeFile(dir.filePath(QStringLiteral("low.dat"))));
    QProcess shell;
    shell.setProcessEnvironment(scriptEnvironment());
    shell.setWorkingDirectory(dir.path());
    const ProgramRun resumed =
        runProgram(shell, QStringLiteral("bash"),
                   QStringList{"-c", "\"$0\" \"$@\" --resume resumed.out >>resumed.out", cliPath()} + arguments);
    QCOMPARE(resumed.status, 0);
    const ProgramRun batch = cli(arguments);
    QCOMPARE(batch.status, 0);
    QCOMPARE(readWholeFile(output), batch.out);
#endif
}

// A pair runs again unless the output resumed gives its result (status 0 or 1): a failed pair
// runs again, and a pair listed twice as often as the output lacks it; the statuses of the pairs
// passed over count for the batch's.
void TestCliBatch::resumeRunsWhatIsMissing()
{
    write(QStringLiteral("later.dat"), "# energy counts\n");
    write(QStringLiteral("earlier.tsv"), "low.dat\thigh.dat\nmissing-yet.dat\thigh.dat\nempty.dat\thigh.dat\n");
    const ProgramRun earlier = cli({"--pairs", "earlier.tsv", "--quiet"});
    QCOMPARE(earlier.status, 2);
    write(QStringLiteral("earlier.out"), earlier.out + "{\"low\":\"cut sh");
    write(QStringLiteral("missing-yet.dat"), readWholeFile(dir.filePath(QStringLiteral("low.dat"))));
    write(QStringLiteral("later.tsv"), "low.dat\thigh.dat\nmissing-yet.dat\thigh.dat\nempty.dat\thigh.dat\n"
                                       "low.dat\thigh.dat\nlow.dat\thigh.dat\t--x-range 8970:9000\n");
    const ProgramRun later = cli({"--pairs", "later.tsv", "--quiet", "--resume", "earlier.out"});
    QFile::remove(dir.filePath(QStringLiteral("missing-yet.dat")));
    QCOMPARE(later.status, 1); // the pair without a ratio, passed over
    const QStringList got = lines(later.outText());
    QCOMPARE(got.size(), 3);
    QCOMPARE(jsonOf(got[0]).value(QStringLiteral("low")).toString(), QStringLiteral("missing-yet.dat"));
    QCOMPARE(jsonOf(got[0]).value(QStringLiteral("status")).toInt(), 0);
    QCOMPARE(jsonOf(got[1]).value(QStringLiteral("low")).toString(), QStringLiteral("low.dat"));
    QVERIFY(!jsonOf(got[1]).contains(QStringLiteral("options")));
    QCOMPARE(jsonOf(got[2]).value(QStringLiteral("options")).toObject(), optionsObject({"--x-range", "8970:9000"}));
}

void TestCliBatch::pairTimeout_data()
{
    QTest::addColumn<QByteArray>("list"); // its second pair waits on the FIFO "stuck", which no program opens
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("reason");

    const QByteArray around = "low.dat\thigh.dat\tfirst\n%1cu_10K.xdi\tcu_rt.xdi\tlast\n";
    QTest::newRow("a scan no program writes")
        << QByteArray(around).replace("%1", "stuck\thigh.dat\tsecond\n") << QStringList()
        << QStringLiteral("while reading the low-energy scan \"stuck\"");
    QTest::newRow("a scan whose header is read")
        << QByteArray(around).replace("%1", "low.dat\tstuck\tsecond\t--high-y mutrans\n") << QStringList()
        << QStringLiteral("while reading the high-energy scan \"stuck\"");
    QTest::newRow("a picture no program reads")
        << QByteArray(around).replace("%1", "low.dat\thigh.dat\tstuck\n") << QStringList{"--png", "{}"}
        << QStringLiteral("while writing \"stuck\"");
}

// A pair that waits longer than --pair-timeout is given up with status 2 and its reason, and the
// batch gives the other pairs' lines in order and ends.
void TestCliBatch::pairTimeout()
{
#if !MARLOVEX_PLATFORM(UNIX)
    QSKIP("Unix only: FIFOs, whose waits the time limit ends");
#else
    QFETCH(QByteArray, list);
    QFETCH(QStringList, options);
    QFETCH(QString, reason);
    const QString fifo = dir.filePath(QStringLiteral("stuck"));
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    write(QStringLiteral("timed.tsv"), list);
    const ProgramRun run = cli(QStringList{"--pairs", "timed.tsv", "--quiet", "-j", "2", "--pair-timeout", "1"} + options);
    QFile::remove(fifo);
    QFile::remove(dir.filePath(QStringLiteral("first")));
    QFile::remove(dir.filePath(QStringLiteral("last")));
    QCOMPARE(run.status, 2);
    const QStringList got = lines(run.outText());
    QCOMPARE(got.size(), 3);
    QCOMPARE(jsonOf(got[0]).value(QStringLiteral("status")).toInt(-1), 0);
    QCOMPARE(jsonOf(got[1]).value(QStringLiteral("status")).toInt(-1), 2);
    QCOMPARE(jsonOf(got[1]).value(QStringLiteral("error")).toString(),
             QStringLiteral("timed out after 1 s (--pair-timeout) ") + reason);
    QCOMPARE(jsonOf(got[2]).value(QStringLiteral("low")).toString(), QStringLiteral("cu_10K.xdi"));
    QCOMPARE(jsonOf(got[2]).value(QStringLiteral("status")).toInt(-1), 0);
#endif
}

void TestCliBatch::progress_data()
{
    QTest::addColumn<QStringList>("arguments"); // the scan "slow" is a FIFO the test writes in two parts
    QTest::addColumn<bool>("terminal");         // standard error a terminal, else a file
    QTest::addColumn<QString>("shown");         // a part of the progress shown; empty: none

    const QStringList run{"slow", "high.dat"};
    const QStringList batch{"--pairs", "slow.tsv"};
    QTest::newRow(UNIX_ONLY_ROW("a run on a terminal")) << run << true << QStringLiteral("marlovex-ratio: read ");
    QTest::newRow(UNIX_ONLY_ROW("a batch on a terminal")) << batch << true << QStringLiteral("marlovex-ratio: 0 of 1 pairs (0%)");
    QTest::newRow(UNIX_ONLY_ROW("quiet on a terminal")) << QStringList{"--quiet"} + run << true << QString();
    QTest::newRow("a run into a file") << run << false << QString();
    QTest::newRow("a batch into a log") << QStringList{"--progress"} + batch << false
                                        << QStringLiteral("marlovex-ratio: 1 of 1 pairs (100%), ");
}

// A run that takes its time shows how far it is on a terminal and erases it at the end; standard
// error into a file gets nothing but what it always got, unless --progress asks for a log; and
// standard output is the same byte for byte either way.
void TestCliBatch::progress()
{
#ifndef Q_OS_UNIX
    QSKIP("needs FIFOs and pseudo-terminals");
#else
    SKIP_UNIX_ONLY_ROWS();
    QFETCH(QStringList, arguments);
    QFETCH(bool, terminal);
    QFETCH(QString, shown);
    const QByteArray scan = readWholeFile(dir.filePath(QStringLiteral("low.dat")));
    write(QStringLiteral("slow.tsv"), "slow\thigh.dat\n");
    const QString fifo = dir.filePath(QStringLiteral("slow"));
    // Runs the arguments with standard error on the terminal (or a file, then read back) and the
    // FIFO written in two parts: when waitForProgress, the second once the terminal shows
    // something, else after a second and a half, past the time the progress waits for.
    const auto runSlowly = [&](const QStringList &with, Terminal *on, bool waitForProgress, QByteArray *err) {
        QFile::remove(fifo);
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QProcess process;
        process.setProcessEnvironment(scriptEnvironment());
        process.setWorkingDirectory(dir.path());
        const QString errFile = dir.filePath(QStringLiteral("progress.err"));
        process.setStandardErrorFile(on ? on->name : errFile);
        process.start(cliPath(), with);
        const int writer = openWriter(fifo, process);
        writeAll(writer, scan.left(scan.size() / 2));
        for (int waited = 0; on && waited < (waitForProgress ? 3000 : 75); ++waited) {
            *err += on->read();
            if (waitForProgress && err->contains("marlovex-ratio"))
                break;
            QTest::qWait(20);
        }
        writeAll(writer, scan.mid(scan.size() / 2));
        ::close(writer);
        ProgramRun run;
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
            run.status = process.exitCode();
        run.out = process.readAllStandardOutput();
        *err += on ? on->read() : readWholeFile(errFile);
        return run;
    };

    Terminal pty;
    QVERIFY(!terminal || !pty.name.isEmpty());
    QByteArray err;
    const ProgramRun run = runSlowly(arguments, terminal ? &pty : nullptr, !shown.isEmpty(), &err);
    QByteArray plainErr;
    QStringList plainArguments = arguments;
    plainArguments.removeAll(QStringLiteral("--progress"));
    const ProgramRun plain = runSlowly(plainArguments + QStringList{"--no-progress"}, nullptr, false, &plainErr);
    QCOMPARE(run.status, 0);
    QCOMPARE(plain.status, 0);
    QCOMPARE(run.out, plain.out);
    QCOMPARE(plainErr, QByteArray());
    const QString text = QString::fromLocal8Bit(err);
    if (shown.isEmpty()) {
        QCOMPARE(text, QString());
    } else if (terminal) {
        // Drawn over itself, and taken away at the end.
        QVERIFY2(text.startsWith(QLatin1Char('\r') + shown), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\r +\r$"))), qPrintable(text));
    } else {
        QVERIFY2(text.startsWith(shown) && text.endsWith(QLatin1Char('\n')) && text.count(QLatin1Char('\n')) == 1,
                 qPrintable(text));
    }
    QFile::remove(fifo);
#endif
}

MARLOVEX_TEST_MAIN(TestCliBatch)
#include "tst_cli_batch.moc"
