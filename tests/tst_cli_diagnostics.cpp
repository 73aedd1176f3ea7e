/*
 * Runs the ratio program as a child process on small scans written for each case and compares its
 * exit status, standard output and standard error with expected text. The data-driven slots take
 * their rows from the matching _data slots, write the fixtures into one shared folder and start
 * the program there, so that scans can be named by bare file name. Failures are expected as a
 * single line on standard error, successes as exact output. Two checks also use the program's
 * classes directly: the spool limit is tried on InputSpool inside the test process, and the help
 * text is searched for the rules that RatioDiagnostics returns.
 */
#include "support/TestMain.h"
#include "cli/io/InputSpool.h"
#include "ratio/RatioDiagnostics.h"
#include "support/ProgramRun.h"
#include "support/ScanFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// The macro has to expand to a string literal, since QStringLiteral builds its string at compile
// time.
QString cliPath()
{
    return QStringLiteral(MARLOVEX_RATIO_PROGRAM);
}

// The lines a run prints for its warnings, from the warnings' texts.
QString warningLines(const QStringList &warnings)
{
    // An empty list gives an empty text, so comparing standard error with it also demands that a
    // run without doubts prints nothing there. The order counts too: warnings must come in the
    // order of the list.
    QString text;
    for (const QString &warning : warnings)
        text += QStringLiteral("marlovex-ratio: warning: ") + warning + QLatin1Char('\n');
    return text;
}

// Empty when the run ended with status, printed out and nothing else, or one line holding
// errPart on standard error; else what differs.
QString unlike(const ProgramRun &run, int status, const QString &out, const QString &errPart)
{
    // The newline count rejects a second line as well as a line left unterminated. Because errPart
    // is only searched for, a row may give the telling part of a message, or end it with a newline
    // to pin down where the line stops.
    const bool errAsExpected = errPart.isEmpty()
        ? run.err.isEmpty()
        : run.err.contains(errPart) && run.err.count(QLatin1Char('\n')) == 1;
    if (run.status == status && run.outText() == out && errAsExpected)
        return QString();
    // The two-argument arg call fills %2 and %3 in one pass, so a percent sign followed by a digit
    // in the program's output is not mistaken for a place marker.
    return QStringLiteral("status %1, out \"%2\", err \"%3\"").arg(run.status).arg(run.outText(), run.err);
}

// Text in UTF-16 or UTF-32, little- or big-endian, after its byte-order mark.
QByteArray encoded(const QString &text, const char *codec)
{
    // The codec name is only tested at its two ends: what does not start with UTF-32 is written in
    // 2-byte units, and what does not end in LE is written big-endian.
    const QByteArray name(codec);
    const int width = name.startsWith("UTF-32") ? 4 : 2;
    const bool little = name.endsWith("LE");
    QByteArray bytes;
    // Byte i of a unit is its i-th lowest for little-endian and its i-th highest otherwise. The
    // mark 0xFEFF thus becomes FF FE in UTF-16LE, FE FF in UTF-16BE and 00 00 FE FF in UTF-32BE.
    const auto append = [&](uint unit) {
        for (int i = 0; i < width; ++i)
            bytes += char((unit >> (8 * (little ? i : width - 1 - i))) & 0xFF);
    };
    append(0xFEFF);
    // A QString holds UTF-16 units. For UTF-32 a surrogate pair must first be joined into one code
    // point, which toUcs4 does; for UTF-16 the units go out as they are.
    if (width == 4) {
        for (const uint code : text.toUcs4())
            append(code);
    } else {
        for (const QChar unit : text)
            append(unit.unicode());
    }
    return bytes;
}

// The shape in which --json gives a count for each scan. The objects are compared whole, so an
// additional or missing key would fail the row as well as a wrong number.
QJsonObject perScan(int low, int high)
{
    return {{"low", low}, {"high", high}};
}

// A fixture on one X grid with X 1 to 5, its maximum at index 1, and another at index 3 within
// the X range 3 to 5.
const QByteArray windowLow = "1 1\n2 9\n3 2\n4 3\n5 1\n";
// With a high Y of 1 throughout, the ratio equals the low Y: over windowLow it runs 1, 9, 2, 3, 1.
const QByteArray flatHigh5 = "1 1\n2 1\n3 1\n4 1\n5 1\n";
// Pairs made by X against a hand computation: the high Y interpolated at 1.5, 2.5 and 3.5 is 3,
// 4 and 6, so the ratios are 1, 1.5 and 1/3; 5 lies beyond the high scan and has no pair. By
// index the largest ratio would be at index 0 instead.
const QByteArray byXLow = "1.5 3\n2.5 6\n3.5 2\n5 9\n";
// By index the ratios are 3/2, 6/4, 2/4 and 9/8. The first two tie at 1.5, and the rows expect the
// earlier one, index 0.
const QByteArray byXHigh = "1 2\n2 4\n3 4\n4 8\n";
// Points paired by index 0.6 apart in X at index 2, where the ratio is largest; the tolerance is
// half the low scan's step of 1.
const QByteArray apartLow = "1 1\n2 1\n3 3\n4 1\n";
const QByteArray apartHigh = "1 1\n2 1\n3.6 1\n4 1\n";
// Columns named by a label line and by XDI Column.N lines.
const QByteArray labelledLow = "# energy i0 mu\n1 5 2\n2 5 4\n3 5 3\n";
// Column.N counts from 1 while the program's columns count from 0, so Column.2 is column 1. Its Y
// is 1 throughout, which makes the ratio the chosen low column: mu gives 2, 4, 3 and index 1 wins,
// whereas i0 would give 5 everywhere and index 0.
const QByteArray xdiHigh = "# Column.1: energy eV\n# Column.2: mu\n1 1\n2 1\n3 1\n";

} // namespace

