/*
 * Checks formulas over the fields of a scan line, from text to points. Texts that must be refused
 * go to ColumnExpression::parse and are matched against its message; texts with names are parsed
 * and then resolved against a header held in memory. The others become a PointFormula of an X and
 * a Y expression, a file is written to the fixture directory the tests share, and disagreement()
 * reads it with the reference reader and with FastScanReader at two block sizes. Only the value
 * test also checks the computed number itself, through ScanFile.
 */
#include "support/TestMain.h"
#include "scan/ColumnExpression.h"
#include "scan/ColumnNames.h"
#include "scan/FastScanReader.h"
#include "scan/PointFormula.h"
#include "scan/ScanFile.h"
#include "support/HostileScan.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"
#include "support/ScanReader.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// An expression that must parse and names no column by name.
ColumnExpression parsed(const QString &text)
{
    QString problem;
    const std::optional<ColumnExpression> expression = ColumnExpression::parse(text, &problem);
    // qFatal ends the process, so the dereference below is reached only with a value. A formula
    // that fails to parse stops the whole test program, not one row.
    if (!expression)
        qFatal("\"%s\" does not parse: %s", qPrintable(text), qPrintable(problem));
    return *expression;
}

ColumnNames header(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    // QBuffer keeps a pointer to the array instead of copying it, so the array is a local declared
    // first and outlives the buffer. The pointer is non-const, hence the copy of the parameter.
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ColumnNames::read(buffer);
}

} // namespace

// Columns given as expressions of a line's fields: the grammar and its refusals with their
// places, names looked up in a header, and the points both readers make of them, against values
// worked out here with the same IEEE operations.
class TestColumnExpression : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot first and skips the tests if it fails. A slot ending in _data fills
    // the rows for the slot named without that ending.
    void initTestCase();
    void values_data();
    void values();
    void refused_data();
    void refused();
    void names_data();
    void names();
    void readersAgree_data();
    void readersAgree();

private:
    // Empty when the fast reader, in whole and in tiny blocks, gives the reference's points and
    // counts for the formula; else what differs.
    static QString disagreement(const QString &path, const PointFormula &formula, ScanReadCounts *counts = nullptr);

    ScanFixtures dir;
};

void TestColumnExpression::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestColumnExpression::values_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("nonNumeric");

    QTest::newRow("* before +") << QByteArray("2 3 4") << "$0+$1*$2" << 2.0 + 3.0 * 4.0 << 0;
    // (10-4)-8 is -2 and (10/4)/8 is 0.3125, together -1.6875. Grouped from the right the two
    // parts would be 14 and 20.
    QTest::newRow("- and / from the left") << QByteArray("10 4 8") << "$0-$1-$2 + $0/$1/$2"
                                           << (10.0 - 4.0 - 8.0) + (10.0 / 4.0 / 8.0) << 0;
    // 2^(3^2) is 512; from the left it would be 8^2, or 64.
    QTest::newRow("^ from the right") << QByteArray("2 3 2") << "$0^$1^$2" << std::pow(2.0, std::pow(3.0, 2.0)) << 0;
    // Gives -9: the power is taken first, then negated.
    QTest::newRow("unary minus below ^") << QByteArray("3") << "-$0^2" << -std::pow(3.0, 2.0) << 0;
    // A minus may directly follow another operator: 2^-3 is 0.125, and subtracting -5 makes it
    // 5.125.
    QTest::newRow("negative exponent, minus minus") << QByteArray("3 5") << "2^-$0 - -$1"
                                                    << std::pow(2.0, -3.0) + 5.0 << 0;
    QTest::newRow("parentheses") << QByteArray("1 2 3") << "($0 + $1) * ($2 - $0)" << (1.0 + 2.0) * (3.0 - 1.0) << 0;
    QTest::newRow("attenuation") << QByteArray("8979.5 104882.1 36111.7") << "ln($1/$2)"
                                 << std::log(104882.1 / 36111.7) << 0;
    QTest::newRow("log10, exp, sqrt, abs") << QByteArray("-4 2") << "log10(abs($0)) + exp($1) - sqrt(abs($0))"
                                           << std::log10(4.0) + std::exp(2.0) - std::sqrt(4.0) << 0;
    QTest::newRow("min and max of three") << QByteArray("3 -1 2") << "max($0, $1, $2) * 10 + min($0,$1,$2)"
                                          << 3.0 * 10 + -1.0 << 0;
    // The text "nan" reads as a number, so the count stays 0 while the NaN carries through to the
    // sum.
    QTest::newRow("min and max of NaN") << QByteArray("nan 1") << "min($1, $0) + max($1, $0)" << notANumber << 0;
    QTest::newRow("positive over zero") << QByteArray("1 0") << "$0/$1" << inf << 0;
    QTest::newRow("negative over zero") << QByteArray("-1 0") << "$0/$1" << -inf << 0;
    QTest::newRow("zero over zero") << QByteArray("0 0") << "$0/$1" << notANumber << 0;
    QTest::newRow("ln of zero, sqrt of a negative") << QByteArray("0 -1") << "ln($0) + sqrt($1)" << notANumber << 0;
    // The square would be 1e600, past the largest double of about 1.8e308.
    QTest::newRow("overflow") << QByteArray("1e300") << "$0*$0" << inf << 0;
    QTest::newRow("literals") << QByteArray("4") << ".5*$0 + 1e-3 + 2. + 1.5E+1" << 0.5 * 4.0 + 1e-3 + 2.0 + 15.0 << 0;
    // "abc" reads as 0 and counts once, though X and Y both take it.
    QTest::newRow("a field that is no number") << QByteArray("abc 2") << "$0*$0 + $1" << 2.0 << 1;
    // The whole field "1,5" reads as 0, not as 1 or 1.5, so the sum is 1 + 0 and the count is 1.
    QTest::newRow("a comma is no decimal point") << QByteArray("1 1,5") << "$0 + $1" << 1.0 << 1;
}

