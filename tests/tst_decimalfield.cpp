#include "support/TestMain.h"
#include "scan/DecimalField.h"
#include "support/PointDifference.h"

#include <QtTest>

// The direct reading of a field: a value only where it is the toolkit's conversion of the whole
// field, bit for bit, and ending where the field ends; everything else left to the toolkit.
class TestDecimalField : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void tokensInPieces_data() { parse_data(); }
    void tokensInPieces();
};

void TestDecimalField::parse_data()
{
    QTest::addColumn<QByteArray>("line"); // the field, and what follows it on the line
    QTest::addColumn<int>("fieldLength");
    QTest::addColumn<bool>("direct"); // whether the direct reading takes it

    const auto row = [](const char *name, const QByteArray &line, int fieldLength, bool direct) {
        QTest::newRow(name) << line << fieldLength << direct;
    };
    row("plain", "8786.204", 8, true);
    row("exponent", ".8786204E+04", 12, true);
    row("point last", "1.", 2, true);
    row("point first, signs", "+.5e-3", 6, true);
    row("negative zero", "-0", 2, true);
    row("zero, huge exponent", "0.000e99999999999", 17, true);
    row("15 digits", "123456789012345", 15, true);
    row("16 digits", "1234567890123456", 16, true);
    row("17 digits after the point", "0.12345678901234567", 19, true);
    row("10^22", "1e22", 4, true);
    row("10^23", "1e23", 4, true);
    row("exponent of 5 digits", "15e-00003", 9, true);
    row("trailing zeros", "1.500000000000000000000000", 26, true);
    row("ends at a space", "12.5 7", 4, true);
    row("ends at a tab", "-3e2\t1", 4, true);
    row("40 characters", "0." + QByteArray(37, '0') + "1", 40, true);

    row("41 characters", "0." + QByteArray(38, '0') + "1", 41, false);
    row("overflow", "1e400", 5, false);
    row("underflow", "1e-400", 6, false);
    row("text after the number", "12.5#", 5, false);
    row("decimal comma", "1,5", 3, false);
    row("bare exponent", "1e", 2, false);
    row("exponent sign only", "1e+ 2", 3, false);
    row("sign only", "-", 1, false);
    row("point only", ".", 1, false);
    row("point and exponent", ".e5", 3, false);
    row("two signs", "+-1", 3, false);
    row("two points", "1.2.3", 5, false);
    row("nan", "nan", 3, false);
    row("infinity", "-inf", 4, false);
    row("hexadecimal", "0x10", 4, false);
}

void TestDecimalField::parse()
{
    QFETCH(QByteArray, line);
    QFETCH(int, fieldLength);
    QFETCH(bool, direct);

    double value = -7.0;
    const char *fieldEnd = nullptr;
    const bool taken = DecimalField::parse(line.constData(), line.constData() + line.size(), value, fieldEnd);
    QCOMPARE(taken, direct);
    if (!taken)
        return;
    QCOMPARE(int(fieldEnd - line.constData()), fieldLength);
    const double expected = QString::fromLatin1(line.left(fieldLength)).toDouble();
    QVERIFY2(sameBits(value, expected), qPrintable(QStringLiteral("%1 instead of %2").arg(value, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// A field tokenized a character at a time, as a long field is, gives what it gives in one piece.
void TestDecimalField::tokensInPieces()
{
    QFETCH(QByteArray, line);
    QFETCH(int, fieldLength);

    const QByteArray field = line.left(fieldLength);
    DecimalField::LongFieldTokens whole;
    whole.reset();
    const bool wholeTaken = whole.take(field.constData(), field.constData() + field.size()) == field.constData() + field.size();
    DecimalField::LongFieldTokens pieces;
    pieces.reset();
    bool piecesTaken = true;
    for (int i = 0; i < field.size() && piecesTaken; ++i)
        piecesTaken = pieces.take(field.constData() + i, field.constData() + i + 1) == field.constData() + i + 1;
    QCOMPARE(piecesTaken, wholeTaken);
    QCOMPARE(pieces.complete(), whole.complete());
    if (!wholeTaken || !whole.complete())
        return;
    bool wholeOk = false, piecesOk = false;
    const double wholeValue = DecimalField::reducedValue(whole, &wholeOk);
    QVERIFY(sameBits(DecimalField::reducedValue(pieces, &piecesOk), wholeValue));
    QCOMPARE(piecesOk, wholeOk);
    // And the reduced number is the toolkit's conversion of the field itself.
    bool fieldOk = false;
    QVERIFY(sameBits(wholeValue, QString::fromLatin1(field).toDouble(&fieldOk)));
    QCOMPARE(wholeOk, fieldOk);
}

MARLOVEX_TEST_MAIN(TestDecimalField)
#include "tst_decimalfield.moc"