// What marlovex-ratio says about the maximum it finds: the fields of --json, one warning line per
// doubtful condition, the X window, columns by name, pairs made by X, the ratio curve as a table,
// and scans read from standard input.
class TestCliDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs the slots by name: conditions_data fills the table, then conditions runs once
    // for each row. Renaming one of a pair means renaming the other.
    void conditions_data();
    void conditions();
    void table_data();
    void table();
    void columns_data();
    void columns();
    void standardInput_data();
    void standardInput();
    void spoolLimit();
    void oneLineMessages_data();
    void oneLineMessages();
    void longColumnLists();
    void help();

private:
    // Writes the scans low.dat and high.dat of the fixture folder.
    void writePair(const QByteArray &low, const QByteArray &high) const;
    // Runs the program in the fixture folder, standard input from stdinFile where given.
    ProgramRun cli(const QStringList &arguments, const QString &stdinFile = QString(),
                   const QString &temporaryFolder = QString()) const;

    // One folder serves the whole test object, and files written by one row are still there for
    // the next, so a test that checks for a file the program creates must remove the old one
    // first.
    ScanFixtures dir;
};

// When a check fails here, Qt Test runs none of the other test functions, so a program that was
// not built shows up as one failure that prints the path.
void TestCliDiagnostics::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QFile::exists(cliPath()), qPrintable(cliPath()));
}

// The two names are also spelled out in the argument lists and in expected messages such as
// "low.dat", so they cannot be changed here alone.
void TestCliDiagnostics::writePair(const QByteArray &low, const QByteArray &high) const
{
    dir.write(QStringLiteral("low.dat"), low);
    dir.write(QStringLiteral("high.dat"), high);
}