// One data line read by both readers with X the first field and Y the expression: the Y is the
// value computed here, bit for bit, and the fields that are no number are counted once each.
void TestColumnExpression::values()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expression);
    QFETCH(double, expected);
    QFETCH(int, nonNumeric);

    const PointFormula formula(parsed(QStringLiteral("$0")), parsed(expression));
    const QString path = dir.write(QStringLiteral("values.dat"), "# a comment\n" + line + "\n");
    ScanReadCounts counts;
    const QString differs = disagreement(path, formula, &counts);
    // Checked before counts is used, because disagreement() fills it only when the readers agree.
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    QVector<QPointF> points;
    QCOMPARE(ScanFile(formula).read(path, points), ScanFile::Status::Read);
    // Guards points[0] below: QCOMPARE leaves the test when the sizes differ.
    QCOMPARE(points.size(), 1);
    // Any NaN matches any other, since sign and payload may depend on how it was computed.
    // Seventeen digits are enough to tell any two doubles apart in the message.
    QVERIFY2(sameBits(points[0].y(), expected) || (std::isnan(points[0].y()) && std::isnan(expected)),
             qPrintable(QString::number(points[0].y(), 'g', 17) + QStringLiteral(" instead of ")
                        + QString::number(expected, 'g', 17)));
    QCOMPARE(counts.nonNumeric, qint64(nonNumeric));
}

void TestColumnExpression::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing") << ""
                               << "expected a number, a column or \"(\" at the end";
    QTest::newRow("an operator without its operand") << "$1 +"
                               << "expected a number, a column or \"(\" at the end";
    // Spaces count towards the position: the second "^" is the sixth character.
    QTest::newRow("two operators") << "$1 ^ ^ 2"
                               << "expected a number, a column or \"(\", not \"^\" at 6";
    QTest::newRow("two operands") << "$1 $2"
                               << "unexpected \"$\" at 4";
    QTest::newRow("a comment mark") << "$1 # note"
                               << "unexpected \"#\" at 4";
    // A character beyond 16 bits is quoted whole, both halves of it.
    QTest::newRow("a character beyond 16 bits where an operand goes") << QString::fromUtf8("exp(\xf1\x8a\x8a\x8a)")
                               << QString::fromUtf8("expected a number, a column or \"(\", not \"\xf1\x8a\x8a\x8a\" at 5");
    QTest::newRow("a character beyond 16 bits after an operand") << QString::fromUtf8("$1 \xf0\x9f\x98\x80")
                               << QString::fromUtf8("unexpected \"\xf0\x9f\x98\x80\" at 4");
    QTest::newRow("an open parenthesis") << "2*($1"
                               << "expected \")\" at the end, to close the \"(\" at 3";
    QTest::newRow("an open call") << "ln($1 $2"
                               << "expected \",\" or \")\" at 7, to close the \"ln(\" at 1";
    QTest::newRow("an unknown function") << "lg($1)"
                               << "unknown function \"lg\" at 1; the functions are ln, log10, exp, sqrt, abs, "
                                  "min and max";
    QTest::newRow("too many arguments") << "ln($1, $2)"
                               << "\"ln\" at 1 takes 1 argument, not 2";
    QTest::newRow("too few arguments") << "1 + max($1)"
                               << "\"max\" at 5 takes 2 or more arguments, not 1";
    // Refused while parsing, before any line is read; $99, the highest column, has a row in
    // readersAgree_data().
    QTest::newRow("a column beyond 99") << "$0/$100"
                               << "the column $100 at 4 is beyond 99";
    QTest::newRow("a bare $") << "$x"
                               << "\"$\" at 1 is followed by neither a column number nor \"{\"";
    QTest::newRow("an open name") << "${mu trans"
                               << "the \"${\" at 1 has no closing \"}\"";
    QTest::newRow("an empty name") << "${}"
                               << "empty column name \"${}\" at 1";
    QTest::newRow("a number beyond a double") << "1e400*$1"
                               << "the number \"1e400\" at 1 is beyond the range of a double";
    QTest::newRow("a number cut short") << "2e*$1"
                               << "malformed number \"2e\" at 1";
    QTest::newRow("no column") << "(3)"
                               << "it refers to no column";
    // Of the 70 parentheses 64 are accepted; the 65th, at position 65, is refused.
    QTest::newRow("nested too deeply") << QString(70, QLatin1Char('(')) + "$1" + QString(70, QLatin1Char(')'))
                               << "too deeply nested at 65 (at most 64 levels)";
    // At the 64th "^".
    QTest::newRow("a long chain of powers") << QStringLiteral("$1^").repeated(100) + "2"
                               << "too deeply nested at 192 (at most 64 levels)";
    // Two values wait at each level: the stack would pass 64 values before the levels pass 64.
    QTest::newRow("values waiting") << QStringLiteral("$1+$1*(").repeated(40) + "$1" + QString(40, QLatin1Char(')'))
                               << "too deeply nested";
}

