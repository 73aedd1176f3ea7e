/*
 * Checks how ColumnNames turns the head of a scan file into numbered names, units, a source and a
 * field count, and how it looks a name up. Table rows hold raw bytes; namesOf writes them to a new
 * file, reads that back through readFile, and described flattens the result into one string to
 * compare. The stream tests call ColumnNames::read on a device instead, to measure how much it
 * consumes. One table of headers serves two tests, the second with the process-wide byte-keeping
 * codec of FileNames switched on, which has to be switched off again afterwards.
 */
#include "support/TestMain.h"
#include "files/FileNames.h"
#include "plot/figure/FigureTitles.h"
#include "scan/ColumnNames.h"
#include "support/ScanFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>

namespace {

// "0 energy eV|1 mutrans": the columns with their units, for comparing in one string.
QString described(const ColumnNames &names)
{
    // The number printed is the column's own, not its place in the list, so a gap in the numbering
    // shows: names for the first and third columns give "0 energy|2 mu a.u.". No columns give an
    // empty string.
    QStringList items;
    for (const ColumnNames::Column &column : names.columns()) {
        const QString unit = column.unit.isEmpty() ? QString() : QLatin1Char(' ') + column.unit;
        // Name and unit go in through one two-argument arg call, so a percent sign followed by a
        // digit inside a name is not taken for a placeholder.
        items.append(QStringLiteral("%1 %2%3").arg(column.number).arg(column.name, unit));
    }
    return items.join(QLatin1Char('|'));
}

// A device that never ends: the same bytes again and again, counting what was taken.
class EndlessDevice : public QIODevice
{
public:
    // The pattern must not be empty, as readData takes a remainder by its size.
    explicit EndlessDevice(QByteArray pattern)
        : pattern(std::move(pattern))
    {
    }
    // Being sequential, the device has no size and no seeking, so a reader can learn of no end in
    // advance and has to stop by its own bound.
    bool isSequential() const override { return true; }
    qint64 taken = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Counting on from taken keeps the pattern in step across reads: with 14 bytes of pattern
        // and 20 already taken, the next byte is the one at 6. So taken may only move on after the
        // copy.
        for (qint64 i = 0; i < maxSize; ++i)
            data[i] = pattern.at(int((taken + i) % pattern.size()));
        taken += maxSize;
        return maxSize;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray pattern;
};

} // namespace

// QTest::addColumn and QFETCH carry these enums through QVariant, which needs them declared as
// metatypes, at global scope and ahead of their first use.
Q_DECLARE_METATYPE(ColumnNames::Source)
Q_DECLARE_METATYPE(ColumnNames::Match::Result)

// Column names as a scan file's header gives them: Column.N lines or a label line before the
// data, read only as far as the first data line and within a bound on hostile input.
class TestColumnNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realScans_data();
    void realScans();
    void headers_data();
    void headers();
    // Both tests share the rows, so a new row has to hold under either codec.
    void headersUnderTheFileNameCodec_data() { headers_data(); }
    // As headers, where the names keep the bytes of invalid sequences.
    void headersUnderTheFileNameCodec();
    void limits_data();
    void limits();
    void endlessStream_data();
    void endlessStream();
    void stopsAtTheFirstDataLine();
    void find_data();
    void find();
    void fileErrors();

private:
    ScanFixtures dir;
    // One test object serves every row, so the count gives each header a file name of its own and
    // no row reads another's bytes.
    int fileCount = 0;
    QString writeFile(const QByteArray &bytes)
    {
        return dir.write(QStringLiteral("header%1.dat").arg(fileCount++), bytes);
    }
    ColumnNames namesOf(const QByteArray &bytes, int largerColumn = 1)
    {
        ColumnNames names;
        const ColumnNames::FileStatus status = ColumnNames::readFile(writeFile(bytes), names, nullptr, largerColumn);
        // QVERIFY cannot stand here, since on failure it returns without a value. A failed read
        // therefore only warns, and the comparisons in the caller have to catch it.
        if (status != ColumnNames::FileStatus::Read)
            qWarning("the fixture did not read");
        return names;
    }
};