ProgramRun TestCliDiagnostics::cli(const QStringList &arguments, const QString &stdinFile,
                                   const QString &temporaryFolder) const
{
    QProcess process;
    QProcessEnvironment environment = scriptEnvironment();
    // On Unix, TMPDIR names the folder for temporary files. Pointing it at an empty folder lets
    // standardInput() see whatever a run leaves behind.
    if (!temporaryFolder.isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    // QProcess takes its environment, working folder and input redirection into account when it
    // starts, so all three must be set before runProgram.
    process.setProcessEnvironment(environment);
    // Relative names resolve against this folder, both for the scans and for files the program
    // writes, such as curve.tsv.
    process.setWorkingDirectory(dir.path());
    if (!stdinFile.isEmpty())
        process.setStandardInputFile(stdinFile);
    return runProgram(process, cliPath(), arguments);
}

void TestCliDiagnostics::conditions_data()
{
    QTest::addColumn<QByteArray>("low");
    QTest::addColumn<QByteArray>("high");
    QTest::addColumn<QStringList>("options");
    // In these rows 1 goes with input that was read but gives no ratio, and 2 with an argument or
    // a scan that is refused.
    QTest::addColumn<int>("status");
    // Index, low X and high X, separated by tabs. The ratio itself is not on the line, so rows
    // that care about it check it through the JSON fields.
    QTest::addColumn<QString>("line");         // the result line; empty for a failure
    // Only the keys listed here are checked, so a row can name just the fields its condition
    // touches.
    QTest::addColumn<QJsonObject>("fields");   // fields --json must give
    QTest::addColumn<QStringList>("warnings"); // the warnings' texts; for a failure, part of its line

    const QStringList none;
    // The ratios are 2/1, 4/1 and 6/2, that is 2, 4 and 3, so index 1 wins. This row lists the
    // most fields and serves as the baseline in which each doubt is absent.
    QTest::newRow("nothing doubtful")
        << QByteArray("1 2\n2 4\n3 6\n") << QByteArray("1 1\n2 1\n3 2\n") << none << 0 << "1\t2\t2\n"
        << QJsonObject{{"index", 1},
                       {"lowX", 2},
                       {"highX", 2},
                       {"lowY", 4},
                       {"highY", 1},
                       {"ratio", 4},
                       {"xGap", 0},
                       {"maxXGap", 0},
                       {"pairs", 3},
                       {"lowPoints", 3},
                       {"highPoints", 3},
                       {"nonNumeric", perScan(0, 0)},
                       {"shortLines", perScan(0, 0)},
                       {"nonFinite", perScan(0, 0)},
                       {"smallDenominator", false}}
        << none;
    // The gap is written as a subtraction because JSON numbers are compared exactly: 3.6 - 3.0 in
    // double arithmetic is slightly more than the literal 0.6. The warning's text rounds it to
    // 0.6.
    QTest::newRow("paired at different X")
        << apartLow << apartHigh << none << 0 << "2\t3\t3.6\n"
        << QJsonObject{{"index", 2}, {"xGap", 3.6 - 3.0}, {"maxXGap", 3.6 - 3.0}, {"pairs", 4}}
        << QStringList{"points paired by index lie up to 0.6 apart in X (at index 2), 0.6 at the maximum: more "
                       "than 0.5, half the low-energy scan's median X step"};
    // The window ends at X 2, so the 0.6 gap at X 3 counts neither for maxXGap nor for a warning.
    // The two ratios left are both 1, and the first is reported.
    QTest::newRow("paired at different X outside the window")
        << apartLow << apartHigh << QStringList{"--x-range", ":2"} << 0 << "0\t1\t1\n"
        << QJsonObject{{"index", 0}, {"xGap", 0}, {"maxXGap", 0}} << none;
    // The low point with Y 9 would give the largest ratio but has no partner at index 3, so the
    // maximum is 5 at index 1.
    QTest::newRow("unequal point counts")
        << QByteArray("1 1\n2 5\n3 1\n4 9\n") << QByteArray("1 1\n2 1\n3 1\n") << none << 0 << "1\t2\t2\n"
        << QJsonObject{{"index", 1}, {"pairs", 3}, {"lowPoints", 4}, {"highPoints", 3}}
        << QStringList{"the scans have unequal point counts, 4 low-energy and 3 high-energy: only the first 3 "
                       "points are paired by index"};
    // The same scans as in the row before, now without the warning; the pair count still tells a
    // reader of the JSON that points were dropped.
    QTest::newRow("--quiet") << QByteArray("1 1\n2 5\n3 1\n4 9\n") << QByteArray("1 1\n2 1\n3 1\n")
                             << QStringList{"--quiet"} << 0 << "1\t2\t2\n" << QJsonObject{{"pairs", 3}} << none;
    // The high Y runs from 0.05 to 2, a range of 1.95, and 5% of it is 0.0975. The denominator
    // 0.05 lies below that, while the ratio 1/0.05 = 20 is still reported.
    QTest::newRow("small denominator")
        << QByteArray("1 1\n2 1\n3 1\n") << QByteArray("1 2\n2 0.05\n3 2\n") << none << 0 << "1\t2\t2\n"
        << QJsonObject{{"highY", 0.05}, {"ratio", 20}, {"smallDenominator", true}}
        << QStringList{"small denominator at the maximum: the high-energy Y there is 0.05, below 5% of the "
                       "high-energy scan's Y range 1.95"};
    // A denominator of 0 is replaced by 1e-10, hence the ratio 1/1e-10 = 1e10. The 5% rule would
    // hold here too, but a single warning is expected, the one that explains the replaced divisor.
    QTest::newRow("denominator below the floor")
        << QByteArray("1 1\n2 1\n") << QByteArray("1 1\n2 0\n") << none << 0 << "1\t2\t2\n"
        << QJsonObject{{"highY", 0}, {"ratio", 1e10}, {"smallDenominator", true}}
        << QStringList{"small denominator at the maximum: the high-energy Y there is 0, below 1e-10 in magnitude, "
                       "so the ratio divides by 1e-10"};
    // "abc" and "1,5" read as 0, as the format says.
    QTest::newRow("fields that are not numbers")
        << QByteArray("1 2\n2 abc\n3 1,5\n") << QByteArray("1 1\n2 1\n3 1\n") << none << 0 << "0\t1\t1\n"
        << QJsonObject{{"index", 0}, {"nonNumeric", perScan(2, 0)}, {"shortLines", perScan(0, 0)}}
        << QStringList{"fields that are not numbers were read as 0: 2 in the low-energy scan, 0 in the "
                       "high-energy scan"};
    // A skipped line takes no index: the low line "5" stands between the two points, yet "2 3" is
    // point 1. Its ratio 3 beats the 2 of point 0.
    QTest::newRow("short lines are counted, not warned of")
        << QByteArray("1 2\n5\n2 3\n") << QByteArray("1 1\n2 1\n9\n") << none << 0 << "1\t2\t2\n"
        << QJsonObject{{"shortLines", perScan(1, 1)}, {"nonNumeric", perScan(0, 0)}, {"pairs", 2}} << none;
    // The infinite ratio is the largest and is reported; the point counts among those not finite.
    QTest::newRow("points that are not finite")
        << QByteArray("1 2\n2 inf\n3 1\nnan 1\n") << QByteArray("1 1\n2 1\n3 1\n4 -inf\n") << none << 0
        << "1\t2\t2\n"
        << QJsonObject{
               {"index", 1}, {"ratio", QJsonValue()}, {"nonFinite", perScan(2, 1)}, {"nonNumeric", perScan(0, 0)}}
        << QStringList{"points whose X or Y is not a finite number (NaN or infinity) are left out of the pictures: 2 "
                       "in the low-energy scan, 1 in the high-energy scan"};
    // The start of an executable holds NUL bytes, which no text file does: refused before a
    // point is read. A byte-order mark of UTF-16 or UTF-32 explains its NUL bytes: text.
    QTest::newRow("an executable: not a text file")
        << QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00 3 4\n1 2\n", 18) << QByteArray("1 1\n2 1\n") << none << 2
        << QString() << QJsonObject()
        << QStringList{"cannot read the low-energy scan \"low.dat\": not a text file (its first 64 KiB hold NUL "
                       "bytes)"};
    // One scan in each byte order, so both readings of the mark are covered by a single run.
    QTest::newRow("UTF-16 with its byte-order mark")
        << encoded(QStringLiteral("1 2\n2 4\n3 6\n"), "UTF-16LE")
        << encoded(QStringLiteral("1 1\n2 1\n3 2\n"), "UTF-16BE")
        << none << 0 << "1\t2\t2\n" << QJsonObject{{"lowY", 4}} << none;
    // The low Y is chosen by name here, so the header line has to be decoded along with the data.
    QTest::newRow("UTF-32 with its byte-order mark")
        << encoded(QStringLiteral("# x y\n1 2\n2 4\n3 6\n"), "UTF-32BE") << QByteArray("1 1\n2 1\n3 2\n")
        << QStringList{"--low-y", "y"} << 0 << "1\t2\t2\n" << QJsonObject{{"lowY", 4}} << none;
    // The text "nan" is itself read as a number, so the points exist and the failure concerns the
    // ratios instead of an empty scan.
    QTest::newRow("no ratio is a number")
        << QByteArray("1 nan\n2 nan\n") << QByteArray("1 1\n2 1\n") << none << 1 << QString() << QJsonObject()
        << QStringList{"no ratio is a number"};

    // The 9 at X 2 lies outside the window, which leaves the low Y 2, 3 and 1 at X 3, 4 and 5. The
    // index still counts from the start of the scan, and pairs still counts all 5.
    QTest::newRow("--x-range A:B") << windowLow << flatHigh5 << QStringList{"--x-range", "3:5"} << 0 << "3\t4\t4\n"
                                   << QJsonObject{{"index", 3}, {"lowY", 3}, {"pairs", 5}} << none;
    // Leaving out the start opens the window downwards. The value is also given with an equals
    // sign, since one beginning with a colon must work in both forms.
    QTest::newRow("--x-range :B") << windowLow << flatHigh5 << QStringList{"--x-range=:2.5"} << 0 << "1\t2\t2\n"
                                  << QJsonObject{{"index", 1}} << none;
    // The range is well formed but holds no data, so the status is 1; the reversed range in the
    // next row is refused as an argument with 2.
    QTest::newRow("--x-range without a pair")
        << windowLow << flatHigh5 << QStringList{"--x-range", "10:"} << 1 << QString() << QJsonObject()
        << QStringList{"no pair whose low-energy X lies in --x-range 10:"};
    QTest::newRow("--x-range that is no range") << windowLow << flatHigh5 << QStringList{"--x-range", "5:1"} << 2
                                                << QString() << QJsonObject()
                                                << QStringList{"--x-range", "the start is above the end"};

    QTest::newRow("columns by name") << labelledLow << xdiHigh
                                     << QStringList{"--low-x", "energy", "--low-y", "mu", "--high-y", "mu"} << 0
                                     << "1\t2\t2\n" << QJsonObject{{"lowY", 4}} << none;
    // Names are matched with case: the header has "mu", and "Mu" is not taken for it. The message
    // numbers the columns from 0, as the options do.
    QTest::newRow("unknown column name")
        << labelledLow << xdiHigh << QStringList{"--low-y", "Mu"} << 2 << QString() << QJsonObject()
        << QStringList{"--low-y: no column is named \"Mu\"; the file's header names 0 energy, 1 i0, 2 mu"};
    // A name borne by two columns is refused; the first match is not silently used.
    QTest::newRow("ambiguous column name")
        << QByteArray("# a b a\n1 2 3\n") << xdiHigh << QStringList{"--low-y", "a"} << 2 << QString()
        << QJsonObject() << QStringList{"--low-y: the column name \"a\" is ambiguous: it names columns 0 and 2"};
    QTest::newRow("column name in a file without names")
        << labelledLow << QByteArray("1 1\n") << QStringList{"--high-y", "mu"} << 2 << QString() << QJsonObject()
        << QStringList{"--high-y: no column is named \"mu\": the file's header names no columns"};

    // ln(i0 / itrans) of each scan, as in dual-energy work: low 1, 2, 3 over high 2, 4, 1 gives the
    // largest ratio at index 1.
    const QByteArray attenuationLow = "# energy i0 itrans\n1 10 5\n2 10 2\n3 10 8\n";
    const QByteArray attenuationHigh = "# Column.1: energy\n# Column.2: i0\n# Column.3: it\n1 10 2\n2 10 4\n3 10 1\n";
    // The ratios are about 0.693/1.609 = 0.43, 1.609/0.916 = 1.76 and 0.223/2.303 = 0.10, so index
    // 1 wins. The high expression mixes a name in braces with a column number: $2 counts from 0
    // and is the column named "it".
    QTest::newRow("expressions of named columns")
        << attenuationLow << attenuationHigh << QStringList{"--low-y", "ln(i0/itrans)", "--high-y", "ln(${i0}/$2)"}
        << 0 << "1\t2\t2\n"
        << QJsonObject{{"index", 1},
                       {"lowY", std::log(10.0 / 2.0)},
                       {"highY", std::log(10.0 / 4.0)},
                       {"ratio", std::log(10.0 / 2.0) / std::log(10.0 / 4.0)}}
        << none;
    // The low X become 5, 15, 25, 35 and 45 against 1 to 5, so the gaps are 4, 13, 22, 31 and 40.
    // The median step grows to 10 as well, which makes the tolerance 5: it follows the computed X,
    // not the column in the file.
    QTest::newRow("an expression for X") << windowLow << flatHigh5 << QStringList{"--low-x", "$0 * 10 - 5"} << 0
                                         << "1\t15\t2\n" << QJsonObject{{"lowX", 15}, {"highX", 2}}
                                         << QStringList{"points paired by index lie up to 40 apart in X (at index 4), 13 "
                                                        "at the maximum: more than 5, half the low-energy scan's "
                                                        "median X step"};
    // The line "4 10" is too short for column 2, and "x" reads as 0 and counts once.
    QTest::newRow("expressions skip short lines and count text")
        << QByteArray("1 10 5\n4 10\n2 x 4\n") << flatHigh5 << QStringList{"--low-y", "$1 / $2 + $1"} << 0
        << "0\t1\t1\n"
        << QJsonObject{{"lowPoints", 2}, {"lowY", 12}, {"shortLines", perScan(1, 0)}, {"nonNumeric", perScan(1, 0)}}
        << QStringList{"the scans have unequal point counts, 2 low-energy and 5 high-energy: only the first 2 points "
                       "are paired by index",
                       "fields that are not numbers were read as 0: 1 in the low-energy scan, 0 in the high-energy "
                       "scan"};
    // The whole text is looked up among the header's names first. That gives column 1 with 8 and
    // 9; read as a subtraction it would give 1 - 2 = -1 and 2 - 1 = 1, and lowY would be 1 instead
    // of 9.
    QTest::newRow("a name that reads as an expression")
        << QByteArray("# i0 i0-dark dark\n1 8 2\n2 9 1\n") << QByteArray("1 1\n2 1\n")
        << QStringList{"--low-y", "i0-dark"} << 0 << "1\t2\t2\n" << QJsonObject{{"lowY", 9}} << none;
    // A header may name a column "$1": that name, whole, is the column, here 2; where no header
    // names it so, "$1" is column 1.
    QTest::newRow("a name that reads as a column number")
        << QByteArray("# x b $1\n1 2 5\n2 3 4\n") << QByteArray("1 1\n2 1\n") << QStringList{"--low-y", "$1"} << 0
        << "0\t1\t1\n" << QJsonObject{{"lowY", 5}} << none;
    // Column 1 holds 2 and 3, so index 1 wins with 3. In the row before, the column named "$1"
    // holds 5 and 4, and index 0 wins with 5.
    QTest::newRow("$1 where no header names it so")
        << QByteArray("# x b c\n1 2 5\n2 3 4\n") << QByteArray("1 1\n2 1\n") << QStringList{"--low-y", "$1"} << 0
        << "1\t2\t2\n" << QJsonObject{{"lowY", 3}} << none;
    // Positions in an expression count from 1: in "ln(i0/itrns)" the unknown name starts at
    // character 7.
    QTest::newRow("an unknown name in an expression")
        << attenuationLow << attenuationHigh << QStringList{"--low-y", "ln(i0/itrns)"} << 2 << QString()
        << QJsonObject()
        << QStringList{"--low-y: no column is named \"itrns\" at 7; the file's header names 0 energy, 1 i0, 2 itrans "
                       "(the low-energy scan \"low.dat\")"};
    QTest::newRow("an expression that cannot be read")
        << attenuationLow << attenuationHigh << QStringList{"--high-y", "ln(i0 / it"} << 2 << QString()
        << QJsonObject()
        << QStringList{"--high-y \"ln(i0 / it\": expected \",\" or \")\" at the end, to close the \"ln(\" at 1 "
                       "(see --help)"};
    // The text fits neither reading, so the message has to rule out both: the name that was not
    // found and the reason it is no expression.
    QTest::newRow("no name and no expression")
        << attenuationLow << attenuationHigh << QStringList{"--high-y", "log(it)"} << 2 << QString() << QJsonObject()
        << QStringList{"--high-y: \"log(it)\" is neither a column the header names nor an expression: unknown "
                       "function \"log\" at 1"};
    // The columns needed are those of the expression, 1 and 3, plus column 0 for X. Both lines
    // have two fields and are skipped, which leaves no point.
    QTest::newRow("no data line for the expression")
        << QByteArray("1 2\n3 4\n") << flatHigh5 << QStringList{"--low-y", "$1 + $3"} << 1 << QString()
        << QJsonObject() << QStringList{"has no points (no data line with columns 0, 1 and 3)"};

    // High Y 1, 0.05, 2, 0.1: by the ratio alone index 1 wins, dividing by 0.05.
    const QByteArray smallLow = "1 1\n2 1\n3 4\n4 1\n";
    // The ratios are 1, 20, 2 and 10. Each --min-denominator row below removes a different part of
    // them, so the winning index shows which pairs were left out.
    const QByteArray smallHigh = "1 1\n2 0.05\n3 2\n4 0.1\n";
    // A floor of 0.5 removes the pairs dividing by 0.05 and 0.1, leaving the ratios 1 and 2 at
    // index 0 and 2.
    QTest::newRow("--min-denominator V")
        << smallLow << smallHigh << QStringList{"--min-denominator", "0.5"} << 0 << "2\t3\t3\n"
        << QJsonObject{{"index", 2}, {"ratio", 2}, {"minDenominator", 0.5}, {"belowMinDenominator", 2}} << none;
    // 5% of the high Y range 1.95 is 0.0975: only 0.05 is below it.
    QTest::newRow("--min-denominator P%")
        << smallLow << smallHigh << QStringList{"--min-denominator", "5%"} << 0 << "3\t4\t4\n"
        << QJsonObject{{"index", 3}, {"ratio", 10}, {"minDenominator", 0.05 * 1.95}, {"belowMinDenominator", 1}}
        << none;
    // The window drops index 0 and the floor drops 1 and 3, so index 2 is the only pair left.
    QTest::newRow("--min-denominator within --x-range")
        << smallLow << smallHigh << QStringList{"--min-denominator", "0.5", "--x-range", "2:"} << 0 << "2\t3\t3\n"
        << QJsonObject{{"belowMinDenominator", 2}} << none;
    // The largest high Y is 2, so a floor of 3 removes all 4 pairs. The value itself is valid,
    // hence status 1 and not 2.
    QTest::newRow("--min-denominator leaves no pair")
        << smallLow << smallHigh << QStringList{"--min-denominator", "3"} << 1 << QString() << QJsonObject()
        << QStringList{"no ratio: the high-energy Y of all 4 pairs is below --min-denominator 3 in magnitude"};
    // The message quotes "-1", which shows that a value with a leading minus reaches the option
    // and is not taken for an option of its own.
    QTest::newRow("--min-denominator that is no number")
        << smallLow << smallHigh << QStringList{"--min-denominator", "-1"} << 2 << QString() << QJsonObject()
        << QStringList{"--min-denominator: \"-1\" is neither a number from 0 up nor a percentage"};

    // The high scan has no point at 2.5: highX is the low X at which the high Y was interpolated,
    // so both gaps are 0 by construction.
    QTest::newRow("--pair-by x, by hand")
        << byXLow << byXHigh << QStringList{"--pair-by", "x"} << 0 << "1\t2.5\t2.5\n"
        << QJsonObject{{"index", 1},
                       {"lowX", 2.5},
                       {"highX", 2.5},
                       {"lowY", 6},
                       {"highY", 4},
                       {"ratio", 1.5},
                       {"xGap", 0},
                       {"maxXGap", 0},
                       {"pairs", 3},
                       {"lowPoints", 4},
                       {"highPoints", 4}}
        << none;
    // The same high scan written backwards. Falling X is accepted and must give the same pairs,
    // since the direction does not matter as long as it does not change.
    QTest::newRow("--pair-by x, falling high X") << byXLow << QByteArray("4 8\n3 4\n2 4\n1 2\n")
                                                 << QStringList{"--pair-by", "x"} << 0 << "1\t2.5\t2.5\n"
                                                 << QJsonObject{{"highY", 4}, {"pairs", 3}} << none;
    // The gaps are 0.5, 0.5, 0.5 and 1. The low scan's steps are 1, 1 and 1.5 with median 1, so
    // the tolerance is 0.5: only the gap at index 3 exceeds it, the one at the maximum merely
    // equals it.
    QTest::newRow("--pair-by index, the same scans") << byXLow << byXHigh << QStringList{"--pair-by", "index"} << 0
                                                     << "0\t1.5\t1\n" << QJsonObject{{"pairs", 4}}
                                                     << QStringList{"points paired by index lie up to 1 apart in X "
                                                                    "(at index 3), 0.5 at the maximum: more than "
                                                                    "0.5, half the low-energy scan's median X step"};
    // The X run 1, 3, 2, so no single direction holds and an interpolation at a given X could have
    // two answers. The message names the last index that fits and the first that does not.
    QTest::newRow("--pair-by x, high X not monotonic")
        << byXLow << QByteArray("1 1\n3 1\n2 1\n") << QStringList{"--pair-by", "x"} << 2 << QString()
        << QJsonObject()
        << QStringList{"--pair-by x: the high-energy scan \"high.dat\" cannot be paired by X: X is not monotonic: "
                       "it rises up to index 1 (3) and falls at index 2 (2)"};
    // The low X end at 5 and the high X begin at 10. Nothing is extrapolated, so there is no pair
    // and the status is 1.
    QTest::newRow("--pair-by x, no common X") << byXLow << QByteArray("10 1\n11 1\n") << QStringList{"--pair-by", "x"}
                                              << 1 << QString() << QJsonObject()
                                              << QStringList{"no low-energy point lies within the high-energy "
                                                             "scan's X range"};
}

// Each condition on a fixture of its own: the result line and the warnings without --json, the
// fields and no warning with it, and the exit status both ways; a failure is one line.
void TestCliDiagnostics::conditions()
{
    QFETCH(QByteArray, low);
    QFETCH(QByteArray, high);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, line);
    QFETCH(QJsonObject, fields);
    QFETCH(QStringList, warnings);

    // Both runs below read the same files, so their results can differ only through --json.
    writePair(low, high);
    const QStringList arguments = options + QStringList{"low.dat", "high.dat"};
    const ProgramRun plain = cli(arguments);
    const ProgramRun json = cli(arguments + QStringList{"--json"});
    QCOMPARE(plain.status, status);
    QCOMPARE(json.status, status);
    // A failure must leave standard output empty with --json as well, so that a caller reading it
    // never finds half a document. Line and fields are not looked at, which is why failing rows
    // leave them empty.
    if (status != 0) {
        for (const ProgramRun &run : {plain, json}) {
            QCOMPARE(run.out, QByteArray());
            QVERIFY2(run.err.startsWith(QLatin1String("marlovex-ratio: ")) && run.err.count(QLatin1Char('\n')) == 1,
                     qPrintable(run.err));
            for (const QString &part : warnings)
                QVERIFY2(run.err.contains(part), qPrintable(run.err));
        }
        return;
    }
    QCOMPARE(plain.outText(), line);
    QCOMPARE(plain.err, warningLines(warnings));

    QCOMPARE(json.err, QString());
    QJsonParseError error;
    const QJsonObject result = QJsonDocument::fromJson(json.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // A key that is absent reads as undefined, which differs from null. The row that expects a
    // null ratio, JSON having no infinity, thus also demands that the key is there.
    for (auto field = fields.constBegin(); field != fields.constEnd(); ++field)
        QVERIFY2(result.value(field.key()) == field.value(),
                 qPrintable(field.key() + QStringLiteral(" in ") + QString::fromUtf8(json.out)));
}

void TestCliDiagnostics::table_data()
{
    QTest::addColumn<QByteArray>("low");
    QTest::addColumn<QByteArray>("high");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("table");

    const QByteArray header = "# index\tlowX\tlowY\thighX\thighY\tratio\n";
    const QByteArray windowTable = header
        + "0\t1\t1\t1\t1\t1\n1\t2\t9\t2\t1\t9\n2\t3\t2\t3\t1\t2\n3\t4\t3\t4\t1\t3\n4\t5\t1\t5\t1\t1\n";
    // The table still lists index 1 with its ratio 9, while the result line names the window's
    // maximum at index 3.
    QTest::newRow("to a file, every pair whatever the window")
        << windowLow << flatHigh5 << QStringList{"--table", "curve.tsv", "--x-range", "3:5"} << "3\t4\t4\n"
        << windowTable;
    // The empty line tells table() that standard output must hold the table and nothing else.
    QTest::newRow("to standard output, instead of the line")
        << windowLow << flatHigh5 << QStringList{"--table", "-"} << QString() << windowTable;
    // The low point at X 5 has no pair and gets no row. The last ratio, 2/6, is printed with 16
    // digits, so the table does not round it the way the warnings round theirs.
    QTest::newRow("paired by X") << byXLow << byXHigh << QStringList{"--table", "curve.tsv", "--pair-by", "x"}
                                 << "1\t2.5\t2.5\n"
                                 << header
            + "0\t1.5\t3\t1.5\t3\t1\n1\t2.5\t6\t2.5\t4\t1.5\n2\t3.5\t2\t3.5\t6\t0.3333333333333333\n";
}

// The whole ratio curve, to a file beside the result line or alone on standard output.
void TestCliDiagnostics::table()
{
    QFETCH(QByteArray, low);
    QFETCH(QByteArray, high);
    QFETCH(QStringList, options);
    QFETCH(QString, line);
    QFETCH(QByteArray, table);

    writePair(low, high);
    // Without this, a curve.tsv left by an earlier row could pass for the output of a run that
    // wrote none.
    QFile::remove(dir.filePath(QStringLiteral("curve.tsv")));
    const ProgramRun run = cli(options + QStringList{"low.dat", "high.dat"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    if (line.isEmpty()) {
        QCOMPARE(run.out, table);
        return;
    }
    QCOMPARE(run.outText(), line);
    QCOMPARE(readWholeFile(dir.filePath(QStringLiteral("curve.tsv"))), table);
}

void TestCliDiagnostics::columns_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // part of its one line

    // The unit after the name becomes a field of its own, separated by a tab; a column without one
    // ends its line after the name.
    QTest::newRow("XDI Column.N lines, with a unit") << readWholeFile(QStringLiteral(MARLOVEX_TEST_DATA "/cu_metal_rt.xdi"))
                                                     << 0 << "0\tenergy\teV\n1\ti0\n2\titrans\n3\tmutrans\n" << QString();
    QTest::newRow("a label line") << labelledLow << 0 << "0\tenergy\n1\ti0\n2\tmu\n" << QString();
    // The comment line holds three words over two data fields, and the run is expected to find no
    // names in it instead of labelling columns by guess.
    QTest::newRow("no names") << QByteArray("# energy counts error\n1 2\n") << 1 << QString()
                              << "the header of \"scan.dat\" names no column";
    // Escape and control sequences in a header (a window title, a colour, a one-character CSI)
    // are shown as escapes, never sent to the terminal.
    QTest::newRow("control characters")
        << QByteArray("# Column.1: a\x1b]0;T\x07 u\x1b[31m\n# Column.2: b\xc2\x9b" "1m\n1 2\n") << 0
        << "0\ta\\x1b]0;T\\x07\tu\\x1b[31m\n1\tb\\x9b1m\n" << QString();
}

void TestCliDiagnostics::columns()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The "no names" row quotes scan.dat in its message, so the name here and the text there
    // belong together.
    dir.write(QStringLiteral("scan.dat"), file);
    const QString problem = unlike(cli({"--columns", "scan.dat"}), status, out, err);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestCliDiagnostics::standardInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // part of its one line

    QTest::newRow("- as LOW, a column named in its header")
        << QStringList{"--low-y", "mu", "-", "high.dat"} << labelledLow << 0 << "1\t2\t2\n" << QString();
    // The low Y is given as a plain column number, 2, which is mu, and only the high one by name,
    // so the header that matters is the one arriving on standard input.
    QTest::newRow("- as HIGH, a column named in its header")
        << QStringList{"--low-y", "2", "--high-y", "mu", "low.dat", "-"} << xdiHigh << 0 << "1\t2\t2\n" << QString();
    QTest::newRow("--columns -") << QStringList{"--columns", "-"} << xdiHigh << 0 << "0\tenergy\teV\n1\tmu\n"
                                 << QString();
    // The expected text is the full line with its newline: the message speaks of standard input
    // where a file would be quoted by name.
    QTest::newRow("--columns -, no names") << QStringList{"--columns", "-"} << QByteArray("1 2\n") << 1 << QString()
                                           << "marlovex-ratio: the header on standard input names no column\n";
    // Empty input is a scan without points and ends with 1, like a file that holds none, not with
    // 2 as a wrong argument would.
    QTest::newRow("empty") << QStringList{"-", "high.dat"} << QByteArray() << 1 << QString()
                           << "the low-energy scan on standard input has no points";
    // The two scans would have to share one stream that can be read only once, so the arguments
    // are refused.
    QTest::newRow("both -") << QStringList{"-", "-"} << labelledLow << 2 << QString()
                            << "LOW and HIGH cannot both be standard input";
}

// Standard input is read once, header and data alike, and its temporary copy is gone afterwards.
void TestCliDiagnostics::standardInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // Both files are written even though a "-" row replaces one of them, so one fixture serves the
    // rows for LOW, HIGH and --columns.
    writePair(labelledLow, xdiHigh);
    const QString stdinFile = dir.write(QStringLiteral("stdin.dat"), input);
    // A new folder for each row, so that anything found in it afterwards must come from this run.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString problem = unlike(cli(arguments, stdinFile, temporary.path()), status, out, err);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Hidden entries are listed too, since a temporary file may have a name starting with a dot.
    // The check also covers the rows that fail, so the copy must go on those paths as well.
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// An input read only once is kept up to the limit, and refused beyond it.
void TestCliDiagnostics::spoolLimit()
{
    // The limit is static and holds for this test process alone; the programs started by cli() are
    // separate processes and keep their own.
    InputSpool::setLimit(10);
    // The inputs are 4 + 4 + 2 = 10 and 4 + 4 + 3 = 11 bytes long, one exactly at the limit and
    // one a single byte over it.
    for (const QByteArray &bytes : {QByteArray("1 2\n3 4\n56"), QByteArray("1 2\n3 4\n567")}) {
        // QBuffer needs a QByteArray it may write to and keeps a pointer to it, so the constant
        // loop element is copied into a variable that outlives the buffer.
        QByteArray source = bytes;
        QBuffer buffer(&source);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        InputSpool spool;
        QString error;
        const bool taken = spool.take(buffer, &error);
        if (bytes.size() <= 10) {
            QVERIFY2(taken, qPrintable(error));
            QCOMPARE(readWholeFile(spool.path()), bytes);
        } else {
            QVERIFY(!taken);
            QCOMPARE(error, QStringLiteral("it holds more than 10 bytes; give it as a file"));
        }
    }
    // Setting 0 brings back the default, which the comparison confirms, so the small limit does
    // not stay behind for later tests.
    InputSpool::setLimit(0);
    QCOMPARE(InputSpool::limit(), InputSpool::defaultLimit);
}

void TestCliDiagnostics::oneLineMessages_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown"); // how the line shows the text

    // The expected text holds a backslash and the letter n, two characters, where the name holds a
    // real line break; the same goes for the tab and the carriage return below.
    QTest::newRow("a scan's name") << QStringList{"low.dat", "no\nsuch.dat"} << "\"no\\nsuch.dat\"";
    QTest::newRow("a column name") << QStringList{"--low-y", "m\tu", "low.dat", "high.dat"} << "\"m\\tu\"";
    QTest::newRow("an option's value") << QStringList{"--x-range", "1:x\ny", "low.dat", "high.dat"} << "1:x\\ny";
    QTest::newRow("a picture's name") << QStringList{"--plot", "fig\r.eps", "low.dat", "high.dat"} << "fig\\r.eps";
    // U+10080: its second surrogate lies where kept bytes do, yet it is one character.
    const QString beyond16Bits = QString::fromUtf8("\xf0\x90\x82\x80.dat");
    // In UTF-16 the character is the pair D800 DC80. Looking at DC80 on its own would lead to an
    // escape, so the row demands the name unchanged between its quotes.
    QTest::newRow("a character beyond 16 bits") << QStringList{"low.dat", beyond16Bits} << '"' + beyond16Bits + '"';
}