// Each refusal says what is wrong and where, counting characters from 1.
void TestColumnExpression::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    QString problem;
    QVERIFY(!ColumnExpression::parse(text, &problem));
    // Only as much of the message as the row gives is compared, so a row may leave out the tail,
    // as "values waiting" does with the position.
    QCOMPARE(problem.left(message.size()), message);
}

void TestColumnExpression::names_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("columns");
    QTest::addColumn<QString>("message");

    // The header numbers columns from 1, the expected indices from 0: Column.2, i0, is index 1.
    const QByteArray xdi = "# Column.1: energy eV\n# Column.2: i0\n# Column.3: itrans\n# Column.4: mu.t\n1 2 3 4\n";
    QTest::newRow("bare names and ${}") << xdi << "ln(i0/${itrans}) + mu.t" << QVector<int>{1, 2, 3} << QString();
    QTest::newRow("names and numbers") << xdi << "$0 * i0" << QVector<int>{0, 1} << QString();
    QTest::newRow("an unknown name") << xdi << "ln(i0/itrns)" << QVector<int>()
                                     << "no column is named \"itrns\" at 7; the file's header names 0 energy, 1 i0, "
                                        "2 itrans, 3 mu.t";
    // A bare name that is the whole text gets no position in its message; written as ${b}, in the
    // last row, it does.
    QTest::newRow("a name alone") << xdi << "i1" << QVector<int>()
                                  << "no column is named \"i1\"; the file's header names 0 energy, 1 i0, 2 itrans, "
                                     "3 mu.t";
    QTest::newRow("an ambiguous name") << QByteArray("# a b a\n1 2 3\n") << "$1 + a" << QVector<int>()
                                       << "the column name \"a\" at 6 is ambiguous: it names columns 0 and 2";
    QTest::newRow("no header") << QByteArray("1 2\n") << "${b}" << QVector<int>()
                               << "no column is named \"b\" at 1: the file's header names no columns";
}

// Names are looked up in the header as column options look them up, each message saying where the
// name stands; a name that is the whole text keeps the message of a plain column name.
void TestColumnExpression::names()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, text);
    QFETCH(QVector<int>, columns);
    QFETCH(QString, message);

    ColumnExpression expression = parsed(text);
    QString problem;
    // The :: reaches the function, because QFETCH has declared a local variable also called
    // header.
    const bool resolved = expression.resolve(::header(header), &problem);
    // Compared on success too: resolve() must then leave problem empty.
    QCOMPARE(problem, message);
    QCOMPARE(resolved, message.isEmpty());
    if (resolved)
        QCOMPARE(expression.columns(), columns);
}