void TestColumnNames::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestColumnNames::realScans_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("fields");

    QTest::newRow("10K") << QStringLiteral("cu_metal_10K.xdi") << QStringLiteral("0 energy eV|1 mutrans") << 2;
    QTest::newRow("rt") << QStringLiteral("cu_metal_rt.xdi") << QStringLiteral("0 energy eV|1 i0|2 itrans|3 mutrans")
                        << 4;
}

void TestColumnNames::realScans()
{
    QFETCH(QString, name);
    QFETCH(QString, columns);
    QFETCH(int, fields);

    ColumnNames names;
    QString error;
    const QString path = QDir(QStringLiteral(MARLOVEX_TEST_DATA)).filePath(name);
    QCOMPARE(ColumnNames::readFile(path, names, &error), ColumnNames::FileStatus::Read);
    QCOMPARE(described(names), columns);
    QCOMPARE(names.source(), ColumnNames::Source::XdiColumns);
    QVERIFY(names.isComplete());
    QCOMPARE(names.dataFields(), fields);

    // Without its Column.N lines the file still names its columns by its label line, which for
    // these files is "#     energy          mutrans" and "# energy i0 itrans mutrans".
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes;
    // Splitting and adding the line feed back leaves the other lines as they were, carriage
    // returns included. A file that ends in a line feed gains one empty line, but after the data,
    // where nothing is read.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith("# Column."))
            bytes += line + '\n';
    }
    const ColumnNames labels = namesOf(bytes);
    QCOMPARE(labels.source(), ColumnNames::Source::LabelLine);
    // A label line carries no units, so the expected text loses its " eV": "0 energy eV|1 mutrans"
    // becomes "0 energy|1 mutrans". The copy is needed because remove changes the string in place.
    QCOMPARE(described(labels), QString(columns).remove(QStringLiteral(" eV")));
}