// A failure is one line whatever the names and values it quotes hold: control characters are
// shown as escapes.
void TestCliDiagnostics::oneLineMessages()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);

    writePair(labelledLow, xdiHigh);
    const ProgramRun run = cli(arguments);
    QCOMPARE(run.status, 2);
    // One newline, and that at the very end: the line must be complete, and no quoted text may
    // have broken it.
    QVERIFY2(run.err.count(QLatin1Char('\n')) == 1 && run.err.endsWith(QLatin1Char('\n')), qPrintable(run.err));
    QVERIFY2(run.err.contains(shown), qPrintable(run.err));
}

// A name looked up in a header of a hundred thousand columns gives a line that lists ten of
// them and counts the rest.
void TestCliDiagnostics::longColumnLists()
{
    // The header gets as many names as the data line has fields, 100,000 of each, so that the line
    // can serve as the columns' labels.
    QByteArray header = "#";
    QByteArray data;
    for (int i = 0; i < 100000; ++i) {
        header += " c" + QByteArray::number(i);
        data += " 1";
    }
    writePair(labelledLow, xdiHigh);
    dir.write(QStringLiteral("many.dat"), header + '\n' + data + '\n');
    const ProgramRun run = cli({"--low-y", "nope", "many.dat", "high.dat"});
    QCOMPARE(run.status, 2);
    // Ten names are listed and 100,000 - 10 = 99,990 counted, with a thousands separator. The
    // whole text is compared, so the order, the commas and the closing file name are fixed too.
    QCOMPARE(run.err, QStringLiteral("marlovex-ratio: --low-y: no column is named \"nope\"; the file's header names 0 c0, "
                                     "1 c1, 2 c2, 3 c3, 4 c4, 5 c5, 6 c6, 7 c7, 8 c8, 9 c9, ... and 99,990 more (the "
                                     "low-energy scan \"many.dat\")\n"));
}

