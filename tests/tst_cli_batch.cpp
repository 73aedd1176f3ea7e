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

// A PDF without the moment it was made, which is all that differs between two runs.
QByteArray withoutCreationDate(QByteArray pdf)
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    return QString::fromLatin1(pdf).remove(date).toLatin1();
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

} // namespace

Q_DECLARE_METATYPE(QList<Expected>)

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
        << QList<Expected>{{"low.dat", "", 2, "has 1 field"}, {"low.dat", "high.dat", 2, "has 4 fields"}, found};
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

// Standard output that cannot take a line ends the batch with status 2 and one line saying why.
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
    QCOMPARE(readWholeFile(dir.filePath(QStringLiteral("status"))), QByteArray("2\n"));
    QCOMPARE(QString::fromUtf8(readWholeFile(dir.filePath(QStringLiteral("err")))),
             QStringLiteral("marlovex-ratio: cannot write to standard output: ") + reason + QLatin1Char('\n'));
#endif
}

void TestCliBatch::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("LOW HIGH too") << QStringList{"--pairs", "pairs.tsv", "low.dat", "high.dat"}
                                  << QStringLiteral("takes no LOW HIGH");
    QTest::newRow("one picture for every pair") << QStringList{"--pairs", "pairs.tsv", "--png", "a.png"}
                                                << QStringLiteral("\"a.png\" has no {}");
    QTest::newRow("the table on standard output")
        << QStringList{"--pairs", "pairs.tsv", "--table", "-"} << QStringLiteral("--table -: a batch's lines");
    QTest::newRow("-j without --pairs") << QStringList{"-j", "2", "low.dat", "high.dat"}
                                        << QStringLiteral("--null and -j need --pairs");
    QTest::newRow("no jobs") << QStringList{"--pairs", "pairs.tsv", "-j", "0"}
                             << QStringLiteral("-j: \"0\" is not a number");
    QTest::newRow("an empty list name") << QStringList{"--pairs", ""} << QStringLiteral("--pairs: the file name is empty");
    QTest::newRow("no list") << QStringList{"--pairs", "missing.tsv"}
                             << QStringLiteral("cannot read the pair list \"missing.tsv\": No such file");
}

// Refused before any pair runs, with one line and status 2.
void TestCliBatch::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    write(QStringLiteral("pairs.tsv"), "low.dat\thigh.dat\n");
    const ProgramRun run = cli(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith(QLatin1String("marlovex-ratio: ")) && run.err.count(QLatin1Char('\n')) == 1
                 && run.err.contains(message),
             qPrintable(run.err));
}

MARLOVEX_TEST_MAIN(TestCliBatch)
#include "tst_cli_batch.moc"