void TestColumnNames::headers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("largerColumn");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<ColumnNames::Source>("source");
    QTest::addColumn<int>("fields");

    using S = ColumnNames::Source;
    QTest::newRow("label line") << QByteArray("# energy i0 itrans mutrans\n1 2 3 4\n5 6 7 8\n") << 1
                                << "0 energy|1 i0|2 itrans|3 mutrans" << S::LabelLine << 4;
    QTest::newRow("label line indented, tabs, no space after #")
        << QByteArray("  \t#e\tmu  \n1 2\n") << 1 << "0 e|1 mu" << S::LabelLine << 2;
    QTest::newRow("several #") << QByteArray("## e mu\n1 2\n") << 1 << "0 e|1 mu" << S::LabelLine << 2;
    // A label line counts only if it has as many words as the data line has fields. With two names
    // over three fields there is no telling which field goes unnamed, so none is named.
    QTest::newRow("words fewer than fields") << QByteArray("# energy mu\n1 2 3\n") << 1 << "" << S::None << 3;
    QTest::newRow("words more than fields") << QByteArray("# a b c\n1 2\n") << 1 << "" << S::None << 2;
    // The first comment would fit the three fields, but the one nearest the data is the only
    // candidate, and "----" is a single word.
    QTest::newRow("only the last comment counts")
        << QByteArray("# a b c\n#----\n1 2 3\n") << 1 << "" << S::None << 3;
    QTest::newRow("empty lines before the data") << QByteArray("# a b\n\n   \n1 2\n") << 1 << "0 a|1 b" << S::LabelLine
                                                 << 2;
    // Two words over two fields would pass the count; they are refused because they are numbers.
    QTest::newRow("commented-out data is no label line") << QByteArray("# 1 2\n3 4\n") << 1 << "" << S::None << 2;
    // Here too the count fits, two words over two fields, so the refusal has to come from the form
    // of the line.
    QTest::newRow("a header field is no label line")
        << QByteArray("# Mono.d_spacing: 3.13553\n3 4\n") << 1 << "" << S::None << 2;
    QTest::newRow("comments after the data are not read") << QByteArray("1 2\n# a b\n") << 1 << "" << S::None << 2;
    // Without data there is no field count to hold the words against, so the label line is dropped
    // and dataFields stays 0. The header still counts as complete, since the file ended within the
    // limit.
    QTest::newRow("no data line") << QByteArray("# a b\n") << 1 << "" << S::None << 0;
    QTest::newRow("no line feed at the end") << QByteArray("# a b\n1 2") << 1 << "0 a|1 b" << S::LabelLine << 2;
    QTest::newRow("empty file") << QByteArray() << 1 << "" << S::None << 0;
    QTest::newRow("crlf") << QByteArray("# a b\r\n1 2\r\n") << 1 << "0 a|1 b" << S::LabelLine << 2;
    // A line too short for the columns is no data line, as for the reader, and is skipped.
    QTest::newRow("short line skipped") << QByteArray("# a\n5\n1 2\n") << 1 << "" << S::None << 2;
    QTest::newRow("short line is data for column 0") << QByteArray("# a\n5\n1 2\n") << 0 << "0 a" << S::LabelLine << 1;
    // "1234" has one field, like the skipped "5" above, yet is data: the length of the line
    // decides, not its number of fields. The label line is then matched against that single field.
    QTest::newRow("too few fields is still data") << QByteArray("# a\n1234\n1 2\n") << 1 << "0 a" << S::LabelLine << 1;
    // With column 3 asked for, "1 2" is too short and is passed over, so the four words meet the
    // four fields of the next line.
    QTest::newRow("longer columns skip more") << QByteArray("# a b c d\n1 2\n1 2 3 4\n") << 3
                                              << "0 a|1 b|2 c|3 d" << S::LabelLine << 4;

    QTest::newRow("xdi wins over the label line")
        << QByteArray("# Column.1: e eV\n# Column.2: mu\n# a b\n1 2\n") << 1 << "0 e eV|1 mu" << S::XdiColumns << 2;
    // Column.N counts from one and the numbers here from zero, so Column.3 becomes 2. The result
    // is sorted by number, and the unnamed second column stays a gap.
    QTest::newRow("xdi out of order with a gap")
        << QByteArray("# Column.3: mu a.u.\n# Column.1: energy\n1 2 3\n") << 1 << "0 energy|2 mu a.u."
        << S::XdiColumns << 3;
    QTest::newRow("xdi tag in any case, no spaces") << QByteArray("#column.2:i0\n#COLUMN.1 : e\n1 2\n") << 1
                                                    << "0 e|1 i0" << S::XdiColumns << 2;
    // Column.N lines need not cover the data: one name over two fields is accepted, unlike in a
    // label line.
    QTest::newRow("xdi first name of a number wins")
        << QByteArray("# Column.1: a\n# Column.1: b\n1 2\n") << 1 << "0 a" << S::XdiColumns << 2;
    // In turn: two numbers below one, one that is no number, a missing name, a number beyond 32
    // bits and a missing colon. Since none of them names a column, the label line is used.
    QTest::newRow("xdi lines that name nothing")
        << QByteArray("# Column.0: x\n# Column.-1: y\n# Column.a: z\n# Column.2:\n# Column.99999999999: w\n"
                      "# Column.2 i0\n# e mu\n1 2\n")
        << 1 << "0 e|1 mu" << S::LabelLine << 2;
    QTest::newRow("xdi after the data is not read") << QByteArray("1 2\n# Column.1: e\n") << 1 << "" << S::None << 2;

    QTest::newRow("utf-8 byte-order mark") << QByteArray("\xEF\xBB\xBF# a b\n1 2\n") << 1 << "0 a|1 b" << S::LabelLine
                                           << 2;
    // The length is given because the literal holds NUL bytes, which would otherwise end it. The
    // literal is split before the digits because "\0" followed by 1 or 2 would read as one octal
    // escape.
    QTest::newRow("utf-16") << QByteArray("\xFF\xFE#\0 \0a\0 \0b\0\n\0" "1\0 \0" "2\0\n\0", 22) << 1 << "0 a|1 b"
                            << S::LabelLine << 2;
    QTest::newRow("non-ascii names") << QByteArray("# \xCE\xBC(E) I\xE2\x82\x80\n1 2\n") << 1
                                     << QString::fromUtf8("0 \xCE\xBC(E)|1 I\xE2\x82\x80") << S::LabelLine << 2;
    QTest::newRow("invalid utf-8") << QByteArray("# \xFF b\n1 2\n") << 1 << QString::fromUtf8("0 \xEF\xBF\xBD|1 b")
                                   << S::LabelLine << 2;
    QTest::newRow("utf-8 byte-order mark, invalid utf-8")
        << QByteArray("\xEF\xBB\xBF# a \xFF\xFEz\n1 2\n") << 1 << QString::fromUtf8("0 a|1 \xEF\xBF\xBD\xEF\xBF\xBDz")
        << S::LabelLine << 2;
    // A NUL is part of the name and neither ends nor separates it. Both lengths, 12 and 9, count
    // it.
    QTest::newRow("nul bytes") << QByteArray("# a\0b c\n1 2\n", 12) << 1 << QString::fromLatin1("0 a\0b|1 c", 9)
                               << S::LabelLine << 2;
    // The literals are split because a hex escape takes in every hex digit that follows, so the
    // "b" and the "2" would be swallowed.
    QTest::newRow("non-breaking space separates") << QByteArray("# a\xC2\xA0" "b\n1\xC2\xA0" "2\n") << 1
                                                  << "0 a|1 b" << S::LabelLine << 2;
}