// --help says how points are paired, states the rules behind the warnings, and what a signal
// can do to a file rewritten in place.
void TestCliDiagnostics::help()
{
    const ProgramRun run = cli({"--help"});
    QCOMPARE(run.status, 0);
    // Runs of white space, line breaks included, become single spaces here and in each part below,
    // so the help may be wrapped anew without failing the test.
    const QString help = run.outText().simplified();
    // The two rules are taken from RatioDiagnostics and not spelled out, so a changed tolerance or
    // wording there is expected in the help as well.
    for (const QString &part :
         {QStringLiteral("Pairing is by index by default: point i of the low-energy scan is divided by point i of the "
                         "high-energy scan, whatever their X"),
          RatioDiagnostics::smallDenominatorRule(), RatioDiagnostics::xGapRule(), QStringLiteral("--pair-by"),
          QStringLiteral("--x-range"), QStringLiteral("--columns"), QStringLiteral("--table"),
          QStringLiteral("--quiet"),
          QStringLiteral("SIGINT, SIGTERM and SIGHUP wait until that rewrite is done, but SIGKILL or a crash during it "
                         "leaves the file part new, part old.")})
        QVERIFY2(help.contains(part.simplified()), qPrintable(part));
}

// The class with Q_OBJECT is declared in a .cpp file, so moc's output has to be included after it;
// without that the meta-object through which Qt Test finds the slots would not be defined.
MARLOVEX_TEST_MAIN(TestCliDiagnostics)
#include "tst_cli_diagnostics.moc"
