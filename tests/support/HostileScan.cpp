/*
 * Builds test input from random draws taken one after another from the caller's generator, which
 * it advances. The text of lines is glued from three fixed tables of pieces, bytes takes raw
 * values, and numberField joins sign, zeros, digits, point and exponent, most of them optional.
 * Adding, dropping or moving a draw changes what a seed yields from there on.
 */
#include "support/HostileScan.h"

#include <QList>
#include <QRandomGenerator>

QByteArray HostileScan::lines(QRandomGenerator &random, int count, const Options &options)
{
    static const QList<QByteArray> spaces{" ", "\t", "  ", " \t ", "\v", "\f", "\r", "\xC2\xA0",
                                          "\xE3\x80\x80", "\xE2\x80\x89", "\xC2\x85", " \r\n "};
    // Two entries are written in parts because an escape would otherwise swallow the digit after
    // it. The one with a NUL also gives its length, 3, or it would end at the NUL.
    static const QList<QByteArray> fields{
        "1", "-2.5", "+1", ".5", "1.", "1e", "6e", "1e400", "-1e400", "1e-400", "nan", "INF", "inf", "-inf",
        "infinity", "0x10", "\xE2\x88\x92" "3", "1,5", "#", "#7", "!", "0", "-0", "8786.204", ".8786204E+04",
        "12345678901234567890", "12345678901234567890123456789012345678901234567890", "1e+05", "4.9e-324",
        "1.7976931348623157e308", "abc", "\xCE\xB1", QByteArray("1\0" "2", 3), "\x01", "\xEF\xBB\xBF" "5",
        "6\r7", "1\r2"};
    // The last two hold a carriage return inside a character, so dropping it before decoding makes
    // the character whole.
    static const QList<QByteArray> broken{"\xFF", "\xC3", "\xE3\x81", "\xF0\x9F\x98", "\xED\xA0\x80",
                                          "\xC3\r\xA9", "\xE3\r\x80\x80"};

    QByteArray out;
    const int bom = random.bounded(12);
    if (bom == 0)
        out += "\xEF\xBB\xBF";
    else if (bom == 1)
        out += "\r\xEF\xBB\xBF";
    for (int l = 0; l < count; ++l) {
        const int pieces = random.bounded(7);
        for (int p = 0; p < pieces; ++p) {
            if (random.bounded(3) == 0)
                out += spaces[random.bounded(spaces.size())];
            if (random.bounded(60) == 0)
                out += QByteArray(random.bounded(900, 1500), char('1' + random.bounded(9)));
            else
                out += fields[random.bounded(fields.size())];
            if (options.brokenUtf8 && random.bounded(25) == 0)
                out += broken[random.bounded(broken.size())];
            // One kind of space holds a line feed, so the text can have more lines than count.
            out += spaces[random.bounded(spaces.size())];
        }
        if (random.bounded(200) == 0)
            out += QByteArray(random.bounded(20000, 70000), ' ') + "1 2";
        if (l + 1 < count || random.bounded(2))
            out += random.bounded(8) == 0 ? "\r\n" : "\n";
    }
    return out;
}

QByteArray HostileScan::bytes(QRandomGenerator &random, int size)
{
    QByteArray out(size, '\0');
    for (char &b : out)
        b = char(random.bounded(256));
    return out;
}

QString HostileScan::numberField(QRandomGenerator &random)
{
    const QString alphabet = QStringLiteral("0123456789000000000.eE+-");
    QString field;
    if (random.bounded(2))
        field += random.bounded(2) ? QLatin1Char('-') : QLatin1Char('+');
    const int whole = random.bounded(0, 900);
    field += QString(random.bounded(0, 3) == 0 ? random.bounded(0, 300) : 0, QLatin1Char('0'));
    for (int d = 0; d < whole; ++d)
        field += QLatin1Char(char('0' + random.bounded(10)));
    if (random.bounded(3)) {
        field += QLatin1Char('.');
        field += QString(random.bounded(0, 400), QLatin1Char('0'));
        // Half the draws have the bound 1, which yields only 0, so zeros outnumber the other
        // digits.
        for (int d = random.bounded(0, 900); d > 0; --d)
            field += QLatin1Char(char('0' + random.bounded(random.bounded(2) ? 1 : 10)));
    }
    if (random.bounded(2))
        field += QStringLiteral("e") + QString::number(random.bounded(-1200, 1200));
    // The + 1 allows a place after the last character and keeps the bound above zero when the
    // field is empty.
    if (random.bounded(10) == 0)
        field.insert(random.bounded(field.size() + 1), alphabet.at(random.bounded(alphabet.size())));
    return field;
}