void TestColumnExpression::readersAgree_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");

    // Lines of two to five fields, an empty line, a word for a number, values above the double
    // range and below the smallest normal double, and a negative zero. For a formula using $3, the
    // lines starting with 2 and 4 have too few fields.
    const QByteArray lines = "# energy i0 it\n1 10 5 7\n  2\t10 2\n3 x 8 9 10\n\n4 10\n5 1e400 4e-320 -0\n";
    QTest::newRow("short lines, text, range limits") << lines << "$0" << "ln($1/$2) + max($2, $3)";
    QTest::newRow("crlf") << QByteArray(lines).replace("\n", "\r\n") << "$0" << "$1/$2";
    // The literals are split because a hex escape takes in every hex digit after it, so the 3 or
    // the 2 would become part of it.
    QTest::newRow("non-ascii lines") << QByteArray("1 10 \xc3\xa9 4\n2\xe3\x80\x80" "3 4 5\n3 \xe2\x88\x92" "2 4 5\n")
                                     << "$0" << "$1*$3 - $2";
    // The length is given because a plain C string would end at the first zero byte: a 2-byte mark
    // and six 2-byte characters make 14.
    QTest::newRow("utf-16") << QByteArray("\xFF\xFE" "1\0 \0" "2\0 \0" "3\0\n\0", 14) << "$2" << "$0/$1";
    QTest::newRow("expressions on both axes") << lines << "$3 - $0" << "sqrt($2)";
    QTest::newRow("the same column twice") << lines << "$1" << "$1 * $1";
    // Far longer than the 3-byte blocks and the 12-byte longLine of disagreement(), and past the
    // double range in value.
    QTest::newRow("a long field") << "1 2 " + QByteArray(3000, '7') + " 4\n" << "$0" << "$2 / $1 + $3";
    // The first line has fields $0 to $99; the second has 99 fields and so lacks $99.
    QTest::newRow("column 99") << QByteArray("0 ").repeated(100) + "\n" + QByteArray("1 ").repeated(99) + "\n"
                               << "$0" << "$99 + $98";
}

// Whatever the line, its encoding and the block edges, the fast reader makes the reference's
// points and counts of a formula.
void TestColumnExpression::readersAgree()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, x);
    QFETCH(QString, y);

    const PointFormula formula(parsed(x), parsed(y));
    const QString differs = disagreement(dir.write(QStringLiteral("agree.dat"), bytes), formula);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));

    // And on hostile files drawn from a seed.
    QRandomGenerator random(quint32(qHash(QString::fromLatin1(QTest::currentDataTag()))));
    // The generator is seeded from the row's tag, so a failing row can be repeated, and created
    // outside the loop, so its state runs on through the 20 rounds.
    for (int i = 0; i < 20; ++i) {
        const QString hostile = dir.write(QStringLiteral("hostile.dat"), HostileScan::lines(random, 40));
        const QString found = disagreement(hostile, formula);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }
}

// Differences are returned as text because QtTest's checking macros return without a value, which
// a function returning QString can't do. The first difference ends the comparison.
QString TestColumnExpression::disagreement(const QString &path, const PointFormula &formula, ScanReadCounts *counts)
{
    ScanReadCounts reference;
    QVector<QPointF> expected;
    if (!readScanFileReference(path, formula, expected, &reference))
        return QStringLiteral("cannot read ") + path;
    // The sizes are 262144 bytes and 3. With 3, a field such as "104882.1" spans at least three
    // blocks, so ordinary rows also exercise fields cut at block edges.
    for (const qint64 block : {qint64(1) << 18, qint64(3)}) {
        // Opened anew for each size so that both passes start at the beginning.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringLiteral("cannot open ") + path;
        FastScanReader::Limits limits;
        limits.blockSize = block;
        // Gives 1048576 and 12 bytes; the line "5 1e400 4e-320 -0", at 17 characters, already
        // exceeds the smaller one.
        limits.longLine = block * 4;
        FastScanReader reader(formula, limits);
        // Fresh for each pass, so the second doesn't start from the first one's totals.
        ScanReadCounts fast;
        reader.setCounts(&fast);
        QVector<QPointF> points;
        reader.read(file, points);
        const QString differs = pointDifference(expected, points);
        if (!differs.isEmpty())
            return QStringLiteral("blocks of %1: ").arg(block) + differs;
        // Counts can differ while the points agree, for example when a bad field reads as 0 in
        // both but is counted twice in one.
        if (fast.nonNumeric != reference.nonNumeric || fast.shortLines != reference.shortLines)
            return QStringLiteral("blocks of %1: counted %2 non-numeric and %3 short, not %4 and %5")
                .arg(block)
                .arg(fast.nonNumeric)
                .arg(fast.shortLines)
                .arg(reference.nonNumeric)
                .arg(reference.shortLines);
    }
    // Reached only after both passes match; on a difference the caller's object stays as it was.
    if (counts)
        *counts = reference;
    return QString();
}

// The class is declared in a source file, so moc's output has to be included after it, as done
// below.
MARLOVEX_TEST_MAIN(TestColumnExpression)
#include "tst_columnexpression.moc"