void TestColumnNames::headers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, largerColumn);
    QFETCH(QString, columns);
    QFETCH(ColumnNames::Source, source);
    QFETCH(int, fields);

    const ColumnNames names = namesOf(bytes, largerColumn);
    QCOMPARE(described(names), columns);
    QCOMPARE(names.source(), source);
    QCOMPARE(names.dataFields(), fields);
    QVERIFY(names.isComplete());
}

// marlovex-ratio reads with the file-name codec as the local one, and the reader then reads UTF-8
// as it does under plain UTF-8: so do the headers, but that a name keeps the bytes of an invalid
// sequence, as the program's arguments do, so that it is listed as its bytes and an option
// chooses it by them. Drawn, each such byte is U+FFFD, as plain UTF-8 reads it.
void TestColumnNames::headersUnderTheFileNameCodec()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, largerColumn);
    QFETCH(QString, columns);
    QFETCH(ColumnNames::Source, source);
    QFETCH(int, fields);
    // A failed QCOMPARE returns from the test at once. The destructor switches the codec back on
    // that path too, so later rows and tests do not run with it.
    struct KeptBytes
    {
        ~KeptBytes() { FileNames::keepBytes(false); }
    } restore;
    FileNames::keepBytes();
    QVERIFY(FileNames::keepsBytes());

    const ColumnNames names = namesOf(bytes, largerColumn);
    QCOMPARE(FileNames::readable(described(names)), columns);
    for (const ColumnNames::Column &column : names.columns()) {
        // Each name must encode back to bytes that stand in the file. In the UTF-16 row this holds
        // only because its names are one ASCII character long; a longer name would have NUL bytes
        // between its letters in the file.
        QVERIFY2(bytes.contains(FileNames::encode(column.name)), qPrintable(column.name));
        const QString title = FigureTitles::column(names, column.number);
        QCOMPARE(FileNames::readable(title), title);
    }
    QCOMPARE(names.source(), source);
    QCOMPARE(names.dataFields(), fields);
    QVERIFY(names.isComplete());
}

void TestColumnNames::limits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<bool>("complete");

    const QByteArray huge(ColumnNames::headerLimit, 'x');
    // 6 characters of label line, the limit less 10 of "#", and 4 for the last line feed and "1 2"
    // make exactly the limit, which is still complete. No names result, because the nearest
    // comment is only "#" signs.
    QTest::newRow("a header of exactly the limit")
        << QByteArray("# a b\n" + QByteArray(ColumnNames::headerLimit - 10, '#') + "\n1 2") << "" << true;
    QTest::newRow("a huge comment line") << QByteArray("# " + huge + "\n# a b\n1 2\n") << "" << false;
    // The data line is cut off before its end, so its fields cannot be counted and the label line,
    // though it would fit, is not used.
    QTest::newRow("a huge first data line") << QByteArray("# a b\n1 " + huge + "\n") << "" << false;
    // A Column.N line stands on its own without a field count, so what was read before the cut
    // remains valid.
    QTest::newRow("column lines before a huge line are kept")
        << QByteArray("# Column.1: e\n#" + huge + "\n1 2\n") << "0 e" << false;
    QTest::newRow("no line feed at all") << QByteArray(ColumnNames::headerLimit * 2, '\0') << "" << false;
    // Each line is tiny, but together they are twice the limit: the bound is on the header as a
    // whole, not on a line.
    QTest::newRow("many comment lines") << QByteArray("#\n").repeated(ColumnNames::headerLimit) << "" << false;
}

void TestColumnNames::limits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, columns);
    QFETCH(bool, complete);

    const ColumnNames names = namesOf(bytes);
    QCOMPARE(described(names), columns);
    QCOMPARE(names.isComplete(), complete);
    if (!complete)
        QCOMPARE(names.dataFields(), 0);
}

void TestColumnNames::endlessStream_data()
{
    QTest::addColumn<QByteArray>("pattern");
    // Size and fill are given because a "\0" literal would make an empty array, and with it a
    // remainder by zero in readData.
    QTest::newRow("NUL bytes") << QByteArray(1, '\0');
    QTest::newRow("comment lines") << QByteArray("# Column.1: e\n");
    // Neither byte is ever valid here: 0xFF occurs in no UTF-8 sequence, and 0xC3 opens one that
    // the next 0xFF breaks off.
    QTest::newRow("invalid utf-8") << QByteArray("\xFF\xC3");
}

void TestColumnNames::endlessStream()
{
    QFETCH(QByteArray, pattern);

    EndlessDevice device(pattern);
    QVERIFY(device.open(QIODevice::ReadOnly));
    const ColumnNames names = ColumnNames::read(device);
    QVERIFY(!names.isComplete());
    // A few bytes per character at most, and the stream's own read-ahead.
    QVERIFY2(device.taken <= 4 * qint64(ColumnNames::headerLimit) + (1 << 16),
             qPrintable(QString::number(device.taken)));
}

void TestColumnNames::stopsAtTheFirstDataLine()
{
    QByteArray bytes = "# Column.1: e\n# Column.2: mu\n";
    const QByteArray line = "8979.5 1.25\n";
    // 400,000 lines of 12 bytes make 4.8 MB, far beyond the 64 KiB of read-ahead allowed below, so
    // reading on into the data would show in the position.
    bytes += line.repeated(400000);
    QFile file(writeFile(bytes));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ColumnNames names = ColumnNames::read(file);
    QCOMPARE(described(names), QStringLiteral("0 e|1 mu"));
    QVERIFY2(file.pos() <= (1 << 16), qPrintable(QString::number(file.pos())));
    // The device belongs to the caller, so read must not leave it in text mode.
    QVERIFY(!file.isTextModeEnabled());
}

void TestColumnNames::find_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("name");
    QTest::addColumn<ColumnNames::Match::Result>("result");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("message");

    using R = ColumnNames::Match::Result;
    const QByteArray rt = "# Column.1: energy eV\n# Column.2: i0\n# Column.3: itrans\n# Column.4: mutrans\n1 2 3 4\n";
    QTest::newRow("found") << rt << "mutrans" << R::Found << 3 << "";
    QTest::newRow("first column") << rt << "energy" << R::Found << 0 << "";
    QTest::newRow("case matters")
        << rt << "Mutrans" << R::Unknown << -1
        << "no column is named \"Mutrans\"; the file's header names 0 energy, 1 i0, 2 itrans, 3 mutrans";
    QTest::newRow("a unit is no name") << rt << "eV" << R::Unknown << -1
                                       << "no column is named \"eV\"; the file's header names 0 energy, 1 i0, 2 "
                                          "itrans, 3 mutrans";
    // With nothing to list, the message takes another form, with a colon in place of the
    // semicolon.
    QTest::newRow("no names") << QByteArray("1 2\n") << "mu" << R::Unknown << -1
                              << "no column is named \"mu\": the file's header names no columns";
    QTest::newRow("ambiguous") << QByteArray("# a b a a\n1 2 3 4\n") << "a" << R::Ambiguous << -1
                               << "the column name \"a\" is ambiguous: it names columns 0, 2 and 3";
    // A header of many columns is cut to its first ten names and a count of the rest.
    QByteArray many = "#";
    QByteArray data;
    // The data line gets one field for each name, or the label line would be refused by its count.
    // Both lines come to about 100,000 characters, which must stay within headerLimit. Ten names
    // are listed, which leaves 12,345 - 10 = 12,335.
    for (int i = 0; i < 12345; ++i) {
        many += " c" + QByteArray::number(i);
        data += " 1";
    }
    QTest::newRow("many names") << many + '\n' + data + '\n' << "mu" << R::Unknown << -1
                                << "no column is named \"mu\"; the file's header names 0 c0, 1 c1, 2 c2, 3 c3, 4 c4, "
                                   "5 c5, 6 c6, 7 c7, 8 c8, 9 c9, ... and 12,335 more";
    // One name past the ten that are listed is the smallest header that gets cut.
    QTest::newRow("eleven names") << QByteArray("# a b c d e f g h i j k\n1 2 3 4 5 6 7 8 9 10 11\n") << "mu"
                                  << R::Unknown << -1
                                  << "no column is named \"mu\"; the file's header names 0 a, 1 b, 2 c, 3 d, 4 e, 5 f, "
                                     "6 g, 7 h, 8 i, 9 j, ... and 1 more";
    QTest::newRow("ambiguous many times")
        << QByteArray("# a a a a a a a a a a a a\n1 2 3 4 5 6 7 8 9 10 11 12\n") << "a" << R::Ambiguous << -1
        << "the column name \"a\" is ambiguous: it names columns 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, ... and 2 more";
    QTest::newRow("incomplete header")
        << QByteArray("# Column.1: e\n#" + QByteArray(ColumnNames::headerLimit, 'x')) << "mu" << R::Unknown << -1
        << QStringLiteral("no column is named \"mu\"; the file's header names 0 e (its header was read only to its "
                          "first %1 characters)")
               .arg(ColumnNames::headerLimit);
}

void TestColumnNames::find()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, name);
    QFETCH(ColumnNames::Match::Result, result);
    QFETCH(int, number);
    QFETCH(QString, message);

    // The ColumnNames is a temporary that is gone after this statement, so a Match must hold its
    // number and message itself and not refer to the columns.
    const ColumnNames::Match match = namesOf(header).find(name);
    QCOMPARE(match.result, result);
    QCOMPARE(match.number, number);
    QCOMPARE(match.message, message);
}

void TestColumnNames::fileErrors()
{
    ColumnNames names;
    QString error;
    QCOMPARE(ColumnNames::readFile(dir.filePath(QStringLiteral("missing.dat")), names, &error),
             ColumnNames::FileStatus::CannotOpen);
    QVERIFY(!error.isEmpty());
    // Cleared so that the text left by the first failure cannot satisfy the second check.
    error.clear();
    // A directory exists but cannot be opened as a file, and it has to give the same status as a
    // missing one.
    QCOMPARE(ColumnNames::readFile(dir.path(), names, &error), ColumnNames::FileStatus::CannotOpen);
    QVERIFY(!error.isEmpty());
}

MARLOVEX_TEST_MAIN(TestColumnNames)
#include "tst_columnnames.moc"
